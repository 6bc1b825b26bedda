#pragma once

// The queries of the consult-data and modify-data windows over the table
// shown in the object tree, and their captions.

#include <string>
#include <vector>

namespace orv::tabletools {

// "Select *" / "FROM " + the table.
std::vector<std::string> consultDataQuery(const std::string& table);
// "Select T.rowid, T.*" / "FROM T": every row carries its ROWID, so a change
// is written back to the row it came from.
std::vector<std::string> modifyDataQuery(const std::string& table);

// "Filtrar": the rows whose column, as text, holds the value (in any case).
// The column is one of the grid's and is named as a quoted identifier; the
// value is data, bound as :VALOR_FILTRO and never written into the SQL.
struct DataFilter {
    std::string column;
    std::string value;
};
inline constexpr const char* kFilterVariable = "VALOR_FILTRO";
// The query with the filter's WHERE line added.
std::vector<std::string> filteredQuery(std::vector<std::string> query, const DataFilter& filter);

std::string consultDataCaption(const std::string& nodeText);
std::string modifyDataCaption(const std::string& nodeText);

}  // namespace orv::tabletools
