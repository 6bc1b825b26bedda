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

std::string consultDataCaption(const std::string& nodeText);
std::string modifyDataCaption(const std::string& nodeText);

}  // namespace orv::tabletools
