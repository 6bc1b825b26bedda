#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <vector>

#include "oracle/result_set.h"
#include "session/logic/grid_filter.h"

namespace orv::session {

// A read-only table model that reads the rows of a result directly from the
// result set: nothing is copied and no value is kept per cell, so a result of
// a million rows costs the model nothing. Rows alternate the even and odd
// background colours of the default grid style. Sorting by a column orders a
// permutation of row indexes; the rows stay where the fetch put them. A
// filter hides the rows that do not match it the same way: sorting and the
// grid rows then cover the rows it keeps.
class ResultGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ResultGridModel(QObject* parent = nullptr);

    // Shows a result (its columns in field order), or no columns at all; the
    // filter and the sort order of the previous result are dropped.
    void setResult(std::shared_ptr<const oracle::ResultSet> result);
    const std::shared_ptr<const oracle::ResultSet>& result() const { return result_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Orders the rows by a column (NULLs last); a column of -1 restores the
    // fetch order. Selected and current cells follow their rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Shows only the rows of the held result that match a filter (all of them
    // for an empty filter), in the current sort order. A filter that does not
    // fit the result changes nothing: false, with the reasons in `errors`.
    bool setFilter(const GridFilter& filter, std::vector<std::string>& errors);
    const GridFilter& filter() const { return filter_; }
    // The column the rows are sorted by (-1 for the fetch order) and its direction.
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // The result row shown at a grid row.
    std::size_t resultRow(int gridRow) const;
    // The grid row showing a result row; -1 when the filter hides it.
    int gridRow(std::size_t resultRow) const;

  signals:
    // A filter was applied or removed.
    void filterChanged();

  private:
    void rebuildOrder();

    std::shared_ptr<const oracle::ResultSet> result_;
    std::vector<std::size_t> order_;  // the result rows in grid order, while mapped_
    bool mapped_ = false;             // false: every row in fetch order
    GridFilter filter_;
    std::vector<std::size_t> kept_;  // the rows the filter keeps, in fetch order
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace orv::session
