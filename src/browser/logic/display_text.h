#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "browser/logic/sql_text.h"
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

// An object node of the tree: its display text and the object it stands for,
// owner (empty when the text shows the name alone) and name as the
// dictionary gave them. Statements are built from the object, never from
// the text: a name may itself hold a "." or anything else.
struct ObjectNode {
    std::string text;
    QualifiedName object;
};
ObjectNode objectNode(std::string_view firstColumnName, std::string_view firstValue,
                      std::string_view secondValue, const TreeViewer& viewer);

// The nodes of every row of an open data set, in row order.
std::vector<ObjectNode> folderNodes(oracle::DataSet& rows, const TreeViewer& viewer);
// Their display texts.
std::vector<std::string> folderDisplayTexts(oracle::DataSet& rows, const TreeViewer& viewer);

}  // namespace orv::browser
