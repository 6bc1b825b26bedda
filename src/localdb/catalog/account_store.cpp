/*
 * Reads and writes account rows of the SQLite dictionary through one short prepared statement per
 * call, on a connection the store is given but does not own. Users and roles share SYS.USER$ and
 * one USER_ID numbering, told apart by TYPE. Quotas live in SYS.TSQ$, keyed by user and tablespace
 * name. Every stored password comes from catalog_internal::passwordHash, and checkPassword
 * verifies against a real or a decoy hash, so each check runs the same libsodium verify. Unlocking
 * an account also clears its FailedLogons count.
 */
#include "localdb/catalog/account_store.h"

#include <sodium.h>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/failed_logons.h"

namespace orv::localdb {

using catalog_sql::Statement;
using oracle::OracleError;

bool AccountStore::nameTaken(const std::string& name) const {
    Statement query(db_, "SELECT 1 FROM \"SYS.USER$\" WHERE NAME = ?1");
    query.bind(1, name);
    return query.step();
}

std::optional<int> AccountStore::userId(const std::string& name) const {
    Statement query(db_, "SELECT USER_ID FROM \"SYS.USER$\" WHERE NAME = ?1 AND TYPE = 1");
    query.bind(1, name);
    if (!query.step()) return std::nullopt;
    return static_cast<int>(query.integer(0));
}

bool AccountStore::isRole(const std::string& name) const {
    Statement query(db_, "SELECT 1 FROM \"SYS.USER$\" WHERE NAME = ?1 AND TYPE = 0 AND NAME <> 'PUBLIC'");
    query.bind(1, name);
    return query.step();
}

int AccountStore::nextUserId() const {
    // The highest id plus one, but never below 84: a highest id of 100 gives 101, and a highest id
    // of 50 gives 84. The fallback on the next line covers a query that yields no text.
    auto next = catalog_sql::queryText(db_, "SELECT max(max(USER_ID) + 1, 84) FROM \"SYS.USER$\"");
    return next ? std::stoi(*next) : 84;
}

int AccountStore::createUser(const std::string& name, const std::string& password) {
    // Roles are checked too, so a user cannot take a role's name, PUBLIC included.
    if (nameTaken(name))
        throw OracleError::ora(1920, "user name '" + name + "' conflicts with another user or role name");
    const int id = nextUserId();
    Statement insert(db_,
                     "INSERT INTO \"SYS.USER$\" (USER_ID, NAME, TYPE, PASSWORD, CREATED, PASSWORD_CHANGED)"
                     " VALUES (?1, ?2, 1, ?3, ?4, ?4)");
    // ?4 is bound once and used for both CREATED and PASSWORD_CHANGED, so the two times are equal.
    insert.bind(1, id)
        .bind(2, name)
        .bind(3, catalog_internal::passwordHash(password))
        .bind(4, catalog_internal::nowText())
        .run();
    return id;
}

void AccountStore::setPassword(const std::string& name, const std::string& password) {
    // isUser matches only TYPE 1 rows, so a role's name is refused here as well.
    if (!isUser(name)) throw OracleError::ora(1918, "user '" + name + "' does not exist");
    Statement update(db_, "UPDATE \"SYS.USER$\" SET PASSWORD = ?2, PASSWORD_CHANGED = ?3 WHERE NAME = ?1");
    update.bind(1, name)
        .bind(2, catalog_internal::passwordHash(password))
        .bind(3, catalog_internal::nowText())
        .run();
}

// The hash an unknown user's password is checked against: an account's own
// hash, so that the check costs what a wrong password for that account costs
// (a database made with another hash strength costs the same too), and no
// hash is made on a logon that does not need one. A database without any
// password falls back to one made once per process.
std::string AccountStore::decoyHash() const {
    Statement query(db_,
                    "SELECT PASSWORD FROM \"SYS.USER$\" WHERE TYPE = 1 AND PASSWORD IS NOT NULL"
                    " ORDER BY USER_ID LIMIT 1");
    // The lowest-numbered user that has a password supplies the decoy.
    if (query.step()) return query.text(0);
    // A function-local static is hashed on the first call that needs it and reused for the rest of
    // the process.
    static const std::string madeOnce = catalog_internal::passwordHash("unknown user");
    return madeOnce;
}

bool AccountStore::checkPassword(const std::string& name, const std::string& password) const {
    // If libsodium cannot start, every logon is refused.
    if (sodium_init() < 0) return false;
    Statement query(db_, "SELECT PASSWORD FROM \"SYS.USER$\" WHERE NAME = ?1 AND TYPE = 1");
    query.bind(1, name);
    // A user whose PASSWORD is NULL, such as one set to external authentication, counts as unknown
    // and is checked against the decoy.
    bool known = query.step() && !query.isNull(0);
    // An unknown user costs the same hash check as a known one, so the time a
    // refused logon takes does not tell whether the account exists.
    std::string hash = known ? query.text(0) : decoyHash();
    // The verify runs whatever known says. The hash string carries its own cost settings, so
    // hashes of either strength verify.
    bool matches = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    // A decoy can match only by chance, and known keeps such a match from counting.
    return known && matches;
}

void AccountStore::endPasswordExpiry(const std::string& name) {
    Statement update(
        db_,
        "UPDATE \"SYS.USER$\" SET AUTHENTICATION = 'PASSWORD', EXPIRY_DATE = NULL,"
        " ACCOUNT_STATUS = CASE WHEN ACCOUNT_STATUS LIKE '%LOCKED%' THEN 'LOCKED' ELSE 'OPEN' END"
        " WHERE NAME = ?1");
    update.bind(1, name).run();
}

void AccountStore::useExternalAuthentication(const std::string& name) {
    Statement update(db_,
                     "UPDATE \"SYS.USER$\" SET PASSWORD = NULL, AUTHENTICATION = 'EXTERNAL' WHERE NAME = ?1");
    update.bind(1, name).run();
}

void AccountStore::setDefaults(const std::string& name, const std::optional<std::string>& defaultTablespace,
                               const std::optional<std::string>& temporaryTablespace,
                               const std::optional<std::string>& profile) {
    Statement update(
        db_,
        "UPDATE \"SYS.USER$\" SET DEFAULT_TABLESPACE = coalesce(?2, DEFAULT_TABLESPACE),"
        " TEMPORARY_TABLESPACE = coalesce(?3, TEMPORARY_TABLESPACE), PROFILE = coalesce(?4, PROFILE)"
        " WHERE NAME = ?1");
    // A nullopt argument binds as NULL, and coalesce then keeps the column's stored value.
    update.bind(1, name).bind(2, defaultTablespace).bind(3, temporaryTablespace).bind(4, profile).run();
}

void AccountStore::setQuota(const std::string& name, const std::string& tablespace, long long bytes) {
    // Zero deletes the row instead of storing a zero quota. Any other value, -1 included, is
    // stored as given.
    if (bytes == 0) {
        Statement remove(db_, "DELETE FROM \"SYS.TSQ$\" WHERE USERNAME = ?1 AND TS_NAME = ?2");
        remove.bind(1, name).bind(2, tablespace).run();
        return;
    }
    Statement quota(db_,
                    "INSERT OR REPLACE INTO \"SYS.TSQ$\" (USERNAME, TS_NAME, MAX_BYTES) VALUES (?1, ?2, ?3)");
    quota.bind(1, name).bind(2, tablespace).bind(3, bytes).run();
}

std::string AccountStore::accountStatus(const std::string& name) const {
    Statement read(db_, "SELECT ACCOUNT_STATUS FROM \"SYS.USER$\" WHERE NAME = ?1");
    read.bind(1, name);
    // A name with no row reads as OPEN instead of failing.
    return read.step() ? read.text(0) : "OPEN";
}

void AccountStore::setAccountStatus(const std::string& name, bool expired, bool locked) {
    // For example, expired true and locked false gives 'EXPIRED'.
    const char* status = expired && locked ? "EXPIRED & LOCKED"
                         : expired         ? "EXPIRED"
                         : locked          ? "LOCKED"
                                           : "OPEN";
    // A CASE without ELSE yields NULL, so a flag that is off clears its date. A flag that is on
    // keeps an earlier date through coalesce, and sets the current time (?5) only when no date was
    // set.
    Statement update(db_,
                     "UPDATE \"SYS.USER$\" SET ACCOUNT_STATUS = ?2,"
                     " LOCK_DATE = CASE WHEN ?3 THEN coalesce(LOCK_DATE, ?5) END,"
                     " EXPIRY_DATE = CASE WHEN ?4 THEN coalesce(EXPIRY_DATE, ?5) END WHERE NAME = ?1");
    update.bind(1, name)
        .bind(2, status)
        .bind(3, locked ? 1 : 0)
        .bind(4, expired ? 1 : 0)
        .bind(5, catalog_internal::nowText())
        .run();
    // An unlocked account starts counting its failed logons afresh.
    if (!locked) FailedLogons(db_).clear(name);
}

void AccountStore::dropAccount(const std::string& name) {
    // The row is deleted by name whatever its TYPE, and quota rows for the same name go right
    // after.
    Statement remove(db_, "DELETE FROM \"SYS.USER$\" WHERE NAME = ?1");
    remove.bind(1, name).run();
    Statement quotas(db_, "DELETE FROM \"SYS.TSQ$\" WHERE USERNAME = ?1");
    quotas.bind(1, name).run();
}

void AccountStore::createRole(const std::string& name) {
    Statement insert(db_,
                     "INSERT INTO \"SYS.USER$\" (USER_ID, NAME, TYPE, CREATED, AUTHENTICATION)"
                     " VALUES (?1, ?2, 0, ?3, 'NONE')");
    // Roles draw ids from the same numbering as users, so ids stay distinct across both kinds.
    insert.bind(1, nextUserId()).bind(2, name).bind(3, catalog_internal::nowText()).run();
}

void AccountStore::setRoleAuthentication(const std::string& role, const std::string& authentication,
                                         const std::optional<std::string>& password) {
    Statement update(db_, "UPDATE \"SYS.USER$\" SET AUTHENTICATION = ?2, PASSWORD = ?3 WHERE NAME = ?1");
    update.bind(1, role).bind(2, authentication);
    // Without a password the column is set to NULL, so moving a role away from PASSWORD drops its
    // old hash.
    if (password)
        update.bind(3, catalog_internal::passwordHash(*password));
    else
        update.bindNull(3);
    update.run();
}

void AccountStore::dropRole(const std::string& role) {
    // TYPE 0 limits the delete to roles, so a user with the same name is untouched.
    Statement remove(db_, "DELETE FROM \"SYS.USER$\" WHERE TYPE = 0 AND NAME = ?1");
    remove.bind(1, role).run();
}

}  // namespace orv::localdb
