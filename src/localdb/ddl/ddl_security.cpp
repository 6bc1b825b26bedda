// Users, roles, profiles, tablespaces and GRANT/REVOKE.

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/privileges.h"
#include "localdb/ddl/ddl_executor.h"
#include "localdb/lex/reserved_words.h"
#include "localdb/session/session_state.h"

namespace orv::localdb {

using catalog_sql::exec;
using catalog_sql::Statement;
using oracle::OracleError;

namespace {

constexpr long long kBlockSize = 8192;
constexpr long long kUnlimitedFileBytes = 34359721984LL;  // 4194302 blocks of 8K
constexpr long long kDefaultFileBytes = 100LL * 1024 * 1024;

// A word of the statement as written: a name, a keyword, or a reserved word
// used as a name (CONNECT and RESOURCE are both).
std::string word(DdlCursor& c, int code = 922, const char* text = "missing or invalid option") {
    const Token& token = c.peek();
    if (token.kind == Token::Kind::QuotedIdentifier) {
        if (token.value.empty()) throw c.error(1741, "illegal zero-length identifier");
        if (token.value.size() > 30) throw c.error(972, "identifier is too long");
        return c.next().value;
    }
    if (token.kind != Token::Kind::Identifier) throw c.error(code, text);
    if (token.value.size() > 30) throw c.error(972, "identifier is too long");
    return c.next().value;
}

// A role's password is kept as a salted hash, as an account's is.
std::string rolePasswordHash(const std::string& password) {
    if (sodium_init() < 0) throw OracleError::ora(600, "internal error code, arguments: [sodium_init]");
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), 2, 8u * 1024u * 1024u) != 0)
        throw OracleError::ora(4030, "out of process memory when trying to allocate bytes (password hash)");
    return hash;
}

std::string accountStatus(bool expired, bool locked) {
    if (expired && locked) return "EXPIRED & LOCKED";
    if (expired) return "EXPIRED";
    if (locked) return "LOCKED";
    return "OPEN";
}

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

// A file of a DATAFILE or TEMPFILE clause.
struct FileSpec {
    std::string name;
    long long bytes = kDefaultFileBytes;
    bool autoextend = false;
    long long next = kBlockSize;
    long long maxBytes = 0;
    int line = 0;
};

// DEFAULT STORAGE and the extent clauses of a tablespace.
struct TablespaceSpec {
    std::string contents = "PERMANENT";
    std::string status = "ONLINE";
    std::string logging = "LOGGING";
    std::string forceLogging = "NO";
    std::string extentManagement = "LOCAL";
    bool extentManagementGiven = false;
    std::string allocation = "SYSTEM";
    std::optional<long long> uniformSize;
    std::optional<std::string> segmentSpace;
    std::optional<long long> initial, next, minExtents, maxExtents, pctIncrease, minimumExtent;
    bool bigfile = false;
    std::optional<std::string> retention;
};

class SecurityDdl {
  public:
    explicit SecurityDdl(DdlExecutor& executor)
        : e_(executor),
          c_(executor.cursor_),
          db_(executor.db_),
          catalog_(executor.catalog_),
          session_(*executor.context_.session) {}

    std::optional<DdlResult> run() {
        const std::size_t start = c_.position();
        if (c_.acceptWord("GRANT")) return grant();
        if (c_.acceptWord("REVOKE")) return revoke();
        std::string verb;
        if (c_.acceptWord("CREATE"))
            verb = "CREATE";
        else if (c_.acceptWord("ALTER"))
            verb = "ALTER";
        else if (c_.acceptWord("DROP"))
            verb = "DROP";
        if (verb.empty()) return std::nullopt;
        if (c_.acceptWord("USER")) {
            if (verb == "CREATE") return createUser();
            if (verb == "ALTER") return alterUser();
            return dropUser();
        }
        if (c_.acceptWord("ROLE")) {
            if (verb == "CREATE") return createRole();
            if (verb == "ALTER") return alterRole();
            return dropRole();
        }
        if (c_.acceptWord("PROFILE")) {
            if (verb == "CREATE") return createProfile();
            if (verb == "ALTER") return alterProfile();
            return dropProfile();
        }
        if (verb == "CREATE") {
            TablespaceSpec spec;
            bool bigfile = c_.acceptWord("BIGFILE");
            if (!bigfile) c_.acceptWord("SMALLFILE");
            if (c_.acceptWord("TEMPORARY"))
                spec.contents = "TEMPORARY";
            else if (c_.acceptWord("UNDO"))
                spec.contents = "UNDO";
            spec.bigfile = bigfile;
            if (c_.acceptWord("TABLESPACE")) return createTablespace(spec);
        } else if (c_.acceptWord("TABLESPACE")) {
            return verb == "ALTER" ? alterTablespace() : dropTablespace();
        }
        c_.seek(start);
        return std::nullopt;
    }

  private:
    // ---- shared pieces ----

    // The next statement of any session reads privileges again.
    void privilegesChanged() {
        exec(db_,
             "DROP VIEW IF EXISTS \"SYS.PRIVILEGE_EPOCH$\";"
             " CREATE VIEW \"SYS.PRIVILEGE_EPOCH$\" AS SELECT " +
                 std::to_string(++epoch_) + " AS EPOCH");
    }

    PrivilegeSet privileges() const { return loadPrivileges(db_, session_.user, session_.connectAs); }

    bool isUser(const std::string& name) const { return catalog_.userExists(name); }

    bool isRole(const std::string& name) const {
        Statement query(db_, "SELECT 1 FROM \"SYS.USER$\" WHERE NAME = ?1 AND TYPE = 0 AND NAME <> 'PUBLIC'");
        query.bind(1, name);
        return query.step();
    }

    bool nameTaken(const std::string& name) const {
        Statement query(db_, "SELECT 1 FROM \"SYS.USER$\" WHERE NAME = ?1");
        query.bind(1, name);
        return query.step();
    }

    int nextUserId() const {
        auto next = catalog_sql::queryText(db_, "SELECT max(max(USER_ID) + 1, 84) FROM \"SYS.USER$\"");
        return next ? std::stoi(*next) : 84;
    }

    // The tablespace's CONTENTS, ORA-00959 when it does not exist.
    std::string tablespaceContents(const std::string& name, int line) const {
        Statement query(db_, "SELECT CONTENTS FROM \"SYS.TS$\" WHERE NAME = ?1");
        query.bind(1, name);
        if (!query.step()) throw OracleError::ora(959, "tablespace '" + name + "' does not exist", line);
        return query.text(0);
    }

    void requireProfile(const std::string& name, int line) const {
        Statement query(db_, "SELECT 1 FROM \"SYS.PROFILE$\" WHERE PROFILE = ?1");
        query.bind(1, name);
        if (!query.step()) throw OracleError::ora(2380, "profile " + name + " does not exist", line);
    }

    std::string password() {
        const Token& token = c_.peek();
        if (token.kind == Token::Kind::QuotedIdentifier) {
            if (token.value.empty()) throw c_.error(988, "missing or invalid password(s)");
            return c_.next().value;
        }
        if ((token.kind == Token::Kind::Identifier && !isReservedWord(token.value, ReservedIn::Ddl)) ||
            token.kind == Token::Kind::Number)
            return std::string(c_.next().text);
        throw c_.error(988, "missing or invalid password(s)");
    }

    // ---- users ----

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
                        if (c_.peek().kind != Token::Kind::String)
                            throw c_.error(922, "missing or invalid option");
                        c_.next();
                    }
                } else {
                    throw c_.error(922, "missing or invalid option");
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
                throw c_.error(922, "missing or invalid option");
            }
        }
        if (alter && !any) throw c_.error(922, "missing or invalid option");
        // Every tablespace, profile and quota named must exist and suit its use.
        if (u.defaultTablespace && tablespaceContents(*u.defaultTablespace, line) == "TEMPORARY")
            throw OracleError::ora(12910, "cannot specify temporary tablespace as default tablespace", line);
        if (u.temporaryTablespace && tablespaceContents(*u.temporaryTablespace, line) != "TEMPORARY")
            throw OracleError::ora(12911, "permanent tablespace cannot be temporary tablespace", line);
        for (const auto& [tablespace, bytes] : u.quotas) {
            if (tablespaceContents(tablespace, line) != "PERMANENT")
                throw OracleError::ora(30041, "Cannot grant quota on the tablespace", line);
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
        if (!c_.isWord("IDENTIFIED")) throw c_.error(922, "missing or invalid option");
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
        if (name == session_.user)
            throw OracleError::ora(1940, "cannot drop a user that is currently connected", line);
        if (name == "SYS" || name == "SYSTEM" || name == "PUBLIC")
            throw OracleError::ora(1031, "insufficient privileges", line);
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

    // ---- roles ----

    // NOT IDENTIFIED / IDENTIFIED BY / EXTERNALLY / GLOBALLY: the role's
    // authentication and password hash.
    std::pair<std::string, std::optional<std::string>> roleAuthentication() {
        if (c_.acceptWords({"NOT", "IDENTIFIED"})) return {"NONE", std::nullopt};
        if (c_.acceptWord("IDENTIFIED")) {
            if (c_.acceptWord("BY")) return {"PASSWORD", password()};
            if (c_.acceptWord("EXTERNALLY")) return {"EXTERNAL", std::nullopt};
            if (c_.acceptWord("GLOBALLY")) return {"GLOBAL", std::nullopt};
            throw c_.error(922, "missing or invalid option");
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
            update.bind(1, role).bind(2, rolePasswordHash(*auth.second)).run();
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
        if (!c_.isWord("NOT") && !c_.isWord("IDENTIFIED")) throw c_.error(922, "missing or invalid option");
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

    // ---- profiles ----

    static bool isResource(const std::string& name, std::string* type = nullptr) {
        static const std::map<std::string, std::string> resources = {{"COMPOSITE_LIMIT", "KERNEL"},
                                                                     {"SESSIONS_PER_USER", "KERNEL"},
                                                                     {"CPU_PER_SESSION", "KERNEL"},
                                                                     {"CPU_PER_CALL", "KERNEL"},
                                                                     {"LOGICAL_READS_PER_SESSION", "KERNEL"},
                                                                     {"LOGICAL_READS_PER_CALL", "KERNEL"},
                                                                     {"IDLE_TIME", "KERNEL"},
                                                                     {"CONNECT_TIME", "KERNEL"},
                                                                     {"PRIVATE_SGA", "KERNEL"},
                                                                     {"FAILED_LOGIN_ATTEMPTS", "PASSWORD"},
                                                                     {"PASSWORD_LIFE_TIME", "PASSWORD"},
                                                                     {"PASSWORD_REUSE_TIME", "PASSWORD"},
                                                                     {"PASSWORD_REUSE_MAX", "PASSWORD"},
                                                                     {"PASSWORD_VERIFY_FUNCTION", "PASSWORD"},
                                                                     {"PASSWORD_LOCK_TIME", "PASSWORD"},
                                                                     {"PASSWORD_GRACE_TIME", "PASSWORD"}};
        auto found = resources.find(name);
        if (found == resources.end()) return false;
        if (type) *type = found->second;
        return true;
    }

    // A number as the dictionary shows a limit: whole numbers as they are,
    // fractions of a day with four decimals and no leading zero (".0416").
    static std::string limitText(double value) {
        if (value == std::floor(value) && value < 1e15) return std::to_string(static_cast<long long>(value));
        double truncated = std::floor(value * 10000.0) / 10000.0;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.4f", truncated);
        std::string text = buffer;
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (text.rfind("0.", 0) == 0) text.erase(0, 1);
        return text;
    }

    double number() {
        const Token& token = c_.peek();
        if (token.kind != Token::Kind::Number) throw c_.error(2377, "invalid resource limit");
        return std::atof(c_.next().value.c_str());
    }

    std::map<std::string, std::string> profileLimits(int line) {
        std::map<std::string, std::string> limits;
        c_.expectWord("LIMIT");
        while (!c_.atEnd()) {
            c_.acceptWord("LIMIT");
            if (c_.atEnd()) break;
            const int at = c_.peek().line;
            std::string resource = word(c_);
            std::string type;
            if (!isResource(resource, &type))
                throw OracleError::ora(2376, "invalid or redundant resource", at);
            if (limits.count(resource)) throw OracleError::ora(2376, "invalid or redundant resource", at);
            std::string value;
            if (c_.acceptWord("UNLIMITED")) {
                if (resource == "PASSWORD_VERIFY_FUNCTION") throw c_.error(2377, "invalid resource limit");
                value = "UNLIMITED";
            } else if (c_.acceptWord("DEFAULT")) {
                value = "DEFAULT";
            } else if (resource == "PASSWORD_VERIFY_FUNCTION") {
                if (c_.acceptWord("NULL")) {
                    value = "NULL";
                } else {
                    value = word(c_);
                    Statement function(
                        db_,
                        "SELECT 1 FROM \"SYS.OBJ$\" WHERE OWNER = 'SYS' AND NAME = ?1 AND TYPE = 'FUNCTION'");
                    function.bind(1, value);
                    if (!function.step())
                        throw OracleError::ora(7443, "function " + value + " not found", at);
                }
            } else if (resource == "PRIVATE_SGA") {
                long long bytes = c_.sizeValue();
                if (bytes <= 0) throw OracleError::ora(2377, "invalid resource limit", at);
                value = std::to_string(bytes);
            } else {
                double amount = number();
                if (c_.acceptOp("/")) {
                    double divisor = number();
                    if (divisor == 0) throw OracleError::ora(2377, "invalid resource limit", at);
                    amount /= divisor;
                }
                const bool whole = type == "KERNEL" || resource == "FAILED_LOGIN_ATTEMPTS" ||
                                   resource == "PASSWORD_REUSE_MAX";
                if (amount <= 0 || (whole && amount != std::floor(amount)))
                    throw OracleError::ora(2377, "invalid resource limit", at);
                value = limitText(amount);
            }
            limits[resource] = value;
        }
        (void)line;
        return limits;
    }

    bool profileExists(const std::string& name) const {
        Statement query(db_, "SELECT 1 FROM \"SYS.PROFILE$\" WHERE PROFILE = ?1");
        query.bind(1, name);
        return query.step();
    }

    DdlResult createProfile() {
        const int line = c_.peek().line;
        std::string name = word(c_);
        auto limits = profileLimits(line);
        if (profileExists(name)) throw OracleError::ora(2379, "profile " + name + " already exists", line);
        Statement insert(db_,
                         "INSERT INTO \"SYS.PROFILE$\" (PROFILE, RESOURCE_NAME, RESOURCE_TYPE, LIMIT_VALUE)"
                         " SELECT ?1, NAME, TYPE, 'DEFAULT' FROM \"SYS.RESOURCE_MAP$\"");
        insert.bind(1, name).run();
        setLimits(name, limits);
        return {"CREATE PROFILE", std::nullopt};
    }

    void setLimits(const std::string& profile, const std::map<std::string, std::string>& limits) {
        Statement update(
            db_, "UPDATE \"SYS.PROFILE$\" SET LIMIT_VALUE = ?3 WHERE PROFILE = ?1 AND RESOURCE_NAME = ?2");
        for (const auto& [resource, value] : limits) {
            // The DEFAULT profile has values, never DEFAULT.
            if (profile == "DEFAULT" && value == "DEFAULT") continue;
            update.bind(1, profile).bind(2, resource).bind(3, value).run();
            update.reset();
        }
    }

    DdlResult alterProfile() {
        const int line = c_.peek().line;
        std::string name = word(c_);
        auto limits = profileLimits(line);
        if (!profileExists(name)) throw OracleError::ora(2380, "profile " + name + " does not exist", line);
        setLimits(name, limits);
        return {"ALTER PROFILE", std::nullopt};
    }

    DdlResult dropProfile() {
        const int line = c_.peek().line;
        std::string name = word(c_);
        bool cascade = c_.acceptWord("CASCADE");
        c_.expectEnd();
        if (!profileExists(name)) throw OracleError::ora(2380, "profile " + name + " does not exist", line);
        if (name == "DEFAULT") throw OracleError::ora(2381, "cannot drop PUBLIC_DEFAULT profile", line);
        Statement users(db_, "SELECT 1 FROM \"SYS.USER$\" WHERE PROFILE = ?1");
        users.bind(1, name);
        bool assigned = users.step();
        users.finish();
        if (assigned && !cascade)
            throw OracleError::ora(
                2382, "profile " + name + " has users assigned, cannot drop without CASCADE", line);
        Statement reassign(db_, "UPDATE \"SYS.USER$\" SET PROFILE = 'DEFAULT' WHERE PROFILE = ?1");
        reassign.bind(1, name).run();
        Statement remove(db_, "DELETE FROM \"SYS.PROFILE$\" WHERE PROFILE = ?1");
        remove.bind(1, name).run();
        return {"DROP PROFILE", std::nullopt};
    }

    // ---- tablespaces ----

    std::vector<FileSpec> fileSpecs() {
        std::vector<FileSpec> files;
        do {
            FileSpec file;
            file.line = c_.peek().line;
            if (c_.peek().kind != Token::Kind::String) throw c_.error(2236, "invalid file name");
            file.name = c_.next().value;
            if (file.name.empty()) throw OracleError::ora(2236, "invalid file name", file.line);
            if (c_.acceptWord("SIZE")) file.bytes = c_.sizeValue();
            c_.acceptWord("REUSE");
            if (c_.acceptWord("AUTOEXTEND")) {
                if (c_.acceptWord("OFF")) {
                    file.autoextend = false;
                } else {
                    c_.expectWord("ON");
                    file.autoextend = true;
                    file.maxBytes = kUnlimitedFileBytes;
                    if (c_.acceptWord("NEXT")) file.next = c_.sizeValue();
                    if (c_.acceptWord("MAXSIZE")) {
                        if (!c_.acceptWord("UNLIMITED")) file.maxBytes = c_.sizeValue();
                    }
                }
            }
            files.push_back(file);
        } while (c_.acceptOp(","));
        return files;
    }

    void storageClause(TablespaceSpec& spec) {
        c_.expectOp("(");
        while (!c_.acceptOp(")")) {
            if (c_.acceptWord("INITIAL"))
                spec.initial = c_.sizeValue();
            else if (c_.acceptWord("NEXT"))
                spec.next = c_.sizeValue();
            else if (c_.acceptWord("MINEXTENTS"))
                spec.minExtents = c_.integer();
            else if (c_.acceptWord("MAXEXTENTS"))
                spec.maxExtents = c_.acceptWord("UNLIMITED") ? 2147483645LL : c_.integer();
            else if (c_.acceptWord("PCTINCREASE"))
                spec.pctIncrease = c_.integer();
            else if (c_.acceptWord("FREELISTS") || c_.acceptWords({"FREELIST", "GROUPS"}) ||
                     c_.acceptWord("OPTIMAL"))
                c_.sizeValue();
            else if (c_.acceptWord("BUFFER_POOL"))
                word(c_);
            else
                throw c_.error(2143, "invalid STORAGE option");
        }
    }

    // The clauses of CREATE TABLESPACE after the files, and the ones ALTER
    // TABLESPACE shares with it. False when the next words are none of them.
    bool tablespaceClause(TablespaceSpec& spec) {
        if (c_.acceptWord("LOGGING")) {
            spec.logging = "LOGGING";
        } else if (c_.acceptWord("NOLOGGING")) {
            spec.logging = "NOLOGGING";
        } else if (c_.acceptWords({"FORCE", "LOGGING"})) {
            spec.forceLogging = "YES";
        } else if (c_.acceptWords({"NO", "FORCE", "LOGGING"})) {
            spec.forceLogging = "NO";
        } else if (c_.acceptWord("DEFAULT")) {
            c_.acceptWord("COMPRESS") || c_.acceptWord("NOCOMPRESS");
            c_.expectWord("STORAGE");
            storageClause(spec);
        } else if (c_.acceptWords({"MINIMUM", "EXTENT"})) {
            spec.minimumExtent = c_.sizeValue();
        } else if (c_.acceptWord("MINEXTENTS")) {
            spec.minExtents = c_.integer();
        } else if (c_.acceptWord("MAXEXTENTS")) {
            spec.maxExtents = c_.acceptWord("UNLIMITED") ? 2147483645LL : c_.integer();
        } else if (c_.acceptWord("PCTINCREASE")) {
            spec.pctIncrease = c_.integer();
        } else if (c_.acceptWord("BLOCKSIZE")) {
            long long size = c_.sizeValue();
            if (size != kBlockSize)
                throw c_.error(29339, "tablespace block size " + std::to_string(size) +
                                          " does not match configured block sizes");
        } else if (c_.acceptWord("RETENTION")) {
            if (c_.acceptWord("GUARANTEE"))
                spec.retention = "GUARANTEE";
            else if (c_.acceptWord("NOGUARANTEE"))
                spec.retention = "NOGUARANTEE";
            else
                throw c_.error(922, "missing or invalid option");
        } else if (c_.acceptWord("FLASHBACK")) {
            if (!c_.acceptWord("ON") && !c_.acceptWord("OFF"))
                throw c_.error(922, "missing or invalid option");
        } else {
            return false;
        }
        return true;
    }

    bool fileNameTaken(const std::string& name) const {
        Statement query(db_, "SELECT 1 FROM \"SYS.FILE$\" WHERE FILE_NAME = ?1");
        query.bind(1, name);
        return query.step();
    }

    void addFiles(const std::string& tablespace, const std::vector<FileSpec>& files, bool temporary) {
        std::set<std::string> seen;
        for (const FileSpec& file : files) {
            if (fileNameTaken(file.name) || !seen.insert(file.name).second)
                throw OracleError::ora(
                    1537, "cannot add file '" + file.name + "' - file already part of database", file.line);
            if (file.autoextend && file.maxBytes < file.bytes)
                throw OracleError::ora(3206,
                                       "maximum file size of (" + std::to_string(file.maxBytes / kBlockSize) +
                                           ") blocks in AUTOEXTEND clause is out of range",
                                       file.line);
            Statement insert(
                db_,
                "INSERT INTO \"SYS.FILE$\" (FILE_ID, FILE_NAME, TS_NAME, BYTES, AUTOEXTENSIBLE, MAXBYTES,"
                " INCREMENT_BY, TEMPORARY) VALUES ((SELECT coalesce(max(FILE_ID), 0) + 1 FROM \"SYS.FILE$\"),"
                " ?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            insert.bind(1, file.name)
                .bind(2, tablespace)
                .bind(3, file.bytes)
                .bind(4, file.autoextend ? "YES" : "NO")
                .bind(5, file.autoextend ? file.maxBytes : 0LL)
                .bind(6, file.autoextend ? std::max(1LL, file.next / kBlockSize) : 0LL)
                .bind(7, temporary ? "Y" : "N")
                .run();
        }
    }

    bool tablespaceExists(const std::string& name) const {
        Statement query(db_, "SELECT 1 FROM \"SYS.TS$\" WHERE NAME = ?1");
        query.bind(1, name);
        return query.step();
    }

    DdlResult createTablespace(TablespaceSpec spec) {
        const int line = c_.peek().line;
        std::string name = word(c_);
        const bool temporary = spec.contents == "TEMPORARY";
        std::vector<FileSpec> files;
        if (temporary ? c_.acceptWord("TEMPFILE") : c_.acceptWord("DATAFILE")) {
            files = fileSpecs();
        } else if (c_.isWord("DATAFILE") || c_.isWord("TEMPFILE")) {
            throw c_.error(temporary ? 905 : 2180,
                           temporary ? "missing keyword" : "invalid option for CREATE TABLESPACE");
        }
        while (!c_.atEnd()) {
            if (tablespaceClause(spec)) continue;
            if (c_.acceptWord("ONLINE")) {
                spec.status = "ONLINE";
            } else if (c_.acceptWord("OFFLINE")) {
                spec.status = "OFFLINE";
            } else if (c_.acceptWord("PERMANENT")) {
                if (temporary) throw c_.error(2180, "invalid option for CREATE TABLESPACE");
            } else if (c_.acceptWord("TEMPORARY")) {
                // The dictionary-managed form of a temporary tablespace.
                spec.contents = "TEMPORARY";
            } else if (c_.acceptWords({"EXTENT", "MANAGEMENT"})) {
                spec.extentManagementGiven = true;
                if (c_.acceptWord("DICTIONARY")) {
                    spec.extentManagement = "DICTIONARY";
                    spec.allocation = "USER";
                } else {
                    c_.expectWord("LOCAL");
                    spec.extentManagement = "LOCAL";
                    if (c_.acceptWord("AUTOALLOCATE")) {
                        spec.allocation = "SYSTEM";
                    } else if (c_.acceptWord("UNIFORM")) {
                        spec.allocation = "UNIFORM";
                        spec.uniformSize = c_.acceptWord("SIZE") ? c_.sizeValue() : 1048576LL;
                    }
                }
            } else if (c_.acceptWords({"SEGMENT", "SPACE", "MANAGEMENT"})) {
                if (c_.acceptWord("AUTO"))
                    spec.segmentSpace = "AUTO";
                else if (c_.acceptWord("MANUAL"))
                    spec.segmentSpace = "MANUAL";
                else
                    throw c_.error(922, "missing or invalid option");
            } else {
                throw c_.error(2180, "invalid option for CREATE TABLESPACE");
            }
        }
        if (files.empty()) throw OracleError::ora(2199, "missing DATAFILE/TEMPFILE clause", line);
        if (tablespaceExists(name))
            throw OracleError::ora(1543, "tablespace '" + name + "' already exists", line);
        if (spec.contents == "TEMPORARY" && !temporary && spec.extentManagement == "LOCAL" &&
            spec.extentManagementGiven)
            throw OracleError::ora(25144, "invalid option for CREATE TABLESPACE with TEMPORARY contents",
                                   line);

        // Extent sizes as the dictionary shows them.
        if (temporary) {
            spec.allocation = "UNIFORM";
            if (!spec.uniformSize) spec.uniformSize = 1048576LL;
            spec.logging = "NOLOGGING";
        } else if (!spec.extentManagementGiven && spec.initial && spec.next && *spec.initial == *spec.next &&
                   spec.pctIncrease.value_or(0) == 0) {
            spec.allocation = "UNIFORM";
            spec.uniformSize = *spec.initial;
        }
        std::optional<long long> initial = spec.initial, next = spec.next, pct = spec.pctIncrease,
                                 maxExtents = spec.maxExtents;
        long long minExtLen = spec.minimumExtent.value_or(65536);
        if (spec.allocation == "UNIFORM") {
            initial = *spec.uniformSize;
            next = *spec.uniformSize;
            pct = 0;
            minExtLen = *spec.uniformSize;
        } else if (spec.extentManagement == "DICTIONARY") {
            if (!initial) initial = 40960;
            if (!next) next = 40960;
            if (!pct) pct = 50;
            if (!maxExtents) maxExtents = 505;
        } else if (!initial) {
            initial = 65536;
        }
        if (!maxExtents && !temporary) maxExtents = 2147483645;
        std::string segmentSpace = spec.segmentSpace.value_or(
            spec.contents == "PERMANENT" && spec.extentManagement == "LOCAL" ? "AUTO" : "MANUAL");
        if (spec.contents == "UNDO" && !spec.retention) spec.retention = "NOGUARANTEE";
        Statement insert(
            db_,
            "INSERT INTO \"SYS.TS$\" (TS_ID, NAME, BLOCK_SIZE, STATUS, CONTENTS, LOGGING, INITIAL_EXTENT,"
            " NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE, MIN_EXTLEN, EXTENT_MANAGEMENT,"
            " ALLOCATION_TYPE, SEGMENT_SPACE_MANAGEMENT, FORCE_LOGGING, BIGFILE, RETENTION)"
            " VALUES ((SELECT coalesce(max(TS_ID), -1) + 1 FROM \"SYS.TS$\"), ?1, 8192, ?2, ?3, ?4, ?5,"
            " ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
        auto optional = [](const std::optional<long long>& v) {
            return v ? std::optional<std::string>(std::to_string(*v)) : std::optional<std::string>();
        };
        insert.bind(1, name)
            .bind(2, spec.status)
            .bind(3, spec.contents)
            .bind(4, spec.logging)
            .bind(5, optional(initial))
            .bind(6, optional(next))
            .bind(7, spec.minExtents.value_or(1))
            .bind(8, optional(maxExtents))
            .bind(9, optional(pct))
            .bind(10, minExtLen)
            .bind(11, spec.extentManagement)
            .bind(12, spec.allocation)
            .bind(13, segmentSpace)
            .bind(14, spec.forceLogging)
            .bind(15, spec.bigfile ? "YES" : "NO")
            .bind(16, spec.retention)
            .run();
        addFiles(name, files, temporary);
        return {"CREATE TABLESPACE", std::nullopt};
    }

    DdlResult alterTablespace() {
        const int line = c_.peek().line;
        std::string name = word(c_);
        std::string contents = tablespaceContents(name, line);
        const bool temporary = contents == "TEMPORARY";
        auto setColumn = [&](const char* column, const std::string& value) {
            exec(db_, std::string("UPDATE \"SYS.TS$\" SET ") + column + " = " + quoteLiteral(value) +
                          " WHERE NAME = " + quoteLiteral(name));
        };
        bool any = false;
        while (!c_.atEnd()) {
            any = true;
            TablespaceSpec spec;
            if (c_.acceptWord("ADD")) {
                bool tempfile = c_.acceptWord("TEMPFILE");
                if (!tempfile) c_.expectWord("DATAFILE");
                if (tempfile != temporary)
                    throw c_.error(3217, "invalid option for alter of TEMPORARY TABLESPACE");
                addFiles(name, fileSpecs(), temporary);
            } else if (c_.acceptWord("DROP")) {
                if (!c_.acceptWord("DATAFILE") && !c_.acceptWord("TEMPFILE"))
                    throw c_.error(2142, "missing or invalid ALTER TABLESPACE option");
                if (c_.peek().kind != Token::Kind::String) throw c_.error(2236, "invalid file name");
                std::string file = c_.next().value;
                Statement count(db_, "SELECT count(*) FROM \"SYS.FILE$\" WHERE TS_NAME = ?1");
                count.bind(1, name);
                long long files = count.step() ? count.integer(0) : 0;
                count.finish();
                Statement remove(db_, "DELETE FROM \"SYS.FILE$\" WHERE TS_NAME = ?1 AND FILE_NAME = ?2");
                remove.bind(1, name).bind(2, file).run();
                if (sqlite3_changes(db_) == 0)
                    throw OracleError::ora(
                        1516, "nonexistent log file, data file, or temporary file \"" + file + "\"", line);
                if (files <= 1)
                    throw OracleError::ora(3261, "the tablespace " + name + " has only one file", line);
            } else if (c_.acceptWord("ONLINE")) {
                setColumn("STATUS", "ONLINE");
            } else if (c_.acceptWord("OFFLINE")) {
                c_.acceptWord("NORMAL") || c_.acceptWord("TEMPORARY") || c_.acceptWord("IMMEDIATE");
                if (name == "SYSTEM")
                    throw OracleError::ora(
                        1541, "system tablespace cannot be brought offline; shut down if necessary", line);
                if (temporary)
                    throw OracleError::ora(3217, "invalid option for alter of TEMPORARY TABLESPACE", line);
                setColumn("STATUS", "OFFLINE");
            } else if (c_.acceptWords({"READ", "ONLY"})) {
                if (temporary || contents == "UNDO" || name == "SYSTEM" || name == "SYSAUX")
                    throw OracleError::ora(1643, "system tablespace can not be made read only", line);
                setColumn("STATUS", "READ ONLY");
            } else if (c_.acceptWords({"READ", "WRITE"})) {
                setColumn("STATUS", "ONLINE");
            } else if (c_.acceptWord("RENAME")) {
                c_.expectWord("TO");
                std::string target = word(c_);
                if (name == "SYSTEM") throw OracleError::ora(712, "cannot rename system tablespace", line);
                if (name == "SYSAUX") throw OracleError::ora(13502, "Cannot rename SYSAUX tablespace", line);
                if (tablespaceExists(target))
                    throw OracleError::ora(2154, "a tablespace with the name '" + target + "' is found",
                                           line);
                renameTablespace(name, target);
                name = target;
            } else if (c_.acceptWord("COALESCE") || c_.acceptWords({"BEGIN", "BACKUP"}) ||
                       c_.acceptWords({"END", "BACKUP"})) {
                // Nothing to record.
            } else if (tablespaceClause(spec)) {
                if (spec.minimumExtent) setColumn("MIN_EXTLEN", std::to_string(*spec.minimumExtent));
                if (spec.retention) setColumn("RETENTION", *spec.retention);
                if (spec.initial) setColumn("INITIAL_EXTENT", std::to_string(*spec.initial));
                if (spec.next) setColumn("NEXT_EXTENT", std::to_string(*spec.next));
                if (spec.pctIncrease) setColumn("PCT_INCREASE", std::to_string(*spec.pctIncrease));
                if (spec.minExtents) setColumn("MIN_EXTENTS", std::to_string(*spec.minExtents));
                if (spec.maxExtents) setColumn("MAX_EXTENTS", std::to_string(*spec.maxExtents));
                const Token& previous = c_.tokens()[c_.position() - 1];
                if (previous.isWord("LOGGING") && !c_.tokens()[c_.position() - 2].isWord("FORCE")) {
                    setColumn("LOGGING", spec.logging);
                } else if (previous.isWord("NOLOGGING")) {
                    setColumn("LOGGING", spec.logging);
                } else if (previous.isWord("LOGGING")) {
                    setColumn("FORCE_LOGGING", spec.forceLogging);
                }
            } else {
                throw c_.error(2142, "missing or invalid ALTER TABLESPACE option");
            }
        }
        if (!any) throw c_.error(2142, "missing or invalid ALTER TABLESPACE option");
        return {"ALTER TABLESPACE", std::nullopt};
    }

    void renameTablespace(const std::string& from, const std::string& to) {
        const std::string f = quoteLiteral(from), t = quoteLiteral(to);
        exec(db_,
             "UPDATE \"SYS.TS$\" SET NAME = " + t + " WHERE NAME = " + f +
                 "; UPDATE \"SYS.FILE$\" SET TS_NAME = " + t + " WHERE TS_NAME = " + f +
                 "; UPDATE \"SYS.TSQ$\" SET TS_NAME = " + t + " WHERE TS_NAME = " + f +
                 "; UPDATE \"SYS.USER$\" SET DEFAULT_TABLESPACE = " + t + " WHERE DEFAULT_TABLESPACE = " + f +
                 "; UPDATE \"SYS.USER$\" SET TEMPORARY_TABLESPACE = " + t + " WHERE TEMPORARY_TABLESPACE = " +
                 f + "; UPDATE \"SYS.TAB$\" SET TABLESPACE_NAME = " + t + " WHERE TABLESPACE_NAME = " + f +
                 "; UPDATE \"SYS.IND$\" SET TABLESPACE_NAME = " + t + " WHERE TABLESPACE_NAME = " + f);
    }

    DdlResult dropTablespace() {
        const int line = c_.peek().line;
        std::string name = word(c_);
        bool contents = false, constraints = false;
        if (c_.acceptWords({"INCLUDING", "CONTENTS"})) {
            contents = true;
            if (c_.acceptWord("AND") || c_.acceptWord("KEEP")) c_.expectWord("DATAFILES");
        }
        if (c_.acceptWords({"CASCADE", "CONSTRAINTS"})) constraints = true;
        c_.expectEnd();
        tablespaceContents(name, line);
        if (name == "SYSTEM") throw OracleError::ora(1550, "cannot drop system tablespace", line);
        if (name == "SYSAUX") throw OracleError::ora(13501, "Cannot drop SYSAUX tablespace", line);
        std::vector<std::pair<std::string, std::string>> tables;
        {
            Statement query(
                db_,
                "SELECT o.OWNER, o.NAME FROM \"SYS.TAB$\" t JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = t.OBJ_ID"
                " WHERE t.TABLESPACE_NAME = ?1 AND o.TYPE = 'TABLE' ORDER BY o.OBJ_ID");
            query.bind(1, name);
            while (query.step())
                tables.emplace_back(query.text(0), query.text(1));
        }
        bool indexes = false;
        {
            Statement query(db_, "SELECT 1 FROM \"SYS.IND$\" WHERE TABLESPACE_NAME = ?1");
            query.bind(1, name);
            indexes = query.step();
        }
        if ((!tables.empty() || indexes) && !contents)
            throw OracleError::ora(1549, "tablespace not empty, use INCLUDING CONTENTS option", line);
        for (const auto& [owner, table] : tables) {
            if (!catalog_.findObject(owner, table)) continue;
            std::string sql = "DROP TABLE " + quoteIdentifier(owner) + "." + quoteIdentifier(table) +
                              (constraints ? " CASCADE CONSTRAINTS" : "");
            std::vector<Token> tokens = tokenize(sql);
            try {
                executeDdl(tokens, sql, e_.context_);
            } catch (const OracleError& error) {
                if (error.code() == 2449)
                    throw OracleError::ora(2449, "unique/primary keys in table referenced by foreign keys",
                                           line);
                throw error.withLine(line);
            }
        }
        exec(db_, "DELETE FROM \"SYS.FILE$\" WHERE TS_NAME = " + quoteLiteral(name) +
                      "; DELETE FROM \"SYS.TSQ$\" WHERE TS_NAME = " + quoteLiteral(name) +
                      "; DELETE FROM \"SYS.TS$\" WHERE NAME = " + quoteLiteral(name));
        return {"DROP TABLESPACE", std::nullopt};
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
            if (item.text.empty()) throw c_.error(990, "missing or invalid privilege");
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
            if (!item.columns.empty()) throw OracleError::ora(969, "missing ON keyword", item.line);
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
                throw OracleError::ora(990, "missing or invalid privilege", item.line);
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
            if (onlyExecute)
                throw OracleError::ora(4042, "procedure, function, package, or package body does not exist",
                                       line);
            throw OracleError::ora(942, "table or view does not exist", line);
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
            if (!objectPrivilegeWords().count(privilege))
                throw OracleError::ora(990, "missing or invalid privilege", item.line);
            if (privilege == "ALL") {
                if (!item.columns.empty())
                    throw OracleError::ora(990, "missing or invalid privilege", item.line);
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
                throw OracleError::ora(990, "missing or invalid privilege", item.line);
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
                if (!holdsGrantOption(object, privilege))
                    throw OracleError::ora(1031, "insufficient privileges");
            }
            for (const auto& [privilege, column] : target.columnPrivileges) {
                if (!holdsGrantOption(object, privilege))
                    throw OracleError::ora(1031, "insufficient privileges");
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
                throw c_.error(905, "missing keyword");
        }
        c_.expectEnd();
        PrivilegeSet p = privileges();
        if (!onObject) {
            if (grantOption) throw OracleError::ora(1926, "cannot GRANT to a role WITH GRANT OPTION", line);
            std::vector<SystemItem> granted = systemItems(items);
            for (const SystemItem& item : granted) {
                if (!p.checked()) break;
                bool allowed = item.isRole ? (p.has("GRANT ANY ROLE") ||
                                              holdsWithAdmin(p, "ROLEAUTH$", "GRANTED_ROLE", item.name))
                               : item.name == "SYSDBA" || item.name == "SYSOPER"
                                   ? false
                                   : p.has("GRANT ANY PRIVILEGE") ||
                                         holdsWithAdmin(p, "SYSAUTH$", "PRIVILEGE", item.name);
                if (!allowed) throw OracleError::ora(1031, "insufficient privileges", line);
            }
            for (const std::string& grantee : names) {
                for (const SystemItem& item : granted) {
                    if (item.isRole) {
                        if (grantee == item.name || (isRole(grantee) && roleContains(item.name, grantee)))
                            throw OracleError::ora(1934, "circular role grant detected", line);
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
        if (adminOption) throw OracleError::ora(993, "missing GRANT keyword", line);
        ObjectTarget target = objectItems(items, *object, false);
        std::string grantor;
        try {
            grantor = objectGrantor(p, target, false);
        } catch (const OracleError& error) {
            throw error.withLine(line);
        }
        for (const std::string& grantee : names) {
            if (grantee == grantor || grantee == object->owner)
                throw OracleError::ora(1749, "you may not GRANT/REVOKE privileges to/from yourself", line);
            if (grantOption && isRole(grantee))
                throw OracleError::ora(1926, "cannot GRANT to a role WITH GRANT OPTION", line);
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
                if (!allowed) throw OracleError::ora(1031, "insufficient privileges", line);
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
            if (grantee == session_.user)
                throw OracleError::ora(1749, "you may not GRANT/REVOKE privileges to/from yourself", line);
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
                    throw OracleError::ora(1927, "cannot REVOKE privileges you did not grant", line);
                }
                removeObjectGrant(object->objectId, grantor, grantee, privilege);
                removedAny = true;
            }
            if (all && !removedAny)
                throw OracleError::ora(1927, "cannot REVOKE privileges you did not grant", line);
        }
        catalog_internal::touchObject(catalog_, object->objectId);
        privilegesChanged();
        return {"REVOKE", std::nullopt};
    }

    DdlExecutor& e_;
    DdlCursor& c_;
    sqlite3* db_;
    Catalog& catalog_;
    SessionState& session_;
    static inline long long epoch_ = 0;
};

bool isTablespaceStart(const DdlCursor& c, std::size_t at) {
    std::size_t i = at;
    if (c.isWord("BIGFILE", i) || c.isWord("SMALLFILE", i)) ++i;
    if (c.isWord("TEMPORARY", i) || c.isWord("UNDO", i)) ++i;
    return c.isWord("TABLESPACE", i);
}

}  // namespace

std::optional<DdlResult> runSecurityDdl(DdlExecutor& executor) {
    if (!isSecurityDdl(executor.cursor_.tokens())) return std::nullopt;
    return SecurityDdl(executor).run();
}

bool isSecurityDdl(const std::vector<Token>& tokens) {
    if (tokens.empty()) return false;
    DdlCursor c(tokens);
    if (c.isWord("GRANT") || c.isWord("REVOKE")) return true;
    if (!c.isWord("CREATE") && !c.isWord("ALTER") && !c.isWord("DROP")) return false;
    if (c.isWord("USER", 1) || c.isWord("ROLE", 1) || c.isWord("PROFILE", 1)) return true;
    if (c.isWord("CREATE")) return isTablespaceStart(c, 1);
    return c.isWord("TABLESPACE", 1);
}

}  // namespace orv::localdb
