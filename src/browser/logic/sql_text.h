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
    std::string owner;  // empty: the object is named without its owner
    std::string name;
};
std::optional<QualifiedName> splitQualifiedName(std::string_view text);

// The object a tree node shows: OWNER.NAME split at its "." when the text has
// exactly two parts, otherwise the whole text as the name, without owner.
QualifiedName nodeObjectName(std::string_view displayText);

// A name from the dictionary or the tree as an identifier of a statement,
// written so that Oracle reads it back as the same name: an ordinary
// upper-case name stays bare, any other (lower case, blanks, quotes, a
// dot...) goes between double quotes with its inner quotes doubled.
std::string sqlIdentifier(std::string_view name);

// OWNER.NAME, or NAME alone when the owner is empty, each part an sqlIdentifier().
std::string sqlObjectReference(const QualifiedName& object);

// The text with ASCII letters upper-cased, as Oracle folds unquoted names.
std::string upperCased(std::string_view text);

}  // namespace orv::browser
