#pragma once

// The owner of the grant rows of the dictionary: roles granted to users and
// roles (SYS.ROLEAUTH$), system privileges (SYS.SYSAUTH$), privileges on
// objects and their columns (SYS.OBJAUTH$), and the privilege epoch
// (SYS.PRIVILEGE_EPOCH$) whose change makes every session read its privileges
// again. GRANT, REVOKE and the DDL of roles and users write these rows through
// here; reading a session's privileges stays in privileges.cpp.

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace orv::localdb {

// One privilege on an object, on the whole object or on one column.
struct ObjectGrant {
    long long objectId = 0;
    std::string grantor;
    std::string grantee;
    std::string privilege;
    std::optional<std::string> column;
};

class GrantStore {
  public:
    explicit GrantStore(sqlite3* db) : db_(db) {}

    // ---- roles and system privileges ----

    // Grants a role; a second grant only ever adds ADMIN OPTION.
    void grantRole(const std::string& grantee, const std::string& role, bool adminOption);
    // The creator of a role holds it WITH ADMIN OPTION, as a default role.
    void grantRoleToCreator(const std::string& creator, const std::string& role);
    void grantSystemPrivilege(const std::string& grantee, const std::string& privilege, bool adminOption);
    // False when there was no such grant.
    bool revokeRole(const std::string& grantee, const std::string& role);
    bool revokeSystemPrivilege(const std::string& grantee, const std::string& privilege);

    // Whether one of the grantees holds the role (or the system privilege)
    // WITH ADMIN OPTION.
    bool roleWithAdmin(const std::vector<std::string>& grantees, const std::string& role) const;
    bool systemPrivilegeWithAdmin(const std::vector<std::string>& grantees,
                                  const std::string& privilege) const;

    bool roleGranted(const std::string& grantee, const std::string& role) const;
    // The roles granted directly to a user or role.
    std::vector<std::string> rolesGrantedTo(const std::string& grantee) const;
    // True when role contains target, directly or through other roles.
    bool roleContains(const std::string& role, const std::string& target) const;
    void setDefaultRole(const std::string& grantee, const std::string& role, bool isDefault);

    // ---- privileges on objects ----

    // Records the grant; one already there only gains GRANT OPTION.
    void grantObjectPrivilege(const ObjectGrant& grant, bool grantOption);
    // Whether the grantor gave the grantee the privilege on the whole object.
    bool objectPrivilegeGranted(const ObjectGrant& grant) const;
    // Whether the grantee holds the privilege on the whole object WITH GRANT OPTION.
    bool holdsGrantOption(long long objectId, const std::string& grantee, const std::string& privilege) const;
    bool hasObjectGrantsBy(long long objectId, const std::string& grantor) const;
    // Removes a grant (all of its columns) and, when it carried GRANT OPTION,
    // what its grantee passed on with it.
    void revokeObjectPrivilege(const ObjectGrant& grant);

    // ---- accounts that go away ----

    // Every grant made to the name, and every grant of it when it is a role.
    void forgetRole(const std::string& role);
    // Every grant made to a dropped user.
    void forgetGrantee(const std::string& grantee);
    // The object grants a dropped user made.
    void forgetGrantor(const std::string& grantor);

    // The next statement of any session reads privileges again.
    void privilegesChanged();

  private:
    bool heldWithAdmin(const char* sql, const std::vector<std::string>& grantees,
                       const std::string& name) const;
    void revokeObjectPrivilege(const ObjectGrant& grant, int depth);

    sqlite3* db_;
    static inline long long epoch_ = 0;
};

}  // namespace orv::localdb
