#pragma once

// The index builder's checks, the CREATE INDEX statement it generates and the
// moves between its two column lists.

#include <QList>
#include <QString>
#include <QStringList>

namespace orv::builders {

// In the order of the "Tipo de índice" radio group.
enum class IndexKind { Simple = 0, ReverseKey = 1, Bitmap = 2 };

struct IndexForm {
    QString name;
    QString table;  // empty while no table is chosen
    IndexKind kind = IndexKind::Simple;
    QStringList columns;  // "Columnas del índice", in index order
};

QString indexCheck(const IndexForm& form);
QStringList indexStatement(const IndexForm& form, int tabWidth);

// Rows of a list, ascending.
using Rows = QList<int>;

// Appends the entries at rows of from, in list order, to the end of to and
// removes them from from ("Agregar", "Quitar" and the double click).
void moveEntries(QStringList& from, const Rows& rows, QStringList& to);

// Moves every entry at rows one place up (down), working from the top (the
// bottom); nothing moves when the first (last) entry is among them. Returns
// the rows where the entries now are.
Rows moveUp(QStringList& items, const Rows& rows);
Rows moveDown(QStringList& items, const Rows& rows);

}  // namespace orv::builders
