/*
 * Reads and writes the job queue's dictionary rows on the shared SQLite handle: a SYS.JOB$ row per
 * job and the SYS.JOBSEQ$ counter that numbers them. nextNumber and numberUsed keep the counter at
 * or above the numbers already handed out, insert refuses a taken number, and set, recordRun and
 * recordFailure change a job once it exists. insert, recordRun and recordFailure all store a
 * broken job with kBrokenJobNextDate as its NEXT_DATE, so readers see one far-off date for every
 * broken job.
 */
#include "localdb/catalog/job_store.h"

#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

std::optional<JobRow> JobStore::find(long long job) const {
    Statement find(
        db_,
        "SELECT LOG_USER, PRIV_USER, SCHEMA_USER, NEXT_DATE, INTERVAL, BROKEN, WHAT, NLS_ENV, FAILURES,"
        " TOTAL_TIME FROM \"SYS.JOB$\" WHERE JOB = ?1");
    find.bind(1, job);
    // No row for the number gives an empty result rather than an error.
    if (!find.step()) return std::nullopt;
    JobRow row;
    row.job = job;
    // A null LOG_USER, SCHEMA_USER, WHAT or NLS_ENV reads as empty text; PRIV_USER is read with
    // text() without a null check.
    row.logUser = find.optText(0).value_or("");
    row.privUser = find.text(1);
    row.schemaUser = find.optText(2).value_or("");
    row.nextDate = find.optText(3);
    // A null INTERVAL reads as the text "null", the same as the JobRow default.
    row.interval = find.optText(4).value_or("null");
    // Only the exact text "Y" marks the job broken; a null reads as "N".
    row.broken = find.optText(5).value_or("N") == "Y";
    row.what = find.optText(6).value_or("");
    row.nlsEnv = find.optText(7).value_or("");
    // insert writes FAILURES as NULL, so a job that has not run leaves failures empty; after
    // recordRun it reads 0.
    if (!find.isNull(8)) row.failures = find.integer(8);
    row.totalTime = find.isNull(9) ? 0 : find.integer(9);
    return row;
}

long long JobStore::nextNumber() {
    // The counter is bumped before it is read: with LAST_NUMBER at 41, the call stores 42 and
    // returns 42.
    catalog_sql::exec(db_, "UPDATE \"SYS.JOBSEQ$\" SET LAST_NUMBER = LAST_NUMBER + 1");
    Statement read(db_, "SELECT LAST_NUMBER FROM \"SYS.JOBSEQ$\"");
    read.step();
    return read.integer(0);
}

void JobStore::numberUsed(long long job) {
    // MAX keeps the counter from going back: at 10, job 7 leaves it at 10, while job 25 moves it
    // to 25 and the next nextNumber returns 26.
    Statement update(db_, "UPDATE \"SYS.JOBSEQ$\" SET LAST_NUMBER = MAX(LAST_NUMBER, ?1)");
    update.bind(1, job).run();
}

void JobStore::insert(const JobRow& row) {
    // The lookup runs before the INSERT so that a taken number raises ORA-00001 naming I_JOB_JOB.
    Statement exists(db_, "SELECT 1 FROM \"SYS.JOB$\" WHERE JOB = ?1");
    exists.bind(1, row.job);
    if (exists.step()) throw oracle::OracleError::ora(1, "unique constraint (SYS.I_JOB_JOB) violated");
    Statement insert(
        db_,
        "INSERT INTO \"SYS.JOB$\" (JOB, LOG_USER, PRIV_USER, SCHEMA_USER, LAST_DATE, THIS_DATE, NEXT_DATE,"
        " TOTAL_TIME, BROKEN, INTERVAL, FAILURES, WHAT, NLS_ENV, INSTANCE)"
        " VALUES (?1, ?2, ?3, ?4, NULL, NULL, ?5, 0, ?6, ?7, NULL, ?8, ?9, 0)");
    insert.bind(1, row.job).bind(2, row.logUser).bind(3, row.privUser).bind(4, row.schemaUser);
    // A broken job always gets kBrokenJobNextDate, whatever nextDate holds; LAST_DATE, THIS_DATE
    // and FAILURES start null, and TOTAL_TIME and INSTANCE start at 0.
    insert.bind(5, row.broken ? std::optional<std::string>(kBrokenJobNextDate) : row.nextDate);
    insert.bind(6, row.broken ? "Y" : "N").bind(7, row.interval).bind(8, row.what).bind(9, row.nlsEnv);
    insert.run();
}

// Each JobColumn picks its own UPDATE, and the optional value binds as NULL when empty. Broken is
// written as the text given and, unlike insert, leaves NEXT_DATE alone. An unknown job updates
// nothing.
void JobStore::set(long long job, JobColumn column, const std::optional<std::string>& value) {
    const char* sql = nullptr;
    switch (column) {
        case JobColumn::What:
            sql = "UPDATE \"SYS.JOB$\" SET WHAT = ?1 WHERE JOB = ?2";
            break;
        case JobColumn::NextDate:
            sql = "UPDATE \"SYS.JOB$\" SET NEXT_DATE = ?1 WHERE JOB = ?2";
            break;
        case JobColumn::ThisDate:
            sql = "UPDATE \"SYS.JOB$\" SET THIS_DATE = ?1 WHERE JOB = ?2";
            break;
        case JobColumn::Interval:
            sql = "UPDATE \"SYS.JOB$\" SET INTERVAL = ?1 WHERE JOB = ?2";
            break;
        case JobColumn::Broken:
            sql = "UPDATE \"SYS.JOB$\" SET BROKEN = ?1 WHERE JOB = ?2";
            break;
    }
    Statement update(db_, sql);
    update.bind(1, value).bind(2, job).run();
}

void JobStore::remove(long long job) {
    Statement remove(db_, "DELETE FROM \"SYS.JOB$\" WHERE JOB = ?1");
    remove.bind(1, job).run();
}

// failures is the new count from the caller, not an increment. At 15 only FAILURES changes and
// THIS_DATE is cleared; at 16 or more BROKEN also becomes 'Y' and NEXT_DATE becomes
// kBrokenJobNextDate.
void JobStore::recordFailure(long long job, long long failures) {
    Statement update(db_,
                     "UPDATE \"SYS.JOB$\" SET FAILURES = ?1, THIS_DATE = NULL,"
                     " BROKEN = CASE WHEN ?1 >= 16 THEN 'Y' ELSE BROKEN END,"
                     " NEXT_DATE = CASE WHEN ?1 >= 16 THEN ?2 ELSE NEXT_DATE END WHERE JOB = ?3");
    update.bind(1, failures).bind(2, kBrokenJobNextDate).bind(3, job).run();
}

void JobStore::recordRun(long long job, const std::string& startDate,
                         const std::optional<std::string>& nextDate, bool broken, long long seconds) {
    // COALESCE treats a null TOTAL_TIME as 0, so a total of 30 and a 5-second run give 35;
    // FAILURES goes back to 0 after a good run.
    Statement update(db_,
                     "UPDATE \"SYS.JOB$\" SET LAST_DATE = ?1, THIS_DATE = NULL, NEXT_DATE = ?2, FAILURES = 0,"
                     " BROKEN = ?3, TOTAL_TIME = COALESCE(TOTAL_TIME, 0) + ?4 WHERE JOB = ?5");
    update.bind(1, startDate).bind(2, broken ? std::optional<std::string>(kBrokenJobNextDate) : nextDate);
    update.bind(3, broken ? "Y" : "N").bind(4, seconds).bind(5, job).run();
}

}  // namespace orv::localdb
