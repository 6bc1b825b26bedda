#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "oracle/connection.h"

namespace orv::oracle {
class DataSet;
}

namespace orv::browser {

// Who looks at the tree: the session's logon user name and its role.
struct TreeViewer {
    std::string logonUser;
    oracle::ConnectAs connectAs = oracle::ConnectAs::Normal;
};

// The text of an object node from the first two columns of its row. When the
// first column is named OWNER or SEQUENCE_OWNER the object is qualified
// ("OWNER.NAME") if its owner is not the viewer (the logon user in upper case)
// or the viewer is connected as SYSDBA, and is the name alone otherwise; any
// other first column is the text itself.
std::string objectDisplayText(std::string_view firstColumnName, std::string_view firstValue,
                              std::string_view secondValue, const TreeViewer& viewer);

// The display texts of every row of an open data set, in row order.
std::vector<std::string> folderDisplayTexts(oracle::DataSet& rows, const TreeViewer& viewer);

}  // namespace orv::browser
