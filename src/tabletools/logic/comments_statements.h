#pragma once

// The queries and statements of the comments editor: the user's tables and
// their columns, the comment of each, and the COMMENT ON statements that store
// a text. The text is data: its quotes are doubled, so whatever the user types
// is stored as typed and cannot change the statement.

#include <string>
#include <vector>

namespace orv::tabletools {

// One column TABLE_NAME.
std::vector<std::string> commentTablesQuery();
// COMMENTS of the table bound as :TABLA.
std::vector<std::string> tableCommentQuery();
// COLUMN_NAME of the columns of the table bound as :TABLA, in column order.
std::vector<std::string> commentColumnsQuery();
// COMMENTS of the column bound as :COLUMNA of the table bound as :TABLA.
std::vector<std::string> columnCommentQuery();

// "COMMENT ON TABLE T IS '...'" and "COMMENT ON COLUMN T.C IS '...'"; the
// text whole, line breaks included.
std::string tableCommentStatement(const std::string& table, const std::string& text);
std::string columnCommentStatement(const std::string& table, const std::string& column,
                                   const std::string& text);

}  // namespace orv::tabletools
