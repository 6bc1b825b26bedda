/*
 * Checks, before a DDL statement runs, whether the session's user may run it, and throws an
 * OracleError when not. authorizeDdl refreshes the session's privileges and reads the statement's
 * verb, kind and target with readTarget. Schema objects (those schemaNoun maps to a privilege
 * noun) go to checkSchemaObject, and users, roles, tablespaces, links and the database go to
 * checkOtherKind. When a check passes, or no check applies, control returns and the statement
 * runs. Several cases are let through so the statement's own code reports them: a text readTarget
 * cannot read, no session, an unchecked privilege set, or a schema that does not exist.
 */
#include "localdb/ddl/ddl_authorization.h"

#include <sqlite3.h>

#include <optional>
#include <string>

#include "localdb/catalog/grant_store.h"
#include "localdb/catalog/object_store.h"
#include "localdb/catalog/privileges.h"
#include "localdb/ddl/ddl_executor.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::OracleError;

namespace {

// What a DDL statement does, as far as privileges go.
struct DdlTarget {
    // The verb is read from the statement's first word. CREATE OR REPLACE is stored as plain
    // CREATE.
    std::string verb;  // CREATE, ALTER, DROP, TRUNCATE, COMMENT
    // Multiword kinds are stored with a single space between words; for DATABASE and SYSTEM the
    // kind is the keyword itself.
    std::string kind;  // "TABLE", "PACKAGE BODY", "MATERIALIZED VIEW", "USER", ...
    // Set by a PUBLIC modifier; owner then becomes "PUBLIC" and only the PUBLIC privileges are
    // checked.
    bool isPublic = false;
    // Empty for kinds outside a schema; the current schema when the name is unqualified.
    std::string owner;  // schema objects: the schema the object is in
    std::string name;
    // Stays empty unless the statement is CREATE INDEX ... ON a table, including CREATE INDEX ...
    // ON CLUSTER.
    std::string tableOwner;  // CREATE INDEX: the indexed table
    std::string tableName;
    bool ownPasswordOnly = false;  // ALTER USER <self> IDENTIFIED BY ...
    // Line of the statement's first token; every refusal is reported there.
    int line = 1;
};

// Kinds that live in a schema, with the noun of their system privileges.
std::optional<std::string> schemaNoun(const std::string& kind) {
    // Several kinds share a noun: FUNCTION, PACKAGE, PACKAGE BODY and JAVA use PROCEDURE, and TYPE
    // BODY uses TYPE. So CREATE FUNCTION needs CREATE PROCEDURE or CREATE ANY PROCEDURE. Kinds not
    // listed (USER, ROLE, TABLESPACE, ...) give nullopt and are checked by checkOtherKind.
    static const std::pair<const char*, const char*> nouns[] = {
        {"TABLE", "TABLE"},
        {"VIEW", "VIEW"},
        {"INDEX", "INDEX"},
        {"SEQUENCE", "SEQUENCE"},
        {"SYNONYM", "SYNONYM"},
        {"PROCEDURE", "PROCEDURE"},
        {"FUNCTION", "PROCEDURE"},
        {"PACKAGE", "PROCEDURE"},
        {"PACKAGE BODY", "PROCEDURE"},
        {"JAVA", "PROCEDURE"},
        {"TRIGGER", "TRIGGER"},
        {"TYPE", "TYPE"},
        {"TYPE BODY", "TYPE"},
        {"LIBRARY", "LIBRARY"},
        {"CLUSTER", "CLUSTER"},
        {"MATERIALIZED VIEW", "MATERIALIZED VIEW"},
        {"DIMENSION", "DIMENSION"},
        {"OPERATOR", "OPERATOR"},
        {"INDEXTYPE", "INDEXTYPE"},
    };
    for (const auto& [name, noun] : nouns) {
        if (kind == name) return std::string(noun);
    }
    return std::nullopt;
}

// Kinds named by one keyword, tried in order after the multiword kinds have been ruled out.
const char* const kSingleWordKinds[] = {"TABLE",     "VIEW",       "INDEX",     "SEQUENCE", "SYNONYM",
                                        "PROCEDURE", "FUNCTION",   "TRIGGER",   "LIBRARY",  "CLUSTER",
                                        "DIMENSION", "OPERATOR",   "INDEXTYPE", "USER",     "ROLE",
                                        "PROFILE",   "TABLESPACE", "DIRECTORY", "CONTEXT"};

// Reads the verb, the kind and the name of a statement; nullopt for
// statements this check leaves alone (GRANT, RENAME, ...) and for texts the
// statement's own parser will refuse.
std::optional<DdlTarget> readTarget(const std::vector<Token>& tokens, const SessionState& session) {
    DdlCursor c(tokens);
    DdlTarget t;
    t.line = c.peek().line;
    // Any OracleError from the cursor is caught at the end, and readTarget then returns nullopt.
    try {
        if (c.acceptWord("CREATE")) {
            t.verb = "CREATE";
            c.acceptWords({"OR", "REPLACE"});
        } else if (c.acceptWord("ALTER")) {
            t.verb = "ALTER";
        } else if (c.acceptWord("DROP")) {
            t.verb = "DROP";
        } else if (c.acceptWord("TRUNCATE")) {
            t.verb = "TRUNCATE";
        } else if (c.acceptWord("COMMENT")) {
            t.verb = "COMMENT";
            c.expectWord("ON");
        } else {
            return std::nullopt;
        }
        // Modifiers may come in any order and any number. PUBLIC also sets isPublic. AND COMPILE /
        // AND RESOLVE is taken only when AND is followed by one of those two words, and then both
        // tokens are consumed. For example, CREATE OR REPLACE AND COMPILE JAVA SOURCE reaches JAVA
        // with no modifier left.
        for (bool more = true; more;) {
            more = c.acceptWord("FORCE") || c.acceptWord("NOFORCE") || c.acceptWord("EDITIONABLE") ||
                   c.acceptWord("NONEDITIONABLE") || c.acceptWord("UNIQUE") || c.acceptWord("BITMAP") ||
                   c.acceptWord("GLOBAL") || c.acceptWord("BIGFILE") || c.acceptWord("SMALLFILE") ||
                   c.acceptWord("UNDO") || c.acceptWord("SHARED") || c.acceptWord("TEMPORARY") ||
                   (c.isWord("AND") && (c.isWord("COMPILE", 1) || c.isWord("RESOLVE", 1)) &&
                    c.acceptWord("AND") && c.next().kind == Token::Kind::Identifier);
            if (c.acceptWord("PUBLIC")) {
                t.isPublic = true;
                more = true;
            }
        }
        // COMMENT ON COLUMN a.b means table a in the current schema, and a.b.c means table b owned
        // by a; the column name itself is read and dropped. COMMENT ON TABLE and ON MATERIALIZED
        // VIEW are also checked as TABLE.
        if (t.verb == "COMMENT") {
            if (c.acceptWord("COLUMN")) {
                t.kind = "TABLE";
                std::string first = c.identifier();
                c.expectOp(".");
                std::string second = c.identifier();
                if (c.acceptOp(".")) {
                    t.owner = first;
                    t.name = second;
                    c.identifier();
                } else {
                    t.owner = session.currentSchema;
                    t.name = first;
                }
                return t;
            }
            if (!c.acceptWord("TABLE") && !c.acceptWords({"MATERIALIZED", "VIEW"})) return std::nullopt;
            t.kind = "TABLE";
        } else if (c.acceptWords({"MATERIALIZED", "VIEW"}) || c.acceptWord("SNAPSHOT")) {
            t.kind = c.acceptWord("LOG") ? "MATERIALIZED VIEW LOG" : "MATERIALIZED VIEW";
            if (t.kind == "MATERIALIZED VIEW LOG") return std::nullopt;  // on one's own table
        } else if (c.acceptWord("PACKAGE")) {
            t.kind = c.acceptWord("BODY") ? "PACKAGE BODY" : "PACKAGE";
        } else if (c.acceptWord("TYPE")) {
            t.kind = c.acceptWord("BODY") ? "TYPE BODY" : "TYPE";
        } else if (c.acceptWord("JAVA")) {
            t.kind = "JAVA";
            if (!c.acceptWord("SOURCE") && !c.acceptWord("CLASS") && !c.acceptWord("RESOURCE"))
                return std::nullopt;
            c.acceptWord("NAMED");
        } else if (c.acceptWords({"DATABASE", "LINK"})) {
            t.kind = "DATABASE LINK";
            return t;  // link names may hold dots; always in one's own schema
        } else if (c.acceptWords({"RESOURCE", "COST"})) {
            t.kind = "RESOURCE COST";
            return t;
        } else if (c.acceptWord("DATABASE") || c.acceptWord("SYSTEM")) {
            // The kind is the keyword just accepted, so the check later asks for ALTER DATABASE or
            // ALTER SYSTEM.
            t.kind = c.tokens()[c.position() - 1].value;
            return t;
        } else {
            for (const char* kind : kSingleWordKinds) {
                if (c.acceptWord(kind)) {
                    t.kind = kind;
                    break;
                }
            }
            if (t.kind.empty()) return std::nullopt;
        }
        // A kind with no name after it is left to the statement's parser.
        if (!c.isIdentifier()) return std::nullopt;
        std::string first = c.identifier();
        // Non-schema kinds and PUBLIC objects are named by one identifier; no owner prefix is
        // read.
        if (!schemaNoun(t.kind) || t.isPublic) {
            t.name = first;
            t.owner = t.isPublic ? "PUBLIC" : "";
            // Password-only counts just when nothing follows IDENTIFIED BY p [REPLACE old]. For
            // example, ALTER USER me IDENTIFIED BY x REPLACE y counts, but adding ACCOUNT LOCK
            // after it does not.
            if (t.kind == "USER" && t.verb == "ALTER" && first == session.user) {
                // Changing one's own password needs no privilege.
                bool onlyPassword = c.acceptWord("IDENTIFIED") && c.acceptWord("BY");
                if (onlyPassword) {
                    c.next();
                    if (c.acceptWord("REPLACE")) c.next();
                    t.ownPasswordOnly = c.atEnd();
                }
            }
            return t;
        }
        if (c.acceptOp(".")) {
            t.owner = first;
            t.name = c.identifier();
        } else {
            t.owner = session.currentSchema;
            t.name = first;
        }
        // Only CREATE INDEX records the indexed table, qualified or in the current schema. ON
        // CLUSTER leaves tableOwner empty.
        if (t.kind == "INDEX" && t.verb == "CREATE" && c.acceptWord("ON") && !c.isWord("CLUSTER")) {
            std::string table = c.identifier();
            if (c.acceptOp(".")) {
                t.tableOwner = table;
                t.tableName = c.identifier();
            } else {
                t.tableOwner = session.currentSchema;
                t.tableName = table;
            }
        }
    } catch (const OracleError&) {
        return std::nullopt;  // the statement's own parser reports it
    }
    return t;
}

// Picks the "does not exist" error of the target's kind; kinds not listed get ORA-04043 with the
// bare name.
OracleError notFound(const DdlTarget& t) {
    const std::string& kind = t.kind;
    if (kind == "TABLE" || kind == "VIEW") return oracle::oraError(942, {}, t.line);
    if (kind == "SEQUENCE") return oracle::oraError(2289, {}, t.line);
    if (kind == "INDEX") return oracle::oraError(1418, {}, t.line);
    if (kind == "SYNONYM") return oracle::oraError(1434, {}, t.line);
    if (kind == "TRIGGER") return OracleError::ora(4080, "trigger '" + t.name + "' does not exist", t.line);
    if (kind == "MATERIALIZED VIEW")
        return OracleError::ora(
            12003, "materialized view \"" + t.owner + "\".\"" + t.name + "\" does not exist", t.line);
    return OracleError::ora(4043, "object " + t.name + " does not exist", t.line);
}

OracleError insufficient(const DdlTarget& t) {
    return oracle::oraError(1031, {}, t.line);
}

// Another schema's object that the user may not change: ORA-01031 when the
// user sees it, its kind's "does not exist" otherwise.
OracleError refusal(Catalog& catalog, const PrivilegeSet& p, const DdlTarget& t) {
    std::optional<ObjectRow> object = ObjectStore(catalog).findAnyKind(t.owner, t.name);
    if (object && canSeeObject(p, t.owner, t.name, object->id, object->type)) return insufficient(t);
    return notFound(t);
}

// Asks about a grant held with admin option by the user alone.
bool holdsRoleWithAdmin(sqlite3* db, const PrivilegeSet& p, const std::string& role) {
    return GrantStore(db).roleWithAdmin({p.user}, role);
}

// CREATE: PUBLIC needs CREATE PUBLIC noun, and the SYS schema is always refused. In one's own
// schema, CREATE noun or CREATE ANY noun is enough; in another schema only CREATE ANY noun. One's
// own index on another user's table also needs CREATE ANY INDEX or the INDEX object grant. Without
// it the error is ORA-01031 when the user holds any grant on that table, and ORA-00942 otherwise.
void checkSchemaObject(Catalog& catalog, const PrivilegeSet& p, const DdlTarget& t, const std::string& noun) {
    const bool own = t.owner == p.user;
    if (t.verb == "CREATE") {
        if (t.isPublic) {
            if (!p.has("CREATE PUBLIC " + noun)) throw insufficient(t);
            return;
        }
        if (t.owner == "SYS") throw insufficient(t);
        if (own) {
            if (t.kind == "INDEX") {
                if (t.tableOwner.empty() || t.tableOwner == p.user || p.has("CREATE ANY INDEX")) return;
                const PrivilegeSet::ObjectGrants* grants = p.grantsOn(t.tableOwner, t.tableName);
                if (grants && grants->privileges.count("INDEX")) return;
                throw grants ? insufficient(t) : oracle::oraError(942, {}, t.line);
            }
            if (!p.has("CREATE " + noun) && !p.has("CREATE ANY " + noun)) throw insufficient(t);
            return;
        }
        if (!p.has("CREATE ANY " + noun)) throw insufficient(t);
        return;
    }
    // Other verbs: PUBLIC objects need verb PUBLIC noun, own objects pass, and SYS objects are
    // refused even to holders of ANY privileges.
    if (t.isPublic) {
        if (!p.has(t.verb + " PUBLIC " + noun)) throw insufficient(t);
        return;
    }
    if (own) return;
    if (t.owner == "SYS") throw refusal(catalog, p, t);
    if (t.verb == "ALTER") {
        // A view is altered under ALTER ANY TABLE. An object ALTER grant is enough only for a
        // table or a sequence.
        std::string alterNoun = t.kind == "VIEW" ? "TABLE" : noun;
        if (p.has("ALTER ANY " + alterNoun)) return;
        const PrivilegeSet::ObjectGrants* grants = p.grantsOn(t.owner, t.name);
        if (grants && grants->privileges.count("ALTER") && (t.kind == "TABLE" || t.kind == "SEQUENCE"))
            return;
    } else if (t.verb == "DROP") {
        if (p.has("DROP ANY " + noun)) return;
    } else if (t.verb == "TRUNCATE") {
        // TRUNCATE of another schema's table uses the same DROP ANY privilege as DROP.
        if (p.has("DROP ANY " + noun)) return;
    } else if (t.verb == "COMMENT") {
        if (p.has("COMMENT ANY TABLE")) return;
    }
    throw refusal(catalog, p, t);
}

// require passes when the user holds any one of the listed privileges. A verb and kind pair with
// no branch here passes unchecked. For example, a private DROP DATABASE LINK is never refused
// here.
void checkOtherKind(sqlite3* db, const PrivilegeSet& p, const DdlTarget& t) {
    const std::string& k = t.kind;
    auto require = [&](std::initializer_list<std::string> privileges) {
        for (const std::string& privilege : privileges) {
            if (p.has(privilege)) return;
        }
        throw insufficient(t);
    };
    if (k == "USER") {
        if (t.ownPasswordOnly) return;
        require({t.verb + " USER"});
    } else if (k == "ROLE") {
        if (t.verb == "CREATE") require({"CREATE ROLE"});
        // A role held with admin option may be altered or dropped without the ANY privilege.
        if (t.verb == "ALTER" && !holdsRoleWithAdmin(db, p, t.name)) require({"ALTER ANY ROLE"});
        if (t.verb == "DROP" && !holdsRoleWithAdmin(db, p, t.name)) require({"DROP ANY ROLE"});
    } else if (k == "PROFILE") {
        require({t.verb + " PROFILE"});
    } else if (k == "TABLESPACE") {
        if (t.verb == "ALTER")
            require({"ALTER TABLESPACE", "MANAGE TABLESPACE"});
        else
            require({t.verb + " TABLESPACE"});
    } else if (k == "DIRECTORY" || k == "CONTEXT") {
        require({t.verb + " ANY " + k});
    } else if (k == "DATABASE LINK") {
        if (t.verb == "CREATE")
            require({t.isPublic ? "CREATE PUBLIC DATABASE LINK" : "CREATE DATABASE LINK"});
        if (t.verb == "DROP" && t.isPublic) require({"DROP PUBLIC DATABASE LINK"});
    } else if (k == "DATABASE" || k == "SYSTEM" || k == "RESOURCE COST") {
        require({"ALTER " + k});
    }
}

}  // namespace

// The entry point; it returns normally when the statement may run and throws the refusal
// otherwise.
void authorizeDdl(DdlExecutor& executor) {
    SessionState* session = executor.context_.session;
    if (!session) return;
    // What the statement resolves, it resolves with the privileges of now.
    refreshPrivileges(executor.db_, *session);
    std::optional<DdlTarget> target = readTarget(executor.cursor_.tokens(), *session);
    if (!target) return;
    const PrivilegeSet& privileges = session->privileges->current;
    // When the privilege set has not been checked, no check is made.
    if (!privileges.checked()) return;
    // TRUNCATE of anything other than a TABLE or CLUSTER is left to the statement itself.
    if (target->verb == "TRUNCATE" && target->kind != "TABLE" && target->kind != "CLUSTER") return;
    // A schema that does not exist is the statement's own error (ORA-01918).
    if (!target->owner.empty() && target->owner != "PUBLIC" && !executor.catalog_.userExists(target->owner))
        return;
    if (std::optional<std::string> noun = schemaNoun(target->kind))
        checkSchemaObject(executor.catalog_, privileges, *target, *noun);
    else
        checkOtherKind(executor.db_, privileges, *target);
}

}  // namespace orv::localdb
