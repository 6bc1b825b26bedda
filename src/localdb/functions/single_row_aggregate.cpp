// ORA__SINGLE_ROW(x): the value of a scalar subquery, which gives at most one
// row. As an aggregate it reads the subquery's rows in the same SELECT, and
// raises ORA-01427 at the second.

#include "localdb/functions/sql_function_support.h"
#include "oracle/error_texts.h"

namespace orv::localdb::sqlfn {

namespace {

struct SingleRow {
    long long rows;
    sqlite3_value* value;
};

SingleRow* singleRowState(sqlite3_context* ctx, bool create) {
    return static_cast<SingleRow*>(sqlite3_aggregate_context(ctx, create ? sizeof(SingleRow) : 0));
}

void singleRowStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    SingleRow* state = singleRowState(ctx, true);
    if (!state) return sqlite3_result_error_nomem(ctx);
    if (++state->rows > 1) {
        const OracleError tooMany = OracleError::ora(1427, oracle::errorMessageText(1427));
        return sqlite3_result_error(ctx, tooMany.message().c_str(), -1);
    }
    state->value = sqlite3_value_dup(argv[0]);
    if (!state->value) sqlite3_result_error_nomem(ctx);
}

void singleRowFinal(sqlite3_context* ctx) {
    SingleRow* state = singleRowState(ctx, false);
    if (!state || !state->value) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, state->value);
    sqlite3_value_free(state->value);
}

}  // namespace

void registerSingleRowAggregate(sqlite3* db) {
    sqlite3_create_function_v2(db, "ORA__SINGLE_ROW", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                               singleRowStep, singleRowFinal, nullptr);
}

}  // namespace orv::localdb::sqlfn
