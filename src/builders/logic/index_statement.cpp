/*
 * Checks the index form, writes its CREATE INDEX statement and moves entries within and between
 * the builder's column lists.
 */
#include "builders/logic/index_statement.h"

#include "builders/logic/generated_lines.h"

namespace orv::builders {

// Returns the message for the first empty field, checked in the order name, table, columns; an
// empty result means the form is complete.
QString indexCheck(const IndexForm& form) {
    if (form.name.isEmpty()) return QStringLiteral("Debe introducir un nombre para el índice");
    if (form.table.isEmpty()) return QStringLiteral("Debe seleccionar una tabla");
    if (form.columns.isEmpty()) return QStringLiteral("Debe haber al menos una columna en el índice");
    return {};
}

// For example, a Bitmap index IX on table T with columns A and B and tab width 2 gives "CREATE
// BITMAP INDEX IX" and "  ON T (A, B);". A ReverseKey index adds "  REVERSE;" as a last line.
QStringList indexStatement(const IndexForm& form, int tabWidth) {
    const QString in = indent(tabWidth);
    QStringList lines = {(form.kind == IndexKind::Bitmap ? QStringLiteral("CREATE BITMAP INDEX ")
                                                         : QStringLiteral("CREATE INDEX ")) +
                             form.name,
                         in + QStringLiteral("ON ") + form.table + QStringLiteral(" (") +
                             form.columns.join(QStringLiteral(", ")) + QLatin1Char(')')};
    if (form.kind == IndexKind::ReverseKey) lines << in + QStringLiteral("REVERSE");
    // The semicolon goes on whichever line ends the statement.
    lines.last() += QLatin1Char(';');
    return lines;
}

void moveEntries(QStringList& from, const Rows& rows, QStringList& to) {
    for (int row : rows)
        to << from.at(row);
    // Removes from the highest row down, so the rows still to be removed keep their positions.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        from.removeAt(*row);
}

Rows moveUp(QStringList& items, const Rows& rows) {
    if (rows.isEmpty() || rows.first() == 0) return rows;
    Rows moved;
    for (int row : rows) {
        // With rows in ascending order, working from the top keeps neighbouring selections
        // together: for items a b c d and rows [2,3], the swaps give a c d b and the result [1,2].
        items.swapItemsAt(row - 1, row);
        moved << row - 1;
    }
    return moved;
}

Rows moveDown(QStringList& items, const Rows& rows) {
    if (rows.isEmpty() || rows.last() + 1 >= items.size()) return rows;
    Rows moved = rows;
    // Works from the bottom for the same reason: for items a b c d and rows [1,2], the swaps give
    // a d b c and the result [2,3].
    for (qsizetype i = rows.size(); i-- > 0;) {
        items.swapItemsAt(rows[i], rows[i] + 1);
        moved[i] = rows[i] + 1;
    }
    return moved;
}

}  // namespace orv::builders
