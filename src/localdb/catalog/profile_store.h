#pragma once

// The owner of the profile rows of the dictionary (SYS.PROFILE$, and the
// PROFILE column of SYS.USER$): what DDL reads and writes about profiles goes
// through here instead of SQL of its own.

#include <map>
#include <string>

struct sqlite3;

namespace orv::localdb {

class ProfileStore {
  public:
    explicit ProfileStore(sqlite3* db) : db_(db) {}

    bool exists(const std::string& profile) const;
    // A new profile with every resource of SYS.RESOURCE_MAP$ at DEFAULT.
    void create(const std::string& profile);
    // Sets each resource's limit ("UNLIMITED", "DEFAULT", a number, a function
    // name); the DEFAULT profile keeps a value where DEFAULT is asked for.
    void setLimits(const std::string& profile, const std::map<std::string, std::string>& limits);
    bool hasUsers(const std::string& profile) const;
    // Removes the profile; its users go back to DEFAULT.
    void drop(const std::string& profile);
    // A function of SYS that PASSWORD_VERIFY_FUNCTION may name.
    bool verifyFunctionExists(const std::string& name) const;

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
