/*
 * Checks the session helpers that need neither a database nor a window. These are title and
 * caption strings, savepoint caption bookkeeping and parsing, the remembered execution mode, the
 * choice of where a logon password comes from, and the status bar texts. Each test calls a free
 * function or a small value object directly and compares strings or enum values, so the tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "session/logic/execution_mode.h"
#include "session/logic/logon_choice.h"
#include "session/logic/savepoints.h"
#include "session/logic/session_title.h"
#include "session/logic/status_texts.h"

using namespace orv::session;
using orv::oracle::ConnectAs;

// Field order is number, file name, modified, connected, user. An untitled file shows "N - " and
// the name with N appended. A named file loses its directory (both "\" and "/" separators) and
// gets the "N - " prefix only when not connected. The "*" sits right after the name and before
// "@user", and a disconnected title has no "@" part.
TEST(SessionTitle, FollowsFileNameConnectionAndModifiedMark) {
    struct Case {
        TitleParts parts;
        std::string title;
    } cases[] = {
        {{1, kUntitledFileName, false, true, "SCOTT"}, "1 - Sin titulo1@SCOTT"},
        {{1, kUntitledFileName, true, true, "SCOTT"}, "1 - Sin titulo1*@SCOTT"},
        {{2, kUntitledFileName, true, true, "SCOTT"}, "2 - Sin titulo2*@SCOTT"},
        {{3, kUntitledFileName, false, false, ""}, "3 - Sin titulo3"},
        {{3, kUntitledFileName, true, false, ""}, "3 - Sin titulo3*"},
        {{1, "C:\\tmp\\a.sql", false, true, "SCOTT"}, "a.sql@SCOTT"},
        {{1, "/home/u/b.sql", true, true, "SYSTEM"}, "b.sql*@SYSTEM"},
        {{4, "/home/u/b.sql", true, false, ""}, "4 - b.sql*"},
        {{4, "/home/u/b.sql", false, false, ""}, "4 - b.sql"},
    };
    // EXPECT rather than ASSERT, so every case is reported even after one fails.
    for (const Case& c : cases)
        EXPECT_EQ(sessionTitle(c.parts), c.title);
}

// Unlike sessionTitle, the caption of a freshly loaded file upper-cases the base name and keeps
// the "@" even with an empty user, as the second check shows.
TEST(SessionTitle, LoadedFileCaptionIsTheUpperCaseNameAndTheUser) {
    EXPECT_EQ(loadedFileCaption("/data/consulta.sql", "SCOTT"), "CONSULTA.SQL@SCOTT");
    EXPECT_EQ(loadedFileCaption("C:\\x\\y.Sql", ""), "Y.SQL@");
}

// listed() renders each entry as number, "- " and name, in number order.
TEST(Savepoints, CaptionsAreNumberDashAndName) {
    SavepointCaptions captions;
    captions.set(1, "A");
    captions.set(2, "B");
    EXPECT_EQ(captions.listed(), (std::vector<std::string>{"1- A", "2- B"}));
}

// Numbers must run on from 1 without a gap: with 2 missing, entry 3 is never listed.
TEST(Savepoints, ListStopsAtTheFirstMissingCaption) {
    SavepointCaptions captions;
    captions.set(1, "A");
    captions.set(3, "C");
    EXPECT_EQ(captions.listed(), (std::vector<std::string>{"1- A"}));
}

// truncateFrom(n) drops n and every higher number. From four entries, truncating from 2 leaves
// only 1, and truncating from 1 leaves nothing.
TEST(Savepoints, RollingBackToOneForgetsItAndTheLaterOnes) {
    SavepointCaptions captions;
    // 'A' + n - 1 names entries 1..4 as "A".."D".
    for (int n = 1; n <= 4; ++n)
        captions.set(n, std::string(1, static_cast<char>('A' + n - 1)));
    captions.truncateFrom(2);
    EXPECT_EQ(captions.listed(), (std::vector<std::string>{"1- A"}));
    captions.truncateFrom(1);
    EXPECT_TRUE(captions.listed().empty());
}

// The parser skips a leading '&', reads the number before '-' and trims the name. The name also
// ends at the next '-', so "3- A-B" yields "A".
TEST(Savepoints, ParsesMenuCaptions) {
    struct Case {
        std::string caption;
        int number;
        std::string name;
    } cases[] = {
        {"1- A", 1, "A"},
        {"&2- ANTES", 2, "ANTES"},
        {"12-  X_Y ", 12, "X_Y"},
        {"3- A-B", 3, "A"},
    };
    for (const Case& c : cases) {
        auto entry = parseSavepointCaption(c.caption);
        // ASSERT ends the test before entry is dereferenced when the optional is empty.
        ASSERT_TRUE(entry.has_value()) << c.caption;
        EXPECT_EQ(entry->number, c.number) << c.caption;
        EXPECT_EQ(entry->name, c.name) << c.caption;
    }
    // Text without a leading "number-" part, such as the rollback menu's heading, is not an entry,
    // and neither is an empty string.
    EXPECT_FALSE(parseSavepointCaption("Transacci\u00F3n").has_value());
    EXPECT_FALSE(parseSavepointCaption("").has_value());
}

// Starts in statement mode with tag 0. scriptRun switches to scripts and leaves tag 0, and
// statementRun switches back and sets tag 1.
TEST(ExecutionModeMemory, RemembersTheLastModeRun) {
    ExecutionModeMemory memory;
    EXPECT_FALSE(memory.runsScripts());
    EXPECT_EQ(memory.statementTag(), 0);
    memory.scriptRun();
    EXPECT_TRUE(memory.runsScripts());
    EXPECT_EQ(memory.statementTag(), 0);
    memory.statementRun();
    EXPECT_FALSE(memory.runsScripts());
    EXPECT_EQ(memory.statementTag(), 1);
}

// With one window the dialog asks unless a password is kept. With more windows a kept password
// still wins; otherwise the previous window's password is reused.
TEST(PasswordSource, DependsOnWindowCountAndTheKeptPassword) {
    EXPECT_EQ(choosePasswordSource(1, false), PasswordSource::LogonDialog);
    EXPECT_EQ(choosePasswordSource(1, true), PasswordSource::ConfiguredPassword);
    EXPECT_EQ(choosePasswordSource(2, true), PasswordSource::ConfiguredPassword);
    EXPECT_EQ(choosePasswordSource(2, false), PasswordSource::PreviousWindow);
}

TEST(StatusTexts, PanelsAndCaption) {
    // Line and column are each right-aligned in four characters, so 1 pads to "   1" and 1234
    // fills the field.
    EXPECT_EQ(caretPanelText(1, 1), "L:   1   C:   1");
    EXPECT_EQ(caretPanelText(1234, 56), "L: 1234   C:  56");
    // Read-only wins over insert mode.
    EXPECT_EQ(keyboardPanelText(true, true), "Solo lectura");
    EXPECT_EQ(keyboardPanelText(false, true), "Inserci\u00F3n");
    EXPECT_EQ(keyboardPanelText(false, false), "Reescritura");
    EXPECT_EQ(connectionPanelText(true, "SCOTT", ConnectAs::Normal), "SCOTT");
    EXPECT_EQ(connectionPanelText(true, "SYS", ConnectAs::SysDba), "SYS@SYSDBA");
    EXPECT_EQ(connectionPanelText(true, "SYS", ConnectAs::SysOper), "SYS@SYSOPER");
    // Disconnected, the panel shows a fixed marker whatever the user and mode are.
    EXPECT_EQ(connectionPanelText(false, "SCOTT", ConnectAs::Normal), "\u00AC @");
    EXPECT_EQ(rowsPanelText(14), "14 filas");
    using std::chrono::milliseconds;
    // Elapsed time is truncated to whole seconds. 999 ms shows 0:00 and 61500 ms shows 1:01.
    // 3723000 ms is 1 h 2 min 3 s, so an hours field appears as 1:02:03.
    EXPECT_EQ(runningPanelText(milliseconds(999)), "Ejecutando... 0:00 (Esc cancela)");
    EXPECT_EQ(runningPanelText(milliseconds(61500)), "Ejecutando... 1:01 (Esc cancela)");
    EXPECT_EQ(runningPanelText(milliseconds(3723000)), "Ejecutando... 1:02:03 (Esc cancela)");
    // An optional row count goes after the time and before the cancel hint.
    EXPECT_EQ(runningPanelText(milliseconds(61500), 25000), "Ejecutando... 1:01, 25000 filas (Esc cancela)");
    // A normal logon shows only the user, and SYSDBA adds "como SYSDBA".
    EXPECT_EQ(mainCaptionForSession("SCOTT", ConnectAs::Normal),
              "Orvane v 2.0 <<Cliente de Oracle>>-- SCOTT");
    EXPECT_EQ(mainCaptionForSession("SYS", ConnectAs::SysDba),
              "Orvane v 2.0 <<Cliente de Oracle>>-- SYS como SYSDBA");
}

// A name must start with a letter and may continue with letters, digits, '_', '$' or '#'. Spaces,
// quotes, ';' and '-' are refused, so text cannot be smuggled into the savepoint command.
TEST(Savepoints, OnlyPlainIdentifiersAreAcceptedAsNames) {
    for (const char* good : {"A", "ANTES", "paso_1", "X$Y#Z"})
        EXPECT_TRUE(isValidSavepointName(good)) << good;
    for (const char* bad : {"", "1A", "A B", "A;drop table emp", "\"A\"", "A-B"})
        EXPECT_FALSE(isValidSavepointName(bad)) << bad;
    // A 129-character name is refused even though each character is valid, so length is limited
    // too.
    EXPECT_FALSE(isValidSavepointName(std::string(129, 'A')));
}
