// CREATE, ALTER and DROP USER.

#include <map>
#include <set>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/ddl/security_ddl.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using oracle::OracleError;

namespace {

std::string accountStatus(bool expired, bool locked) {
    if (expired && locked) return "EXPIRED & LOCKED";
    if (expired) return "EXPIRED";
    if (locked) return "LOCKED";
    return "OPEN";
}

class UserDdl : public SecurityDdl {
  public:
    using SecurityDdl::SecurityDdl;

    struct UserClauses {
        std::optional<std::string> password;
        bool external = false;
        std::optional<std::string> defaultTablespace, temporaryTablespace, profile;
        std::vector<std::pair<std::string, long long>> quotas;  // -1: UNLIMITED
        std::optional<bool> locked;
        bool expire = false;
        std::optional<std::vector<std::string>> defaultRoles;  // ALTER USER ... DEFAULT ROLE
        bool defaultRoleAll = false, defaultRoleNone = false;
    };

    UserClauses userClauses(bool alter, int line) {
        UserClauses u;
        bool any = false;
        while (!c_.atEnd()) {
            any = true;
            if (c_.acceptWord("IDENTIFIED")) {
                if (c_.acceptWord("BY")) {
                    u.password = password();
                    if (alter && c_.acceptWord("REPLACE")) password();
                } else if (c_.acceptWord("EXTERNALLY") || c_.acceptWord("GLOBALLY")) {
                    u.external = true;
                    if (c_.acceptWord("AS")) {
                        if (c_.peek().kind != Token::Kind::String) throw c_.error(922);
                        c_.next();
                    }
                } else {
                    throw c_.error(922);
                }
            } else if (c_.acceptWords({"DEFAULT", "TABLESPACE"})) {
                u.defaultTablespace = word(c_);
            } else if (c_.acceptWords({"TEMPORARY", "TABLESPACE"})) {
                u.temporaryTablespace = word(c_);
            } else if (c_.acceptWord("QUOTA")) {
                long long bytes = -1;
                if (!c_.acceptWord("UNLIMITED")) bytes = c_.sizeValue();
                c_.expectWord("ON");
                u.quotas.emplace_back(word(c_), bytes);
            } else if (c_.acceptWord("PROFILE")) {
                u.profile = word(c_);
            } else if (c_.acceptWords({"PASSWORD", "EXPIRE"})) {
                u.expire = true;
            } else if (c_.acceptWords({"ACCOUNT", "LOCK"})) {
                u.locked = true;
            } else if (c_.acceptWords({"ACCOUNT", "UNLOCK"})) {
                u.locked = false;
            } else if (alter && c_.acceptWords({"DEFAULT", "ROLE"})) {
                std::vector<std::string> roles;
                if (c_.acceptWord("ALL")) {
                    u.defaultRoleAll = true;
                    if (c_.acceptWord("EXCEPT")) {
                        do
                            roles.push_back(word(c_));
                        while (c_.acceptOp(","));
                    }
                } else if (c_.acceptWord("NONE")) {
                    u.defaultRoleNone = true;
                } else {
                    do
                        roles.push_back(word(c_));
                    while (c_.acceptOp(","));
                }
                u.defaultRoles = roles;
            } else {
                throw c_.error(922);
            }
        }
        if (alter && !any) throw c_.error(922);
        // Every tablespace, profile and quota named must exist and suit its use.
        if (u.defaultTablespace && tablespaceContents(*u.defaultTablespace, line) == "TEMPORARY")
            throw oracle::oraError(12910, {}, line);
        if (u.temporaryTablespace && tablespaceContents(*u.temporaryTablespace, line) != "TEMPORARY")
            throw oracle::oraError(12911, {}, line);
        for (const auto& [tablespace, bytes] : u.quotas) {
            if (tablespaceContents(tablespace, line) != "PERMANENT") throw oracle::oraError(30041, {}, line);
        }
        if (u.profile) requireProfile(*u.profile, line);
        return u;
    }

    void applyUserClauses(const std::string& name, const UserClauses& u, bool creating) {
        const std::string now = catalog_internal::nowText();
        if (u.password) {
            catalog_.setPassword(name, *u.password);
            // A new password ends an expiry.
            Statement update(
                db_,
                "UPDATE \"SYS.USER$\" SET AUTHENTICATION = 'PASSWORD', EXPIRY_DATE = NULL,"
                " ACCOUNT_STATUS = CASE WHEN ACCOUNT_STATUS LIKE '%LOCKED%' THEN 'LOCKED' ELSE 'OPEN' END"
                " WHERE NAME = ?1");
            update.bind(1, name).run();
        }
        if (u.external) {
            Statement update(
                db_, "UPDATE \"SYS.USER$\" SET PASSWORD = NULL, AUTHENTICATION = 'EXTERNAL' WHERE NAME = ?1");
            update.bind(1, name).run();
        }
        if (u.defaultTablespace || u.temporaryTablespace || u.profile) {
            Statement update(
                db_,
                "UPDATE \"SYS.USER$\" SET DEFAULT_TABLESPACE = coalesce(?2, DEFAULT_TABLESPACE),"
                " TEMPORARY_TABLESPACE = coalesce(?3, TEMPORARY_TABLESPACE), PROFILE = coalesce(?4, PROFILE)"
                " WHERE NAME = ?1");
            update.bind(1, name)
                .bind(2, u.defaultTablespace)
                .bind(3, u.temporaryTablespace)
                .bind(4, u.profile)
                .run();
        }
        for (const auto& [tablespace, bytes] : u.quotas) {
            if (bytes == 0) {
                Statement remove(db_, "DELETE FROM \"SYS.TSQ$\" WHERE USERNAME = ?1 AND TS_NAME = ?2");
                remove.bind(1, name).bind(2, tablespace).run();
                continue;
            }
            Statement quota(
                db_,
                "INSERT OR REPLACE INTO \"SYS.TSQ$\" (USERNAME, TS_NAME, MAX_BYTES) VALUES (?1, ?2, ?3)");
            quota.bind(1, name).bind(2, tablespace).bind(3, bytes).run();
        }
        if (u.expire || u.locked) {
            Statement read(db_, "SELECT ACCOUNT_STATUS FROM \"SYS.USER$\" WHERE NAME = ?1");
            read.bind(1, name);
            std::string status = read.step() ? read.text(0) : "OPEN";
            read.finish();
            bool expired = u.expire || status.find("EXPIRED") != std::string::npos;
            bool locked = u.locked.value_or(status.find("LOCKED") != std::string::npos);
            Statement update(
                db_,
                "UPDATE \"SYS.USER$\" SET ACCOUNT_STATUS = ?2,"
                " LOCK_DATE = CASE WHEN ?3 THEN coalesce(LOCK_DATE, ?5) END,"
                " EXPIRY_DATE = CASE WHEN ?4 THEN coalesce(EXPIRY_DATE, ?5) END WHERE NAME = ?1");
            update.bind(1, name)
                .bind(2, accountStatus(expired, locked))
                .bind(3, locked ? 1 : 0)
                .bind(4, expired ? 1 : 0)
                .bind(5, now)
                .run();
        }
        if (u.defaultRoles) {
            std::set<std::string> listed(u.defaultRoles->begin(), u.defaultRoles->end());
            for (const std::string& role : listed) {
                Statement granted(db_,
                                  "SELECT 1 FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = ?1 AND GRANTED_ROLE = ?2");
                granted.bind(1, name).bind(2, role);
                if (!granted.step())
                    throw OracleError::ora(1955, "DEFAULT ROLE '" + role + "' not granted to user");
            }
            Statement roles(db_, "SELECT GRANTED_ROLE FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = ?1");
            roles.bind(1, name);
            std::vector<std::string> all;
            while (roles.step())
                all.push_back(roles.text(0));
            roles.finish();
            for (const std::string& role : all) {
                bool isDefault = u.defaultRoleNone  ? false
                                 : u.defaultRoleAll ? listed.count(role) == 0
                                                    : listed.count(role) > 0;
                Statement update(db_,
                                 "UPDATE \"SYS.ROLEAUTH$\" SET DEFAULT_ROLE = ?3 WHERE GRANTEE = ?1 AND "
                                 "GRANTED_ROLE = ?2");
                update.bind(1, name).bind(2, role).bind(3, isDefault ? "YES" : "NO").run();
            }
        }
        (void)creating;
    }

    DdlResult createUser() {
        const int line = c_.peek().line;
        std::string name = c_.identifier(922, "missing or invalid option");
        if (!c_.isWord("IDENTIFIED")) throw c_.error(922);
        UserClauses clauses = userClauses(false, line);
        try {
            catalog_.createUser(name, clauses.password.value_or(std::string()));
        } catch (const OracleError& error) {
            throw error.withLine(line);
        }
        clauses.password.reset();  // hashed once, by createUser
        applyUserClauses(name, clauses, true);
        privilegesChanged();
        return {"CREATE USER", std::nullopt};
    }

    DdlResult alterUser() {
        const int line = c_.peek().line;
        std::string name = c_.identifier(922, "missing or invalid option");
        if (!isUser(name)) throw OracleError::ora(1918, "user '" + name + "' does not exist", line);
        UserClauses clauses = userClauses(true, line);
        applyUserClauses(name, clauses, false);
        privilegesChanged();
        return {"ALTER USER", std::nullopt};
    }

    DdlResult dropUser() {
        const int line = c_.peek().line;
        std::string name = c_.identifier(922, "missing or invalid option");
        bool cascade = c_.acceptWord("CASCADE");
        c_.expectEnd();
        if (name == session_.user) throw oracle::oraError(1940, {}, line);
        if (name == "SYS" || name == "SYSTEM" || name == "PUBLIC") throw oracle::oraError(1031, {}, line);
        try {
            catalog_.dropUser(name, cascade);
        } catch (const OracleError& error) {
            throw error.withLine(line);
        }
        Statement quotas(db_, "DELETE FROM \"SYS.TSQ$\" WHERE USERNAME = ?1");
        quotas.bind(1, name).run();
        Statement made(db_, "DELETE FROM \"SYS.OBJAUTH$\" WHERE GRANTOR = ?1");
        made.bind(1, name).run();
        privilegesChanged();
        return {"DROP USER", std::nullopt};
    }
};

}  // namespace

DdlResult runUserDdl(DdlExecutor& executor, const std::string& verb) {
    UserDdl ddl(executor);
    if (verb == "CREATE") return ddl.createUser();
    if (verb == "ALTER") return ddl.alterUser();
    return ddl.dropUser();
}

}  // namespace orv::localdb
