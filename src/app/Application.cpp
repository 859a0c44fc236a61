// SPDX-License-Identifier: MIT
#include "app/Application.h"

#include "dialogs/HelpDlgUnit.h"
#include "imaging/AppError.h"
#include "platform/IconTheme.h"

namespace {

// Errors that reach the event loop go to the program's error box.
void ShowEscapedError(const QString& message) {
    ShowApplicationError(message);
}

} // namespace

QString ApplicationTitle() {
    return QStringLiteral("Orvo Image Browser 2");
}

OrvoApplication::OrvoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(ApplicationTitle());
    setOrganizationName(QStringLiteral("Tamblin"));
    // Every window, the about window included, shows the program's own icon; the desktop
    // matches the windows to the installed desktop entry of the same name.
    setWindowIcon(ProgramIcon());
    setDesktopFileName(ProgramIconName());
    UseFallbackIconTheme();
}

bool OrvoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError& error) {
        ShowEscapedError(error.Message());
    } catch (const std::exception& error) {
        ShowEscapedError(QString::fromLocal8Bit(error.what()));
    }
    return false;
}
