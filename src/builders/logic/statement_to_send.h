#pragma once

// What a builder sends to the session from the lines of its SQL view.

#include <QStringList>
#include <string>
#include <vector>

namespace orv::builders {

// The kinds of text the builders run: stored code (a PL/SQL unit that ends
// with its "/" line and keeps its last ";"), a plain statement (one SQL
// statement whose final ";" Oracle would refuse) and plain statements (SQL
// statements each ending with ";" at the end of a line).
enum class StatementShape { StoredCode, PlainStatement, PlainStatements };

// The lines to run: trailing lines that are empty (or hold only a line break)
// removed; for plain statements then one ";" at the end of the last line.
// Empty when nothing but empty lines was given.
std::vector<std::string> linesToSend(const QStringList& lines, StatementShape shape);

// One statement of a builder's text: its lines and the 0-based line of the
// text where it starts.
struct TextPart {
    int firstLine = 0;
    std::vector<std::string> lines;
};

// The statements of the lines to send, to be run in turn: stored code holds
// one unit per "/" line (a package's specification and body), each part
// keeping its "/" line; parts with nothing but blank lines are left out. A
// plain statement is one part. Plain statements end after each line whose
// text ends with ";" (that ";" removed); parts of nothing but blank and
// "--" lines are left out.
std::vector<TextPart> partsToRun(const std::vector<std::string>& lines, StatementShape shape);

}  // namespace orv::builders
