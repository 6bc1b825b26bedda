#pragma once

// The owner of the synonym rows of the dictionary (SYS.SYN$: the object a
// synonym names, and the database link of a remote one).

#include <optional>
#include <string>

namespace orv::localdb {

class Catalog;

class SynonymStore {
  public:
    explicit SynonymStore(Catalog& catalog) : catalog_(catalog) {}

    // The synonym's object row and its target; returns the synonym's id.
    long long insert(const std::string& owner, const std::string& name, const std::string& targetOwner,
                     const std::string& targetName);
    // A synonym for an object over a database link; the owner only when named.
    void setRemote(long long synonymId, const std::string& dbLink,
                   const std::optional<std::string>& targetOwner);

  private:
    Catalog& catalog_;
};

}  // namespace orv::localdb
