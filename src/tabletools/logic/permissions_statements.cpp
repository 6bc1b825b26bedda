/*
 * Holds the fixed choices of the permissions manager and turns the user's picks into a GRANT or
 * REVOKE statement. A kind selects the privilege list on offer and, through objectsQuery, the
 * dictionary query whose OWNER and NAME rows objectEntry turns into pickable entries. The picks
 * form a PermissionRequest, which missingChoiceMessage checks before permissionStatement builds
 * the text, since permissionStatement itself does not test for empty picks.
 * permissionOutcomeMessage then maps the run's result to the message shown. No state is kept
 * beyond the constant lists, which live for the whole program.
 */
#include "tabletools/logic/permissions_statements.h"

#include "tabletools/logic/dictionary_names.h"

namespace orv::tabletools {

namespace {

// Role names offered for PermissionKind::Roles, in display order; they are pasted into the
// statement unquoted, exactly as written here.
const std::vector<std::string> kRoles = {"AQ_ADMINISTRATOR_ROLE",
                                         "AQ_USER_ROLE",
                                         "CONNECT",
                                         "DBA",
                                         "DELETE_CATALOG_ROLE",
                                         "EXECUTE_CATALOG_ROLE",
                                         "EXP_FULL_DATABASE",
                                         "IMP_FULL_DATABASE",
                                         "JAVADEBUGPRIV",
                                         "JAVAIDPRIV",
                                         "JAVASYSPRIV",
                                         "JAVAUSERPRIV",
                                         "RECOVERY_CATALOG_OWNER",
                                         "RESOURCE",
                                         "SELECT_CATALOG_ROLE",
                                         "SNMPAGENT"};

// System privileges offered for PermissionKind::Privileges; multi-word entries are pasted
// verbatim, so picking CREATE ANY TABLE yields GRANT CREATE ANY TABLE TO the chosen user.
const std::vector<std::string> kSystemPrivileges = {"CREATE ANY CLUSTER",
                                                    "CREATE ANY CONTEXT",
                                                    "CREATE ANY DIMENSION",
                                                    "CREATE ANY DIRECTORY",
                                                    "CREATE ANY INDEX",
                                                    "CREATE ANY INDEXTYPE",
                                                    "CREATE ANY LIBRARY",
                                                    "CREATE ANY OPERATOR",
                                                    "CREATE ANY OUTLINE",
                                                    "CREATE ANY PROCEDURE",
                                                    "CREATE ANY SEQUENCE",
                                                    "CREATE ANY SNAPSHOT",
                                                    "CREATE ANY SYNONYM",
                                                    "CREATE ANY TABLE",
                                                    "CREATE ANY TRIGGER",
                                                    "CREATE ANY TYPE",
                                                    "CREATE ANY VIEW",
                                                    "CREATE CLUSTER",
                                                    "CREATE DATABASE LINK",
                                                    "CREATE DIMENSION",
                                                    "CREATE INDEXTYPE",
                                                    "CREATE LIBRARY",
                                                    "CREATE OPERATOR",
                                                    "CREATE PROCEDURE",
                                                    "CREATE PROFILE",
                                                    "CREATE PUBLIC DATABASE LINK",
                                                    "CREATE PUBLIC SYNONYM",
                                                    "CREATE ROLE",
                                                    "CREATE ROLLBACK SEGMENT",
                                                    "CREATE SEQUENCE",
                                                    "CREATE SESSION",
                                                    "CREATE SNAPSHOT",
                                                    "CREATE SYNONYM",
                                                    "CREATE TABLE",
                                                    "CREATE TABLESPACE",
                                                    "CREATE TRIGGER",
                                                    "CREATE TYPE",
                                                    "CREATE USER",
                                                    "CREATE VIEW",
                                                    "ALTER ANY CLUSTER",
                                                    "ALTER ANY DIMENSION",
                                                    "ALTER ANY INDEX",
                                                    "ALTER ANY INDEXTYPE",
                                                    "ALTER ANY LIBRARY",
                                                    "ALTER ANY OUTLINE",
                                                    "ALTER ANY PROCEDURE",
                                                    "ALTER ANY ROLE",
                                                    "ALTER ANY SEQUENCE",
                                                    "ALTER ANY SNAPSHOT",
                                                    "ALTER ANY TABLE",
                                                    "ALTER ANY TRIGGER",
                                                    "ALTER ANY TYPE",
                                                    "ALTER DATABASE",
                                                    "ALTER PROFILE",
                                                    "ALTER RESOURCE COST",
                                                    "ALTER ROLLBACK SEGMENT",
                                                    "ALTER SESSION",
                                                    "ALTER SYSTEM",
                                                    "ALTER TABLESPACE",
                                                    "ALTER USER",
                                                    "DELETE ANY TABLE",
                                                    "DROP ANY CLUSTER",
                                                    "DROP ANY CONTEXT",
                                                    "DROP ANY DIMENSION",
                                                    "DROP ANY DIRECTORY",
                                                    "DROP ANY INDEX",
                                                    "DROP ANY INDEXTYPE",
                                                    "DROP ANY LIBRARY",
                                                    "DROP ANY OPERATOR",
                                                    "DROP ANY OUTLINE",
                                                    "DROP ANY PROCEDURE",
                                                    "DROP ANY ROLE",
                                                    "DROP ANY SEQUENCE",
                                                    "DROP ANY SNAPSHOT",
                                                    "DROP ANY SYNONYM",
                                                    "DROP ANY TABLE",
                                                    "DROP ANY TRIGGER",
                                                    "DROP ANY TYPE",
                                                    "DROP ANY VIEW",
                                                    "DROP PROFILE",
                                                    "DROP PUBLIC DATABASE LINK",
                                                    "DROP PUBLIC SYNONYM",
                                                    "DROP ROLLBACK SEGMENT",
                                                    "DROP TABLESPACE",
                                                    "DROP USER",
                                                    "ENQUEUE ANY QUEUE",
                                                    "EXECUTE ANY INDEXTYPE",
                                                    "EXECUTE ANY LIBRARY",
                                                    "EXECUTE ANY OPERATOR",
                                                    "EXECUTE ANY PROCEDURE",
                                                    "EXECUTE ANY TYPE",
                                                    "FORCE ANY TRANSACTION",
                                                    "FORCE TRANSACTION",
                                                    "GLOBAL QUERY REWRITE",
                                                    "GRANT ANY PRIVILEGE",
                                                    "GRANT ANY ROLE",
                                                    "INSERT ANY TABLE",
                                                    "LOCK ANY TABLE",
                                                    "MANAGE ANY QUEUE",
                                                    "MANAGE TABLESPACE",
                                                    "QUERY REWRITE",
                                                    "RESTRICTED SESSION",
                                                    "SELECT ANY SEQUENCE",
                                                    "SELECT ANY TABLE",
                                                    "UNLIMITED TABLESPACE",
                                                    "UPDATE ANY TABLE"};

// Object privileges for tables; views and materialized views get the four-entry list below, and
// procedures, functions and packages only EXECUTE.
const std::vector<std::string> kTablePrivileges = {"ALTER",      "DELETE", "INDEX", "INSERT",
                                                   "REFERENCES", "SELECT", "UPDATE"};
// Shared by both view kinds through the same switch case in offeredPrivileges.
const std::vector<std::string> kViewPrivileges = {"DELETE", "INSERT", "SELECT", "UPDATE"};
const std::vector<std::string> kExecutePrivilege = {"EXECUTE"};

// ALL_SOURCE holds one row per source line, so grouping by owner and name lists each object once.
// The type is pasted inside quotes, so only the fixed literals passed by objectsQuery belong here.
std::vector<std::string> sourceQuery(const char* type) {
    return {"SELECT Owner, Name", "FROM ALL_SOURCE", std::string("WHERE Type = '") + type + "'",
            "GROUP BY Owner, Name"};
}

// Join the entries with ", ".
std::string joined(const std::vector<std::string>& entries) {
    // Starts empty so the separator goes only between entries: {SELECT, INSERT} gives "SELECT,
    // INSERT", and an empty list gives an empty string.
    std::string text;
    for (const std::string& entry : entries) {
        if (!text.empty()) text += ", ";
        text += entry;
    }
    return text;
}

}  // namespace

// Built once on first call; its order matches PermissionKind, so entry i is the caption of the
// enumerator with value i, and it has kPermissionKindCount entries.
const std::vector<std::string>& permissionKindCaptions() {
    static const std::vector<std::string> captions = {
        "Roles",          "Privilegios", "Tablas",  "Vistas", "Vistas materializadas",
        "Procedimientos", "Funciones",   "Paquetes"};
    return captions;
}

// Roles and system privileges are granted without an ON clause; every other kind needs an object
// picked.
bool namesAnObject(PermissionKind kind) {
    return kind != PermissionKind::Roles && kind != PermissionKind::Privileges;
}

// Returns a reference to one of the file's constant lists, valid for the whole program; kinds that
// share privileges share the same vector.
const std::vector<std::string>& offeredPrivileges(PermissionKind kind) {
    switch (kind) {
        case PermissionKind::Roles:
            return kRoles;
        case PermissionKind::Privileges:
            return kSystemPrivileges;
        case PermissionKind::Tables:
            return kTablePrivileges;
        case PermissionKind::Views:
        case PermissionKind::MaterializedViews:
            return kViewPrivileges;
        case PermissionKind::Procedures:
        case PermissionKind::Functions:
        case PermissionKind::Packages:
            return kExecutePrivilege;
    }
    // Reached only by a value outside the enumerators, which still gets a valid reference rather
    // than falling off the function.
    return kExecutePrivilege;
}

// No filter, so every user visible in ALL_USERS is listed, the session's own user included.
std::vector<std::string> usersQuery() {
    return {"SELECT UserName", "FROM ALL_USERS"};
}

// Each listing aliases its object column as Name, so callers read OWNER and NAME the same way
// whatever the kind.
std::vector<std::string> objectsQuery(PermissionKind kind) {
    switch (kind) {
        case PermissionKind::Roles:
        case PermissionKind::Privileges:
            // An empty list marks that these kinds have no object to query.
            return {};
        case PermissionKind::Tables:
            return {"SELECT Owner, Table_Name Name", "FROM ALL_TABLES"};
        case PermissionKind::Views:
        case PermissionKind::MaterializedViews:
            return {"SELECT Owner, View_Name Name", "FROM ALL_VIEWS"};
        case PermissionKind::Procedures:
            return sourceQuery("PROCEDURE");
        case PermissionKind::Functions:
            return sourceQuery("FUNCTION");
        case PermissionKind::Packages:
            return sourceQuery("PACKAGE");
    }
    return {};
}

// The owner is compared exactly, so sessionUser must be in the dictionary's case: with session
// user SCOTT, (SCOTT, EMP) gives EMP and (HR, EMP) gives HR.EMP, while a session user spelled
// scott would qualify both.
std::string objectEntry(const std::string& owner, const std::string& name, const std::string& sessionUser) {
    if (owner == sessionUser) return identifier(name);
    return identifier(owner) + "." + identifier(name);
}

// Checks run in a fixed order and only the first gap is reported. An object is demanded only when
// the optional is set, so kinds without one pass with it unset.
std::optional<std::string> missingChoiceMessage(const PermissionRequest& request) {
    if (request.user.empty()) return "Debe seleccionar un usuario";
    if (request.privileges.empty()) return "Debe seleccionar un privilegio";
    if (request.object && request.object->empty()) return "Debe seleccionar un objeto";
    return std::nullopt;
}

std::string permissionStatement(PermissionAction action, const PermissionRequest& request) {
    const bool grant = action == PermissionAction::Grant;
    // Privileges are joined raw, not as identifiers, since they are keywords from the fixed lists;
    // {SELECT, UPDATE} gives GRANT SELECT, UPDATE.
    std::string statement = (grant ? "GRANT " : "REVOKE ") + joined(request.privileges);
    // The object is already an objectEntry, quoted and qualified as needed, so it is pasted as it
    // is.
    if (request.object) statement += " ON " + *request.object;
    // Only the user is turned into an identifier here; a user name not in ordinary upper case,
    // such as Ana, comes out as "Ana".
    statement += (grant ? " TO " : " FROM ") + identifier(request.user);
    return statement;
}

// A null error means the statement succeeded; the action then only chooses between the grant and
// revoke confirmation.
std::string permissionOutcomeMessage(PermissionAction action, const oracle::OracleError* error) {
    const bool grant = action == PermissionAction::Grant;
    if (!error)
        return grant ? "El(los) privilegio(s) ha(n) sido concedido(s)"
                     : "El(los) privilegio(s) ha(n) sido revocado(s)";
    // Three database error codes get fixed texts of their own; the first two apply whatever the
    // action.
    switch (error->code()) {
        case 990:
            return "Error: No posee el privilegio o no tiene privilegios para concederlo";
        case 1031:
            return "Error: No tiene privilegios para conceder ese(esos) privilegio(s)";
        case 1927:
            // For a grant this code breaks out and falls back to the database's own message.
            if (!grant) return "Error: No se puede revocar un privilegio no concedido";
            break;
        default:
            break;
    }
    // Every other code, and a grant that hit the revoke-only case, shows the error's message
    // unchanged.
    return error->message();
}

}  // namespace orv::tabletools
