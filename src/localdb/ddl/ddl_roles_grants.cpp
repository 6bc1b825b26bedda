// CREATE, ALTER and DROP ROLE; GRANT and REVOKE of system privileges,
// roles and object privileges.

#include <algorithm>
#include <map>
#include <set>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/ddl/security_ddl.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using oracle::OracleError;

namespace {

// Which kinds of object privilege each object type takes, and ALL of them.
struct ObjectPrivilegeRule {
    std::vector<std::string> allowed;
    int code;
    const char* text;
};

ObjectPrivilegeRule objectPrivilegeRule(const std::string& type) {
    if (type == "TABLE")
        return {{"ALTER", "DELETE", "INDEX", "INSERT", "REFERENCES", "SELECT", "UPDATE", "DEBUG", "FLASHBACK",
                 "ON COMMIT REFRESH", "QUERY REWRITE"},
                2224,
                "EXECUTE privilege not allowed for tables"};
    if (type == "VIEW")
        return {{"DELETE", "INSERT", "SELECT", "UPDATE", "REFERENCES", "DEBUG", "FLASHBACK", "MERGE VIEW"},
                2204,
                "ALTER, INDEX and EXECUTE not allowed for views"};
    if (type == "MATERIALIZED VIEW")
        return {{"ALTER", "DELETE", "INDEX", "INSERT", "REFERENCES", "SELECT", "UPDATE", "DEBUG", "FLASHBACK",
                 "ON COMMIT REFRESH", "QUERY REWRITE"},
                2224,
                "EXECUTE privilege not allowed for tables"};
    if (type == "SEQUENCE")
        return {{"ALTER", "SELECT"}, 2205, "only SELECT and ALTER privileges are valid for sequences"};
    if (type == "TYPE")
        return {{"EXECUTE", "DEBUG", "UNDER"},
                2305,
                "only EXECUTE, DEBUG, and UNDER privileges are valid for types"};
    if (type == "LIBRARY")
        return {{"EXECUTE"}, 2225, "only EXECUTE and DEBUG privileges are valid for procedures"};
    return {{"EXECUTE", "DEBUG"}, 2225, "only EXECUTE and DEBUG privileges are valid for procedures"};
}

const std::set<std::string>& objectPrivilegeWords() {
    static const std::set<std::string> words = {"ALTER",         "DELETE",
                                                "INDEX",         "INSERT",
                                                "REFERENCES",    "SELECT",
                                                "UPDATE",        "EXECUTE",
                                                "DEBUG",         "FLASHBACK",
                                                "UNDER",         "READ",
                                                "WRITE",         "ON COMMIT REFRESH",
                                                "QUERY REWRITE", "MERGE VIEW",
                                                "ALL",           "ALL PRIVILEGES"};
    return words;
}

// One entry of a GRANT or REVOKE list: its words and, for column
// privileges, the columns in parentheses.
struct GrantItem {
    std::string text;
    std::vector<std::string> columns;
    int line = 0;
};

class RoleGrantDdl : public SecurityDdl {
  public:
    using SecurityDdl::SecurityDdl;

    // ---- roles ----

    // NOT IDENTIFIED / IDENTIFIED BY / EXTERNALLY / GLOBALLY: the role's
    // authentication and password hash.
    std::pair<std::string, std::optional<std::string>> roleAuthentication() {
        if (c_.acceptWords({"NOT", "IDENTIFIED"})) return {"NONE", std::nullopt};
        if (c_.acceptWord("IDENTIFIED")) {
            if (c_.acceptWord("BY")) return {"PASSWORD", password()};
            if (c_.acceptWord("EXTERNALLY")) return {"EXTERNAL", std::nullopt};
            if (c_.acceptWord("GLOBALLY")) return {"GLOBAL", std::nullopt};
            throw c_.error(922);
        }
        return {"NONE", std::nullopt};
    }

    void setRoleAuthentication(const std::string& role,
                               const std::pair<std::string, std::optional<std::string>>& auth) {
        Statement update(db_,
                         "UPDATE \"SYS.USER$\" SET AUTHENTICATION = ?2, PASSWORD = NULL WHERE NAME = ?1");
        update.bind(1, role).bind(2, auth.first).run();
        if (auth.second) {
            Statement update(db_, "UPDATE \"SYS.USER$\" SET PASSWORD = ?2 WHERE NAME = ?1");
            update.bind(1, role).bind(2, catalog_internal::passwordHash(*auth.second)).run();
        }
    }

    DdlResult createRole() {
        const int line = c_.peek().line;
        std::string name = word(c_);
        auto auth = roleAuthentication();
        c_.expectEnd(922);
        if (nameTaken(name))
            throw OracleError::ora(1921, "role name '" + name + "' conflicts with another user or role name",
                                   line);
        Statement insert(db_,
                         "INSERT INTO \"SYS.USER$\" (USER_ID, NAME, TYPE, CREATED, AUTHENTICATION)"
                         " VALUES (?1, ?2, 0, ?3, 'NONE')");
        insert.bind(1, nextUserId()).bind(2, name).bind(3, catalog_internal::nowText()).run();
        setRoleAuthentication(name, auth);
        // Its creator may grant it.
        if (session_.user != "SYS") {
            Statement admin(
                db_,
                "INSERT OR REPLACE INTO \"SYS.ROLEAUTH$\" (GRANTEE, GRANTED_ROLE, ADMIN_OPTION, DEFAULT_ROLE)"
                " VALUES (?1, ?2, 'YES', 'YES')");
            admin.bind(1, session_.user).bind(2, name).run();
        }
        privilegesChanged();
        return {"CREATE ROLE", std::nullopt};
    }

    DdlResult alterRole() {
        const int line = c_.peek().line;
        std::string name = word(c_);
        if (!c_.isWord("NOT") && !c_.isWord("IDENTIFIED")) throw c_.error(922);
        auto auth = roleAuthentication();
        c_.expectEnd(922);
        if (!isRole(name)) throw OracleError::ora(1919, "role '" + name + "' does not exist", line);
        setRoleAuthentication(name, auth);
        privilegesChanged();
        return {"ALTER ROLE", std::nullopt};
    }

    DdlResult dropRole() {
        const int line = c_.peek().line;
        std::string name = word(c_);
        c_.expectEnd();
        if (!isRole(name)) throw OracleError::ora(1919, "role '" + name + "' does not exist", line);
        exec(db_, "DELETE FROM \"SYS.USER$\" WHERE TYPE = 0 AND NAME = " + quoteLiteral(name) +
                      "; DELETE FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = " + quoteLiteral(name) +
                      " OR GRANTED_ROLE = " + quoteLiteral(name) +
                      "; DELETE FROM \"SYS.SYSAUTH$\" WHERE GRANTEE = " + quoteLiteral(name) +
                      "; DELETE FROM \"SYS.OBJAUTH$\" WHERE GRANTEE = " + quoteLiteral(name));
        privilegesChanged();
        return {"DROP ROLE", std::nullopt};
    }

    // ---- GRANT and REVOKE ----

    std::vector<GrantItem> grantItems() {
        std::vector<GrantItem> items;
        do {
            GrantItem item;
            item.line = c_.peek().line;
            while (c_.peek().kind == Token::Kind::Identifier && !c_.isWord("ON") && !c_.isWord("TO") &&
                   !c_.isWord("FROM")) {
                item.text += (item.text.empty() ? "" : " ") + c_.next().value;
            }
            if (item.text.empty() && c_.peek().kind == Token::Kind::QuotedIdentifier)
                item.text = c_.next().value;
            if (item.text.empty()) throw c_.error(990);
            if (c_.acceptOp("(")) {
                do
                    item.columns.push_back(c_.identifier());
                while (c_.acceptOp(","));
                c_.expectOp(")");
            }
            items.push_back(item);
        } while (c_.acceptOp(","));
        return items;
    }

    std::vector<std::string> grantees(bool revoking) {
        std::vector<std::string> names;
        do {
            const int line = c_.peek().line;
            std::string name = word(c_, 987, "missing or invalid username(s)");
            if (name != "PUBLIC" && !nameTaken(name))
                throw OracleError::ora(1917, "user or role '" + name + "' does not exist", line);
            names.push_back(name);
        } while (c_.acceptOp(","));
        (void)revoking;
        return names;
    }

    // Whether the session holds a system privilege or role with ADMIN OPTION,
    // directly or through one of its roles.
    bool holdsWithAdmin(const PrivilegeSet& p, const char* table, const char* column,
                        const std::string& name) const {
        std::string list = quoteLiteral(p.user);
        for (const std::string& role : p.roles)
            list += ", " + quoteLiteral(role);
        Statement query(db_, std::string("SELECT 1 FROM \"SYS.") + table + "\" WHERE " + column +
                                 " = ?1 AND ADMIN_OPTION = 'YES' AND GRANTEE IN (" + list + ")");
        query.bind(1, name);
        return query.step();
    }

    // True when role contains target, directly or through other roles.
    bool roleContains(const std::string& role, const std::string& target) const {
        std::set<std::string> seen;
        std::vector<std::string> pending = {role};
        while (!pending.empty()) {
            std::string current = pending.back();
            pending.pop_back();
            if (current == target) return true;
            if (!seen.insert(current).second) continue;
            Statement query(db_, "SELECT GRANTED_ROLE FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = ?1");
            query.bind(1, current);
            while (query.step())
                pending.push_back(query.text(0));
        }
        return false;
    }

    // A system privilege or a role named in a GRANT or REVOKE without ON.
    struct SystemItem {
        bool isRole = false;
        std::string name;
    };

    std::vector<SystemItem> systemItems(const std::vector<GrantItem>& items) {
        std::vector<SystemItem> result;
        for (const GrantItem& item : items) {
            if (!item.columns.empty()) throw oracle::oraError(969, {}, item.line);
            if (item.text == "ALL PRIVILEGES") {
                for (const std::string& name : systemPrivilegeNames())
                    result.push_back({false, name});
                continue;
            }
            if (auto privilege = canonicalSystemPrivilege(item.text)) {
                result.push_back({false, *privilege});
                continue;
            }
            if (objectPrivilegeWords().count(item.text) || item.text.find(' ') != std::string::npos)
                throw oracle::oraError(990, {}, item.line);
            if (!isRole(item.text))
                throw OracleError::ora(1919, "role '" + item.text + "' does not exist", item.line);
            result.push_back({true, item.text});
        }
        return result;
    }

    struct ObjectTarget {
        ObjectRef object;
        std::vector<std::string> privileges;                                // table-level
        std::vector<std::pair<std::string, std::string>> columnPrivileges;  // privilege, column
    };

    ObjectRef grantObject(const std::vector<GrantItem>& items) {
        const int line = c_.peek().line;
        std::optional<std::string> owner;
        std::string name = c_.identifier(903, "invalid table name");
        if (c_.acceptOp(".")) {
            owner = name;
            name = c_.identifier(903, "invalid table name");
        }
        auto resolver = catalog_.resolverFor(session_);
        std::optional<ObjectRef> object = resolver->resolve(owner, name);
        if (!object) {
            bool onlyExecute = std::all_of(items.begin(), items.end(),
                                           [](const GrantItem& i) { return i.text == "EXECUTE"; });
            if (onlyExecute) throw oracle::oraError(4042, {}, line);
            throw oracle::oraError(942, {}, line);
        }
        return *object;
    }

    ObjectTarget objectItems(const std::vector<GrantItem>& items, const ObjectRef& object, bool revoking) {
        ObjectTarget target;
        target.object = object;
        ObjectPrivilegeRule rule = objectPrivilegeRule(object.objectType);
        auto allowed = [&](const std::string& privilege) {
            return std::find(rule.allowed.begin(), rule.allowed.end(), privilege) != rule.allowed.end();
        };
        for (const GrantItem& item : items) {
            std::string privilege = item.text == "ALL PRIVILEGES" ? "ALL" : item.text;
            if (!objectPrivilegeWords().count(privilege)) throw oracle::oraError(990, {}, item.line);
            if (privilege == "ALL") {
                if (!item.columns.empty()) throw oracle::oraError(990, {}, item.line);
                target.privileges.insert(target.privileges.end(), rule.allowed.begin(), rule.allowed.end());
                continue;
            }
            if (!allowed(privilege)) throw OracleError::ora(rule.code, rule.text, item.line);
            if (item.columns.empty()) {
                target.privileges.push_back(privilege);
                continue;
            }
            if (revoking)
                throw OracleError::ora(
                    1750, "UPDATE/REFERENCES may only be REVOKEd from the whole table, not by column",
                    item.line);
            if (privilege != "INSERT" && privilege != "UPDATE" && privilege != "REFERENCES")
                throw oracle::oraError(990, {}, item.line);
            for (const std::string& column : item.columns) {
                bool found = std::any_of(object.columns.begin(), object.columns.end(),
                                         [&](const ColumnDesc& c) { return c.name == column; });
                if (!found) throw OracleError::ora(904, "\"" + column + "\": invalid identifier", item.line);
                target.columnPrivileges.emplace_back(privilege, column);
            }
        }
        return target;
    }

    // Whether the session may pass on a privilege of an object it does not
    // own: it holds it WITH GRANT OPTION itself.
    bool holdsGrantOption(const ObjectRef& object, const std::string& privilege) const {
        Statement query(db_,
                        "SELECT 1 FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTEE = ?2 AND PRIVILEGE = ?3"
                        " AND GRANTABLE = 'YES' AND COLUMN_NAME IS NULL");
        query.bind(1, object.objectId).bind(2, session_.user).bind(3, privilege);
        return query.step();
    }

    // The grantor recorded for a grant on an object: the session's user, or
    // the owner when the session acts through GRANT ANY OBJECT PRIVILEGE.
    std::string objectGrantor(const PrivilegeSet& p, const ObjectTarget& target, bool revoking) const {
        const ObjectRef& object = target.object;
        if (object.owner == session_.user) return session_.user;
        if (!p.checked() || p.has("GRANT ANY OBJECT PRIVILEGE")) {
            // Grants made by the user itself stay its own to revoke.
            if (revoking) {
                Statement own(db_, "SELECT 1 FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTOR = ?2");
                own.bind(1, object.objectId).bind(2, session_.user);
                if (own.step()) return session_.user;
            }
            return object.owner;
        }
        if (!revoking) {
            for (const std::string& privilege : target.privileges) {
                if (!holdsGrantOption(object, privilege)) throw oracle::oraError(1031);
            }
            for (const auto& [privilege, column] : target.columnPrivileges) {
                if (!holdsGrantOption(object, privilege)) throw oracle::oraError(1031);
            }
        }
        return session_.user;
    }

    DdlResult grant() {
        const int line = c_.tokens().front().line;
        std::vector<GrantItem> items = grantItems();
        const bool onObject = c_.acceptWord("ON");
        std::optional<ObjectRef> object;
        if (onObject) object = grantObject(items);
        c_.expectWord("TO");
        std::vector<std::string> names = grantees(false);
        bool adminOption = false, grantOption = false;
        if (c_.acceptWord("WITH")) {
            if (c_.acceptWords({"ADMIN", "OPTION"}))
                adminOption = true;
            else if (c_.acceptWords({"GRANT", "OPTION"}))
                grantOption = true;
            else
                throw c_.error(905);
        }
        c_.expectEnd();
        PrivilegeSet p = privileges();
        if (!onObject) {
            if (grantOption) throw oracle::oraError(1926, {}, line);
            std::vector<SystemItem> granted = systemItems(items);
            for (const SystemItem& item : granted) {
                if (!p.checked()) break;
                bool allowed = item.isRole ? (p.has("GRANT ANY ROLE") ||
                                              holdsWithAdmin(p, "ROLEAUTH$", "GRANTED_ROLE", item.name))
                               : item.name == "SYSDBA" || item.name == "SYSOPER"
                                   ? false
                                   : p.has("GRANT ANY PRIVILEGE") ||
                                         holdsWithAdmin(p, "SYSAUTH$", "PRIVILEGE", item.name);
                if (!allowed) throw oracle::oraError(1031, {}, line);
            }
            for (const std::string& grantee : names) {
                for (const SystemItem& item : granted) {
                    if (item.isRole) {
                        if (grantee == item.name || (isRole(grantee) && roleContains(item.name, grantee)))
                            throw oracle::oraError(1934, {}, line);
                        Statement insert(
                            db_,
                            "INSERT INTO \"SYS.ROLEAUTH$\" (GRANTEE, GRANTED_ROLE, ADMIN_OPTION, "
                            "DEFAULT_ROLE)"
                            " VALUES (?1, ?2, ?3, 'YES') ON CONFLICT (GRANTEE, GRANTED_ROLE) DO UPDATE SET"
                            " ADMIN_OPTION = CASE WHEN excluded.ADMIN_OPTION = 'YES' THEN 'YES'"
                            " ELSE ADMIN_OPTION END");
                        insert.bind(1, grantee).bind(2, item.name).bind(3, adminOption ? "YES" : "NO").run();
                    } else {
                        Statement insert(
                            db_,
                            "INSERT INTO \"SYS.SYSAUTH$\" (GRANTEE, PRIVILEGE, ADMIN_OPTION) VALUES (?1, ?2, "
                            "?3)"
                            " ON CONFLICT (GRANTEE, PRIVILEGE) DO UPDATE SET ADMIN_OPTION ="
                            " CASE WHEN excluded.ADMIN_OPTION = 'YES' THEN 'YES' ELSE ADMIN_OPTION END");
                        insert.bind(1, grantee).bind(2, item.name).bind(3, adminOption ? "YES" : "NO").run();
                    }
                }
            }
            privilegesChanged();
            return {"GRANT", std::nullopt};
        }
        if (adminOption) throw oracle::oraError(993, {}, line);
        ObjectTarget target = objectItems(items, *object, false);
        std::string grantor;
        try {
            grantor = objectGrantor(p, target, false);
        } catch (const OracleError& error) {
            throw error.withLine(line);
        }
        for (const std::string& grantee : names) {
            if (grantee == grantor || grantee == object->owner) throw oracle::oraError(1749, {}, line);
            if (grantOption && isRole(grantee)) throw oracle::oraError(1926, {}, line);
        }
        auto record = [&](const std::string& grantee, const std::string& privilege,
                          const std::optional<std::string>& column) {
            Statement existing(
                db_,
                "SELECT rowid FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTOR = ?2 AND GRANTEE = ?3"
                " AND PRIVILEGE = ?4 AND COLUMN_NAME IS ?5");
            existing.bind(1, object->objectId)
                .bind(2, grantor)
                .bind(3, grantee)
                .bind(4, privilege)
                .bind(5, column);
            if (existing.step()) {
                long long rowid = existing.integer(0);
                existing.finish();
                if (grantOption)
                    exec(db_, "UPDATE \"SYS.OBJAUTH$\" SET GRANTABLE = 'YES' WHERE rowid = " +
                                  std::to_string(rowid));
                return;
            }
            existing.finish();
            Statement insert(
                db_,
                "INSERT INTO \"SYS.OBJAUTH$\" (OBJ_ID, GRANTOR, GRANTEE, PRIVILEGE, COLUMN_NAME, GRANTABLE,"
                " HIERARCHY) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'NO')");
            insert.bind(1, object->objectId)
                .bind(2, grantor)
                .bind(3, grantee)
                .bind(4, privilege)
                .bind(5, column)
                .bind(6, grantOption ? "YES" : "NO")
                .run();
        };
        for (const std::string& grantee : names) {
            for (const std::string& privilege : target.privileges)
                record(grantee, privilege, std::nullopt);
            for (const auto& [privilege, column] : target.columnPrivileges)
                record(grantee, privilege, column);
        }
        catalog_internal::touchObject(catalog_, object->objectId);
        privilegesChanged();
        return {"GRANT", std::nullopt};
    }

    // Removes a grant and, when it carried GRANT OPTION, what its grantee
    // passed on with it.
    void removeObjectGrant(long long objectId, const std::string& grantor, const std::string& grantee,
                           const std::string& privilege, int depth = 0) {
        Statement remove(db_,
                         "DELETE FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTOR = ?2 AND GRANTEE = ?3"
                         " AND PRIVILEGE = ?4");
        remove.bind(1, objectId).bind(2, grantor).bind(3, grantee).bind(4, privilege).run();
        if (depth > 32) return;
        // The grantee still holding the privilege from someone else keeps what it gave.
        Statement still(db_,
                        "SELECT 1 FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTEE = ?2 AND PRIVILEGE = "
                        "?3 AND GRANTABLE = 'YES'");
        still.bind(1, objectId).bind(2, grantee).bind(3, privilege);
        if (still.step()) return;
        still.finish();
        std::vector<std::string> passedOn;
        Statement given(db_,
                        "SELECT DISTINCT GRANTEE FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTOR = ?2 "
                        "AND PRIVILEGE = ?3");
        given.bind(1, objectId).bind(2, grantee).bind(3, privilege);
        while (given.step())
            passedOn.push_back(given.text(0));
        given.finish();
        for (const std::string& next : passedOn)
            removeObjectGrant(objectId, grantee, next, privilege, depth + 1);
    }

    DdlResult revoke() {
        const int line = c_.tokens().front().line;
        std::vector<GrantItem> items = grantItems();
        const bool onObject = c_.acceptWord("ON");
        std::optional<ObjectRef> object;
        if (onObject) object = grantObject(items);
        c_.expectWord("FROM");
        std::vector<std::string> names = grantees(true);
        c_.acceptWords({"CASCADE", "CONSTRAINTS"});
        c_.acceptWord("FORCE");
        c_.expectEnd();
        PrivilegeSet p = privileges();
        if (!onObject) {
            std::vector<SystemItem> revoked = systemItems(items);
            for (const SystemItem& item : revoked) {
                if (!p.checked()) break;
                bool allowed = item.isRole ? (p.has("GRANT ANY ROLE") ||
                                              holdsWithAdmin(p, "ROLEAUTH$", "GRANTED_ROLE", item.name))
                                           : p.has("GRANT ANY PRIVILEGE") ||
                                                 holdsWithAdmin(p, "SYSAUTH$", "PRIVILEGE", item.name);
                if (!allowed) throw oracle::oraError(1031, {}, line);
            }
            for (const std::string& grantee : names) {
                for (const SystemItem& item : revoked) {
                    Statement remove(
                        db_, item.isRole
                                 ? "DELETE FROM \"SYS.ROLEAUTH$\" WHERE GRANTEE = ?1 AND GRANTED_ROLE = ?2"
                                 : "DELETE FROM \"SYS.SYSAUTH$\" WHERE GRANTEE = ?1 AND PRIVILEGE = ?2");
                    remove.bind(1, grantee).bind(2, item.name).run();
                    if (sqlite3_changes(db_) > 0) continue;
                    if (item.isRole)
                        throw OracleError::ora(
                            1951, "ROLE '" + item.name + "' not granted to '" + grantee + "'", line);
                    // ALL PRIVILEGES takes away what there is.
                    if (items.size() == 1 && items.front().text == "ALL PRIVILEGES") continue;
                    throw OracleError::ora(1952, "system privileges not granted to '" + grantee + "'", line);
                }
            }
            privilegesChanged();
            return {"REVOKE", std::nullopt};
        }
        ObjectTarget target = objectItems(items, *object, true);
        std::string grantor = objectGrantor(p, target, true);
        const bool all = std::any_of(items.begin(), items.end(), [](const GrantItem& i) {
            return i.text == "ALL" || i.text == "ALL PRIVILEGES";
        });
        for (const std::string& grantee : names) {
            if (grantee == session_.user) throw oracle::oraError(1749, {}, line);
            bool removedAny = false;
            for (const std::string& privilege : target.privileges) {
                Statement held(
                    db_,
                    "SELECT 1 FROM \"SYS.OBJAUTH$\" WHERE OBJ_ID = ?1 AND GRANTOR = ?2 AND GRANTEE = ?3"
                    " AND PRIVILEGE = ?4");
                held.bind(1, object->objectId).bind(2, grantor).bind(3, grantee).bind(4, privilege);
                bool granted = held.step();
                held.finish();
                if (!granted) {
                    if (all) continue;
                    throw oracle::oraError(1927, {}, line);
                }
                removeObjectGrant(object->objectId, grantor, grantee, privilege);
                removedAny = true;
            }
            if (all && !removedAny) throw oracle::oraError(1927, {}, line);
        }
        catalog_internal::touchObject(catalog_, object->objectId);
        privilegesChanged();
        return {"REVOKE", std::nullopt};
    }
};

}  // namespace

DdlResult runRoleDdl(DdlExecutor& executor, const std::string& verb) {
    RoleGrantDdl ddl(executor);
    if (verb == "CREATE") return ddl.createRole();
    if (verb == "ALTER") return ddl.alterRole();
    return ddl.dropRole();
}

DdlResult runGrant(DdlExecutor& executor) {
    return RoleGrantDdl(executor).grant();
}

DdlResult runRevoke(DdlExecutor& executor) {
    return RoleGrantDdl(executor).revoke();
}

}  // namespace orv::localdb
