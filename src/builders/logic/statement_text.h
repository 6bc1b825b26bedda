#pragma once

// Pieces shared by the generators of plain DDL statements: the indent of the
// tab width, the "--" lines of a comment memo, the closing ";" and quoted
// string literals.

#include <string>
#include <string_view>
#include <vector>

namespace orv::builders {

// One level of indent: width blanks.
std::string indent(int width);

// Appends "-- " + line for every line of a comment memo. A line break inside
// a line (a lone "\r" pasted in) starts a "--" line of its own, so that no
// comment text can spill out of its comment into the statement.
void appendCommentLines(std::vector<std::string>& out, const std::vector<std::string>& comment);

// Appends ";" to the last line (nothing when there is no line).
void closeStatement(std::vector<std::string>& lines);

// text between single quotes, each quote inside doubled.
std::string quotedLiteral(std::string_view text);

// True when every line is empty or blank.
bool allBlank(const std::vector<std::string>& lines);

}  // namespace orv::builders
