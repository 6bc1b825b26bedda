#pragma once

// Views work with their owner's rights. What a view reads in another schema
// must be granted to its owner itself or to PUBLIC, or be within reach of a
// system privilege granted the same way; a role's privileges do not count.
// To pass a view on to others, its owner must hold the privileges on what it
// reads WITH GRANT OPTION. A view whose owner loses such a privilege becomes
// INVALID (reading it raises ORA-04063) until the privilege is back.

#include <string>
#include <vector>

struct sqlite3;

namespace orv::localdb {

class Catalog;
struct ObjectRef;
struct PrivilegeSet;
struct SessionState;

class ViewRights {
  public:
    ViewRights(sqlite3* db, SessionState* session, Catalog& catalog)
        : db_(db), session_(session), catalog_(catalog) {}

    // Before a view of the owner is created on the translated query: ORA-00942
    // for an object the owner cannot see, ORA-01031 for one it sees but may
    // not read with its own rights.
    void checkQuery(const std::string& owner, const std::string& sql, int line) const;

    // Before privileges on a view are granted to someone other than its
    // owner: ORA-01720 naming the first object read whose privilege the owner
    // does not hold WITH GRANT OPTION.
    void checkGrant(const ObjectRef& view, const std::vector<std::string>& privileges, int line) const;

    // After privileges changed: every view of an ordinary user is VALID or
    // INVALID by whether its owner may still read what it reads.
    void revalidate() const;

  private:
    // What a query of the owner reads in other schemas with the owner's
    // rights: objects it names, and those its owner's own views name.
    std::vector<std::string> foreignReads(const std::string& owner, const std::string& sql,
                                          bool& prepared) const;

    sqlite3* db_;
    SessionState* session_;
    Catalog& catalog_;
};

}  // namespace orv::localdb
