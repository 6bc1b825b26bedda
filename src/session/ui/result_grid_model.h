#pragma once

#include <QAbstractTableModel>
#include <memory>

#include "oracle/result_set.h"

namespace orv::session {

// A read-only table model that reads the rows of a result directly from the
// result set: nothing is copied and no value is kept per cell, so a result of
// a million rows costs the model nothing. Rows alternate the even and odd
// background colours of the default grid style.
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

  private:
    std::shared_ptr<const oracle::ResultSet> result_;
};

}  // namespace orv::session
