// Oracle aggregates SQLite lacks: STDDEV, VARIANCE (and their _POP/_SAMP
// forms), MEDIAN and LISTAGG. Each also works as an analytic function (OVER).

#include <cmath>
#include <deque>
#include <set>
#include <string>

#include "localdb/functions/sql_function_support.h"
#include "oracle/error_texts.h"

namespace orv::localdb::sqlfn {

namespace {

// Running count, mean and sum of squared deviations (Welford), with removal
// for moving windows.
struct Moments {
    // Number of non-NULL values currently in the frame.
    long long count;
    double mean;
    // Sum of squared deviations from mean; dividing it by n or n - 1 gives the variance.
    double m2;
};

// The plain forms give 0 for a single value, while the _SAMP forms give NULL for fewer than two
// values.
enum class Statistic { Variance, VariancePop, VarianceSamp, Stddev, StddevPop, StddevSamp };

// Turns OracleError into an SQLite error carrying its message, and bad_alloc into SQLite's
// out-of-memory result, so these exceptions do not leave the C callback.
template <typename F>
void guardedStep(sqlite3_context* ctx, F body) {
    try {
        body();
    } catch (const OracleError& e) {
        sqlite3_result_error(ctx, e.message().c_str(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

void momentsStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guardedStep(ctx, [&] {
        if (isNull(argv[0])) return;
        // SQLite zero-fills the aggregate context on first use, so a fresh Moments starts at count
        // 0, mean 0, m2 0.
        auto* m = static_cast<Moments*>(sqlite3_aggregate_context(ctx, sizeof(Moments)));
        if (!m) throw std::bad_alloc();
        const double x = toDouble(argv[0]);
        ++m->count;
        // Welford update, traced for 2 then 4: after 2, count 1, mean 2, m2 0; then delta 2, mean
        // 3, m2 += 2 * (4 - 3) = 2, so the sample variance is 2 / 1 = 2.
        const double delta = x - m->mean;
        m->mean += delta / static_cast<double>(m->count);
        m->m2 += delta * (x - m->mean);
    });
}

void momentsInverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guardedStep(ctx, [&] {
        if (isNull(argv[0])) return;
        auto* m = static_cast<Moments*>(sqlite3_aggregate_context(ctx, sizeof(Moments)));
        // Nothing to remove when nothing was ever added.
        if (!m || m->count == 0) return;
        const double x = toDouble(argv[0]);
        // Removing the last value resets the state instead of dividing by count - 1 = 0.
        if (m->count == 1) {
            *m = Moments{0, 0, 0};
            return;
        }
        // Reverses the update: for {2, 4} with mean 3, removing 4 gives oldMean (6 - 4) / 1 = 2
        // and m2 -= (4 - 3) * (4 - 2), leaving 0.
        const double oldMean =
            (m->mean * static_cast<double>(m->count) - x) / static_cast<double>(m->count - 1);
        m->m2 -= (x - m->mean) * (x - oldMean);
        // Clamps rounding drift that would make m2 slightly negative.
        if (m->m2 < 0) m->m2 = 0;
        m->mean = oldMean;
        --m->count;
    });
}

template <Statistic S>
void momentsValue(sqlite3_context* ctx) {
    // A size of 0 does not allocate, so m is null when no row was ever stepped, and n becomes 0.
    auto* m = static_cast<Moments*>(sqlite3_aggregate_context(ctx, 0));
    const long long n = m ? m->count : 0;
    double variance;
    switch (S) {
        case Statistic::Variance:
        case Statistic::Stddev:
            if (n == 0) return sqlite3_result_null(ctx);
            variance = n == 1 ? 0 : m->m2 / static_cast<double>(n - 1);
            break;
        case Statistic::VariancePop:
        case Statistic::StddevPop:
            if (n == 0) return sqlite3_result_null(ctx);
            variance = m->m2 / static_cast<double>(n);
            break;
        // Reached only by the two _SAMP statistics.
        default:
            if (n < 2) return sqlite3_result_null(ctx);
            variance = m->m2 / static_cast<double>(n - 1);
            break;
    }
    const bool root = S == Statistic::Stddev || S == Statistic::StddevPop || S == Statistic::StddevSamp;
    try {
        // Each statistic goes through snapDecimal and resultNumber; an OracleError from them
        // becomes an SQLite error.
        resultNumber(ctx, snapDecimal(root ? std::sqrt(variance) : variance));
    } catch (const OracleError& e) {
        sqlite3_result_error(ctx, e.message().c_str(), -1);
    }
}

// MEDIAN: the values kept sorted.
using SortedValues = std::multiset<double>;

SortedValues* medianValues(sqlite3_context* ctx, bool create) {
    // The aggregate context holds only a pointer, which starts zeroed; the multiset is allocated
    // on the first non-NULL step, and create = false never allocates.
    auto** slot =
        static_cast<SortedValues**>(sqlite3_aggregate_context(ctx, create ? sizeof(SortedValues*) : 0));
    if (!slot) return nullptr;
    if (!*slot && create) *slot = new SortedValues();
    return *slot;
}

void medianStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guardedStep(ctx, [&] {
        if (isNull(argv[0])) return;
        const double x = toDouble(argv[0]);
        SortedValues* values = medianValues(ctx, true);
        if (!values) throw std::bad_alloc();
        values->insert(x);
    });
}

void medianInverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guardedStep(ctx, [&] {
        if (isNull(argv[0])) return;
        SortedValues* values = medianValues(ctx, false);
        if (!values) return;
        // find and erase remove one copy, so a value added twice stays once.
        const auto it = values->find(toDouble(argv[0]));
        if (it != values->end()) values->erase(it);
    });
}

void medianValue(sqlite3_context* ctx) {
    SortedValues* values = medianValues(ctx, false);
    if (!values || values->empty()) return sqlite3_result_null(ctx);
    const std::size_t n = values->size();
    auto it = values->begin();
    // For {1, 2, 5, 9}, (4 - 1) / 2 = 1 reaches 2, and since the count is even it is averaged with
    // 5 to give 3.5; for {1, 2, 5} the result is 2.
    std::advance(it, static_cast<long>((n - 1) / 2));
    double median = *it;
    if (n % 2 == 0) median = (median + *std::next(it)) / 2;
    try {
        resultNumber(ctx, snapDecimal(median));
    } catch (const OracleError& e) {
        sqlite3_result_error(ctx, e.message().c_str(), -1);
    }
}

// Only the final call frees the heap multiset; medianValue also serves the window value callback
// and must leave it in place.
void medianFinal(sqlite3_context* ctx) {
    medianValue(ctx);
    delete medianValues(ctx, false);
}

// LISTAGG(value, separator): the non-NULL values in the order they come.
struct ListParts {
    // A deque, so the inverse step can drop the oldest value from the front.
    std::deque<std::string> values;
    std::string separator;
    // The separator is read from the first row only; later rows' separators are ignored.
    bool separatorKnown = false;
};

ListParts* listParts(sqlite3_context* ctx, bool create) {
    auto** slot = static_cast<ListParts**>(sqlite3_aggregate_context(ctx, create ? sizeof(ListParts*) : 0));
    if (!slot) return nullptr;
    if (!*slot && create) *slot = new ListParts();
    return *slot;
}

void listStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guardedStep(ctx, [&] {
        ListParts* parts = listParts(ctx, true);
        if (!parts) throw std::bad_alloc();
        const NlsSettings& nls = session(ctx).nls;
        if (!parts->separatorKnown && argc > 1) {
            const TextArg separator(argv[1], nls, false);
            // A NULL separator leaves the empty default, as does the one-argument form.
            if (!separator.null()) parts->separator = std::string(separator.str());
            parts->separatorKnown = true;
        }
        const TextArg value(argv[0], nls);
        if (!value.null()) parts->values.emplace_back(value.str());
    });
}

void listInverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    ListParts* parts = listParts(ctx, false);
    // A NULL argument was never kept by listStep, so nothing is dropped for it; otherwise the
    // oldest kept value goes.
    if (!parts || isNull(argv[0]) || parts->values.empty()) return;
    parts->values.pop_front();
}

void listValue(sqlite3_context* ctx) {
    ListParts* parts = listParts(ctx, false);
    if (!parts || parts->values.empty()) return sqlite3_result_null(ctx);
    std::string out;
    for (std::size_t i = 0; i < parts->values.size(); ++i) {
        if (i) out += parts->separator;
        out += parts->values[i];
        // Measured in bytes after each append; past 4000 the result is ORA-01489, and no further
        // values are joined.
        if (out.size() > 4000) {
            sqlite3_result_error(ctx, oracle::oraError(1489).message().c_str(), -1);
            return;
        }
    }
    resultText(ctx, out);
}

void listFinal(sqlite3_context* ctx) {
    listValue(ctx);
    delete listParts(ctx, false);
}

// One row of callbacks for sqlite3_create_window_function.
struct Aggregate {
    const char* name;
    int nArg;
    void (*step)(sqlite3_context*, int, sqlite3_value**);
    void (*final)(sqlite3_context*);
    void (*value)(sqlite3_context*);
    void (*inverse)(sqlite3_context*, int, sqlite3_value**);
};

// Moments live inside SQLite's aggregate context, so the same function serves as final and value;
// MEDIAN and LISTAGG need distinct finals that delete their heap objects. LISTAGG is registered
// for both one and two arguments.
const Aggregate kAggregates[] = {
    {"ORA_VARIANCE", 1, momentsStep, momentsValue<Statistic::Variance>, momentsValue<Statistic::Variance>,
     momentsInverse},
    {"ORA_VAR_POP", 1, momentsStep, momentsValue<Statistic::VariancePop>,
     momentsValue<Statistic::VariancePop>, momentsInverse},
    {"ORA_VAR_SAMP", 1, momentsStep, momentsValue<Statistic::VarianceSamp>,
     momentsValue<Statistic::VarianceSamp>, momentsInverse},
    {"ORA_STDDEV", 1, momentsStep, momentsValue<Statistic::Stddev>, momentsValue<Statistic::Stddev>,
     momentsInverse},
    {"ORA_STDDEV_POP", 1, momentsStep, momentsValue<Statistic::StddevPop>, momentsValue<Statistic::StddevPop>,
     momentsInverse},
    {"ORA_STDDEV_SAMP", 1, momentsStep, momentsValue<Statistic::StddevSamp>,
     momentsValue<Statistic::StddevSamp>, momentsInverse},
    {"ORA_MEDIAN", 1, medianStep, medianFinal, medianValue, medianInverse},
    {"ORA_LISTAGG", 1, listStep, listFinal, listValue, listInverse},
    {"ORA_LISTAGG", 2, listStep, listFinal, listValue, listInverse},
};

}  // namespace

// Each function is registered as deterministic, with session passed as its user data.
void registerAggregates(sqlite3* db, SessionState* session) {
    for (const Aggregate& a : kAggregates)
        sqlite3_create_window_function(db, a.name, a.nArg, SQLITE_UTF8 | SQLITE_DETERMINISTIC, session,
                                       a.step, a.final, a.value, a.inverse, nullptr);
}

}  // namespace orv::localdb::sqlfn
