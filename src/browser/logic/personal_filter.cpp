/*
 * Supplies the personalised filter dialog's list texts and editor choices, and turns a
 * PersonalFilter into a WHERE clause over ALL_OBJECTS. The property, comparison and status are
 * indexes into the lists returned here. So kOwnerProperty to kStatusProperty follow the order of
 * personalFilterProperties, and status 1 matches the second state entry.
 */
#include "browser/logic/personal_filter.h"

#include "browser/logic/sql_text.h"

namespace orv::browser {

const std::vector<std::string>& personalFilterProperties() {
    static const std::vector<std::string> items = {"PROPIETARIO", "FECHA DE CREACIÓN", "FECHA DE ÚLTIMO USO",
                                                   "ESTADO"};
    return items;
}

const std::vector<std::string>& personalFilterComparisons() {
    static const std::vector<std::string> items = {"=", "<", ">", "<=", ">="};
    return items;
}

const std::vector<std::string>& personalFilterStates() {
    static const std::vector<std::string> items = {"VÁLIDO", "INVÁLIDO"};
    return items;
}

PersonalFilterEditors personalFilterEditors(int property) {
    PersonalFilterEditors editors;
    // A property outside 0-3 turns on no editor.
    switch (property) {
        case kOwnerProperty:
            editors.owner = true;
            break;
        case kCreatedProperty:
        case kLastDdlProperty:
            editors.comparison = true;
            editors.date = true;
            break;
        case kStatusProperty:
            editors.status = true;
            break;
        default:
            break;
    }
    return editors;
}

namespace {

// The date as the dialog's mask gives it, read with that mask whatever the
// session's date format is, and compared by day.
std::string dateCondition(const char* column, const PersonalFilter& filter) {
    const auto& comparisons = personalFilterComparisons();
    // Comparison 3 gives "<="; a negative or too large index falls back to "=".
    const std::string& op = filter.comparison >= 0 && filter.comparison < static_cast<int>(comparisons.size())
                                ? comparisons[static_cast<std::size_t>(filter.comparison)]
                                : comparisons[0];
    return std::string("WHERE TRUNC(") + column + ") " + op + " TO_DATE('" +
           escapeSqlLiteral(filter.dateText.toStdString()) + "', 'DD/MM/RR')";
}

}  // namespace

std::vector<std::string> personalisedQueryLines(const PersonalFilter& filter) {
    std::vector<std::string> lines = {"SELECT * FROM ALL_OBJECTS"};
    switch (filter.property) {
        case kCreatedProperty:
            lines.push_back(dateCondition("CREATED", filter));
            break;
        case kLastDdlProperty:
            lines.push_back(dateCondition("LAST_DDL_TIME", filter));
            break;
        case kStatusProperty:
            // Any status other than 1 is taken as VALID.
            lines.push_back(std::string("WHERE STATUS = '") + (filter.status == 1 ? "INVALID" : "VALID") +
                            "'");
            break;
        default:
            // Reached for the owner property and for any property outside the four. LIKE lets a
            // typed % or _ match several owners.
            lines.push_back("WHERE OWNER LIKE '" + escapeSqlLiteral(filter.owner.toStdString()) + "'");
            break;
    }
    return lines;
}

std::string personalisedTypeLine(const std::string& objectType) {
    // Starts with AND, so it only fits after the WHERE line that personalisedQueryLines ends with.
    return "AND OBJECT_TYPE LIKE '" + escapeSqlLiteral(objectType) + "'";
}

}  // namespace orv::browser
