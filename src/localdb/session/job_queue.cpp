/*
 * Runs the due jobs of a local database's job table. runDueJobs opens its own SQLite connection,
 * reads the due jobs into a list once, and for each logs on a separate session and calls
 * DBMS_JOB.RUN through it. When that call fails, it reads the job's row back and moves NEXT_DATE
 * on by a doubling wait. BackgroundJobQueue calls runDueJobs on its own thread every period until
 * its destructor sets a stop flag shared with the loop under a mutex and condition variable.
 */
#include "localdb/session/job_queue.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "base/scope_guard.h"
#include "localdb/catalog/job_store.h"
#include "localdb/functions/date_format.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

using oracle::BindVariable;
using oracle::OracleError;

namespace {

struct DueJob {
    long long job = 0;
    std::string privUser, schemaUser;
};

// Oracle's job queue retries a failed job after 1 minute, then doubles the wait.
constexpr long long kFirstRetryMinutes = 1;

// All rows are read before any job runs, so the list is fixed at the start time; a statement that
// cannot be prepared gives no jobs.
std::vector<DueJob> dueJobs(sqlite3* db, const std::string& now) {
    std::vector<DueJob> due;
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "SELECT JOB, PRIV_USER, COALESCE(SCHEMA_USER, PRIV_USER) FROM \"SYS.JOB$\""
        " WHERE BROKEN = 'N' AND NEXT_DATE <= ?1 ORDER BY NEXT_DATE, JOB";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return due;
    base::ScopeGuard finalize([stmt] { sqlite3_finalize(stmt); });
    sqlite3_bind_text(stmt, 1, now.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [stmt](int column) {
            const unsigned char* t = sqlite3_column_text(stmt, column);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        due.push_back({sqlite3_column_int64(stmt, 0), text(1), text(2)});
    }
    return due;
}

// Shifts a canonical date text by whole minutes through seconds; a wait of 4 adds 240 seconds.
std::string minutesAfter(const std::string& canonical, long long minutes) {
    DateTime at = currentDateTime();
    readCanonical(canonical, at);
    return canonicalDate(fromSeconds(toSeconds(at) + minutes * 60));
}

void run(oracle::Connection& connection, const std::string& sql, std::vector<BindVariable>& binds) {
    connection.execute(sql, binds);
}

}  // namespace

JobQueue::JobQueue(std::string databasePath, int busyTimeoutMs)
    : path_(std::move(databasePath)), busyTimeoutMs_(busyTimeoutMs) {}

int JobQueue::runDueJobs() {
    std::error_code missing;
    // The error_code overload keeps a failed check from throwing; it then counts as no file.
    if (path_.empty() || !std::filesystem::exists(path_, missing)) return 0;
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so no file is made; the handle is closed on failure too,
    // since SQLite may hand one back then.
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    base::ScopeGuard close([db] { sqlite3_close(db); });
    sqlite3_busy_timeout(db, busyTimeoutMs_);
    // One time for the whole run: it picks the due jobs and is the base of every retry.
    const std::string startedAt = canonicalDate(currentDateTime());
    int ran = 0;
    for (const DueJob& due : dueJobs(db, startedAt)) {
        std::unique_ptr<oracle::Connection> session;
        try {
            session = connectJobSession(path_, due.privUser, due.schemaUser, busyTimeoutMs_);
        } catch (const OracleError&) {
            continue;  // its owner is gone, or the file is held: it is tried again next time
        }
        // Only jobs whose session opened are counted.
        ++ran;
        std::vector<BindVariable> binds = {{"JOB", BindVariable::Type::Integer, std::to_string(due.job)}};
        try {
            run(*session, "BEGIN DBMS_JOB.RUN(:JOB); END;", binds);
            continue;
        } catch (const OracleError&) {
            // DBMS_JOB.RUN has counted the failure (and broken the job at 16).
        }
        std::optional<JobRow> row = JobStore(db).find(due.job);
        if (!row || row->broken) continue;
        const long long failures = row->failures.value_or(1);
        // A missing failure count is taken as 1. The shift is capped at 15: failures 1, 2 and 3
        // wait 1, 2 and 4 minutes, and 16 or more wait 32768.
        const long long wait = kFirstRetryMinutes << std::min<long long>(failures - 1, 15);
        try {
            // A failed update is ignored and the loop goes on to the next job.
            JobStore(db).set(due.job, JobColumn::NextDate, minutesAfter(startedAt, wait));
        } catch (const OracleError&) {
        }
    }
    return ran;
}

BackgroundJobQueue::BackgroundJobQueue(std::string databasePath, int busyTimeoutMs,
                                       std::chrono::milliseconds period)
    : queue_(std::move(databasePath), busyTimeoutMs), period_(period), thread_([this] { loop(); }) {}

BackgroundJobQueue::~BackgroundJobQueue() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the loop cannot miss it between checking the predicate and
        // starting to wait.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundJobQueue::loop() {
    std::unique_lock lock(mutex_);
    // wait_for gives false after a period without stop, so the first run comes one period after
    // construction. The lock is dropped while jobs run so the destructor can set stopping_
    // meanwhile, then join waits for that run.
    while (!wake_.wait_for(lock, period_, [this] { return stopping_; })) {
        lock.unlock();
        try {
            queue_.runDueJobs();
        } catch (...) {
            // A failure of the queue itself waits for the next round.
        }
        lock.lock();
    }
}

}  // namespace orv::localdb
