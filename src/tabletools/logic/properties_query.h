#pragma once

// The query of the properties window: the kind's data-dictionary query file
// with the lines that pick the object by name and owner, and the window's
// height for the fields it shows.

#include <optional>
#include <string>
#include <vector>

#include "browser/logic/object_kinds.h"

namespace orv::tabletools {

// How a kind's query file is narrowed to one object. `ownerPrefix` is empty
// for the kinds without an owner line.
struct PropertiesFilter {
    const char* queryFile;
    const char* namePrefix;
    const char* ownerPrefix;
};
// Nothing for the kinds without a query (profiles).
std::optional<PropertiesFilter> propertiesFilter(browser::ObjectKind kind);

// Owner and name of the object shown as `nodeText`: OWNER.NAME, else the
// whole text owned by the session's user (upper-cased), or by SYS when a
// SYSDBA session shows it.
struct PropertiesTarget {
    std::string owner;
    std::string name;
};
PropertiesTarget propertiesTarget(const std::string& nodeText, const std::string& sessionUser, bool sysdba);

// The lines of the query: the query file's lines followed by the filter
// lines, each prefix + value + "'" (an equality, so "_" and "%" in a name
// match only themselves) with the value's quotes doubled. Nothing
// for the kinds without a query. Throws browser::QueryFileError when the
// file cannot be read.
std::optional<std::vector<std::string>> propertiesQuery(browser::ObjectKind kind,
                                                        const PropertiesTarget& target);

// The lines appended to a query file (the part testable without files).
std::vector<std::string> propertiesFilterLines(const PropertiesFilter& filter,
                                               const PropertiesTarget& target);

// "Propiedades de " + the node's text.
std::string propertiesCaption(const std::string& nodeText);
// The window's height for that many fields: 19 pixels a row and 20 more.
int propertiesWindowHeight(int fields);

}  // namespace orv::tabletools
