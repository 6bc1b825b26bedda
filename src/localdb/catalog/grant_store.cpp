/*
 * Reads and writes the grant tables SYS.ROLEAUTH$, SYS.SYSAUTH$ and SYS.OBJAUTH$, preparing one
 * Statement per call and reusing it with reset inside loops. The grant methods are upserts that
 * can add ADMIN or GRANT OPTION but not take it away. `revokeObjectPrivilege` recursively removes
 * grants that the grantee passed on and can no longer back. `privilegesChanged` rebuilds a one-row
 * view from a counter shared by every GrantStore in the process.
 */
#include "localdb/catalog/grant_store.h"

#include <sqlite3.h>

#include <set>

#include "localdb/catalog/catalog_sqlite.h"

namespace orv::localdb {

using catalog_sql::Statement;

void GrantStore::grantRole(const std::string& grantee, const std::string& role, bool adminOption) {
    // ON CONFLICT needs a unique key on (GRANTEE, GRANTED_ROLE). On conflict, DEFAULT_ROLE is
    // kept, and ADMIN_OPTION only moves to 'YES': a row with 'YES' keeps it when regranted without
    // admin.
    Statement insert(
        db_,
        "INSERT INTO \"SYS.ROLEAUTH$\" (GRANTEE, GRANTED_ROLE, ADMIN_OPTION, DEFAULT_ROLE)"
        " VALUES (?1, ?2, ?3, 'YES') ON CONFLICT (GRANTEE, GRANTED_ROLE) DO UPDATE SET"
        " ADMIN_OPTION = CASE WHEN excluded.ADMIN_OPTION = 'YES' THEN 'YES' ELSE ADMIN_OPTION END");
    insert.bind(1, grantee).bind(2, role).bind(3, adminOption ? "YES" : "NO").run();
}

void GrantStore::grantRoleToCreator(const std::string& creator, const std::string& role) {
    // OR REPLACE overwrites an existing row, so a role the creator had as non-default becomes
    // default with admin again.
    Statement insert(
        db_,
        "INSERT OR REPLACE INTO \"SYS.ROLEAUTH$\" (GRANTEE, GRANTED_ROLE, ADMIN_OPTION, DEFAULT_ROLE)"
        " VALUES (?1, ?2, 'YES', 'YES')");
    insert.bind(1, creator).bind(2, role).run();
}

void GrantStore::grantSystemPrivilege(const std::string& grantee, const std::string& privilege,
                                      bool adminOption) {
    Statement insert(db_,
                     "INSERT INTO \"SYS.SYSAUTH$\" (GRANTEE, PRIVILEGE, ADMIN_OPTION) VALUES (?1, ?2, ?3)"
                     " ON CONFLICT (GRANTEE, PRIVILEGE) DO UPDATE SET ADMIN_OPTION ="
                     " CASE WHEN excluded.ADMIN_OPTION = 'YES' THEN 'YES' ELSE ADMIN_OPTION END");
    insert.bind(1, grantee).bind(2, privilege).bind(3, adminOption ? "YES" : "NO").run();
}

bool GrantStore::revokeRole(const std::string& grantee, const std::string& role) {
    Statement remove(db_, "DELETE FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = ?1 AND GRANTED_ROLE = ?2");
    remove.bind(1, grantee).bind(2, role).run();
    // `sqlite3_changes` reports the rows of the last finished statement on this connection, which
    // is the DELETE just run.
    return sqlite3_changes(db_) > 0;
}

bool GrantStore::revokeSystemPrivilege(const std::string& grantee, const std::string& privilege) {
    Statement remove(db_, "DELETE FROM \"SYS.SYSAUTH$\" WHERE GRANTEE = ?1 AND PRIVILEGE = ?2");
    remove.bind(1, grantee).bind(2, privilege).run();
    return sqlite3_changes(db_) > 0;
}

bool GrantStore::heldWithAdmin(const char* sql, const std::vector<std::string>& grantees,
                               const std::string& name) const {
    // One statement is bound per grantee and reset between them. It stops at the first grantee
    // that matches, and an empty list gives false.
    Statement query(db_, sql);
    for (const std::string& grantee : grantees) {
        query.bind(1, grantee).bind(2, name);
        if (query.step()) return true;
        query.reset();
    }
    return false;
}

bool GrantStore::roleWithAdmin(const std::vector<std::string>& grantees, const std::string& role) const {
    return heldWithAdmin(
        "SELECT 1 FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = ?1 AND GRANTED_ROLE = ?2 AND ADMIN_OPTION = 'YES'",
        grantees, role);
}

bool GrantStore::systemPrivilegeWithAdmin(const std::vector<std::string>& grantees,
                                          const std::string& privilege) const {
    return heldWithAdmin(
        "SELECT 1 FROM \"SYS.SYSAUTH$\" WHERE GRANTEE = ?1 AND PRIVILEGE = ?2 AND ADMIN_OPTION = 'YES'",
        grantees, privilege);
}

bool GrantStore::roleGranted(const std::string& grantee, const std::string& role) const {
    Statement granted(db_, "SELECT 1 FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = ?1 AND GRANTED_ROLE = ?2");
    granted.bind(1, grantee).bind(2, role);
    return granted.step();
}

std::vector<std::string> GrantStore::rolesGrantedTo(const std::string& grantee) const {
    Statement query(db_, "SELECT GRANTED_ROLE FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = ?1");
    query.bind(1, grantee);
    std::vector<std::string> roles;
    while (query.step())
        roles.push_back(query.text(0));
    return roles;
}

// Depth-first walk over granted roles. `target` is checked before `seen`, so a role contains
// itself. `seen` stops cycles: if R1 is granted to R2 and R2 to R1, each is expanded once and the
// walk ends.
bool GrantStore::roleContains(const std::string& role, const std::string& target) const {
    std::set<std::string> seen;
    std::vector<std::string> pending = {role};
    Statement query(db_, "SELECT GRANTED_ROLE FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = ?1");
    while (!pending.empty()) {
        std::string current = pending.back();
        pending.pop_back();
        if (current == target) return true;
        if (!seen.insert(current).second) continue;
        // Only ?1 is rebound, and `reset` after each grantee lets the same prepared statement
        // serve the next role.
        query.bind(1, current);
        while (query.step())
            pending.push_back(query.text(0));
        query.reset();
    }
    return false;
}

void GrantStore::setDefaultRole(const std::string& grantee, const std::string& role, bool isDefault) {
    // When the role is not granted to the grantee, no row matches and nothing changes.
    Statement update(
        db_, "UPDATE \"SYS.ROLEAUTH$\" SET DEFAULT_ROLE = ?3 WHERE GRANTEE = ?1 AND GRANTED_ROLE = ?2");
    update.bind(1, grantee).bind(2, role).bind(3, isDefault ? "YES" : "NO").run();
}

void GrantStore::grantObjectPrivilege(const ObjectGrant& grant, bool grantOption) {
    // `IS ?5` matches NULL to NULL, so a whole-object grant (no column) finds its existing row,
    // which `=` would never do.
    Statement existing(
        db_,
        "SELECT rowid FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTOR = ?2 AND GRANTEE = ?3"
        " AND PRIVILEGE = ?4 AND COLUMN_NAME IS ?5");
    existing.bind(1, grant.objectId)
        .bind(2, grant.grantor)
        .bind(3, grant.grantee)
        .bind(4, grant.privilege)
        .bind(5, grant.column);
    if (existing.step()) {
        long long rowid = existing.integer(0);
        // The read is finished before any write on the same table.
        existing.finish();
        // An existing grant without the option requested is left as it is, so GRANT OPTION is
        // never taken away here.
        if (!grantOption) return;
        Statement update(db_, "UPDATE \"SYS.OBJAUTH$\" SET GRANTABLE = 'YES' WHERE rowid = ?1");
        update.bind(1, rowid).run();
        return;
    }
    existing.finish();
    Statement insert(
        db_,
        "INSERT INTO \"SYS.OBJAUTH$\" (OBJ_ID, GRANTOR, GRANTEE, PRIVILEGE, COLUMN_NAME, GRANTABLE,"
        " HIERARCHY) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'NO')");
    insert.bind(1, grant.objectId)
        .bind(2, grant.grantor)
        .bind(3, grant.grantee)
        .bind(4, grant.privilege)
        .bind(5, grant.column)
        .bind(6, grantOption ? "YES" : "NO")
        .run();
}

bool GrantStore::objectPrivilegeGranted(const ObjectGrant& grant) const {
    // No column condition is used, so a column-level grant with the same grantor, grantee and
    // privilege also makes this true.
    Statement held(db_,
                   "SELECT 1 FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTOR = ?2 AND GRANTEE = ?3"
                   " AND PRIVILEGE = ?4");
    held.bind(1, grant.objectId).bind(2, grant.grantor).bind(3, grant.grantee).bind(4, grant.privilege);
    return held.step();
}

bool GrantStore::holdsGrantOption(long long objectId, const std::string& grantee,
                                  const std::string& privilege) const {
    Statement query(db_,
                    "SELECT 1 FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTEE = ?2 AND PRIVILEGE = ?3"
                    " AND GRANTABLE = 'YES' AND COLUMN_NAME IS NULL");
    query.bind(1, objectId).bind(2, grantee).bind(3, privilege);
    return query.step();
}

bool GrantStore::hasObjectGrantsBy(long long objectId, const std::string& grantor) const {
    Statement own(db_, "SELECT 1 FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTOR = ?2");
    own.bind(1, objectId).bind(2, grantor);
    return own.step();
}

void GrantStore::revokeObjectPrivilege(const ObjectGrant& grant) {
    revokeObjectPrivilege(grant, 0);
}

void GrantStore::revokeObjectPrivilege(const ObjectGrant& grant, int depth) {
    // The DELETE ignores COLUMN_NAME, so whole-object and column rows go together.
    Statement remove(db_,
                     "DELETE FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTOR = ?2 AND GRANTEE = ?3"
                     " AND PRIVILEGE = ?4");
    remove.bind(1, grant.objectId)
        .bind(2, grant.grantor)
        .bind(3, grant.grantee)
        .bind(4, grant.privilege)
        .run();
    // The limit of 32 levels stops the cascade after the current delete, which bounds recursion on
    // long or circular grant chains.
    if (depth > 32) return;
    // The grantee still holding the privilege from someone else keeps what it gave.
    Statement still(db_,
                    "SELECT 1 FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTEE = ?2 AND PRIVILEGE = ?3"
                    " AND GRANTABLE = 'YES'");
    still.bind(1, grant.objectId).bind(2, grant.grantee).bind(3, grant.privilege);
    if (still.step()) return;
    still.finish();
    // Grantees are collected and the query is finished before recursing, because each recursive
    // call deletes from the same table. Example: A gave B with option and B gave C. Revoking A→B,
    // with B holding it from no one else, also revokes B→C and then whatever C gave.
    std::vector<std::string> passedOn;
    Statement given(db_,
                    "SELECT DISTINCT GRANTEE FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTOR = ?2"
                    " AND PRIVILEGE = ?3");
    given.bind(1, grant.objectId).bind(2, grant.grantee).bind(3, grant.privilege);
    while (given.step())
        passedOn.push_back(given.text(0));
    given.finish();
    for (const std::string& next : passedOn)
        revokeObjectPrivilege({grant.objectId, grant.grantee, next, grant.privilege, std::nullopt},
                              depth + 1);
}

void GrantStore::forgetRole(const std::string& role) {
    // This removes grants of the role and grants to it. `forgetGrantee` then clears the role's
    // system and object grants; its ROLEAUTH$ delete finds nothing left.
    Statement roles(db_, "DELETE FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = ?1 OR GRANTED_ROLE = ?1");
    roles.bind(1, role).run();
    forgetGrantee(role);
}

void GrantStore::forgetGrantee(const std::string& grantee) {
    for (const char* sql : {"DELETE FROM \"SYS.OBJAUTH$\" WHERE GRANTEE = ?1",
                            "DELETE FROM \"SYS.SYSAUTH$\" WHERE GRANTEE = ?1",
                            "DELETE FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = ?1"}) {
        Statement remove(db_, sql);
        remove.bind(1, grantee).run();
    }
}

void GrantStore::forgetGrantor(const std::string& grantor) {
    // Only the user's object grants are removed, without cascading to what their grantees passed
    // on.
    Statement made(db_, "DELETE FROM \"SYS.OBJAUTH$\" WHERE GRANTOR = ?1");
    made.bind(1, grantor).run();
}

void GrantStore::privilegesChanged() {
    // `epoch_` is static, shared by all GrantStore objects and starting from 0 in each process.
    // The view is dropped and recreated with the new number as a constant EPOCH, so reading it
    // shows whether the number moved.
    catalog_sql::exec(db_,
                      "DROP VIEW IF EXISTS \"SYS.PRIVILEGE_EPOCH$\";"
                      " CREATE VIEW \"SYS.PRIVILEGE_EPOCH$\" AS SELECT " +
                          std::to_string(++epoch_) + " AS EPOCH");
}

}  // namespace orv::localdb
