// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Gives a dialog window a title bar with only its close box: a dialog is neither minimised
// nor maximised (window managers offer both unless told otherwise).
void UseDialogFrame(QWidget* dialog);

// Centres a dialog about to be shown over the window it belongs to (its parent's window, else
// the active window), frame included, kept on that window's screen. Called on every showing,
// it puts the dialog in the same place each time.
void CentreOverOwner(QWidget* dialog);
