// SPDX-License-Identifier: MIT
// The program's entry: one running copy per user, the maintenance switches, and the windows.
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "dialogs/Dialogs.h"
#include "settings/FileAssociations.h"
#include "viewer/MainUnit.h"

#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QSessionManager>

#include <cstdio>

namespace {

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    return args;
}

bool IsSwitch(const QString& first) {
    for (const char* name : {"-install", "-fixinstall", "-uninstall", "EXIT"})
        if (first == QLatin1String(name))
            return true;
    return false;
}

// Carries out a maintenance switch; "EXIT" with no copy running does nothing.
void RunSwitch(const QString& first) {
    if (first == QLatin1String("-install")) {
        FixFileTypeRegistrations();
        RegisterFileTypes();
    } else if (first == QLatin1String("-fixinstall")) {
        FixFileTypeRegistrations();
    } else if (first == QLatin1String("-uninstall")) {
        UnregisterFileTypes();
    }
}

// Shown once the main window is up when no copy of the program can reach this one.
void ReportMissingHandOff(QWidget* parent) {
    QMessageBox::warning(
        parent, ApplicationTitle(),
        QStringLiteral("No private folder could be made for the program's single-instance "
                       "hand-off. This copy runs on its own: images opened later from the file "
                       "manager start another copy instead of showing here."));
}

// A logout, a termination signal or the end of the desktop session closes the program the way
// its window's close does, so the settings of the run are written and nothing is left behind.
void CloseAtSessionEnd(OrvoApplication& app, TMainForm& mainForm,
                       TerminationSignals& terminationSignals) {
    QObject::connect(&terminationSignals, &TerminationSignals::TerminationRequested, &mainForm,
                     [&mainForm] { mainForm.CloseForSessionEnd(false); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainForm,
                     [&mainForm](QSessionManager& manager) {
                         // A modified image is offered for saving only when the session
                         // manager lets us ask; otherwise its file stays as it is.
                         const bool mayAsk = manager.allowsInteraction();
                         if (mayAsk)
                             mainForm.CloseForSessionEnd(true);
                         manager.release();
                         if (!mayAsk)
                             mainForm.CloseForSessionEnd(false);
                     });
}

// Answers --help, --version or a refused "--" option on the terminal. Nothing else happens:
// no lock is taken and a running copy is not told anything.
int AnswerTerminalOption(int argc, char** argv, const TerminalRequest& request) {
    QCoreApplication app(argc, argv);
    QString text;
    switch (request.option) {
    case TerminalOption::Help:
        text = UsageText();
        break;
    case TerminalOption::Version:
        text = VersionText();
        break;
    default:
        std::fputs(UnknownOptionText(request.argument).toLocal8Bit().constData(), stderr);
        return UsageErrorStatus;
    }
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const QStringList args = ArgumentsOf(argc, argv);
    if (const TerminalRequest request = FindTerminalOption(args);
        request.option != TerminalOption::None)
        return AnswerTerminalOption(argc, argv, request);

    SingleInstance instance;
    const SingleInstance::Role role = instance.Claim();
    if (role == SingleInstance::Role::Second) {
        // A copy runs already: hand it our last argument and end without a window.
        QCoreApplication app(argc, argv);
        SendMacroToRunningCopy(MacroForArguments(args));
        return 0;
    }

    if (!args.isEmpty() && IsSwitch(args.first())) {
        QCoreApplication app(argc, argv);
        try {
            RunSwitch(args.first());
        } catch (const std::exception&) {
            // The switches show nothing; a store that cannot be written ends them quietly.
            return 1;
        }
        return 0;
    }

    OrvoApplication app(argc, argv);
    TerminationSignals terminationSignals;
    // The windows, in creation order; each lives until the program ends. The main window opens
    // the folder (or the folder of the image) named last on the command line.
    TMainForm mainForm(args);
    CreateDialogs(mainForm.FileMruList().Items());
    QObject::connect(&instance, &SingleInstance::MacroReceived, &mainForm,
                     &TMainForm::PXD_MainExecuteMacro);
    CloseAtSessionEnd(app, mainForm, terminationSignals);
    const bool handOff = role == SingleInstance::Role::First && instance.Listen();
    mainForm.show();
    if (!handOff)
        QMetaObject::invokeMethod(
            &mainForm, [&mainForm] { ReportMissingHandOff(&mainForm); }, Qt::QueuedConnection);
    return app.exec();
}
