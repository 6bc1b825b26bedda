#pragma once

// The pieces every generated statement is made of: indents of the configured
// tab width, comment lines made from a memo, and text the user typed as data
// (a path inside quotes, a line of a comment) written so that it stays data.

#include <QString>
#include <QStringList>

namespace orv::builders {

// One indent level: tabWidth spaces (levels times that).
QString indent(int tabWidth, int levels = 1);

// The lines of a memo's text, split at every kind of line break. An empty
// text has no lines.
QStringList memoLines(const QString& text);

// The memo lines as comment lines, "-- " + line each. A line break inside a
// given line cannot end the comment early: each piece becomes a comment line
// of its own.
QStringList commentLines(const QStringList& lines);

// Text for the rest of one "--" comment line: line breaks become spaces.
QString commentText(const QString& text);

// A single-quoted SQL string literal holding text as it is (quotes doubled).
QString quotedLiteral(const QString& text);

// The text as a user means it when a field must not be empty: blanks around
// it do not count.
inline bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

}  // namespace orv::builders
