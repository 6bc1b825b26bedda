#pragma once

#include <string>
#include <vector>

#include "localdb/lex/token.h"

struct sqlite3_stmt;

namespace orv::localdb {

// One literal of an INSERT ... VALUES list as the translated statement would
// hold it: SQLite reads a number of digits alone as an integer when it fits
// in 64 bits and any other number as a real; the empty string is NULL.
struct LiteralValue {
    enum class Kind { Null, Text, Integer, Real };
    Kind kind = Kind::Null;
    const std::string* text = nullptr;  // into the statement's tokens
    long long integer = 0;
    double real = 0;
};

// A script of many INSERT statements that differ only in their literals runs
// one prepared statement per shape. insertShape recognises
// INSERT INTO [owner.]table [(column, ...)] VALUES (value, ...) where every
// value is a string literal, a number literal (maybe signed) or NULL. It
// appends to key the statement with each literal replaced by a marker, and
// collects the literals in order. Any other form gives false.
bool insertShape(const std::vector<Token>& tokens, std::string& key, std::vector<LiteralValue>& literals);

// The statement with each literal of an insertShape() replaced by the
// parameter :n (n counting the literals from 0).
std::vector<Token> shapeTokens(const std::vector<Token>& tokens);

// Binds a literal to the 1-based parameter of a statement. Throws OracleError.
void bindLiteral(sqlite3_stmt* stmt, int index, const LiteralValue& value);

}  // namespace orv::localdb
