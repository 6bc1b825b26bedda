/*
 * Supplies the comment editor's dictionary queries as lists of SQL lines and builds the COMMENT ON
 * statements, with table and column names passed through identifier and the text through
 * escapeSqlLiteral between single quotes.
 */
#include "tabletools/logic/comments_statements.h"

#include "browser/logic/sql_text.h"
#include "tabletools/logic/dictionary_names.h"

namespace orv::tabletools {

std::vector<std::string> commentTablesQuery() {
    return {"SELECT TABLE_NAME", "FROM USER_TABLES"};
}

std::vector<std::string> tableCommentQuery() {
    return {"SELECT COMMENTS", "FROM USER_TAB_COMMENTS", "WHERE UPPER(TABLE_NAME) = :TABLA"};
}

std::vector<std::string> commentColumnsQuery() {
    // In column order, so the list reads like the table.
    return {"SELECT COLUMN_NAME", "FROM USER_TAB_COLUMNS", "WHERE UPPER(TABLE_NAME) = :TABLA",
            "ORDER BY COLUMN_ID"};
}

std::vector<std::string> columnCommentQuery() {
    // Both sides are upper-cased here, so the table and column binds match whatever their case.
    return {"SELECT COMMENTS", "FROM USER_COL_COMMENTS", "WHERE (UPPER(TABLE_NAME) = UPPER(:TABLA))",
            "  AND (UPPER(COLUMN_NAME) = UPPER(:COLUMNA))"};
}

std::string tableCommentStatement(const std::string& table, const std::string& text) {
    return "COMMENT ON TABLE " + identifier(table) + " IS '" + browser::escapeSqlLiteral(text) + "'";
}

std::string columnCommentStatement(const std::string& table, const std::string& column,
                                   const std::string& text) {
    // The column is qualified by its table, giving COMMENT ON COLUMN T.C IS '...' with each name
    // converted on its own.
    return "COMMENT ON COLUMN " + identifier(table) + "." + identifier(column) + " IS '" +
           browser::escapeSqlLiteral(text) + "'";
}

}  // namespace orv::tabletools
