// CREATE, ALTER and DROP ROLE; GRANT and REVOKE of system privileges,
// roles and object privileges. Each statement is parsed into a RoleStatement
// or a GrantStatement, which is then applied to the AccountStore and the
// GrantStore after the session's privileges are checked.

#include <algorithm>
#include <map>
#include <set>

#include "localdb/catalog/account_store.h"
#include "localdb/catalog/grant_store.h"
#include "localdb/catalog/object_store.h"
#include "localdb/ddl/security_ddl.h"
#include "localdb/ddl/view_rights.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::OracleError;

namespace {

// Which kinds of object privilege each object type takes, and ALL of them.
struct ObjectPrivilegeRule {
    // The privileges valid for the type, in the order ALL expands them. The code and text are the
    // error raised for a privilege named outside this list.
    std::vector<std::string> allowed;
    int code;
    const char* text;
};

// Picks a rule by the object's type. TABLE and MATERIALIZED VIEW share one list; any type not
// matched here falls to the last rule, which allows EXECUTE and DEBUG.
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

// Every word sequence recognised as an object privilege, whatever the object type. Without ON it
// marks an item that is not a role; with ON it rejects unknown words before the per-type check.
// READ and WRITE appear in no rule's list, so with ON they fail that check.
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
    // The item's identifiers joined by single spaces, such as "CREATE SESSION" or "ON COMMIT
    // REFRESH", or a single quoted identifier on its own.
    std::string text;
    std::vector<std::string> columns;
    int line = 0;
};

// A name as written in the statement, with the line it stands on.
struct NameAt {
    // Set only when the name was written as owner.name.
    std::optional<std::string> owner;
    std::string name;
    int line = 0;
};

struct RoleStatement {
    enum class Verb { Create, Alter, Drop };
    Verb verb = Verb::Create;
    std::string name;
    int line = 0;
    // Stays NONE when there is no IDENTIFIED clause and after NOT IDENTIFIED.
    std::string authentication = "NONE";  // NONE, PASSWORD, EXTERNAL, GLOBAL
    // Set only by IDENTIFIED BY.
    std::optional<std::string> password;
};

// With object set, the items are object privileges; without it, they are system privileges or
// roles. Both options are set only by GRANT, and at most one of them.
struct GrantStatement {
    bool revoke = false;
    int line = 0;
    std::vector<GrantItem> items;
    std::optional<NameAt> object;  // after ON
    std::vector<NameAt> grantees;
    bool adminOption = false;
    bool grantOption = false;
};

// ---- parsing ----

// NOT IDENTIFIED / IDENTIFIED BY / EXTERNALLY / GLOBALLY.
void parseRoleAuthentication(DdlCursor& c, RoleStatement& s) {
    // With neither NOT IDENTIFIED nor IDENTIFIED it returns with NONE and leaves any remaining
    // tokens for the caller's expectEnd.
    if (c.acceptWords({"NOT", "IDENTIFIED"})) return;
    if (!c.acceptWord("IDENTIFIED")) return;
    if (c.acceptWord("BY")) {
        s.authentication = "PASSWORD";
        s.password = SecurityDdl::password(c);
    } else if (c.acceptWord("EXTERNALLY")) {
        s.authentication = "EXTERNAL";
    } else if (c.acceptWord("GLOBALLY")) {
        s.authentication = "GLOBAL";
    } else {
        throw c.error(922);
    }
}

RoleStatement parseRole(DdlCursor& c, const std::string& verb) {
    RoleStatement s;
    s.verb = verb == "CREATE"  ? RoleStatement::Verb::Create
             : verb == "ALTER" ? RoleStatement::Verb::Alter
                               : RoleStatement::Verb::Drop;
    s.line = c.peek().line;
    s.name = SecurityDdl::word(c);
    if (s.verb == RoleStatement::Verb::Drop) {
        c.expectEnd();
        return s;
    }
    // ALTER ROLE must change the authentication, so it must continue with NOT or IDENTIFIED;
    // CREATE may omit the clause.
    if (s.verb == RoleStatement::Verb::Alter && !c.isWord("NOT") && !c.isWord("IDENTIFIED"))
        throw c.error(922);
    parseRoleAuthentication(c, s);
    c.expectEnd(922);
    return s;
}

// Gathers consecutive Identifier tokens until ON, TO, FROM or another kind of token, so "CREATE
// ANY TABLE, R1" gives two items. A quoted identifier counts only as a whole item on its own. An
// empty item, as in GRANT ON ..., raises 990.
std::vector<GrantItem> parseGrantItems(DdlCursor& c) {
    std::vector<GrantItem> items;
    do {
        GrantItem item;
        item.line = c.peek().line;
        while (c.peek().kind == Token::Kind::Identifier && !c.isWord("ON") && !c.isWord("TO") &&
               !c.isWord("FROM")) {
            item.text += (item.text.empty() ? "" : " ") + c.next().value;
        }
        if (item.text.empty() && c.peek().kind == Token::Kind::QuotedIdentifier) item.text = c.next().value;
        if (item.text.empty()) throw c.error(990);
        // A column list attaches to the item just read; whether columns are allowed is decided
        // later by systemItems or objectItems.
        if (c.acceptOp("(")) {
            do
                item.columns.push_back(c.identifier());
            while (c.acceptOp(","));
            c.expectOp(")");
        }
        items.push_back(item);
    } while (c.acceptOp(","));
    return items;
}

NameAt parseGrantObject(DdlCursor& c) {
    NameAt object;
    object.line = c.peek().line;
    // Both parts of owner.name are read with 903 as the error for a bad name.
    object.name = c.identifier(903, "invalid table name");
    if (c.acceptOp(".")) {
        object.owner = object.name;
        object.name = c.identifier(903, "invalid table name");
    }
    return object;
}

GrantStatement parseGrant(DdlCursor& c, bool revoke) {
    GrantStatement s;
    s.revoke = revoke;
    // The statement's first token (GRANT or REVOKE) gives the line used for most errors about the
    // whole statement.
    s.line = c.tokens().front().line;
    s.items = parseGrantItems(c);
    if (c.acceptWord("ON")) s.object = parseGrantObject(c);
    c.expectWord(revoke ? "FROM" : "TO");
    do {
        const int line = c.peek().line;
        // Grantees are read like other account names, so a name over 30 characters raises 972 and
        // a non-name raises 987.
        s.grantees.push_back(
            {std::nullopt, SecurityDdl::word(c, 987, "missing or invalid username(s)"), line});
    } while (c.acceptOp(","));
    if (revoke) {
        // CASCADE CONSTRAINTS and then FORCE are consumed but not recorded, so they do not change
        // what is revoked.
        c.acceptWords({"CASCADE", "CONSTRAINTS"});
        c.acceptWord("FORCE");
    } else if (c.acceptWord("WITH")) {
        // WITH must be followed by ADMIN OPTION or GRANT OPTION, otherwise 905. Whether the option
        // suits the kind of grant is checked when applying.
        if (c.acceptWords({"ADMIN", "OPTION"}))
            s.adminOption = true;
        else if (c.acceptWords({"GRANT", "OPTION"}))
            s.grantOption = true;
        else
            throw c.error(905);
    }
    c.expectEnd();
    return s;
}

// ---- applying ----

// A system privilege or a role named in a GRANT or REVOKE without ON.
struct SystemItem {
    bool isRole = false;
    std::string name;
};

// The privileges after ALL is expanded, plus one pair per column: UPDATE (A, B) gives (UPDATE, A)
// and (UPDATE, B).
struct ObjectTarget {
    ObjectRef object;
    std::vector<std::string> privileges;                                // table-level
    std::vector<std::pair<std::string, std::string>> columnPrivileges;  // privilege, column
};

class RoleGrantDdl : public SecurityDdl {
  public:
    // The stores are opened over the inherited db_, which the SecurityDdl base constructor has set
    // before these members are built.
    explicit RoleGrantDdl(DdlExecutor& executor) : SecurityDdl(executor), accounts_(db_), grants_(db_) {}

    // CREATE refuses any name already held by a user or a role, records the authentication, and
    // gives the new role to its creator unless the session is SYS. Every path that changes
    // something ends with privilegesChanged.
    DdlResult applyRole(const RoleStatement& s) {
        switch (s.verb) {
            case RoleStatement::Verb::Create:
                if (accounts_.nameTaken(s.name))
                    throw OracleError::ora(
                        1921, "role name '" + s.name + "' conflicts with another user or role name", s.line);
                accounts_.createRole(s.name);
                accounts_.setRoleAuthentication(s.name, s.authentication, s.password);
                // Its creator may grant it.
                if (session_.user != "SYS") grants_.grantRoleToCreator(session_.user, s.name);
                grants_.privilegesChanged();
                return {"CREATE ROLE", std::nullopt};
            case RoleStatement::Verb::Alter:
                // ALTER and DROP need an existing role; a user's name raises 1919.
                requireRole(s);
                accounts_.setRoleAuthentication(s.name, s.authentication, s.password);
                grants_.privilegesChanged();
                return {"ALTER ROLE", std::nullopt};
            case RoleStatement::Verb::Drop:
                break;
        }
        requireRole(s);
        accounts_.dropRole(s.name);
        grants_.forgetRole(s.name);
        grants_.privilegesChanged();
        return {"DROP ROLE", std::nullopt};
    }

    // The object is resolved first, then every grantee is checked (PUBLIC always passes, others
    // raise 1917 at their line) before anything is written. Then one of four paths runs, chosen by
    // ON and by GRANT versus REVOKE. Views are revalidated after every successful grant or revoke.
    DdlResult applyGrant(const GrantStatement& s) {
        std::optional<ObjectRef> object;
        if (s.object) object = resolveObject(*s.object, s.items);
        std::vector<std::string> names;
        for (const NameAt& grantee : s.grantees) {
            if (grantee.name != "PUBLIC" && !accounts_.nameTaken(grantee.name))
                throw OracleError::ora(1917, "user or role '" + grantee.name + "' does not exist",
                                       grantee.line);
            names.push_back(grantee.name);
        }
        PrivilegeSet p = privileges();
        DdlResult result =
            object     ? s.revoke ? revokeOnObject(s, p, *object, names) : grantOnObject(s, p, *object, names)
                : s.revoke ? revokeSystem(s, p, names)
                       : grantSystem(s, p, names);
        ViewRights(db_, &session_, catalog_).revalidate();
        grants_.privilegesChanged();
        return result;
    }

  private:
    void requireRole(const RoleStatement& s) const {
        if (!accounts_.isRole(s.name))
            throw OracleError::ora(1919, "role '" + s.name + "' does not exist", s.line);
    }

    // Checked in order: a column list raises 969. ALL PRIVILEGES expands to every system privilege
    // name. A recognised system privilege is kept in canonical form. Any other object-privilege
    // word or multi-word text raises 990. What remains must be an existing role, otherwise 1919.
    std::vector<SystemItem> systemItems(const std::vector<GrantItem>& items) const {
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
            if (!accounts_.isRole(item.text))
                throw OracleError::ora(1919, "role '" + item.text + "' does not exist", item.line);
            result.push_back({true, item.text});
        }
        return result;
    }

    // ORA-01031 unless the session may grant (or revoke) each item: the ANY
    // privilege, or the item itself WITH ADMIN OPTION, directly or through
    // one of its roles. SYSDBA and SYSOPER are never granted by SQL.
    void checkSystemItems(const PrivilegeSet& p, const std::vector<SystemItem>& items, bool granting,
                          int line) const {
        // An unchecked privilege set skips all checks. Otherwise the user comes first in holders,
        // followed by its roles, and ADMIN OPTION held by any of them counts.
        if (!p.checked()) return;
        std::vector<std::string> holders(p.roles.begin(), p.roles.end());
        holders.insert(holders.begin(), p.user);
        for (const SystemItem& item : items) {
            // A role needs GRANT ANY ROLE or the role with ADMIN OPTION. Granting SYSDBA or
            // SYSOPER is always refused here; any other privilege, and revoking those two, needs
            // GRANT ANY PRIVILEGE or ADMIN OPTION on it. The first refused item raises 1031.
            bool allowed =
                item.isRole ? p.has("GRANT ANY ROLE") || grants_.roleWithAdmin(holders, item.name)
                : granting && (item.name == "SYSDBA" || item.name == "SYSOPER")
                    ? false
                    : p.has("GRANT ANY PRIVILEGE") || grants_.systemPrivilegeWithAdmin(holders, item.name);
            if (!allowed) throw oracle::oraError(1031, {}, line);
        }
    }

    DdlResult grantSystem(const GrantStatement& s, const PrivilegeSet& p,
                          const std::vector<std::string>& names) {
        // WITH GRANT OPTION does not apply to system privileges or roles (1926); WITH ADMIN OPTION
        // is the option passed on.
        if (s.grantOption) throw oracle::oraError(1926, {}, s.line);
        std::vector<SystemItem> granted = systemItems(s.items);
        checkSystemItems(p, granted, true, s.line);
        for (const std::string& grantee : names) {
            for (const SystemItem& item : granted) {
                if (item.isRole) {
                    // Raises 1934 when a role would be granted to itself, or to a grantee role for
                    // which roleContains(item, grantee) holds. The check runs inside the loop, so
                    // grants to earlier grantee and item pairs have already been written when it
                    // throws.
                    if (grantee == item.name ||
                        (accounts_.isRole(grantee) && grants_.roleContains(item.name, grantee)))
                        throw oracle::oraError(1934, {}, s.line);
                    grants_.grantRole(grantee, item.name, s.adminOption);
                } else {
                    grants_.grantSystemPrivilege(grantee, item.name, s.adminOption);
                }
            }
        }
        return {"GRANT", std::nullopt};
    }

    DdlResult revokeSystem(const GrantStatement& s, const PrivilegeSet& p,
                           const std::vector<std::string>& names) {
        std::vector<SystemItem> revoked = systemItems(s.items);
        checkSystemItems(p, revoked, false, s.line);
        for (const std::string& grantee : names) {
            for (const SystemItem& item : revoked) {
                if (item.isRole) {
                    if (!grants_.revokeRole(grantee, item.name))
                        throw OracleError::ora(
                            1951, "ROLE '" + item.name + "' not granted to '" + grantee + "'", s.line);
                    continue;
                }
                // A privilege the grantee does not hold is skipped only when ALL PRIVILEGES is the
                // sole item, since its expansion lists every system privilege; otherwise it raises
                // 1952.
                if (grants_.revokeSystemPrivilege(grantee, item.name)) continue;
                // ALL PRIVILEGES takes away what there is.
                if (s.items.size() == 1 && s.items.front().text == "ALL PRIVILEGES") continue;
                throw OracleError::ora(1952, "system privileges not granted to '" + grantee + "'", s.line);
            }
        }
        return {"REVOKE", std::nullopt};
    }

    // When the object is not found, the error is 4042 if every item is EXECUTE and 942 otherwise;
    // parseGrantItems guarantees at least one item.
    ObjectRef resolveObject(const NameAt& name, const std::vector<GrantItem>& items) const {
        auto resolver = catalog_.resolverFor(session_);
        std::optional<ObjectRef> object = resolver->resolve(name.owner, name.name);
        if (object) return *object;
        bool onlyExecute =
            std::all_of(items.begin(), items.end(), [](const GrantItem& i) { return i.text == "EXECUTE"; });
        if (onlyExecute) throw oracle::oraError(4042, {}, name.line);
        throw oracle::oraError(942, {}, name.line);
    }

    // ALL and ALL PRIVILEGES expand to the type's allowed list and take no columns. A known word
    // not allowed for the type raises the rule's error, for example EXECUTE on a TABLE gives 2224.
    // Columns are accepted only when granting, only with INSERT, UPDATE or REFERENCES, and each
    // column must match a name in object.columns exactly, otherwise 904. On revoke, any column
    // list on an allowed privilege raises 1750.
    ObjectTarget objectItems(const std::vector<GrantItem>& items, const ObjectRef& object,
                             bool revoking) const {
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

    // The grantor recorded for a grant on an object: the session's user, or
    // the owner when the session acts through GRANT ANY OBJECT PRIVILEGE.
    // Passing on a privilege of an object the user does not own needs it
    // held WITH GRANT OPTION.
    std::string objectGrantor(const PrivilegeSet& p, const ObjectTarget& target, bool revoking) const {
        // The owner always grants as itself. With GRANT ANY OBJECT PRIVILEGE, or when checks are
        // off, the owner is recorded as grantor, except on a revoke where the session user has
        // grants of its own on the object. Otherwise a grant needs the grant option on every
        // table-level and column privilege, or it raises 1031 without a line.
        const ObjectRef& object = target.object;
        if (object.owner == session_.user) return session_.user;
        if (!p.checked() || p.has("GRANT ANY OBJECT PRIVILEGE")) {
            // Grants made by the user itself stay its own to revoke.
            if (revoking && grants_.hasObjectGrantsBy(object.objectId, session_.user)) return session_.user;
            return object.owner;
        }
        if (!revoking) {
            for (const std::string& privilege : target.privileges) {
                if (!grants_.holdsGrantOption(object.objectId, session_.user, privilege))
                    throw oracle::oraError(1031);
            }
            for (const auto& [privilege, column] : target.columnPrivileges) {
                if (!grants_.holdsGrantOption(object.objectId, session_.user, privilege))
                    throw oracle::oraError(1031);
            }
        }
        return session_.user;
    }

    DdlResult grantOnObject(const GrantStatement& s, const PrivilegeSet& p, const ObjectRef& object,
                            const std::vector<std::string>& names) {
        // WITH ADMIN OPTION does not apply to object privileges (993).
        if (s.adminOption) throw oracle::oraError(993, {}, s.line);
        ObjectTarget target = objectItems(s.items, object, false);
        std::string grantor;
        try {
            grantor = objectGrantor(p, target, false);
        } catch (const OracleError& error) {
            // objectGrantor raises 1031 without a line, so the statement's line is added here.
            throw error.withLine(s.line);
        }
        for (const std::string& grantee : names) {
            // Every grantee is checked before any row is written: granting to the grantor or the
            // owner raises 1749, and WITH GRANT OPTION to a role raises 1926.
            if (grantee == grantor || grantee == object.owner) throw oracle::oraError(1749, {}, s.line);
            if (s.grantOption && accounts_.isRole(grantee)) throw oracle::oraError(1926, {}, s.line);
        }
        if (object.objectType == "VIEW") {
            // For a view, table-level and column privilege names are passed together to checkGrant
            // before anything is written.
            std::vector<std::string> granted = target.privileges;
            for (const auto& [privilege, column] : target.columnPrivileges)
                granted.push_back(privilege);
            ViewRights(db_, &session_, catalog_).checkGrant(object, granted, s.line);
        }
        // One grant per grantee and privilege, and one per column for column privileges, all under
        // the same grantor.
        for (const std::string& grantee : names) {
            for (const std::string& privilege : target.privileges)
                grants_.grantObjectPrivilege({object.objectId, grantor, grantee, privilege, std::nullopt},
                                             s.grantOption);
            for (const auto& [privilege, column] : target.columnPrivileges)
                grants_.grantObjectPrivilege({object.objectId, grantor, grantee, privilege, column},
                                             s.grantOption);
        }
        ObjectStore(catalog_).touch(object.objectId);
        return {"GRANT", std::nullopt};
    }

    DdlResult revokeOnObject(const GrantStatement& s, const PrivilegeSet& p, const ObjectRef& object,
                             const std::vector<std::string>& names) {
        ObjectTarget target = objectItems(s.items, object, true);
        // The grantor is worked out with revoking set, so no grant option is required.
        // columnPrivileges is always empty here because objectItems refuses columns on revoke.
        std::string grantor = objectGrantor(p, target, true);
        // True when any item is ALL or ALL PRIVILEGES, even if other privileges are named with it.
        const bool all = std::any_of(s.items.begin(), s.items.end(), [](const GrantItem& i) {
            return i.text == "ALL" || i.text == "ALL PRIVILEGES";
        });
        for (const std::string& grantee : names) {
            if (grantee == session_.user) throw oracle::oraError(1749, {}, s.line);
            bool removedAny = false;
            for (const std::string& privilege : target.privileges) {
                ObjectGrant grant{object.objectId, grantor, grantee, privilege, std::nullopt};
                // Only the exact grant from this grantor without a column counts. Under ALL,
                // missing privileges are skipped, but each grantee must lose at least one or 1927
                // is raised. Without ALL, the first missing privilege raises 1927 after earlier
                // privileges have already been revoked.
                if (!grants_.objectPrivilegeGranted(grant)) {
                    if (all) continue;
                    throw oracle::oraError(1927, {}, s.line);
                }
                grants_.revokeObjectPrivilege(grant);
                removedAny = true;
            }
            if (all && !removedAny) throw oracle::oraError(1927, {}, s.line);
        }
        ObjectStore(catalog_).touch(object.objectId);
        return {"REVOKE", std::nullopt};
    }

    AccountStore accounts_;
    GrantStore grants_;
};

}  // namespace

DdlResult runRoleDdl(DdlExecutor& executor, const std::string& verb) {
    // The cursor stands after CREATE, ALTER or DROP ROLE; parsing finishes before the stores are
    // opened.
    RoleStatement statement = parseRole(executor.cursor_, verb);
    return RoleGrantDdl(executor).applyRole(statement);
}

DdlResult runGrant(DdlExecutor& executor) {
    GrantStatement statement = parseGrant(executor.cursor_, false);
    return RoleGrantDdl(executor).applyGrant(statement);
}

DdlResult runRevoke(DdlExecutor& executor) {
    // REVOKE shares parsing and applying with GRANT; the revoke flag decides that FROM is read and
    // which paths run.
    GrantStatement statement = parseGrant(executor.cursor_, true);
    return RoleGrantDdl(executor).applyGrant(statement);
}

}  // namespace orv::localdb
