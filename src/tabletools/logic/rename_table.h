#pragma once

// The rename dialog's statement and the reminder it leaves in "Mensajes".

#include <string>
#include <vector>

namespace orv::tabletools {

// "Alter Table " + the table shown in the tree (its parts quoted where they
// need it: the user did not type them) + " rename to " + the new name as
// the user typed it.
std::string renameTableStatement(const std::string& nodeText, const std::string& newName);

// The three lines written to "Mensajes" after a rename.
const std::vector<std::string>& renameReminderLines();

}  // namespace orv::tabletools
