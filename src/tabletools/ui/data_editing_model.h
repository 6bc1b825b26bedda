#pragma once

#include "session/ui/result_grid_model.h"
#include "session/ui/result_grid_view.h"
#include "tabletools/logic/data_editing_row_edit.h"

namespace orv::tabletools {

// The modify-data grid's model: the result grid's model whose cells can be
// edited (all but the ROWID column), with the pending change of one row shown
// over the fetched values and, while a row is being added, one more row at
// the end. The change itself is a RowEdit; posting it is the window's job.
class ModifyDataModel : public session::ResultGridModel {
    Q_OBJECT
  public:
    using ResultGridModel::ResultGridModel;

    RowEdit& edit() { return edit_; }
    const RowEdit& edit() const { return edit_; }
    // The grid row of the pending change; -1 when nothing is pending.
    int pendingGridRow() const;
    // Adds the empty new row at the end (nothing else may be pending).
    void beginInsert();
    // Drops the pending change and shows the fetched values again.
    void cancelEdit();
    // The change was posted: the data set's new rows replace the old ones.
    void posted(std::shared_ptr<const oracle::ResultSet> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    int fetchedRows() const { return ResultGridModel::rowCount(); }
    bool isRowIdColumn(int column) const;

    RowEdit edit_;
};

// The modify window's grid (cxGrid1 of its form): a result grid over a
// ModifyDataModel.
class ModifyDataGrid : public session::ResultGridView {
    Q_OBJECT
  public:
    explicit ModifyDataGrid(QWidget* parent = nullptr) : ResultGridView(new ModifyDataModel, parent) {}
};

}  // namespace orv::tabletools
