/*
 * Reads dictionary names for the builders. Each query has its SQL lines set, is executed, has one
 * field read from every row until eof and is then closed.
 */
#include "builders/logic/builder_lookups.h"

#include "oracle/query.h"

namespace orv::builders {

namespace {

QStringList readColumn(oracle::Query& query, const char* field) {
    // Expects the SQL and any variables to be set already; it runs the query and reads the field
    // from each row in order.
    query.execute();
    QStringList names;
    for (; !query.eof(); query.next())
        names << QString::fromStdString(query.field(field));
    query.close();
    return names;
}

// Moves the SQL lines into the query instead of copying them.
QStringList readColumn(oracle::Session& session, std::vector<std::string> sql, const char* field) {
    oracle::Query query(&session);
    query.sql() = std::move(sql);
    return readColumn(query, field);
}

}  // namespace

QStringList userTableNames(oracle::Session& session) {
    return readColumn(session, {"SELECT TABLE_NAME", "FROM USER_TABLES"}, "TABLE_NAME");
}

QStringList tableColumnNames(oracle::Session& session, const QString& table) {
    oracle::Query query(&session);
    query.sql() = {"SELECT COLUMN_NAME", "FROM USER_TAB_COLUMNS", "WHERE UPPER(TABLE_NAME) = UPPER(:TABLA)",
                   "ORDER BY COLUMN_ID"};
    // The table name is bound as :TABLA instead of being pasted into the SQL, so a name holding
    // quotes can't change the statement.
    query.declareVariable("TABLA", oracle::BindVariable::Type::String);
    query.setVariable("TABLA", table.toStdString());
    return readColumn(query, "COLUMN_NAME");
}

QStringList userTablespaceNames(oracle::Session& session) {
    return readColumn(session, {"SELECT TABLESPACE_NAME", "FROM USER_TABLESPACES"}, "TABLESPACE_NAME");
}

}  // namespace orv::builders
