/*
 * Runs the prepared SQLite statements of one translated statement in order. A Watermark step's
 * value is passed into later steps, and rows changed by Change steps are summed.
 */
#include "localdb/session/dml_steps.h"

#include <sqlite3.h>

#include <optional>

#include "base/scope_guard.h"
#include "localdb/session/row_fetch.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

long long runDmlSteps(sqlite3* db, const Catalog& catalog, PreparedStatement& prepared) {
    const Translation& t = prepared.translation;
    const ObjectRef* written = t.target ? &*t.target : nullptr;
    long long changed = 0;
    std::optional<sqlite3_int64> watermark;
    for (std::size_t i = 0; i < t.steps.size(); ++i) {
        const TranslationStep& step = t.steps[i];
        sqlite3_stmt* stmt = prepared.steps[i];
        // The statement is reset on every exit, including a throw, so it can be stepped again
        // later.
        base::ScopeGuard reset([stmt] { sqlite3_reset(stmt); });
        // Steps before the first Watermark step run without a watermark; it is bound only when
        // this statement has that many parameters.
        if (watermark && t.watermarkParameter <= sqlite3_bind_parameter_count(stmt))
            sqlite3_bind_int64(stmt, t.watermarkParameter, *watermark);
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            if (step.kind == TranslationStep::Kind::FailIfRow) throw oracle::oraError(step.errorCode);
            if (step.kind == TranslationStep::Kind::Watermark) watermark = sqlite3_column_int64(stmt, 0);
        }
        // The remaining rows are stepped through so the statement runs to completion.
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) throw stepError(db, catalog, rc, written);
        // sqlite3_changes64 counts the rows of the statement that just finished; other step kinds
        // add nothing.
        if (step.kind == TranslationStep::Kind::Change) changed += sqlite3_changes64(db);
    }
    return changed;
}

}  // namespace orv::localdb
