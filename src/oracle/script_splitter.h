#pragma once

#include <string>
#include <vector>

namespace orv::oracle {

// One command of a script.
struct ScriptCommand {
    enum class Kind {
        Sql,     // a SQL statement, sent without the ";" that ended it
        PlSql,   // a PL/SQL block or stored-code CREATE, sent with its final "END;"
        Prompt,  // PROMPT: text is what it prints
        SqlPlus  // REMARK, SET, SHOW, EXIT, QUIT, WHENEVER: text is the line
    };
    Kind kind = Kind::Sql;
    int firstLine = 0;  // 0-based index of the line where the command starts
    int lastLine = 0;   // 0-based index of its last line (the "/" line for blocks)
    std::string text;   // lines joined with "\n"; line 1 of the text is firstLine

    bool operator==(const ScriptCommand&) const = default;
};

// Splits script lines into commands with the rules of the Oracle command-line
// client:
// - a SQL statement ends at a ";" that is the last thing on a line outside
//   quotes and comments (blanks and a comment may follow it), or at a line
//   holding only "/"; blank lines inside a statement do not end it;
// - a PL/SQL block (DECLARE, BEGIN) and CREATE [OR REPLACE] of a PROCEDURE,
//   FUNCTION, PACKAGE [BODY], TRIGGER, TYPE [BODY] or JAVA source ends only at
//   a line holding only "/";
// - a "/" line with nothing pending does nothing: a statement already ended by
//   ";" is not run a second time;
// - lines holding only blanks or comments between commands are skipped;
// - REM[ARK], PRO[MPT], SET and SHO[W] lines are client commands (SET
//   TRANSACTION, SET ROLE and SET CONSTRAINT[S] are SQL); EXEC[UTE] x runs the
//   block "BEGIN x; END;";
// - a command left unterminated at the end of the text is a command too.
std::vector<ScriptCommand> splitScript(const std::vector<std::string>& lines);

}  // namespace orv::oracle
