/*
 * Text helpers used to build generated SQL statements and their comments.
 */
#include "builders/logic/generated_lines.h"

#include <QRegularExpression>

namespace orv::builders {

namespace {

// Compiled once. "\r\n" is listed before "\r", so a CRLF pair counts as one break and not two.
const QRegularExpression& lineBreak() {
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n|\u2028|\u2029"));
    return breaks;
}

}  // namespace

QString indent(int tabWidth, int levels) {
    return QString(tabWidth * levels, QLatin1Char(' '));
}

QStringList memoLines(const QString& text) {
    // Without this check, splitting an empty text would give one empty line instead of none.
    if (text.isEmpty()) return {};
    return text.split(lineBreak());
}

QStringList commentLines(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines) {
        // An empty line still becomes a comment line, so the memo's blank lines are kept.
        if (line.isEmpty()) {
            out << QStringLiteral("-- ");
            continue;
        }
        for (const QString& piece : memoLines(line))
            out << QStringLiteral("-- ") + piece;
    }
    return out;
}

QString commentText(const QString& text) {
    QString out = text;
    return out.replace(lineBreak(), QStringLiteral(" "));
}

QString quotedLiteral(const QString& text) {
    QString doubled = text;
    // For example O'Brien becomes 'O''Brien'.
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

}  // namespace orv::builders
