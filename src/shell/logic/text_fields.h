#pragma once

#include <QChar>
#include <QString>

namespace orv::shell {

// Number of separator-delimited fields of a text: 0 for an empty text,
// otherwise 1 + the number of (non-overlapping) occurrences of the separator.
// An empty separator never splits, so any non-empty text has one field.
int CountFields(const QString& text, const QString& separator);

// The n-th field of a separator-delimited text, counting from 1; n <= 1 gives
// the first field. When the text has fewer than n fields the last field is
// returned; when the separator does not occur, the whole text.
QString GetField(const QString& text, QChar separator, int n);

// The text with every occurrence of the pattern replaced, scanning left to
// right, case-sensitively; inserted replacements are not scanned again. An
// empty pattern leaves the text unchanged.
QString ReplaceAllText(const QString& text, const QString& pattern, const QString& replacement);

// True when the whole text matches the pattern: "*" matches any run of
// characters (including none), "?" any one character, and every other
// character itself, case-sensitively.
bool MatchesWildcard(const QString& text, const QString& pattern);

}  // namespace orv::shell
