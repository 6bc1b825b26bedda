/*
 * Builds the SQL and the window captions for describing a table's columns and for showing stored
 * source code. The object is taken from a tree node's text through nodeObjectName, and its parts
 * are pasted in as escaped literals.
 */
#include "browser/logic/object_queries.h"

#include "browser/logic/sql_text.h"

namespace orv::browser {

std::vector<std::string> describeQuery(const std::string& nodeText, const std::string& sessionUser) {
    std::vector<std::string> lines = {
        "Select COLUMN_NAME \"COLUMNA\",DATA_TYPE \"TIPO\",DATA_LENGTH \"LONGITUD\",DATA_DEFAULT \"POR "
        "DEFECTO\", "
        "NULLABLE \"NULO?\"",
        "FROM ALL_TAB_COLUMNS"};
    const QualifiedName object = nodeObjectName(nodeText);
    // A bare "emp" shown to session user "scott" is looked up with owner SCOTT; the name itself is
    // not upper-cased.
    const std::string owner = object.owner.empty() ? upperCased(sessionUser) : object.owner;
    lines.push_back("WHERE TABLE_NAME = '" + escapeSqlLiteral(object.name) + "'");
    lines.push_back("AND OWNER = '" + escapeSqlLiteral(owner) + "'");
    return lines;
}

int describeWindowHeight(long long rows) {
    // Three rows give 3 * 19 + 62 = 119.
    return static_cast<int>(rows * 19 + 62);
}

std::string viewCodeQuery(const std::string& nodeText) {
    const QualifiedName object = nodeObjectName(nodeText);
    std::string query = "SELECT TEXT FROM ALL_SOURCE WHERE NAME = '" + escapeSqlLiteral(object.name) + "'";
    // Without an owner there is no OWNER condition, so same-named code of every owner is listed.
    if (!object.owner.empty()) query += " AND OWNER = '" + escapeSqlLiteral(object.owner) + "'";
    return query + " ORDER BY LINE ASC";
}

std::string describeCaption(const std::string& nodeText) {
    return "Columnas de " + nodeText;
}
std::string viewCodeCaption(const std::string& nodeText) {
    return "Ver código asociado a " + nodeText;
}

}  // namespace orv::browser
