/*
 * Turns dictionary rows into tree nodes. objectNode decides from the first column's name whether a
 * row carries an owner, folderNodes applies it to every row of an open data set, and
 * folderDisplayTexts keeps only the texts.
 */
#include "browser/logic/display_text.h"

#include "oracle/data_set.h"

namespace orv::browser {

ObjectNode objectNode(std::string_view firstColumnName, std::string_view firstValue,
                      std::string_view secondValue, const TreeViewer& viewer) {
    std::string column = upperCased(firstColumnName);
    // Column names are compared upper-cased. With any other column, the first value is both the
    // text and the name, and the owner is empty.
    if (column != "OWNER" && column != "SEQUENCE_OWNER")
        return {std::string(firstValue), {std::string(), std::string(firstValue)}};
    // The owner value is compared as given, while the logon user is upper-cased. For logon
    // "scott", the row ("SCOTT", "EMP") shows "EMP"; connected as SYSDBA it shows "SCOTT.EMP" with
    // owner SCOTT.
    if (firstValue != upperCased(viewer.logonUser) || viewer.connectAs == oracle::ConnectAs::SysDba)
        return {std::string(firstValue) + "." + std::string(secondValue),
                {std::string(firstValue), std::string(secondValue)}};
    return {std::string(secondValue), {std::string(), std::string(secondValue)}};
}

std::string objectDisplayText(std::string_view firstColumnName, std::string_view firstValue,
                              std::string_view secondValue, const TreeViewer& viewer) {
    return objectNode(firstColumnName, firstValue, secondValue, viewer).text;
}

std::vector<ObjectNode> folderNodes(oracle::DataSet& rows, const TreeViewer& viewer) {
    std::vector<ObjectNode> nodes;
    // A set with no columns gives no nodes and is not walked.
    if (rows.fieldCount() == 0) return nodes;
    const std::string firstName = rows.field(0).name();
    const bool hasSecond = rows.fieldCount() > 1;
    // The walk moves the set's cursor from its first row to its end. A one-column set gives every
    // row an empty second value.
    for (rows.first(); !rows.eof(); rows.next()) {
        nodes.push_back(objectNode(firstName, rows.field(0).text(),
                                   hasSecond ? rows.field(1).text() : std::string(), viewer));
    }
    return nodes;
}

std::vector<std::string> folderDisplayTexts(oracle::DataSet& rows, const TreeViewer& viewer) {
    std::vector<std::string> texts;
    for (ObjectNode& node : folderNodes(rows, viewer))
        texts.push_back(std::move(node.text));
    return texts;
}

}  // namespace orv::browser
