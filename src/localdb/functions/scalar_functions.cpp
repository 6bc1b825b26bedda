// Oracle's scalar functions and operators as SQLite functions ORA_<NAME>: the
// function table, one row per function with its arity and determinism. The
// bodies live by family in the files that scalar_function_bodies.h names.

#include <cmath>

#include "localdb/functions/scalar_function_bodies.h"

namespace orv::localdb::sqlfn {

namespace {

// One row of the registration table. name is the SQL name already carrying the ORA_ prefix that
// queries must call.
struct Definition {
    const char* name;
    int minArgs;
    // Equal bounds make SQLite itself fix the arity. For example, 0 and 0 registers a function
    // that takes no arguments.
    int maxArgs;  // -1: any number
    // The stored body is already wrapped in guarded<> and checkedArity, so it is exactly what
    // SQLite calls.
    FunctionBody body;
    // When false, SQLITE_DETERMINISTIC is left off. In the table only the clock functions and
    // SYS_GUID are false.
    bool deterministic;
};

// A MaxArgs of -1 skips the upper check. So ROUND(a,b,c) raises ORA-00939, while COALESCE(a,b,c,d)
// passes. It is instantiated inside guarded<>, so whatever guarded does around a body also covers
// these arity errors.
template <FunctionBody Body, int MinArgs, int MaxArgs>
void checkedArity(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < MinArgs) fail(938, "not enough arguments for function");
    if (MaxArgs >= 0 && argc > MaxArgs) fail(939, "too many arguments for function");
    Body(ctx, argc, argv);
}

// Uses the row's MIN and MAX both for the stored bounds and for the checkedArity instantiation, so
// the two cannot disagree.
#define ORA_FN(NAME, MIN, MAX, BODY, DET)                            \
    Definition {                                                     \
        NAME, MIN, MAX, &guarded<&checkedArity<BODY, MIN, MAX>>, DET \
    }

// Aliases are made by pointing several rows at the same body. SYSDATE and CURRENT_DATE, for
// example, share fnSysdate.
const Definition kFunctions[] = {
    ORA_FN("ORA_NVL", 2, 2, fnNvl, true),
    ORA_FN("ORA_NVL2", 3, 3, fnNvl2, true),
    ORA_FN("ORA_COALESCE", 1, -1, fnCoalesce, true),
    ORA_FN("ORA_NULLIF", 2, 2, fnNullif, true),
    ORA_FN("ORA_DECODE", 3, -1, fnDecode, true),
    ORA_FN("ORA_GREATEST", 1, -1, fnGreatest, true),
    ORA_FN("ORA_LEAST", 1, -1, fnLeast, true),
    ORA_FN("ORA_ADD", 2, 2, fnAdd, true),
    ORA_FN("ORA_SUB", 2, 2, fnSub, true),
    ORA_FN("ORA_MUL", 2, 2, fnMul, true),
    ORA_FN("ORA_DIV", 2, 2, fnDiv, true),
    ORA_FN("ORA_NEG", 1, 1, fnNeg, true),
    ORA_FN("ORA_ABS", 1, 1, fnAbs, true),
    ORA_FN("ORA_SIGN", 1, 1, fnSign, true),
    ORA_FN("ORA_CEIL", 1, 1, fnCeil, true),
    ORA_FN("ORA_FLOOR", 1, 1, fnFloor, true),
    ORA_FN("ORA_MOD", 2, 2, fnMod, true),
    ORA_FN("ORA_REMAINDER", 2, 2, fnRemainder, true),
    ORA_FN("ORA_POWER", 2, 2, fnPower, true),
    ORA_FN("ORA_SQRT", 1, 1, fnSqrt, true),
    ORA_FN("ORA_EXP", 1, 1, unaryMath<std::exp>, true),
    ORA_FN("ORA_LN", 1, 1, fnLn, true),
    ORA_FN("ORA_LOG", 2, 2, fnLog, true),
    ORA_FN("ORA_SIN", 1, 1, unaryMath<std::sin>, true),
    ORA_FN("ORA_COS", 1, 1, unaryMath<std::cos>, true),
    ORA_FN("ORA_TAN", 1, 1, unaryMath<std::tan>, true),
    ORA_FN("ORA_ASIN", 1, 1, unaryMath<std::asin>, true),
    ORA_FN("ORA_ACOS", 1, 1, unaryMath<std::acos>, true),
    ORA_FN("ORA_ATAN", 1, 1, unaryMath<std::atan>, true),
    ORA_FN("ORA_SINH", 1, 1, unaryMath<std::sinh>, true),
    ORA_FN("ORA_COSH", 1, 1, unaryMath<std::cosh>, true),
    ORA_FN("ORA_TANH", 1, 1, unaryMath<std::tanh>, true),
    ORA_FN("ORA_BITAND", 2, 2, fnBitand, true),
    ORA_FN("ORA_ROUND", 1, 2, fnRound, true),
    ORA_FN("ORA_TRUNC", 1, 2, fnTrunc, true),
    ORA_FN("ORA_CONCAT", 2, -1, fnConcat, true),
    ORA_FN("ORA_LENGTH", 1, 1, fnLength, true),
    ORA_FN("ORA_LENGTHB", 1, 1, fnLengthb, true),
    ORA_FN("ORA_UPPER", 1, 1, fnUpper, true),
    ORA_FN("ORA_NLS_UPPER", 1, 2, fnUpper, true),
    ORA_FN("ORA_LOWER", 1, 1, fnLower, true),
    ORA_FN("ORA_NLS_LOWER", 1, 2, fnLower, true),
    ORA_FN("ORA_INITCAP", 1, 1, fnInitcap, true),
    ORA_FN("ORA_NLS_INITCAP", 1, 2, fnInitcap, true),
    ORA_FN("ORA_SUBSTR", 2, 3, fnSubstr, true),
    ORA_FN("ORA_INSTR", 2, 4, fnInstr, true),
    ORA_FN("ORA_LPAD", 2, 3, fnLpad, true),
    ORA_FN("ORA_RPAD", 2, 3, fnRpad, true),
    ORA_FN("ORA_LTRIM", 1, 2, fnLtrim, true),
    ORA_FN("ORA_RTRIM", 1, 2, fnRtrim, true),
    ORA_FN("ORA_TRIM", 1, 3, fnTrim, true),
    ORA_FN("ORA_REPLACE", 2, 3, fnReplace, true),
    ORA_FN("ORA_TRANSLATE", 3, 3, fnTranslate, true),
    ORA_FN("ORA_CHR", 1, 1, fnChr, true),
    ORA_FN("ORA_ASCII", 1, 1, fnAscii, true),
    ORA_FN("ORA_REVERSE", 1, 1, fnReverse, true),
    ORA_FN("ORA_TO_CHAR", 1, 3, fnToChar, true),
    ORA_FN("ORA_TO_NCHAR", 1, 3, fnToChar, true),
    ORA_FN("ORA_TO_CLOB", 1, 1, fnToChar, true),
    ORA_FN("ORA_TO_NUMBER", 1, 3, fnToNumber, true),
    ORA_FN("ORA_TO_BINARY_DOUBLE", 1, 3, fnToNumber, true),
    ORA_FN("ORA_TO_BINARY_FLOAT", 1, 3, fnToNumber, true),
    ORA_FN("ORA_NANVL", 2, 2, fnNanvl, true),
    ORA_FN("ORA_TO_DATE", 1, 3, fnToDate, true),
    ORA_FN("ORA_TO_TIMESTAMP", 1, 3, fnToTimestamp, true),
    ORA_FN("ORA_DATE_LITERAL", 1, 1, fnDateLiteral, true),
    ORA_FN("ORA_TIMESTAMP_LITERAL", 1, 1, fnTimestampLiteral, true),
    ORA_FN("ORA_SYSDATE", 0, 0, fnSysdate, false),
    ORA_FN("ORA_CURRENT_DATE", 0, 0, fnSysdate, false),
    ORA_FN("ORA_SYSTIMESTAMP", 0, 0, fnSystimestamp, false),
    ORA_FN("ORA_CURRENT_TIMESTAMP", 0, 0, fnSystimestamp, false),
    ORA_FN("ORA_LOCALTIMESTAMP", 0, 0, fnSystimestamp, false),
    ORA_FN("ORA_ADD_MONTHS", 2, 2, fnAddMonths, true),
    ORA_FN("ORA_MONTHS_BETWEEN", 2, 2, fnMonthsBetween, true),
    ORA_FN("ORA_LAST_DAY", 1, 1, fnLastDay, true),
    ORA_FN("ORA_NEXT_DAY", 2, 2, fnNextDay, true),
    ORA_FN("ORA_EXTRACT", 2, 2, fnExtract, true),
    ORA_FN("ORA_CAST", 2, 2, fnCast, true),
    ORA_FN("ORA_USER", 0, 0, fnUser, true),
    ORA_FN("ORA_SESSION_USER", 0, 0, fnUser, true),
    ORA_FN("ORA_UID", 0, 0, fnUid, true),
    ORA_FN("ORA_USERENV", 1, 1, fnUserenv, true),
    ORA_FN("ORA_SYS_CONTEXT", 2, 3, fnSysContext, true),
    ORA_FN("ORA_DBTIMEZONE", 0, 0, fnTimeZone, true),
    ORA_FN("ORA_SESSIONTIMEZONE", 0, 0, fnTimeZone, true),
    ORA_FN("ORA_ROWID", 2, 2, fnRowid, true),
    ORA_FN("ORA_ROWID_ROW", 1, 1, fnRowidRow, true),
    ORA_FN("ORA_ROWID_OBJECT", 1, 1, fnRowidObject, true),
    ORA_FN("ORA_ROWIDTOCHAR", 1, 1, fnCharToRowid, true),
    ORA_FN("ORA_CHARTOROWID", 1, 1, fnCharToRowid, true),
    ORA_FN("ORA_RAWTOHEX", 1, 1, fnRawToHex, true),
    ORA_FN("ORA_HEXTORAW", 1, 1, fnHexToRaw, true),
    ORA_FN("ORA_SYS_GUID", 0, 0, fnSysGuid, false),
    ORA_FN("ORA_VSIZE", 1, 1, fnVsize, true),
    ORA_FN("ORA_EMPTY_BLOB", 0, 0, fnEmptyBlob, true),
    ORA_FN("ORA_EMPTY_CLOB", 0, 0, fnEmptyClob, true),
    // Internal: no Oracle name starts with an underscore.
    ORA_FN("ORA__CONNECT_BY_STEP", 2, 2, fnConnectByStep, true),
    ORA_FN("ORA__ROW_COUNT_CHECK", 2, 2, fnSingleRow, true),
    ORA_FN("ORA__BLANK_PADDED_COMPARE", 2, 2, fnBlankPaddedCompare, true),
};

#undef ORA_FN

}  // namespace

void registerScalarFunctions(sqlite3* db, SessionState* session) {
    for (const Definition& d : kFunctions) {
        // SQLITE_UTF8 makes SQLite hand text arguments to the bodies as UTF-8.
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        // A fixed count is given to SQLite only when min equals max. NVL is registered with nArg
        // 2, so SQLite rejects NVL(a) before the body runs. Ranged rows such as ROUND's 1..2 are
        // registered with -1, and there checkedArity raises the Oracle error.
        const int nArg = d.minArgs == d.maxArgs ? d.minArgs : -1;
        sqlite3_create_function_v2(db, d.name, nArg, flags, session, d.body, nullptr, nullptr, nullptr);
    }
}

}  // namespace orv::localdb::sqlfn
