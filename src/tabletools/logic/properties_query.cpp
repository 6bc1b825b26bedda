/*
 * Builds the query behind the properties window for an object picked in the tree. propertiesFilter
 * maps each object kind to its dictionary query file and the text that opens its name and owner
 * conditions. propertiesTarget turns the node text into an owner and a name. propertiesQuery loads
 * the file, drops its trailing blank lines and appends the lines that propertiesFilterLines builds
 * from both.
 */
#include "tabletools/logic/properties_query.h"

#include "browser/logic/query_files.h"
#include "browser/logic/sql_text.h"
#include "tabletools/logic/dictionary_names.h"

namespace orv::tabletools {

using browser::ObjectKind;

// Name prefixes begin with AND for functions, procedures and packages and with WHERE for every
// other kind; each ends in an opening quote that propertiesFilterLines closes.
std::optional<PropertiesFilter> propertiesFilter(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Functions:
            return PropertiesFilter{"ALL_FUNCTIONS", "AND OBJECT_NAME = '", "AND OWNER = '"};
        case ObjectKind::Procedures:
            return PropertiesFilter{"ALL_PROCEDURES", "AND OBJECT_NAME = '", "AND OWNER = '"};
        case ObjectKind::Packages:
            return PropertiesFilter{"ALL_PACKAGES", "AND OBJECT_NAME = '", "AND OWNER = '"};
        case ObjectKind::Sequences:
            return PropertiesFilter{"ALL_SEQUENCES", "WHERE SEQUENCE_NAME = '", "AND SEQUENCE_OWNER = '"};
        case ObjectKind::Synonyms:
            return PropertiesFilter{"ALL_SYNONYMS", "WHERE SYNONYM_NAME = '", "AND OWNER = '"};
        case ObjectKind::Types:
            // Types, users and tablespaces give an empty owner prefix, so only the name line is
            // appended.
            return PropertiesFilter{"ALL_TYPES", "WHERE TYPE_NAME = '", ""};
        case ObjectKind::Libraries:
            return PropertiesFilter{"ALL_LIBRARIES", "WHERE LIBRARY_NAME = '", "AND OWNER = '"};
        case ObjectKind::Indexes:
            return PropertiesFilter{"ALL_INDEXES", "WHERE INDEX_NAME = '", "AND OWNER = '"};
        case ObjectKind::Tables:
            return PropertiesFilter{"ALL_TABLES", "WHERE TABLE_NAME = '", "AND OWNER = '"};
        case ObjectKind::Views:
            return PropertiesFilter{"ALL_VIEWS", "WHERE VIEW_NAME = '", "AND OWNER = '"};
        case ObjectKind::MaterializedViews:
            return PropertiesFilter{"ALL_MVIEWS", "WHERE MVIEW_NAME = '", "AND OWNER = '"};
        case ObjectKind::Jobs:
            return PropertiesFilter{"ALL_JOBS", "WHERE JOB LIKE '", "AND LOG_USER = '"};
        case ObjectKind::Triggers:
            return PropertiesFilter{"ALL_TRIGGERS", "WHERE TRIGGER_NAME = '", "AND OWNER = '"};
        case ObjectKind::Users:
            return PropertiesFilter{"ALL_USERS", "WHERE USERNAME = '", ""};
        case ObjectKind::Profiles:
            // Profiles have no query file, so the caller gets nothing and runs no query.
            return std::nullopt;
        case ObjectKind::Tablespaces:
            return PropertiesFilter{"USER_TABLESPACES", "WHERE TABLESPACE_NAME = '", ""};
        case ObjectKind::Clusters:
            return PropertiesFilter{"ALL_CLUSTERS", "WHERE CLUSTER_NAME = '", "AND OWNER = '"};
    }
    // Reached only by a value outside the enumerators.
    return std::nullopt;
}

PropertiesTarget propertiesTarget(const std::string& nodeText, const std::string& sessionUser, bool sysdba) {
    TreeObject object = treeObject(nodeText, sessionUser);
    // A SYSDBA session works as SYS; a node that names its owner keeps it.
    if (sysdba && !object.qualified) object.owner = "SYS";
    // Only owner and name are kept; the qualified flag is no longer needed once the owner is
    // settled.
    return {object.owner, object.name};
}

std::vector<std::string> propertiesFilterLines(const PropertiesFilter& filter,
                                               const PropertiesTarget& target) {
    // Example: the name O'NEIL with the table prefix gives WHERE TABLE_NAME = 'O''NEIL'.
    std::vector<std::string> lines = {filter.namePrefix + browser::escapeSqlLiteral(target.name) + "'"};
    // ownerPrefix is a C string, so testing its first character tests for the empty prefix.
    if (*filter.ownerPrefix)
        lines.push_back(filter.ownerPrefix + browser::escapeSqlLiteral(target.owner) + "'");
    return lines;
}

std::optional<std::vector<std::string>> propertiesQuery(ObjectKind kind, const PropertiesTarget& target) {
    std::optional<PropertiesFilter> filter = propertiesFilter(kind);
    if (!filter) return std::nullopt;
    // An unreadable file throws here, before any filter work; the lines are only trimmed and
    // extended, never parsed.
    std::vector<std::string> lines = browser::loadQueryFile(filter->queryFile);
    // A file's last empty lines would leave the filter after a blank line.
    while (!lines.empty() && lines.back().find_first_not_of(" \t\r") == std::string::npos)
        lines.pop_back();
    // The filter lines go last, so they must continue the file's final clause.
    for (std::string& line : propertiesFilterLines(*filter, target))
        lines.push_back(std::move(line));
    return lines;
}

std::string propertiesCaption(const std::string& nodeText) {
    return "Propiedades de " + nodeText;
}

int propertiesWindowHeight(int fields) {
    // Example: 10 fields give 10 × 19 + 20 = 210; zero fields still give 20.
    return fields * 19 + 20;
}

}  // namespace orv::tabletools
