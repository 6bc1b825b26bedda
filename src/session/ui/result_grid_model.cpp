#include "session/ui/result_grid_model.h"

#include <QColor>

namespace orv::session {

namespace {
const QColor kEvenRow(0xE3, 0xF0, 0xF9);
const QColor kOddRow(0xC6, 0xE0, 0xF2);

bool isNumeric(oracle::FieldType type) {
    return type == oracle::FieldType::Number;
}
}  // namespace

ResultGridModel::ResultGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void ResultGridModel::setResult(std::shared_ptr<const oracle::ResultSet> result) {
    beginResetModel();
    result_ = std::move(result);
    endResetModel();
}

int ResultGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !result_) return 0;
    return static_cast<int>(std::min<std::size_t>(result_->rowCount(), std::numeric_limits<int>::max()));
}

int ResultGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !result_) return 0;
    return result_->fieldCount();
}

QVariant ResultGridModel::data(const QModelIndex& index, int role) const {
    if (!result_ || !index.isValid()) return {};
    const std::size_t row = static_cast<std::size_t>(index.row());
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            if (result_->isNull(row, column)) return QString();
            return QString::fromStdString(result_->text(row, column));
        case Qt::TextAlignmentRole:
            return isNumeric(result_->fields()[column].type) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                             : int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return index.row() % 2 == 0 ? kEvenRow : kOddRow;
        default:
            return {};
    }
}

QVariant ResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !result_) return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= result_->fieldCount()) return {};
        return QString::fromStdString(result_->fields()[section].name);
    }
    return section + 1;
}

Qt::ItemFlags ResultGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace orv::session
