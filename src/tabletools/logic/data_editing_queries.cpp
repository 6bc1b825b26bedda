#include "tabletools/logic/data_editing_queries.h"

namespace orv::tabletools {

std::vector<std::string> consultDataQuery(const std::string& table) {
    return {"Select *", "FROM " + table};
}

std::vector<std::string> modifyDataQuery(const std::string& table) {
    return {"Select " + table + ".rowid, " + table + ".*", "FROM " + table};
}

std::string consultDataCaption(const std::string& nodeText) {
    return "Consultar datos de la tabla " + nodeText;
}

std::string modifyDataCaption(const std::string& nodeText) {
    return "Modificar datos de la tabla " + nodeText;
}

}  // namespace orv::tabletools
