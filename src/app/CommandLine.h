// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The options a person types at a terminal: "--help" and "--version" answer on standard output
// and end the program before any window, lock or hand-off; any other argument starting with "--"
// is refused. They are looked for up to a lone "--", after which every argument is a file.
enum class TerminalOption { None, Help, Version, Unknown };

struct TerminalRequest {
    TerminalOption option = TerminalOption::None;
    QString argument; // the refused option, for Unknown
};

TerminalRequest FindTerminalOption(const QStringList& arguments);

// The usage text of --help: switches, arguments, the hand-off to a running copy, and where the
// settings and the temporary folder live. Ends with a line break.
QString UsageText();
// "Pixdeck2 (Orvo Image Browser 2) 2.0.0", with a line break.
QString VersionText();
// The one line for a refused option, with a line break.
QString UnknownOptionText(const QString& option);

// Exit status of a refused option, as command-line programs use for a usage error.
constexpr int UsageErrorStatus = 2;
