#include "browser/logic/object_queries.h"

#include <optional>

#include "browser/logic/sql_text.h"

namespace orv::browser {

std::vector<std::string> describeQuery(const std::string& nodeText, const std::string& sessionUser) {
    std::vector<std::string> lines = {
        "Select COLUMN_NAME \"COLUMNA\",DATA_TYPE \"TIPO\",DATA_LENGTH \"LONGITUD\",DATA_DEFAULT \"POR "
        "DEFECTO\", "
        "NULLABLE \"NULO?\"",
        "FROM ALL_TAB_COLUMNS"};
    std::optional<QualifiedName> parts = splitQualifiedName(nodeText);
    const std::string name = parts ? parts->name : nodeText;
    const std::string owner = parts ? parts->owner : upperCased(sessionUser);
    lines.push_back("WHERE TABLE_NAME LIKE '" + escapeSqlLiteral(name) + "'");
    lines.push_back("AND OWNER LIKE '" + escapeSqlLiteral(owner) + "'");
    return lines;
}

int describeWindowHeight(long long rows) {
    return static_cast<int>(rows * 19 + 62);
}

std::string viewCodeQuery(const std::string& nodeText) {
    std::optional<QualifiedName> parts = splitQualifiedName(nodeText);
    if (parts)
        return "SELECT TEXT FROM ALL_SOURCE WHERE NAME LIKE '" + escapeSqlLiteral(parts->name) + "'" +
               " AND OWNER LIKE '" + escapeSqlLiteral(parts->owner) + "'" + " ORDER BY LINE ASC";
    return "SELECT TEXT FROM ALL_SOURCE WHERE NAME LIKE '" + escapeSqlLiteral(nodeText) + "'" +
           " ORDER BY LINE ASC";
}

std::string describeCaption(const std::string& nodeText) {
    return "Columnas de " + nodeText;
}
std::string viewCodeCaption(const std::string& nodeText) {
    return "Ver código asociado a " + nodeText;
}

}  // namespace orv::browser
