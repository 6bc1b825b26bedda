/*
 * Checks the data files shipped in the source tree's "Autocompletado" folder. Each named package
 * must have its ".lat" completion list, and every line of every ".lat" file must read through
 * ReadCompletionLine into an entry that can be inserted. The "Orvane2.lac" template file must load
 * into templates whose names are unique ignoring case and which each expand. Its header lines must
 * come back unchanged after being parsed and written again.
 */
#include "shell/logic/completion_list.h"
#include "shell/logic/text_file.h"

#include "session/logic/code_templates.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace orv::shell {
namespace {

// The files are read from the source data folder, not from a built copy.
QDir shippedFolder() {
    return QDir(test::sourceDataFolder() + QStringLiteral("/Autocompletado"));
}

TEST(ShippedCompletionListsTest, TheDefaultListAndThePackageListsAreShipped) {
    const QDir folder = shippedFolder();
    for (const char* name :
         {"Oracle", "DBMS_OUTPUT", "DBMS_JOB", "DBMS_LOB", "DBMS_SQL", "DBMS_UTILITY", "UTL_FILE",
          "DBMS_MVIEW", "DBMS_LOCK", "DBMS_RANDOM", "DBMS_METADATA", "DBMS_STATS"})
        EXPECT_TRUE(folder.exists(QString::fromLatin1(name) + QStringLiteral(".lat"))) << name;
}

TEST(ShippedCompletionListsTest, EveryLineReadsAsAnEntry) {
    const QDir folder = shippedFolder();
    // Every ".lat" file in the folder is checked, so a newly shipped list needs no change here.
    const QStringList files = folder.entryList({QStringLiteral("*.lat")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    // Matches ":" then optional spaces then any character that is neither a space nor ";", as in
    // ": NUMBER"; a bare ":" or ":;" does not match.
    const QRegularExpression returnType(QStringLiteral(R"(:\s*[^\s;])"));
    for (const QString& file : files) {
        std::optional<QStringList> lines = ReadTextFileLines(folder.filePath(file));
        ASSERT_TRUE(lines) << file.toStdString();
        ASSERT_FALSE(lines->isEmpty()) << file.toStdString();
        for (const QString& line : *lines) {
            const std::string where = file.toStdString() + ": " + line.toStdString();
            // A blank line would show an empty entry in the proposal.
            ASSERT_FALSE(line.trimmed().isEmpty()) << where;
            const CompletionEntry entry = ReadCompletionLine(line);
            EXPECT_FALSE(entry.insert.isEmpty()) << where;
            EXPECT_FALSE(entry.insert.contains(u' ')) << where;
            // Only the counts are compared, not the order of the parentheses.
            EXPECT_EQ(line.count(u'('), line.count(u')')) << where;

            // The kind is the first word before a space, and it must be written in upper case.
            const QString kind = line.section(u' ', 0, 0);
            EXPECT_EQ(kind, kind.toUpper()) << where;
            const bool hasParameters = line.contains(u'(');
            if (kind == QLatin1String("FUNCTION")) {
                // With parameters, only the text after the last ")" is searched, so a ":" inside
                // the parameter list does not count as the return type.
                const QString afterParameters = hasParameters ? line.mid(line.lastIndexOf(u')') + 1) : line;
                EXPECT_TRUE(returnType.match(afterParameters).hasMatch()) << where;
            }
            // Calls with parameters end in ";" so that the caret lands between
            // the parentheses after completion.
            if ((kind == QLatin1String("FUNCTION") || kind == QLatin1String("PROCEDURE")) && hasParameters) {
                EXPECT_TRUE(entry.insert.endsWith(QStringLiteral("();"))) << where;
            }
        }
    }
}

TEST(ShippedCodeTemplatesTest, ReadIntoTemplatesWithUniqueNames) {
    const QString path = shippedFolder().filePath(QStringLiteral("Orvane2.lac"));
    // An empty optional means the file could not be loaded.
    std::optional<session::CodeTemplateList> list = session::CodeTemplateList::load(path.toStdString());
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->templates().empty());

    QSet<QString> names;
    for (const session::CodeTemplate& entry : list->templates()) {
        const QString name = QString::fromStdString(entry.name);
        // Names are compared in lower case, so "Proc" and "proc" would count as duplicates.
        EXPECT_FALSE(names.contains(name.toLower())) << entry.name;
        names.insert(name.toLower());
        // The name is typed before the caret and must be taken whole as the word there.
        EXPECT_EQ(session::wordBeforeCaret(entry.name), entry.name);
        EXPECT_FALSE(entry.description.empty()) << entry.name;
        EXPECT_FALSE(entry.code.empty()) << entry.name;
        // Each template must expand by its own name from the loaded list.
        EXPECT_TRUE(session::expandCodeTemplate(*list, entry.name)) << entry.name;
    }
    for (const char* name : {"bloque", "cursor", "forc", "proc", "func", "exc"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;

    // The headers are written the way the program writes them.
    for (const std::string& line : list->lines()) {
        // Only lines that start with "[" are headers; blank lines and template code are skipped.
        if (line.empty() || line.front() != '[') continue;
        const std::optional<session::CodeTemplate> header = session::parseCodeTemplateHeader(line);
        ASSERT_TRUE(header);
        // Writing the parsed name and description back must give the same line, character for
        // character.
        EXPECT_EQ(session::codeTemplateHeader(header->name, header->description), line);
    }
}

}  // namespace
}  // namespace orv::shell
