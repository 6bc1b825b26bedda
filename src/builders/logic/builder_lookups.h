#pragma once

// The dictionary look-ups of the index and user builders. Each runs on the
// session it is given and returns the names in the order the database
// returns them; an OracleError reaches the caller.

#include <QString>
#include <QStringList>

namespace orv::oracle {
class Session;
}

namespace orv::builders {

// TABLE_NAME of USER_TABLES.
QStringList userTableNames(oracle::Session& session);
// COLUMN_NAME of USER_TAB_COLUMNS for the table, whose name is compared
// without regard to case and passed as the bind variable :TABLA.
QStringList tableColumnNames(oracle::Session& session, const QString& table);
// TABLESPACE_NAME of USER_TABLESPACES.
QStringList userTablespaceNames(oracle::Session& session);

}  // namespace orv::builders
