#pragma once

// The owner of the account rows of the dictionary: users and roles
// (SYS.USER$, one row each, TYPE 1 for a user and 0 for a role) and the
// users' quotas on tablespaces (SYS.TSQ$). Passwords are kept only as
// catalog_internal::passwordHash() strings; checking one costs the same
// whether or not the account exists.

#include <optional>
#include <string>

struct sqlite3;

namespace orv::localdb {

class AccountStore {
  public:
    explicit AccountStore(sqlite3* db) : db_(db) {}

    // True when a user or role (PUBLIC included) has the name.
    bool nameTaken(const std::string& name) const;
    std::optional<int> userId(const std::string& name) const;
    bool isUser(const std::string& name) const { return userId(name).has_value(); }
    // A role other than PUBLIC.
    bool isRole(const std::string& name) const;

    // ---- users ----

    // A new user with a salted password hash; ORA-01920 when the name is taken.
    int createUser(const std::string& name, const std::string& password);
    // The hash and PASSWORD_CHANGED; ORA-01918 when the user does not exist.
    void setPassword(const std::string& name, const std::string& password);
    // False for an unknown user or a wrong password, in the same time.
    bool checkPassword(const std::string& name, const std::string& password) const;
    // After a new password: password authentication, and no expiry.
    void endPasswordExpiry(const std::string& name);
    // IDENTIFIED EXTERNALLY or GLOBALLY: no password kept.
    void useExternalAuthentication(const std::string& name);
    // Sets what is given, keeps the rest.
    void setDefaults(const std::string& name, const std::optional<std::string>& defaultTablespace,
                     const std::optional<std::string>& temporaryTablespace,
                     const std::optional<std::string>& profile);
    // bytes -1 is UNLIMITED; 0 removes the quota.
    void setQuota(const std::string& name, const std::string& tablespace, long long bytes);
    std::string accountStatus(const std::string& name) const;
    // ACCOUNT_STATUS, with LOCK_DATE and EXPIRY_DATE set (kept when set
    // already) or cleared as locked and expired say.
    void setAccountStatus(const std::string& name, bool expired, bool locked);
    // The account's row and its quotas.
    void dropAccount(const std::string& name);

    // ---- roles ----

    void createRole(const std::string& name);
    // authentication NONE, PASSWORD, EXTERNAL or GLOBAL; the password (hashed
    // here) with PASSWORD.
    void setRoleAuthentication(const std::string& role, const std::string& authentication,
                               const std::optional<std::string>& password);
    void dropRole(const std::string& role);

  private:
    int nextUserId() const;
    std::string decoyHash() const;

    sqlite3* db_;
};

}  // namespace orv::localdb
