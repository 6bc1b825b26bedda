#pragma once

// The owner of the object rows of the dictionary (SYS.OBJ$): one row per
// schema object with its owner, name, type, namespace, times and status.
// DDL reads and writes these rows through here instead of SQL of its own;
// the rows of each family (columns, constraints, grants, source ...) have
// stores of their own beside this one.

#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace orv::localdb {

class Catalog;

struct ObjectRow {
    long long id = 0;
    std::string owner;
    std::string name;
    std::string type;  // "TABLE", "VIEW", "PACKAGE BODY", ...
    int nameSpace = 1;
    std::string created;  // canonical DATE text
    std::string status;   // "VALID", "INVALID"
    bool temporary = false;
};

class ObjectStore {
  public:
    explicit ObjectStore(Catalog& catalog);

    // A new row with a fresh OBJ_ID; CREATED, LAST_DDL_TIME and SPEC_TIME now.
    long long insert(const std::string& owner, const std::string& name, const std::string& type,
                     int nameSpace, bool temporary = false, bool generated = false);

    std::optional<ObjectRow> byId(long long id) const;
    std::optional<long long> find(const std::string& owner, const std::string& name,
                                  const std::string& type) const;
    // True when some object of the owner's namespace already has the name.
    bool nameTaken(const std::string& owner, const std::string& name, int nameSpace) const;

    // Renames the object; touching also moves its LAST_DDL_TIME.
    void rename(long long id, const std::string& newName, bool touch);
    // LAST_DDL_TIME now; with specChanged also SPEC_TIME.
    void touch(long long id, bool specChanged = false);
    // Keeps the CREATED time of an object replaced by a new row.
    void setCreated(long long id, const std::string& created);
    void setStatus(long long id, const std::string& status);
    void invalidate(const std::string& owner, const std::string& name, const std::string& type);

    // Any object of the owner with the name, the lowest namespace first.
    std::optional<ObjectRow> findAnyKind(const std::string& owner, const std::string& name) const;
    // The object of the owner's namespace that has the name.
    std::optional<ObjectRow> findInNamespace(const std::string& owner, const std::string& name,
                                             int nameSpace) const;
    // Every object of a type, oldest first (id, owner, name and status).
    std::vector<ObjectRow> allOfType(const std::string& type) const;

  private:
    Catalog& catalog_;
    sqlite3* db_;
};

}  // namespace orv::localdb
