// CREATE, ALTER and DROP USER: the statement is parsed into a UserStatement,
// which is then applied to the AccountStore (and, for default roles and a
// dropped user's grants, the GrantStore).

#include <set>

#include "localdb/catalog/account_store.h"
#include "localdb/catalog/grant_store.h"
#include "localdb/ddl/security_ddl.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::OracleError;

namespace {

// Parses CREATE, ALTER and DROP USER into a UserStatement and applies it through the catalog,
// AccountStore and GrantStore. runUserDdl parses first. UserDdl::apply then validates tablespaces
// and the profile with checkClauses before any change, writes the user through the catalog,
// applies the remaining clauses and finishes with privilegesChanged. Optional fields mark clauses
// that were actually written, so ALTER changes only what it names. DROP refuses the session's own
// user as well as SYS, SYSTEM and PUBLIC, then drops the user and calls forgetGrantor for the
// name.
struct UserStatement {
    enum class Verb { Create, Alter, Drop };
    Verb verb = Verb::Create;
    std::string name;
    int line = 0;
    // Set only by IDENTIFIED BY.
    std::optional<std::string> password;
    bool external = false;
    std::optional<std::string> defaultTablespace, temporaryTablespace, profile;
    std::vector<std::pair<std::string, long long>> quotas;  // -1: UNLIMITED
    // Unset leaves the lock state as it is; true and false come from ACCOUNT LOCK and UNLOCK.
    std::optional<bool> locked;
    bool expire = false;
    std::optional<std::vector<std::string>> defaultRoles;  // ALTER USER ... DEFAULT ROLE
    // With ALL, defaultRoles holds the EXCEPT list; with NONE, it is empty.
    bool defaultRoleAll = false, defaultRoleNone = false;
    bool cascade = false;  // DROP USER ... CASCADE
};

// IDENTIFIED BY password [REPLACE old] | EXTERNALLY [AS 'name'] | GLOBALLY [AS 'name'].
void parseIdentified(DdlCursor& c, UserStatement& u) {
    const bool alter = u.verb == UserStatement::Verb::Alter;
    if (c.acceptWord("BY")) {
        u.password = SecurityDdl::password(c);
        // REPLACE is recognised only in ALTER. The old password is read and discarded.
        if (alter && c.acceptWord("REPLACE")) SecurityDdl::password(c);
    } else if (c.acceptWord("EXTERNALLY") || c.acceptWord("GLOBALLY")) {
        // EXTERNALLY and GLOBALLY are treated alike. An AS name must be a string literal and is
        // discarded.
        u.external = true;
        if (c.acceptWord("AS")) {
            if (c.peek().kind != Token::Kind::String) throw c.error(922);
            c.next();
        }
    } else {
        throw c.error(922);
    }
}

// DEFAULT ROLE ALL [EXCEPT role, ...] | NONE | role, ...
void parseDefaultRoles(DdlCursor& c, UserStatement& u) {
    std::vector<std::string> roles;
    if (c.acceptWord("ALL")) {
        u.defaultRoleAll = true;
        if (c.acceptWord("EXCEPT")) {
            do
                roles.push_back(SecurityDdl::word(c));
            while (c.acceptOp(","));
        }
    } else if (c.acceptWord("NONE")) {
        u.defaultRoleNone = true;
    } else {
        do
            roles.push_back(SecurityDdl::word(c));
        while (c.acceptOp(","));
    }
    // Always set, even when empty, so that applyClauses runs applyDefaultRoles for NONE.
    u.defaultRoles = roles;
}

void parseUserClauses(DdlCursor& c, UserStatement& u) {
    const bool alter = u.verb == UserStatement::Verb::Alter;
    bool any = false;
    // A repeated clause overwrites the earlier one, except QUOTA, whose entries accumulate.
    while (!c.atEnd()) {
        any = true;
        if (c.acceptWord("IDENTIFIED")) {
            parseIdentified(c, u);
        } else if (c.acceptWords({"DEFAULT", "TABLESPACE"})) {
            u.defaultTablespace = SecurityDdl::word(c);
        } else if (c.acceptWords({"TEMPORARY", "TABLESPACE"})) {
            u.temporaryTablespace = SecurityDdl::word(c);
        } else if (c.acceptWord("QUOTA")) {
            // -1 stands for UNLIMITED.
            long long bytes = -1;
            if (!c.acceptWord("UNLIMITED")) bytes = c.sizeValue();
            c.expectWord("ON");
            u.quotas.emplace_back(SecurityDdl::word(c), bytes);
        } else if (c.acceptWord("PROFILE")) {
            u.profile = SecurityDdl::word(c);
        } else if (c.acceptWords({"PASSWORD", "EXPIRE"})) {
            u.expire = true;
        } else if (c.acceptWords({"ACCOUNT", "LOCK"})) {
            u.locked = true;
        } else if (c.acceptWords({"ACCOUNT", "UNLOCK"})) {
            u.locked = false;
        } else if (alter && c.acceptWords({"DEFAULT", "ROLE"})) {
            parseDefaultRoles(c, u);
        } else {
            throw c.error(922);
        }
    }
    if (alter && !any) throw c.error(922);
}

UserStatement parseUser(DdlCursor& c, const std::string& verb) {
    UserStatement u;
    // Any verb other than CREATE or ALTER is treated as DROP.
    u.verb = verb == "CREATE"  ? UserStatement::Verb::Create
             : verb == "ALTER" ? UserStatement::Verb::Alter
                               : UserStatement::Verb::Drop;
    u.line = c.peek().line;
    u.name = c.identifier(922, "missing or invalid option");
    if (u.verb == UserStatement::Verb::Drop) {
        u.cascade = c.acceptWord("CASCADE");
        c.expectEnd();
        return u;
    }
    // CREATE must start its clauses with IDENTIFIED.
    if (u.verb == UserStatement::Verb::Create && !c.isWord("IDENTIFIED")) throw c.error(922);
    parseUserClauses(c, u);
    return u;
}

class UserDdl : public SecurityDdl {
  public:
    explicit UserDdl(DdlExecutor& executor) : SecurityDdl(executor), accounts_(db_), grants_(db_) {}

    DdlResult apply(UserStatement& u) {
        switch (u.verb) {
            case UserStatement::Verb::Create:
                checkClauses(u);
                // Catalog errors are rethrown with the statement's line.
                try {
                    catalog_.createUser(u.name, u.password.value_or(std::string()));
                } catch (const OracleError& error) {
                    throw error.withLine(u.line);
                }
                u.password.reset();  // hashed once, by createUser
                applyClauses(u);
                privilegesChanged();
                return {"CREATE USER", std::nullopt};
            case UserStatement::Verb::Alter:
                if (!isUser(u.name))
                    throw OracleError::ora(1918, "user '" + u.name + "' does not exist", u.line);
                checkClauses(u);
                applyClauses(u);
                privilegesChanged();
                return {"ALTER USER", std::nullopt};
            case UserStatement::Verb::Drop:
                break;
        }
        // Reached only for DROP, since CREATE and ALTER return inside the switch.
        if (u.name == session_.user) throw oracle::oraError(1940, {}, u.line);
        if (u.name == "SYS" || u.name == "SYSTEM" || u.name == "PUBLIC")
            throw oracle::oraError(1031, {}, u.line);
        try {
            catalog_.dropUser(u.name, u.cascade);
        } catch (const OracleError& error) {
            throw error.withLine(u.line);
        }
        grants_.forgetGrantor(u.name);
        privilegesChanged();
        return {"DROP USER", std::nullopt};
    }

  private:
    // Every tablespace, profile and quota named must exist and suit its use.
    void checkClauses(const UserStatement& u) const {
        // The default tablespace must not be TEMPORARY (12910), the temporary one must be (12911),
        // and every quota tablespace must be PERMANENT (30041).
        if (u.defaultTablespace && tablespaceContents(*u.defaultTablespace, u.line) == "TEMPORARY")
            throw oracle::oraError(12910, {}, u.line);
        if (u.temporaryTablespace && tablespaceContents(*u.temporaryTablespace, u.line) != "TEMPORARY")
            throw oracle::oraError(12911, {}, u.line);
        for (const auto& [tablespace, bytes] : u.quotas) {
            if (tablespaceContents(tablespace, u.line) != "PERMANENT")
                throw oracle::oraError(30041, {}, u.line);
        }
        if (u.profile) requireProfile(*u.profile, u.line);
    }

    void applyClauses(const UserStatement& u) {
        if (u.password) {
            catalog_.setPassword(u.name, *u.password);
            // A new password ends an expiry.
            accounts_.endPasswordExpiry(u.name);
        }
        if (u.external) accounts_.useExternalAuthentication(u.name);
        // Unwritten settings go through as nullopt.
        if (u.defaultTablespace || u.temporaryTablespace || u.profile)
            accounts_.setDefaults(u.name, u.defaultTablespace, u.temporaryTablespace, u.profile);
        for (const auto& [tablespace, bytes] : u.quotas)
            accounts_.setQuota(u.name, tablespace, bytes);
        // locked is an optional, so ACCOUNT UNLOCK also enters here. The current status fills in
        // whatever was not written: "EXPIRED & LOCKED" with ACCOUNT UNLOCK gives expired true and
        // locked false.
        if (u.expire || u.locked) {
            std::string status = accounts_.accountStatus(u.name);
            bool expired = u.expire || status.find("EXPIRED") != std::string::npos;
            bool locked = u.locked.value_or(status.find("LOCKED") != std::string::npos);
            accounts_.setAccountStatus(u.name, expired, locked);
        }
        if (u.defaultRoles) applyDefaultRoles(u);
    }

    void applyDefaultRoles(const UserStatement& u) {
        // Duplicates collapse. Every listed role, EXCEPT entries included, must already be
        // granted, or 1955 is raised, with no line attached.
        std::set<std::string> listed(u.defaultRoles->begin(), u.defaultRoles->end());
        for (const std::string& role : listed) {
            if (!grants_.roleGranted(u.name, role))
                throw OracleError::ora(1955, "DEFAULT ROLE '" + role + "' not granted to user");
        }
        // Resets the flag on every granted role. With roles A, B and C granted, ALL EXCEPT B marks
        // A and C as default, and NONE clears all three.
        for (const std::string& role : grants_.rolesGrantedTo(u.name)) {
            bool isDefault = u.defaultRoleNone  ? false
                             : u.defaultRoleAll ? listed.count(role) == 0
                                                : listed.count(role) > 0;
            grants_.setDefaultRole(u.name, role, isDefault);
        }
    }

    // Both stores work on the same db_ handle, taken from SecurityDdl.
    AccountStore accounts_;
    GrantStore grants_;
};

}  // namespace

DdlResult runUserDdl(DdlExecutor& executor, const std::string& verb) {
    UserStatement statement = parseUser(executor.cursor_, verb);
    return UserDdl(executor).apply(statement);
}

}  // namespace orv::localdb
