/*
 * Declares the SQLite bodies of Oracle's scalar functions and a few inline helpers they share.
 * Each body has SQLite's (context, argc, argv) signature, so it can be a FunctionBody template
 * argument in the registration table. That table wraps each body in an arity check and guarded<>,
 * so a body sees argc only within its row's bounds. Several bodies serve more than one SQL name;
 * the table makes aliases by pointing rows at the same body.
 */
#pragma once

// The bodies of Oracle's scalar functions, each a SQLite function body that
// the function table of scalar_functions.cpp registers as ORA_<NAME> with its
// arity. The families live in files of their own: choice, numeric, string,
// conversion, date and the rest (session information, ROWID, RAW).

#include <sqlite3.h>

#include <string>
#include <string_view>

#include "localdb/functions/sql_function_support.h"

namespace orv::localdb::sqlfn {

// Only ASCII a to z change. Every byte of a multibyte UTF-8 character is 0x80 or above and passes
// through, so 'ab-é' gives 'AB-é' and the result stays valid UTF-8.
inline std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// Strips only space characters, not tabs or new lines, from both ends, then upcases: '  dd ' gives
// 'DD'. All-blank input gives an empty string.
inline std::string trimmedUpper(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return upperAscii(text);
}

// With argc 0 this is false, so a body without arguments is never cut short by it.
inline bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (isNull(argv[i])) return true;
    return false;
}

using UnaryMath = double (*)(double);

// A one-argument math function of the C library as a function body.
template <UnaryMath F>
void unaryMath(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    resultNumber(ctx, F(toDouble(argv[0])));
}

// NULL handling and choice (choice_functions.cpp).
void fnNvl(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnNanvl(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnNvl2(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnCoalesce(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnNullif(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// fnDecode, fnCoalesce, fnGreatest and fnLeast have no upper arity bound in the table, DECODE
// needing at least 3. They must loop over argc rather than assume a count.
void fnDecode(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnGreatest(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnLeast(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// Arithmetic operators and numeric functions (numeric_functions.cpp).
void fnAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// fnAdd through fnNeg back the arithmetic operators ORA_ADD, ORA_SUB, ORA_MUL, ORA_DIV and
// ORA_NEG, with two arguments each except ORA_NEG's one.
void fnSub(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnMul(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnDiv(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnNeg(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnAbs(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnSign(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnCeil(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnFloor(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnMod(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnRemainder(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnPower(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnSqrt(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnLn(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnLog(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnBitand(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// fnRound and fnTrunc accept one or two arguments, so argv[1] exists only when argc is 2.
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// Character functions (string_functions.cpp).
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnLength(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnLengthb(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// fnUpper, fnLower and fnInitcap also serve the NLS_ variants, which allow a second argument. They
// must accept argc 2 and read only argv[0] for the text.
void fnUpper(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnLower(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnInitcap(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// fnSubstr takes 2 or 3 arguments and fnInstr 2 to 4, so optional positions must be checked
// against argc.
void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnRpad(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnLtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnRtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnTrim(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnTranslate(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnChr(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnAscii(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnReverse(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// Conversion functions and CAST (conversion_functions.cpp).
void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// fnToNumber backs TO_NUMBER, TO_BINARY_DOUBLE and TO_BINARY_FLOAT, with 1 to 3 arguments each.
// fnToChar backs TO_CHAR and TO_NCHAR with 1 to 3 arguments, and TO_CLOB with exactly one.
void fnToNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnToTimestamp(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnDateLiteral(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnTimestampLiteral(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnCast(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// Date functions (date_functions.cpp).
void fnSysdate(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// fnSysdate and fnSystimestamp are registered without SQLITE_DETERMINISTIC, under several names
// each (CURRENT_DATE, CURRENT_TIMESTAMP, LOCALTIMESTAMP), so SQLite calls them anew on each use.
void fnSystimestamp(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnAddMonths(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnMonthsBetween(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnLastDay(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnNextDay(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnExtract(sqlite3_context* ctx, int argc, sqlite3_value** argv);

// Session information, ROWID, RAW and the rest (misc_functions.cpp).
void fnUser(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnUid(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnUserenv(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnSysContext(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnRowid(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnRowidRow(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnRowidObject(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// ROWIDTOCHAR and CHARTOROWID both map to this one body, with one argument.
void fnCharToRowid(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnRawToHex(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnHexToRaw(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// The only body outside the date family that is registered as nondeterministic.
void fnSysGuid(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnVsize(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnEmptyBlob(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void fnEmptyClob(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// Serves both DBTIMEZONE and SESSIONTIMEZONE, with no arguments.
void fnTimeZone(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// The step of a hierarchical query: (link holds, where the child already is
// in the parent's path) -> whether the child joins; ORA-01436 for a loop.
void fnConnectByStep(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// Registered as ORA__ROW_COUNT_CHECK with exactly two arguments.
void fnSingleRow(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// Registered as ORA__BLANK_PADDED_COMPARE with exactly two arguments.
void fnBlankPaddedCompare(sqlite3_context* ctx, int argc, sqlite3_value** argv);

}  // namespace orv::localdb::sqlfn
