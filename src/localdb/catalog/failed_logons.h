#pragma once

// Failed logons of an account and the timed lock they lead to. Each wrong
// password of an account adds one to SYS.USER$.LCOUNT; when the count reaches
// the profile's FAILED_LOGIN_ATTEMPTS the account is locked ("LOCKED(TIMED)",
// LOCK_DATE now) for PASSWORD_LOCK_TIME days (UNLIMITED: until ACCOUNT
// UNLOCK). A good logon, and ACCOUNT UNLOCK, bring the count back to 0.
//
// A logon has no session and no transaction yet: each write here is a single
// statement, a transaction of its own. When another session holds the
// database's write lock past the wait the connection allows, the write is
// given up (the functions say false) and the logon goes on as if it had not
// been needed: a busy database neither locks anyone out nor refuses a logon.

#include <string>

struct sqlite3;

namespace orv::localdb {

class FailedLogons {
  public:
    // now: the canonical DATE text the locks are dated and measured by.
    FailedLogons(sqlite3* db, std::string now);
    explicit FailedLogons(sqlite3* db);

    // True while the user's timed lock holds: its PASSWORD_LOCK_TIME has not
    // passed since LOCK_DATE (UNLIMITED: always). False without a timed lock.
    bool timedLockInForce(const std::string& user) const;
    // A timed lock whose time has passed ends: the status as it was without
    // the lock, no LOCK_DATE, the count 0. Writes only when there is one.
    bool endPassedLock(const std::string& user);
    // One more failed logon, locking the account at the profile's limit. The
    // same statement runs whether or not the account exists.
    bool recordFailure(const std::string& user);
    // The count back to 0 after a good logon or an unlock; writes only when
    // it is not 0 already.
    bool clear(const std::string& user);
    // The count of a user's failed logons since the last good one.
    int count(const std::string& user) const;

  private:
    bool hasCountColumn() const;
    bool ensureCountColumn();

    sqlite3* db_;
    std::string now_;
};

}  // namespace orv::localdb
