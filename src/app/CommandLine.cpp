// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include "imaging/GenUtilUnit.h"
#include "platform/HelpLinks.h"
#include "settings/DesktopEntry.h"
#include "settings/RegistryUnit.h"

namespace {

const QString ProgramName = QStringLiteral("Pixdeck2");

} // namespace

// Arguments are scanned in order and the first one starting with "--" decides, so plain paths and
// the single-dash switches pass through untouched. For example, {"a.jpg", "--help", "--x"} gives
// Help, while {"--", "--help"} gives None.
TerminalRequest FindTerminalOption(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        // A lone "--" ends the search; every later argument is a file, even one that looks like an
        // option.
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1String("--")))
            continue;
        if (argument == QLatin1String("--help"))
            return {TerminalOption::Help, {}};
        if (argument == QLatin1String("--version"))
            return {TerminalOption::Version, {}};
        // Any other "--" argument, "--help=x" included, is refused and kept for the message.
        return {TerminalOption::Unknown, argument};
    }
    // Nothing found: the default request, with option None and an empty argument.
    return {};
}

QString VersionText() {
    return ProgramName + QStringLiteral(" (Orvo Image Browser 2) ") + QStringLiteral(ORVO_VERSION) +
           QLatin1Char('\n');
}

QString UnknownOptionText(const QString& option) {
    return ProgramName + QStringLiteral(": unknown option '") + option +
           QStringLiteral("' (try '") + ProgramName + QStringLiteral(" --help')\n");
}

QString UsageText() {
    // Each candidate temporary folder goes on its own line, indented by four spaces, in the order
    // they are tried.
    QStringList temporary;
    for (const TempFolderCandidate& candidate : TempFolderCandidates())
        temporary << QStringLiteral("    ") + candidate.path;
    // The placeholders %1 to %6 are filled by their numbers, not by where they appear. %6 comes
    // before %5 in the text, and %1 appears three times, with every occurrence replaced.
    const QString text = QStringLiteral(
        "Usage: %1 [/nosplash] [IMAGE...]\n"
        "       %1 -install | -fixinstall | -uninstall | EXIT\n"
        "       %1 --help | --version\n"
        "\n"
        "Orvo Image Browser 2 shows the folder of the last IMAGE named as a tab with a\n"
        "filmstrip, and that image in the viewer. It opens .jpg .jpeg .bmp .ico .png .wmf\n"
        ".emf .gif and .pcx files.\n"
        "\n"
        "  /nosplash     start without the splash window (first argument only)\n"
        "  -install      register the program for its image types in this user's desktop\n"
        "                (a desktop entry in the user's applications folder) and end\n"
        "  -fixinstall   rewrite those registrations after the program has moved, and end\n"
        "  -uninstall    remove this user's registrations, and end\n"
        "  EXIT          close the running copy (after its question about unsaved changes)\n"
        "  --help        print this text and end\n"
        "  --version     print the version and end\n"
        "  --            every argument after it is a file, even one starting with \"--\"\n"
        "\n"
        "The switches are looked at in the first argument only. One copy runs per user:\n"
        "started again, the program hands its last argument to the running copy and ends.\n"
        "An image path opens that image there; EXIT closes it; anything else only brings\n"
        "it to the front. The hand-off goes through a socket private to the user in\n"
        "$XDG_RUNTIME_DIR (else in a private folder under the system's temporary folder).\n"
        "\n"
        "Settings:   %2\n"
        "File types: %3\n"
        "Desktop entry (-install): %4\n"
        "Keyboard guide: %6\n"
        "Thumbnail strips and e-mail copies go to the first of these folders that can be\n"
        "made private to the user (its images are removed when the program closes):\n"
        "%5\n");
    // The multi-argument arg() substitutes everything in one pass, so a path that itself contains
    // "%2" is left as it is.
    return text.arg(ProgramName, SettingsStorePath(), ClassesStorePath(), DesktopEntryPath(),
                    temporary.join(QLatin1Char('\n')), KeyboardGuidePath());
}
