/*
 * Generates CREATE TABLESPACE in one of six layouts chosen by form.type, from eight sized or
 * counted fields described by a static table. The table gives each field's control names and
 * starting value, which the TablespaceForm constructor copies into a new form. tablespaceUsesField
 * tells which fields a layout reads, and tablespaceUsesBoxes tells which layouts use the boxes.
 * tablespaceStatement builds every clause up front, and each case picks the clauses it needs and
 * writes them in its own order.
 */
#include "builders/logic/tablespace_statement.h"

#include <algorithm>
#include <vector>

#include "builders/logic/generated_lines.h"

namespace orv::builders {

namespace {

using F = TablespaceField;
using T = TablespaceType;

// A value as written: the number and the first letter of its unit.
QString sized(const TablespaceValue& value) {
    // Only the first letter of the unit is kept, so 500 with "KB" gives "500K" and 10 with "MB"
    // gives "10M".
    return QString::number(value.number) + value.unit.left(1);
}

}  // namespace

const std::array<TablespaceFieldInfo, kTablespaceFieldCount>& tablespaceFields() {
    // The two extent counts have no unit list and an empty unit; they are written as bare numbers.
    static const std::array<TablespaceFieldInfo, kTablespaceFieldCount> fields = {{
        {"SpnEdtTamanio", "CmBxUdTamanio", 500, "KB"},
        {"SpnEdtInicial", "CmBxUdInicial", 10, "KB"},
        {"SpnEdtSiguiente", "CmBxUdSiguiente", 50, "KB"},
        {"SpnEdtNumMinExt", nullptr, 1, ""},
        {"SpnEdtNumMaxExt", nullptr, 200, ""},
        {"SpnEdtTamMax", "CmBxUdTamMax", 10, "MB"},
        {"SpnEdtExtMin", "CmBxUdExtMin", 64, "KB"},
        {"SpnEdtUniforme", "CmBxUdExtUniforme", 128, "KB"},
    }};
    return fields;
}

TablespaceForm::TablespaceForm() {
    for (std::size_t i = 0; i < kTablespaceFieldCount; ++i)
        values[i] = {tablespaceFields()[i].start, QLatin1String(tablespaceFields()[i].startUnit)};
}

bool tablespaceUsesField(TablespaceType type, TablespaceField field) {
    // Rows are indexed by the type's underlying value, so their order must follow
    // TablespaceType's. Each row lists the fields that the matching case of tablespaceStatement
    // reads, and the last row, which is empty, reads none.
    static const std::array<std::vector<F>, 6> used = {{
        {F::Size, F::Initial, F::Next, F::MinExtents, F::MaxExtents},
        {F::Size, F::Next, F::MaxSize},
        {F::Size, F::Initial, F::Next, F::MinimumExtent},
        {F::Size, F::UniformExtent},
        {F::UniformExtent},
        {},
    }};
    const std::vector<F>& fields = used[static_cast<std::size_t>(type)];
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

bool tablespaceUsesBoxes(TablespaceType type) {
    // Only the temporary layout goes without the boxes.
    return type != T::Temporary;
}

QString tablespaceCheck(const TablespaceForm& form) {
    if (form.name.isEmpty()) return QStringLiteral("Debe indicar el nombre del tablespace");
    if (form.file.isEmpty()) return QStringLiteral("Debe indicar el nombre del fichero");
    return {};
}

QStringList tablespaceStatement(const TablespaceForm& form, int tabWidth) {
    const QString in = indent(tabWidth);
    // The file name is written as a quoted literal with its quotes doubled, while the tablespace
    // name is written bare.
    const QString file = quotedLiteral(form.file);
    const QString create = QStringLiteral("CREATE TABLESPACE ") + form.name;
    const QString datafile = in + QStringLiteral("DATAFILE ") + file;
    const QString size = QStringLiteral(" SIZE ") + sized(form[F::Size]);
    const QString log = in + (form.logging ? QStringLiteral("LOGGING") : QStringLiteral("NOLOGGING"));
    const QString state = in + (form.online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"));
    const QString kind = in + (form.permanent ? QStringLiteral("PERMANENT") : QStringLiteral("TEMPORARY"));
    // The storage and uniform clauses are built for every type, including types that never use
    // them; each case picks what it writes.
    const QString storage = in + QStringLiteral("DEFAULT STORAGE (INITIAL ") + sized(form[F::Initial]) +
                            QStringLiteral(" NEXT ") + sized(form[F::Next]) + QLatin1Char(')');
    const QString uniform =
        in + QStringLiteral("EXTENT MANAGEMENT LOCAL UNIFORM SIZE ") + sized(form[F::UniformExtent]);

    QStringList lines;
    switch (form.type) {
        case T::DefaultStorage:
            // MINEXTENTS and MAXEXTENTS take bare numbers, and any unit is ignored.
            lines = {create,
                     datafile + size,
                     log,
                     storage,
                     in + QStringLiteral("MINEXTENTS ") + QString::number(form[F::MinExtents].number) +
                         QStringLiteral(" MAXEXTENTS ") + QString::number(form[F::MaxExtents].number),
                     state,
                     kind};
            break;
        case T::Autoextend:
            // Only this layout adds REUSE to the datafile line, and it puts LOGGING after the
            // AUTOEXTEND clause.
            lines = {create,
                     datafile + size + QStringLiteral(" REUSE"),
                     in + QStringLiteral("AUTOEXTEND ON NEXT ") + sized(form[F::Next]) +
                         QStringLiteral(" MAXSIZE ") + sized(form[F::MaxSize]),
                     log,
                     state,
                     kind};
            break;
        case T::MinimumExtent:
            lines = {create,
                     datafile + size,
                     in + QStringLiteral("MINIMUM EXTENT ") + sized(form[F::MinimumExtent]),
                     log,
                     storage,
                     state,
                     kind};
            break;
        case T::LocallyManaged:
            // This layout writes DATAFILE on the CREATE line itself and puts LOGGING last.
            lines = {create + QStringLiteral(" DATAFILE ") + file + size, state, kind, uniform, log};
            break;
        case T::Temporary:
            // The temporary layout writes a TEMPFILE with no size and only the uniform extent
            // clause, so none of the logging, online or permanent choices appear.
            lines = {QStringLiteral("CREATE TEMPORARY TABLESPACE ") + form.name +
                         QStringLiteral(" TEMPFILE ") + file,
                     uniform};
            break;
        case T::Simple:
            // The simple layout writes no SIZE on its DATAFILE line.
            lines = {create, datafile, log, state, kind};
            break;
    }
    // Each case leaves at least two lines, so the ";" always finds a last line; the simple layout,
    // for example, ends with "PERMANENT;" or "TEMPORARY;".
    lines.last() += QLatin1Char(';');
    return lines;
}

}  // namespace orv::builders
