/*
 * Tracks failed logons and timed locks by running single SQL statements against SYS.USER$ rows of
 * TYPE 1, all measured against one fixed `now_` text bound as ?2. `timedLockInForce` and
 * `endPassedLock` test whether PASSWORD_LOCK_TIME has run out since LOCK_DATE. `recordFailure`
 * bumps LCOUNT and may set the lock in the same UPDATE. Every write first makes sure the LCOUNT
 * column exists and goes through `writeUnlessBusy`, so a busy database yields false instead of an
 * exception.
 */
#include "localdb/catalog/failed_logons.h"

#include <sqlite3.h>

#include <utility>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

namespace {

// The table name holds a dot and a dollar, so it is always used as a quoted identifier.
const std::string kUser = "\"SYS.USER$\"";

std::string userLimit(const char* resource) {
    return catalog_internal::resolvedLimit(kUser + ".PROFILE", std::string("'") + resource + "'");
}

// True when the lock of the row has run its PASSWORD_LOCK_TIME (days, maybe
// a fraction) by ?2; never with UNLIMITED.
std::string lockTimePassed() {
    // The limit is tested as text: a value starting with a digit or dot counts as days, so
    // UNLIMITED makes the whole test false. With a limit of 0.5, a lock ends twelve hours after
    // LOCK_DATE.
    const std::string lockTime = userLimit("PASSWORD_LOCK_TIME");
    return "(" + lockTime + " GLOB '[0-9.]*' AND julianday(LOCK_DATE) + CAST(" + lockTime +
           " AS REAL) <= julianday(?2))";
}

// `instr` matches both the bare status and combined ones such as 'EXPIRED & LOCKED(TIMED)'.
const char* const kTimedLock = "instr(ACCOUNT_STATUS, 'LOCKED(TIMED)') > 0";

// Runs a write; false when another session's write lock outlasted the wait.
bool writeUnlessBusy(sqlite3* db, Statement& write) {
    try {
        write.run();
        return true;
    } catch (const oracle::OracleError&) {
        // Masking the extended code with 0xff leaves the primary result code, so every BUSY and
        // LOCKED variant is caught. Any other failure is rethrown.
        const int code = sqlite3_extended_errcode(db) & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return false;
        throw;
    }
}

}  // namespace

// The time is fixed at construction, so every check and write of one object uses the same instant.
FailedLogons::FailedLogons(sqlite3* db, std::string now) : db_(db), now_(std::move(now)) {}

FailedLogons::FailedLogons(sqlite3* db) : FailedLogons(db, catalog_internal::nowText()) {}

bool FailedLogons::timedLockInForce(const std::string& user) const {
    // A NULL time test, as with a NULL LOCK_DATE, is turned into 0 by `coalesce`, so the lock
    // counts as still in force.
    Statement query(db_, "SELECT NOT coalesce(" + lockTimePassed() + ", 0) FROM " + kUser +
                             " WHERE NAME = ?1 AND TYPE = 1 AND " + kTimedLock);
    query.bind(1, user).bind(2, now_);
    return query.step() && query.integer(0) != 0;
}

bool FailedLogons::endPassedLock(const std::string& user) {
    {
        Statement query(db_, "SELECT 1 FROM " + kUser + " WHERE NAME = ?1 AND TYPE = 1 AND " + kTimedLock);
        query.bind(1, user);
        // No timed lock, or one still in force, means there is nothing to write, so the result is
        // true rather than a busy failure.
        if (!query.step() || timedLockInForce(user)) return true;
    }
    if (!ensureCountColumn()) return false;
    // 'LOCKED(TIMED)' alone becomes 'OPEN', and 'EXPIRED & LOCKED(TIMED)' becomes 'EXPIRED'. The
    // WHERE repeats the time test, so the row is rechecked inside this statement.
    Statement update(
        db_, "UPDATE " + kUser +
                 " SET ACCOUNT_STATUS = CASE WHEN ACCOUNT_STATUS = 'LOCKED(TIMED)' THEN 'OPEN'"
                 " ELSE replace(ACCOUNT_STATUS, ' & LOCKED(TIMED)', '') END, LOCK_DATE = NULL, LCOUNT = 0"
                 " WHERE NAME = ?1 AND TYPE = 1 AND " +
                 kTimedLock + " AND " + lockTimePassed());
    update.bind(1, user).bind(2, now_);
    return writeUnlessBusy(db_, update);
}

bool FailedLogons::recordFailure(const std::string& user) {
    if (!ensureCountColumn()) return false;
    const std::string attempts = userLimit("FAILED_LOGIN_ATTEMPTS");
    // SET sees the row as it was: LCOUNT + 1 is the count after this failure.
    const std::string reachesLimit = "(instr(ACCOUNT_STATUS, 'LOCKED') = 0 AND " + attempts +
                                     " GLOB '[0-9]*' AND LCOUNT + 1 >= CAST(" + attempts + " AS INTEGER))";
    // `reachesLimit` appears twice, and both copies see the old row, so status and LOCK_DATE
    // change together. With a limit of 3 and LCOUNT 2, the row gets LCOUNT 3, 'LOCKED(TIMED)' and
    // LOCK_DATE now. An account already LOCKED only counts up.
    Statement update(db_, "UPDATE " + kUser + " SET LCOUNT = LCOUNT + 1, ACCOUNT_STATUS = CASE WHEN " +
                              reachesLimit +
                              " THEN CASE WHEN ACCOUNT_STATUS = 'OPEN' THEN 'LOCKED(TIMED)'"
                              " ELSE ACCOUNT_STATUS || ' & LOCKED(TIMED)' END ELSE ACCOUNT_STATUS END,"
                              " LOCK_DATE = CASE WHEN " +
                              reachesLimit + " THEN ?2 ELSE LOCK_DATE END WHERE NAME = ?1 AND TYPE = 1");
    update.bind(1, user).bind(2, now_);
    return writeUnlessBusy(db_, update);
}

bool FailedLogons::clear(const std::string& user) {
    // Skipping the UPDATE when the count is already 0 keeps a normal good logon from needing the
    // write lock.
    if (count(user) == 0) return true;
    Statement update(db_, "UPDATE " + kUser + " SET LCOUNT = 0 WHERE NAME = ?1");
    update.bind(1, user);
    return writeUnlessBusy(db_, update);
}

int FailedLogons::count(const std::string& user) const {
    // With no LCOUNT column yet, or no such user, the count is 0.
    if (!hasCountColumn()) return 0;
    Statement query(db_, "SELECT LCOUNT FROM " + kUser + " WHERE NAME = ?1");
    query.bind(1, user);
    return query.step() ? static_cast<int>(query.integer(0)) : 0;
}

bool FailedLogons::hasCountColumn() const {
    Statement query(db_, "SELECT 1 FROM pragma_table_info('SYS.USER$') WHERE name = 'LCOUNT'");
    return query.step();
}

// Files made before the count was kept get its column on first need.
bool FailedLogons::ensureCountColumn() {
    if (hasCountColumn()) return true;
    // NOT NULL DEFAULT 0 gives every existing row a count of 0.
    Statement alter(db_, "ALTER TABLE " + kUser + " ADD COLUMN LCOUNT INTEGER NOT NULL DEFAULT 0");
    return writeUnlessBusy(db_, alter);
}

}  // namespace orv::localdb
