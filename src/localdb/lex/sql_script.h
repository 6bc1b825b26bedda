#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::localdb {

// One command of a SQL script file run by the engine itself.
struct ScriptCommand {
    std::string text;  // without the ';' that ends a SQL statement; a PL/SQL block keeps its "END;"
    int line = 1;      // 1-based line of the script where the command starts
};

// Splits a script the way SQL*Plus does for the statements the engine's own
// scripts hold: a SQL statement ends at ';', a PL/SQL block (BEGIN, DECLARE,
// CREATE ... PROCEDURE/FUNCTION/PACKAGE/TRIGGER/TYPE) at a line holding only
// '/'. Comments between commands are skipped. Throws OracleError for an
// unterminated quote.
std::vector<ScriptCommand> splitSqlScript(std::string_view script);

}  // namespace orv::localdb
