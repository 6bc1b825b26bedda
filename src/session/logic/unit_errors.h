#pragma once

// Where a stored unit created with compilation errors (ORA-24344) went wrong:
// the first of its errors in the data dictionary, placed on the line of the
// CREATE statement's text that holds it.

#include <optional>
#include <string>
#include <vector>

#include "session/logic/session_runner.h"

namespace orv::oracle {
class Session;
}

namespace orv::session {

// The kind and name of the stored unit a CREATE statement makes, with the
// 0-based line of the text where Oracle's numbering of the unit's lines
// starts: its kind word, or for a trigger its DECLARE or BEGIN.
struct CreatedUnit {
    std::string type;   // as USER_ERRORS spells it: "PROCEDURE", "PACKAGE BODY", ...
    std::string owner;  // empty when not qualified
    std::string name;   // as the dictionary holds it
    int firstLine = 0;
};

// Nothing when the text creates no procedure, function, package, package
// body, type, type body or trigger.
std::optional<CreatedUnit> createdUnit(const std::vector<std::string>& lines);

// The unit's errors (USER_ERRORS, or ALL_ERRORS for another owner) in their
// order as errors of the run: the 1-based line of the text (0 when the error
// has no line) and the error's text. None when the unit cannot be told or has
// no error. Database errors propagate.
std::vector<RunError> unitErrors(oracle::Session& session, const std::vector<std::string>& lines);
// The first of them; nothing when there is none.
std::optional<RunError> firstUnitError(oracle::Session& session, const std::vector<std::string>& lines);

}  // namespace orv::session
