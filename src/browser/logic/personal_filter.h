#pragma once

#include <string>
#include <vector>

#include "config/settings.h"

namespace orv::browser {

// The personalised object filter's settings are config::PersonalFilter.
using PersonalFilter = config::PersonalFilter;
inline constexpr int kOwnerProperty = 0;
inline constexpr int kCreatedProperty = 1;
inline constexpr int kLastDdlProperty = 2;
inline constexpr int kStatusProperty = 3;

// The texts of the dialog's lists.
const std::vector<std::string>& personalFilterProperties();
const std::vector<std::string>& personalFilterComparisons();
const std::vector<std::string>& personalFilterStates();

// Which value editors the dialog shows for a property.
struct PersonalFilterEditors {
    bool owner = false;       // EdtProp
    bool comparison = false;  // CBIgualdad
    bool date = false;        // MEFecha
    bool status = false;      // CBEstado
};
PersonalFilterEditors personalFilterEditors(int property);

// The first lines of the personalised query: "SELECT * FROM ALL_OBJECTS" and
// the WHERE line of the chosen property. Typed values are pasted as data
// (quotes doubled); dates are read as dd/mm/yy and compared by day. An index
// out of its list counts as its first entry.
std::vector<std::string> personalisedQueryLines(const PersonalFilter& filter);

// The line that restricts the personalised query to one object type.
std::string personalisedTypeLine(const std::string& objectType);

}  // namespace orv::browser
