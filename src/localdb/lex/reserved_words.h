#pragma once

// Oracle's reserved words, in one table with the places where each one is
// reserved: a word reserved in SQL ends an expression or a table reference
// and never serves as an alias or an unquoted column; one reserved in PL/SQL
// cannot name a variable or start an expression; one reserved in DDL cannot
// name an object or a column unquoted.

#include <string_view>

#include "localdb/lex/token.h"

namespace orv::localdb {

enum class ReservedIn : unsigned { Sql = 1, Plsql = 2, Ddl = 4 };

// True when the upper-case word is reserved where given.
bool isReservedWord(std::string_view word, ReservedIn where);
// True for an unquoted identifier token whose word is reserved where given.
bool isReservedToken(const Token& token, ReservedIn where);

}  // namespace orv::localdb
