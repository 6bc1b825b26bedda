#pragma once

// The compile-time check of a stored PL/SQL unit.

#include <string>
#include <string_view>
#include <vector>

namespace orv::localdb {

// One compilation error as USER_ERRORS shows it.
struct PlsqlUnitError {
    int line = 0;      // 1-based, within the unit's source
    int position = 0;  // 1-based column
    std::string text;  // "PLS-00103: Encountered the symbol ..."
};

// Checks the source of a stored unit as USER_SOURCE keeps it: the text from
// PROCEDURE, FUNCTION, PACKAGE [BODY], TRIGGER or TYPE [BODY] to its end. An
// empty result means the unit compiles.
std::vector<PlsqlUnitError> checkPlsqlUnit(std::string_view unitSource);

}  // namespace orv::localdb
