#pragma once

// What the permissions manager offers and the GRANT and REVOKE statements it
// builds: the kinds of permission, the privileges of each kind, the queries
// that list the users and the objects, the checks before a statement runs and
// the messages that tell its outcome.

#include <optional>
#include <string>
#include <vector>

#include "oracle/oracle_error.h"

namespace orv::tabletools {

// The choices of "Tipo de permiso sobre", in their order.
enum class PermissionKind {
    Roles,
    Privileges,
    Tables,
    Views,
    MaterializedViews,
    Procedures,
    Functions,
    Packages
};
inline constexpr int kPermissionKindCount = 8;

const std::vector<std::string>& permissionKindCaptions();
// True for the six kinds that name an object.
bool namesAnObject(PermissionKind kind);
// The privileges on offer for a kind, in list order.
const std::vector<std::string>& offeredPrivileges(PermissionKind kind);

// The users to pick from: one column USERNAME.
std::vector<std::string> usersQuery();
// The objects of a kind to pick from, with their owners (columns OWNER and
// NAME); empty for roles and system privileges.
std::vector<std::string> objectsQuery(PermissionKind kind);
// How an object is listed and named in the statement: bare when the session's
// user owns it, OWNER.NAME otherwise (each part an identifier).
std::string objectEntry(const std::string& owner, const std::string& name, const std::string& sessionUser);

// The user's choices. `object` is set exactly when the kind names an object.
struct PermissionRequest {
    std::vector<std::string> privileges;  // in list order
    std::optional<std::string> object;    // an objectEntry()
    std::string user;                     // empty when none is chosen
};

// The message that stops a statement before it runs: no user, then no
// privilege, then no object for a kind that names one; nothing when the
// request is complete.
std::optional<std::string> missingChoiceMessage(const PermissionRequest& request);

enum class PermissionAction { Grant, Revoke };
// "GRANT CONNECT, RESOURCE TO SCOTT", "REVOKE SELECT ON EMP FROM ANA".
std::string permissionStatement(PermissionAction action, const PermissionRequest& request);

// The message shown after the statement ran: the confirmation when it
// succeeded (no error), else the text for the database's error.
std::string permissionOutcomeMessage(PermissionAction action, const oracle::OracleError* error);

}  // namespace orv::tabletools
