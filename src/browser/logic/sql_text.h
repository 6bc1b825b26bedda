#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv::browser {

// The text with every single quote doubled, ready to stand between the quotes
// of an SQL string literal: a value pasted into SQL stays data.
std::string escapeSqlLiteral(std::string_view value);

// An owner-qualified object text split at its ".": owner and name when the
// text has exactly two parts, nothing otherwise.
struct QualifiedName {
    std::string owner;
    std::string name;
};
std::optional<QualifiedName> splitQualifiedName(std::string_view text);

// The text with ASCII letters upper-cased, as Oracle folds unquoted names.
std::string upperCased(std::string_view text);

}  // namespace orv::browser
