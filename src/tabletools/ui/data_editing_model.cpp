/*
 * Layers one RowEdit over the fetched rows of ResultGridModel. pendingGridRow turns the edit's
 * state into a grid row. rowCount, data and headerData use that row to add the row being inserted,
 * show changed values over fetched ones and mark the row in the vertical header. setData passes
 * typed values to the RowEdit. beginInsert and cancelEdit wrap row changes in Qt's insert and
 * remove notifications, and posted clears the edit before installing the re-read rows.
 */
#include "tabletools/ui/data_editing_model.h"

namespace orv::tabletools {

int ModifyDataModel::pendingGridRow() const {
    // A row being inserted is always one past the fetched rows: with 5 fetched rows it is grid row
    // 5.
    switch (edit_.state()) {
        case RowEdit::State::Browsing:
            return -1;
        case RowEdit::State::Editing:
            return gridRow(edit_.row());
        case RowEdit::State::Inserting:
            return fetchedRows();
    }
    // This is reached only for a state value outside the three cases above.
    return -1;
}

void ModifyDataModel::beginInsert() {
    // Only one change may be pending, and without a result there are no columns to fill.
    if (edit_.pending() || !result()) return;
    // The row is announced at index fetchedRows. RowEdit switches to Inserting between begin and
    // end, so rowCount grows by one exactly as the views expect.
    beginInsertRows({}, fetchedRows(), fetchedRows());
    edit_.beginInsert();
    endInsertRows();
}

void ModifyDataModel::cancelEdit() {
    const int row = pendingGridRow();
    if (row < 0) return;
    // A new row is removed from the grid. An edited fetched row stays, and only its cells and
    // header marker repaint with the fetched values.
    if (edit_.state() == RowEdit::State::Inserting) {
        beginRemoveRows({}, row, row);
        edit_.cancel();
        endRemoveRows();
        return;
    }
    edit_.cancel();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

void ModifyDataModel::posted(std::shared_ptr<const oracle::ResultSet> rows) {
    // The edit is cleared before the new result is installed, so views rebuilt from it see no
    // pending row or extra row.
    edit_.posted();
    setResult(std::move(rows));
}

int ModifyDataModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return fetchedRows() + (edit_.state() == RowEdit::State::Inserting ? 1 : 0);
}

QVariant ModifyDataModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const bool text = role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole;
    // On the pending row a changed cell shows its new value, and a value set to NULL shows as
    // empty text. An untouched cell of a new row is also empty.
    if (index.row() == pendingGridRow() && text) {
        if (const RowEdit::Value* changed = edit_.changedValue(index.column()))
            return QString::fromStdString(changed->value_or(std::string()));
        if (edit_.state() == RowEdit::State::Inserting) return QString();
    }
    if (index.row() >= fetchedRows()) {
        // The new row: empty cells in the row colours.
        return role == Qt::DisplayRole || role == Qt::EditRole
                   ? QVariant(QString())
                   : ResultGridModel::data(this->index(0, index.column()), role);
    }
    // The editor opens with the text the cell shows, not with any separate edit value the base
    // model might keep.
    if (role == Qt::EditRole) return ResultGridModel::data(index, Qt::DisplayRole);
    return ResultGridModel::data(index, role);
}

bool ModifyDataModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || isRowIdColumn(index.column())) return false;
    const QString typed = value.toString();
    // An emptied cell is NULL, as Oracle takes an empty string.
    RowEdit::Value newValue = typed.isEmpty() ? RowEdit::Value() : RowEdit::Value(typed.toStdString());
    // On a row with nothing pending, typing the same text the cell already shows returns here
    // before any edit begins.
    if (index.row() < fetchedRows() && !edit_.pending() && data(index, Qt::EditRole).toString() == typed)
        return false;  // nothing changed: no edit starts
    // A row being inserted has no fetched record, so 0 is passed and RowEdit's state decides how
    // the value is used. If setValue refuses, nothing is emitted.
    const std::size_t row = index.row() < fetchedRows() ? resultRow(index.row()) : 0;
    if (!edit_.setValue(row, index.column(), std::move(newValue))) return false;
    emit dataChanged(index, index);
    // The vertical header repaints so the row's pending marker appears.
    emit headerDataChanged(Qt::Vertical, index.row(), index.row());
    return true;
}

QVariant ModifyDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The pending row is marked "*" when it is new and with a pencil when it is being edited.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && section == pendingGridRow())
        return edit_.state() == RowEdit::State::Inserting ? QStringLiteral("*") : QStringLiteral("\u270E");
    // The added row gets no row number from the base model.
    if (orientation == Qt::Vertical && section >= fetchedRows()) return {};
    return ResultGridModel::headerData(section, orientation, role);
}

Qt::ItemFlags ModifyDataModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!isRowIdColumn(index.column())) flags |= Qt::ItemIsEditable;
    return flags;
}

bool ModifyDataModel::isRowIdColumn(int column) const {
    // Only a field named exactly "ROWID" is treated as the row locator, and only when a result is
    // present and the column is in range.
    return result() && column >= 0 && column < result()->fieldCount() &&
           result()->fields()[column].name == "ROWID";
}

}  // namespace orv::tabletools
