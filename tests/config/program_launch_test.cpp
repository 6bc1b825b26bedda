/*
 * This test checks that programLaunch splits an argument line into separate arguments and replaces
 * each %fich with the file path as it stands. The path stays inside one argument even when it
 * contains spaces, quotes or shell characters, and quoted words in the line stay together as one
 * argument.
 */
#include "config/program_launch.h"

#include <gtest/gtest.h>

using namespace orv::config;

TEST(ProgramLaunchTest, TheFileReplacesEveryPlaceholderAndStaysOneArgument) {
    // The file name holds spaces, double quotes and a semicolon, so any re-splitting or shell
    // reading of it would show up as extra arguments.
    const QString file = QStringLiteral("/datos/mis consultas/a \"b\"; rm -rf x.sql");
    const struct {
        const char* line;
        QStringList arguments;
    } cases[] = {
        {"%fich", {file}},
        {"-n %fich", {QStringLiteral("-n"), file}},
        {"--file=%fich --copia=%fich.bak",
         {QStringLiteral("--file=") + file, QStringLiteral("--copia=") + file + QStringLiteral(".bak")}},
        {"\"dos palabras\" %fich", {QStringLiteral("dos palabras"), file}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const ProgramLaunch launch =
            programLaunch(QStringLiteral("/usr/bin/editor"), QString::fromLatin1(c.line), file);
        EXPECT_EQ(launch.program, QStringLiteral("/usr/bin/editor"));
        EXPECT_EQ(launch.arguments, c.arguments) << c.line;
    }
}
