#pragma once

// The dictionary look-ups of the index and user builders. Each runs on the
// session it is given and returns the names in the order the database
// returns them; an OracleError reaches the caller.

#include <string>
#include <vector>

namespace orv::oracle {
class Session;
}

namespace orv::builders {

// The SQL of the look-ups, one line per entry.
std::vector<std::string> userTablesQuery();
std::vector<std::string> tableColumnsQuery();  // with the bind variable :TABLA
std::vector<std::string> userTablespacesQuery();

// TABLE_NAME of USER_TABLES.
std::vector<std::string> userTableNames(oracle::Session& session);
// COLUMN_NAME of USER_TAB_COLUMNS for the table, whose name is compared
// without regard to case and passed as a bind variable.
std::vector<std::string> tableColumnNames(oracle::Session& session, const std::string& table);
// TABLESPACE_NAME of USER_TABLESPACES.
std::vector<std::string> userTablespaceNames(oracle::Session& session);

}  // namespace orv::builders
