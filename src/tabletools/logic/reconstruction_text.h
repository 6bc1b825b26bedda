#pragma once

// The whole reconstruction as the window and orvane-cli --ddl write it.

#include <optional>
#include <string>
#include <vector>

namespace orv::oracle {
class Session;
}

namespace orv::tabletools {

// The CREATE TABLE text of the table the typed name resolves to (TABLE or
// OWNER.TABLE); nullopt when it resolves to none. Database errors propagate.
std::optional<std::vector<std::string>> createTableText(oracle::Session& session, const std::string& typed,
                                                        int indentWidth);

// The message when the name resolves to no table.
inline constexpr const char* kTableDoesNotExist = "La tabla no existe";

// The indent of generated SQL: the editor's tab width in the settings.
int configuredIndentWidth();

}  // namespace orv::tabletools
