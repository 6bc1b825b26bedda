#pragma once

#include <optional>
#include <string>
#include <vector>

#include "browser/logic/object_kinds.h"
#include "browser/logic/personal_filter.h"
#include "oracle/connection.h"

namespace orv::browser {

// What filling a folder runs: the lines of a query file, or lines built here.
struct FolderQuery {
    std::string queryFile;           // when not empty: load this query file
    std::vector<std::string> lines;  // otherwise: run these lines
    bool operator==(const FolderQuery&) const = default;
};

// The query of a folder under a filter: the kinds table's file for the three
// fixed filters; for the personalised one, its query restricted to the
// kind's object type, or the empty query for kinds without one.
FolderQuery folderQuery(ObjectKind kind, ObjectFilter filter, const PersonalFilter& personal);

// The query file that lists a whole folder in the result grid: the
// "Todos los objetos" file, the "Mis objetos" file, or for any other filter
// the "Objetos ABD" file.
std::string listAllQueryFile(ObjectKind kind, ObjectFilter filter);

// The filter of a combo index (the fourth entry and beyond: personalised).
ObjectFilter filterFromIndex(int index);

inline constexpr const char* kAdministratorOnlyMessage =
    "ERROR: Sólo un administrador puede acceder a esta opción";

// Only a SYSDBA or SYSOPER connection may use "Objetos ABD".
bool isAdministrator(oracle::ConnectAs connectAs);

// The outcome of choosing a filter in the combo: the filter to keep, whether
// the tree is refreshed, and the message to show when the choice is refused.
struct FilterChange {
    ObjectFilter filter;
    bool refresh;
    std::optional<std::string> message;
};
FilterChange changeFilter(ObjectFilter chosen, oracle::ConnectAs connectAs);

}  // namespace orv::browser
