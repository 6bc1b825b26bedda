#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace orv::session {

// The editor lines as statement mode sends them: trailing empty lines (or lines
// holding only a line break) removed, then one final ";" of the last line.
// Empty when no line is left.
std::vector<std::string> trimStatementLines(std::vector<std::string> lines);

// A range of 0-based lines, both ends included; empty when last < first.
struct LineRange {
    std::size_t first = 1;
    std::size_t last = 0;
    bool empty() const { return last < first; }
};

// The statement under the caret (Ctrl+Enter): the lines around the caret's
// 0-based line, delimited by blank lines and by lines ending in ";". A
// PL/SQL block or stored unit (starting with DECLARE, BEGIN or CREATE [OR
// REPLACE] PROCEDURE/FUNCTION/PACKAGE/TRIGGER/TYPE) is delimited by blank
// lines only, its ";" being its own. Empty when the caret is on a blank line.
LineRange statementAtLine(const std::vector<std::string>& lines, std::size_t caretLine);

// An error line of the "Errores" pane: "L: %5d -> %s".
std::string formatErrorLine(int line, const std::string& message);

// From a 0-based line index, skips lines that are empty or start with "--";
// returns the index of the first other line (lines.size() when none).
std::size_t skipCommentLines(const std::vector<std::string>& lines, std::size_t index);

// The 1-based editor line reported for a failing script command that starts at
// the 0-based index firstLine.
int scriptErrorLine(const std::vector<std::string>& lines, std::size_t firstLine);

// The message of a timed run: "El tiempo empleado ha sido de ..." with hours and
// minutes shown only when not zero, milliseconds always with three digits.
std::string elapsedTimeText(std::chrono::milliseconds elapsed);

// Removes leading and trailing blanks (spaces, tabs, line breaks).
std::string trimBlanks(const std::string& text);

}  // namespace orv::session
