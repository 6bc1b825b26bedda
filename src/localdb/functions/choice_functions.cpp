// NULL handling and choice: NVL, NVL2, NANVL, COALESCE, NULLIF, DECODE,
// GREATEST and LEAST, comparing with Oracle's conversions.

#include <cmath>

#include "localdb/functions/scalar_function_bodies.h"

namespace orv::localdb::sqlfn {

namespace {

// Comparison with Oracle's conversions: numerically when `numeric`, else as text.

int compareValues(sqlite3_value* a, sqlite3_value* b, bool numeric, const NlsSettings& nls) {
    if (numeric) {
        const Number x = toNumber(a);
        const Number y = toNumber(b);
        // Two integers compare exactly; otherwise both compare as doubles.
        if (x.isInteger && y.isInteger) return x.i < y.i ? -1 : x.i > y.i ? 1 : 0;
        const double dx = x.value(), dy = y.value();
        return dx < dy ? -1 : dx > dy ? 1 : 0;
    }
    const TextArg x(a, nls, false);
    const TextArg y(b, nls, false);
    // Text compares byte by byte after conversion with the NLS settings.
    const int c = x.str().compare(y.str());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Gives value the type of typeModel: a number becomes text under a text model, text becomes a
// number under a numeric model, and anything else is returned as is; NULL stays NULL.
void resultConverted(sqlite3_context* ctx, sqlite3_value* value, sqlite3_value* typeModel,
                     const NlsSettings& nls) {
    if (isNull(value)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int modelType = sqlite3_value_type(typeModel);
    if (modelType == SQLITE_TEXT && isNumeric(value)) {
        const TextArg text(value, nls, false);
        resultText(ctx, text.str());
    } else if ((modelType == SQLITE_INTEGER || modelType == SQLITE_FLOAT) &&
               sqlite3_value_type(value) == SQLITE_TEXT) {
        resultNumber(ctx, toNumber(value));
    } else {
        sqlite3_result_value(ctx, value);
    }
}

void greatestOrLeast(sqlite3_context* ctx, int argc, sqlite3_value** argv, int sign) {
    // Any NULL argument makes the result NULL.
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const NlsSettings& nls = session(ctx).nls;
    // The first argument decides numeric or text comparison for all arguments.
    const bool numeric = isNumeric(argv[0]);
    int best = 0;
    for (int i = 1; i < argc; ++i)
        if (compareValues(argv[i], argv[best], numeric, nls) * sign > 0) best = i;
    // A numeric winner under text comparison is returned as text.
    if (numeric)
        resultNumber(ctx, toNumber(argv[best]));
    else if (isNumeric(argv[best]))
        resultText(ctx, TextArg(argv[best], nls, false).str());
    else
        sqlite3_result_value(ctx, argv[best]);
}

}  // namespace

// NULL handling and choice.

void fnNvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* chosen = isNull(argv[0]) ? argv[1] : argv[0];
    // NULL only when both arguments are NULL.
    if (isNull(chosen))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, chosen);
}

// NANVL(n, replacement): numbers here are never NaN, except REAL NaN values.
void fnNanvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    // Only an SQLite REAL can hold NaN, so only such a value is replaced.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT && std::isnan(sqlite3_value_double(argv[0])))
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_value(ctx, argv[0]);
}

void fnNvl2(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* chosen = isNull(argv[0]) ? argv[2] : argv[1];
    if (isNull(chosen))
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, chosen);
}

void fnCoalesce(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The first non-NULL argument is returned with its own type.
    for (int i = 0; i < argc; ++i) {
        if (!isNull(argv[i])) {
            sqlite3_result_value(ctx, argv[i]);
            return;
        }
    }
    sqlite3_result_null(ctx);
}

void fnNullif(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // The comparison is numeric when the first argument is numeric; a NULL second argument never
    // equals.
    if (!isNull(argv[1]) && compareValues(argv[0], argv[1], isNumeric(argv[0]), session(ctx).nls) == 0)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_value(ctx, argv[0]);
}

// DECODE(expr, search1, result1, ..., [default]): NULL matches NULL; the
// comparison is numeric when the first search value is a number; the result
// takes the type of the first result.
void fnDecode(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Fewer than three arguments fail with ORA-00938.
    if (argc < 3) fail(938, "not enough arguments for function");
    const NlsSettings& nls = session(ctx).nls;
    const bool numeric = isNumeric(argv[1]);
    sqlite3_value* firstResult = argv[2];
    const bool exprNull = isNull(argv[0]);
    int i = 1;
    // Pairs start at argument 1. For DECODE(x, 1, 'a', 2, 'b', 'z') with argc 6, pairs at i = 1
    // and 3 are tried and i = 5 is the default; with argc 5 the loop ends at 5 and the result is
    // NULL.
    for (; i + 1 < argc; i += 2) {
        const bool searchNull = isNull(argv[i]);
        bool match;
        // NULL matches only NULL, never an ordinary value.
        if (exprNull || searchNull)
            match = exprNull && searchNull;
        else
            match = compareValues(argv[0], argv[i], numeric, nls) == 0;
        if (match) {
            resultConverted(ctx, argv[i + 1], firstResult, nls);
            return;
        }
    }
    if (i < argc)
        resultConverted(ctx, argv[i], firstResult, nls);
    else
        sqlite3_result_null(ctx);
}

void fnGreatest(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    greatestOrLeast(ctx, argc, argv, 1);
}

void fnLeast(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    greatestOrLeast(ctx, argc, argv, -1);
}

}  // namespace orv::localdb::sqlfn
