#pragma once

// Reads what the reconstruction writes from the data dictionary (ALL_ views),
// after resolving the table the user named to one owner.

#include <optional>
#include <string>

#include "tabletools/logic/reconstruction_lines.h"

namespace orv::oracle {
class Session;
}

namespace orv::tabletools {

struct QualifiedTable {
    std::string owner;
    std::string name;
};

// The table a typed name means, compared upper-cased: for OWNER.TABLE that
// owner's table; else the connected user's own table of that name, or else
// the only one of that name the user can see. nullopt when there is none, or
// several in other schemas and none of the user's own.
std::optional<QualifiedTable> resolveTable(oracle::Session& session, const std::string& typed);

// Comment, columns (COLUMN_ID order) with their comments, and constraints with
// their columns, all of that owner's table. Database errors propagate.
TableDefinition readTableDefinition(oracle::Session& session, const QualifiedTable& table);

}  // namespace orv::tabletools
