#include "browser/logic/display_text.h"

#include "browser/logic/sql_text.h"
#include "oracle/data_set.h"

namespace orv::browser {

std::string objectDisplayText(std::string_view firstColumnName, std::string_view firstValue,
                              std::string_view secondValue, const TreeViewer& viewer) {
    std::string column = upperCased(firstColumnName);
    if (column != "OWNER" && column != "SEQUENCE_OWNER") return std::string(firstValue);
    if (firstValue != upperCased(viewer.logonUser) || viewer.connectAs == oracle::ConnectAs::SysDba)
        return std::string(firstValue) + "." + std::string(secondValue);
    return std::string(secondValue);
}

std::vector<std::string> folderDisplayTexts(oracle::DataSet& rows, const TreeViewer& viewer) {
    std::vector<std::string> texts;
    if (rows.fieldCount() == 0) return texts;
    const std::string firstName = rows.field(0).name();
    const bool hasSecond = rows.fieldCount() > 1;
    for (rows.first(); !rows.eof(); rows.next()) {
        texts.push_back(objectDisplayText(firstName, rows.field(0).text(),
                                          hasSecond ? rows.field(1).text() : std::string(), viewer));
    }
    return texts;
}

}  // namespace orv::browser
