#pragma once

// The table builder's pick lists, read from the dictionary with binds.

#include <string>
#include <vector>

namespace orv::oracle {
class Session;
}

namespace orv::tabletools {

struct BuilderLists {
    std::vector<std::string> owners;       // ALL_USERS
    std::vector<std::string> tablespaces;  // USER_TABLESPACES
    std::vector<std::string> clusters;     // ALL_CLUSTERS
};

BuilderLists readBuilderLists(oracle::Session& session);

// The tables a foreign key may reference: the user's own by name, then those
// of other schemas as OWNER.TABLE.
std::vector<std::string> referenceableTables(oracle::Session& session);

// The columns of the primary and unique keys of a table named as the list
// gives it (TABLE of the user, or OWNER.TABLE).
std::vector<std::string> referenceableColumns(oracle::Session& session, const std::string& table);

}  // namespace orv::tabletools
