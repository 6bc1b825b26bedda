#pragma once

// Operations on PL/SQL scalar values as the interpreter does them without the
// engine: conversion to a declared type (with Oracle's rounding, precision
// and length checks), text and number forms under the session's NLS
// settings, comparison, integer arithmetic, and the passage of values to and
// from bind variables. Errors are raised as PL/SQL exceptions (ORA-06502).

#include <optional>
#include <string>

#include "localdb/plsql/plsql_tree.h"
#include "localdb/plsql/plsql_value.h"
#include "oracle/connection.h"

namespace orv::localdb {
struct NlsSettings;
}

namespace orv::localdb::plsql {

// The range of PLS_INTEGER, BINARY_INTEGER and a FOR loop's index; a value
// beyond it raises ORA-01426.
inline constexpr double kPlsIntegerMin = -2147483648.0;
inline constexpr double kPlsIntegerMax = 2147483647.0;

// An integer of at most 18 digits written plainly ("-12").
bool isIntegerText(const std::string& text, long long& out);
double numberOf(const Value& v);
// A text read as a number ("  12 " -> 12); ORA-06502 when it is none.
Value textToNumber(const Value& v);
// The value as a variable of the type holds it: rounded to its scale, checked
// against its precision, length and NOT NULL; CHAR padded.
Value convertValue(const Value& v, const TypeSpec& type, const NlsSettings& nls);
// The text of a value; dates in the session's format.
std::string textOf(const Value& v, const NlsSettings& nls);
// <0, 0, >0 as Oracle orders the two (non-null) values.
int compareValues(const Value& a, const Value& b, const NlsSettings& nls);
// The truth of a BOOLEAN value; nullopt for NULL.
std::optional<bool> truth(const Value& v);
Value negate(const Value& v);
// a op b for + - * on integers that do not overflow; nullopt otherwise.
std::optional<Value> integerArithmetic(const std::string& op, const Value& a, const Value& b);

// Bind variables: a value passed to the engine, read back, or written to the caller's bind.
oracle::BindVariable bindOf(const std::string& name, const Value& v);
Value valueOfBind(const oracle::BindVariable& b);
void storeInBind(oracle::BindVariable& b, const Value& v, const NlsSettings& nls);
// The type of a bind the caller did not declare, from the value first written to it.
oracle::BindVariable::Type bindTypeFor(const Value& v);

}  // namespace orv::localdb::plsql
