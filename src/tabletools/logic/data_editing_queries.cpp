/*
 * Builds the data windows' queries as SQL lines, inserting the table name as given, and appends a
 * bound filter line to either query.
 */
#include "tabletools/logic/data_editing_queries.h"

namespace orv::tabletools {

std::vector<std::string> consultDataQuery(const std::string& table) {
    return {"Select *", "FROM " + table};
}

std::vector<std::string> modifyDataQuery(const std::string& table) {
    return {"Select " + table + ".rowid, " + table + ".*", "FROM " + table};
}

std::vector<std::string> filteredQuery(std::vector<std::string> query, const DataFilter& filter) {
    // Wraps the name in double quotes and doubles any inner quote, so a column a"b becomes "a""b".
    std::string column = "\"";
    for (char c : filter.column)
        column += c == '"' ? std::string("\"\"") : std::string(1, c);
    column += '"';
    query.push_back("WHERE INSTR(UPPER(TO_CHAR(" + column + ")), UPPER(:" + kFilterVariable + ")) > 0");
    return query;
}

std::string consultDataCaption(const std::string& nodeText) {
    return "Consultar datos de la tabla " + nodeText;
}

std::string modifyDataCaption(const std::string& nodeText) {
    return "Modificar datos de la tabla " + nodeText;
}

}  // namespace orv::tabletools
