#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <vector>

#include "oracle/result_set.h"

namespace orv::session {

// A read-only table model that reads the rows of a result directly from the
// result set: nothing is copied and no value is kept per cell, so a result of
// a million rows costs the model nothing. Rows alternate the even and odd
// background colours of the default grid style. Sorting by a column orders a
// permutation of row indexes; the rows stay where the fetch put them.
class ResultGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ResultGridModel(QObject* parent = nullptr);

    // Shows a result (its columns in field order), or no columns at all.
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
    // The result row shown at a grid row.
    std::size_t resultRow(int gridRow) const;
    // The grid row showing a result row.
    int gridRow(std::size_t resultRow) const;

  private:
    std::shared_ptr<const oracle::ResultSet> result_;
    std::vector<std::size_t> order_;  // empty while in fetch order
};

}  // namespace orv::session
