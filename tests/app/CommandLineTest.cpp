// SPDX-License-Identifier: MIT
// The terminal options: which argument asks for what, and what the answers say.
#include "app/CommandLine.h"

#include "dialogs/AboutInfo.h"
#include "settings/RegistryUnit.h"

#include <gtest/gtest.h>

namespace {

// One table row: the arguments, the expected option, and the expected argument, which is the
// refused text for Unknown and empty otherwise.
struct OptionCase {
    QStringList arguments;
    TerminalOption option;
    QString argument;
};

TEST(CommandLineTest, FindsTheFirstDoubleDashOptionBeforeALoneDoubleDash) {
    const QString help = QStringLiteral("--help");
    // The rows show that only exact lowercase "--help" and "--version" match, and that slash and
    // single-dash words are not terminal options. The first double-dash word decides the result,
    // so "--version" before "--help" gives Version and "--fullscreen" before it gives Unknown.
    // Nothing after a lone "--" counts.
    const OptionCase cases[] = {
        {{}, TerminalOption::None, {}},
        {{QStringLiteral("/nosplash"), QStringLiteral("/tmp/a.jpg")}, TerminalOption::None, {}},
        {{QStringLiteral("-install")}, TerminalOption::None, {}},
        {{QStringLiteral("-help")}, TerminalOption::None, {}},
        {{help}, TerminalOption::Help, {}},
        {{QStringLiteral("/nosplash"), help}, TerminalOption::Help, {}},
        {{QStringLiteral("--version"), help}, TerminalOption::Version, {}},
        {{QStringLiteral("--HELP")}, TerminalOption::Unknown, QStringLiteral("--HELP")},
        {{QStringLiteral("--help=all")}, TerminalOption::Unknown, QStringLiteral("--help=all")},
        {{QStringLiteral("--fullscreen"), help},
         TerminalOption::Unknown,
         QStringLiteral("--fullscreen")},
        {{QStringLiteral("--"), help, QStringLiteral("--odd.jpg")}, TerminalOption::None, {}},
    };
    for (const OptionCase& c : cases) {
        const TerminalRequest request = FindTerminalOption(c.arguments);
        // The joined arguments name the failing row.
        EXPECT_EQ(request.option, c.option) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(request.argument, c.argument);
    }
}

TEST(CommandLineTest, VersionMatchesTheAboutWindow) {
    // "Version 2.0.11" in the about window, "... 2.0.11" on the terminal.
    const QString number = AboutVersionText().section(QLatin1Char(' '), -1);
    // The terminal answer must end with a space, that same number and a newline.
    EXPECT_TRUE(VersionText().endsWith(QLatin1Char(' ') + number + QLatin1Char('\n')))
        << VersionText().toStdString();
}

TEST(CommandLineTest, UsageNamesEverySwitchAndWhereThingsLive) {
    const QString usage = UsageText();
    for (const char* word :
         {"/nosplash", "-install", "-fixinstall", "-uninstall", "EXIT", "--help", "--version"})
        EXPECT_TRUE(usage.contains(QLatin1String(word))) << word;
    // The usage text has to show both store paths.
    EXPECT_TRUE(usage.contains(SettingsStorePath()));
    EXPECT_TRUE(usage.contains(ClassesStorePath()));
    EXPECT_TRUE(usage.endsWith(QLatin1Char('\n')));
}

TEST(CommandLineTest, ARefusedOptionIsOneLine) {
    const QString text = UnknownOptionText(QStringLiteral("--bogus"));
    EXPECT_TRUE(text.contains(QStringLiteral("--bogus")));
    // Exactly one newline, and it is at the end, so the text is a single line.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
}

} // namespace
