#pragma once

// Privileges of a session and their enforcement.
//
// Each connection keeps a snapshot of what its user holds (roles, system
// privileges, object privileges, directly or through roles and PUBLIC),
// reloaded whenever the schema of the file changes (the security statements
// change it on purpose, so every other session sees a grant or a revoke at
// its next statement). The snapshot serves three checks:
// - name resolution hides the objects a user may not see (ORA-00942);
// - an SQLite authorizer, active while a query or DML statement of the user
//   is prepared, refuses reads and writes without the object privilege
//   (ORA-01031) — views and triggers work with the rights of their owner:
//   what those of another owner read is not checked, what the user's own
//   read is checked as the user's;
// - ORA_OBJECT_VISIBLE(owner, obj_id) and ORA_NAME_VISIBLE(owner, name)
//   filter the ALL_ views; ORA_EVERY_OBJECT(owner, obj_id) is the same call
//   always true, which the DBA_ views use.
// SYS and SYSDBA/SYSOPER sessions are not checked. A database file made
// before the predefined roles existed is not checked either.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "localdb/lex/token.h"
#include "localdb/sql/resolver.h"
#include "oracle/oracle_error.h"

struct sqlite3;

namespace orv::localdb {

struct SessionState;

// What one user holds, with roles and PUBLIC's grants folded in.
struct PrivilegeSet {
    bool enforced = false;  // false: every access is allowed
    bool bypass = false;    // SYS, SYSDBA, SYSOPER
    std::string user;
    std::set<std::string> roles;             // enabled roles, nested ones included
    std::set<std::string> systemPrivileges;  // "CREATE TABLE", ...
    struct ObjectGrants {
        long long objectId = 0;
        std::string type;
        std::set<std::string> privileges;                           // table-level: "SELECT", "UPDATE", ...
        std::map<std::string, std::set<std::string>> columnGrants;  // privilege -> columns
    };
    std::unordered_map<std::string, ObjectGrants> objects;  // by physical name "OWNER.NAME"
    std::unordered_set<long long> objectIds;
    // SYS objects every user may read: the dictionary views other than DBA_
    // and V$, and DUAL.
    std::unordered_set<std::string> publicDictionary;  // physical names
    std::unordered_set<long long> publicDictionaryIds;
    // Views left INVALID because their owner lost a privilege they read
    // with (physical names): nobody reads them, SYS included (ORA-04063).
    std::unordered_set<std::string> invalidViews;

    bool checked() const { return enforced && !bypass; }
    bool has(const std::string& privilege) const { return systemPrivileges.count(privilege) > 0; }
    bool hasRole(const std::string& role) const { return roles.count(role) > 0; }
    // DBA_ and V$ views: SELECT ANY DICTIONARY or SELECT_CATALOG_ROLE.
    bool dictionaryAccess() const;
    // Any of the system privileges that reach other schemas' tables, views,
    // sequences or program units.
    bool readsAnySchema() const;
    const ObjectGrants* grantsOn(const std::string& owner, const std::string& name) const;
};

// The per-connection state the session points at.
struct SessionPrivileges {
    PrivilegeSet current;
    bool checking = false;      // set while a statement of the user is prepared
    std::string statementVerb;  // "SELECT", "INSERT", "UPDATE", "DELETE", "MERGE"
    std::optional<oracle::OracleError> denial;
};

// Reads what a user holds from the catalog. connectAs is "NORMAL", "SYSDBA"
// or "SYSOPER".
PrivilegeSet loadPrivileges(sqlite3* db, const std::string& user, const std::string& connectAs);

// What a view of the user reads with: the privileges granted to the user
// itself and to PUBLIC, none of a role's (definer's rights).
PrivilegeSet loadDefinerPrivileges(sqlite3* db, const std::string& user);

// One table or view SQLite reads while it prepares a statement, by physical
// name, with the view it is read inside of (empty: the statement itself).
struct ObjectRead {
    std::string object;
    std::string insideOf;
    bool operator<(const ObjectRead& other) const {
        return object != other.object ? object < other.object : insideOf < other.insideOf;
    }
};

// What the query reads, as SQLite prepares it; nullopt when SQLite cannot
// prepare it. The session's authorizer is back in place afterwards.
std::optional<std::vector<ObjectRead>> objectsRead(sqlite3* db, SessionState* session,
                                                   const std::string& sql);

// The user a logon with a checked password opens its session as: the user
// itself, or SYS for a SYSDBA connection. Throws ORA-28000 for a locked
// account, ORA-28001 for an expired password, ORA-01045 without CREATE
// SESSION, ORA-01031 for SYSDBA/SYSOPER by a user other than SYS that does not
// hold it.
std::string authorizeLogon(sqlite3* db, const std::string& user, const std::string& connectAs);

// Installs ORA_OBJECT_VISIBLE, ORA_NAME_VISIBLE, ORA_EVERY_OBJECT and the
// authorizer on a connection. The session must outlive the connection; its
// privilege state is created here when it has none.
void registerPrivilegeFunctions(sqlite3* db, const SessionState* session);

// Reloads the session's snapshot (after logon and whenever the schema changed).
void refreshPrivileges(sqlite3* db, SessionState& session);

// While alive, the authorizer checks what SQLite prepares against the
// session's privileges, as a statement of the user beginning with the given
// tokens (SELECT/WITH, INSERT, UPDATE, DELETE, MERGE).
class AccessCheck {
  public:
    AccessCheck(SessionState& session, const std::vector<Token>& tokens);
    ~AccessCheck();
    AccessCheck(const AccessCheck&) = delete;
    AccessCheck& operator=(const AccessCheck&) = delete;

    // The Oracle error of a refusal (prepare failed with SQLITE_AUTH).
    oracle::OracleError denial(int line) const;

  private:
    SessionPrivileges* state_;
};

// True when the session may see the object (name resolution).
bool canSeeObject(const SessionState& session, const ObjectRef& object);
bool canSeeObject(const PrivilegeSet& privileges, const std::string& owner, const std::string& name,
                  long long objectId, const std::string& type);

// The dictionary names of the system privileges, in the order Oracle lists
// them; the ones the DBA role holds.
const std::vector<std::string>& systemPrivilegeNames();
// A system privilege as written ("CREATE SNAPSHOT") in its stored form
// ("CREATE MATERIALIZED VIEW"); nullopt when it is none.
std::optional<std::string> canonicalSystemPrivilege(const std::string& words);

}  // namespace orv::localdb
