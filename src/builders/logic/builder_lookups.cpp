#include "builders/logic/builder_lookups.h"

#include "oracle/query.h"

namespace orv::builders {

namespace {

std::vector<std::string> readColumn(oracle::Query& query, const char* field) {
    query.execute();
    std::vector<std::string> names;
    for (; !query.eof(); query.next())
        names.push_back(query.field(field));
    query.close();
    return names;
}

std::vector<std::string> readColumn(oracle::Session& session, std::vector<std::string> sql,
                                    const char* field) {
    oracle::Query query(&session);
    query.sql() = std::move(sql);
    return readColumn(query, field);
}

}  // namespace

std::vector<std::string> userTablesQuery() {
    return {"SELECT TABLE_NAME", "FROM USER_TABLES"};
}

std::vector<std::string> tableColumnsQuery() {
    return {"SELECT COLUMN_NAME", "FROM USER_TAB_COLUMNS", "WHERE UPPER(TABLE_NAME) = UPPER(:TABLA)",
            "ORDER BY COLUMN_ID"};
}

std::vector<std::string> userTablespacesQuery() {
    return {"SELECT TABLESPACE_NAME", "FROM USER_TABLESPACES"};
}

std::vector<std::string> userTableNames(oracle::Session& session) {
    return readColumn(session, userTablesQuery(), "TABLE_NAME");
}

std::vector<std::string> tableColumnNames(oracle::Session& session, const std::string& table) {
    oracle::Query query(&session);
    query.sql() = tableColumnsQuery();
    query.declareVariable("TABLA", oracle::BindVariable::Type::String);
    query.setVariable("TABLA", table);
    return readColumn(query, "COLUMN_NAME");
}

std::vector<std::string> userTablespaceNames(oracle::Session& session) {
    return readColumn(session, userTablespacesQuery(), "TABLESPACE_NAME");
}

}  // namespace orv::builders
