/*
 * A table model over a shared `ResultSet`. It shows rows either in result order or through
 * `order_`, a list of result row numbers built from the sort column and the filter's kept rows,
 * with `mapped_` telling which. `resultRow` and `gridRow` convert between the two numberings.
 * `setResult` resets everything, and `sort` rebuilds `order_` and moves persistent indexes along.
 * `setFilter` first binds the filter to the result and resets the model only when binding adds no
 * errors.
 */
#include "session/ui/result_grid_model.h"

#include <QColor>
#include <algorithm>

#include "session/logic/result_order.h"

namespace orv::session {

namespace {
// Stripes follow the grid row, not the result row, so they stay alternating after sorting or
// filtering.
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
    order_.clear();
    mapped_ = false;
    filter_ = {};
    kept_.clear();
    sortColumn_ = -1;
    sortOrder_ = Qt::AscendingOrder;
    endResetModel();
}

int ResultGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !result_) return 0;
    const std::size_t rows = mapped_ ? order_.size() : result_->rowCount();
    // Qt counts rows as `int`, so larger results are capped at `INT_MAX` rows.
    return static_cast<int>(std::min<std::size_t>(rows, std::numeric_limits<int>::max()));
}

int ResultGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !result_) return 0;
    return result_->fieldCount();
}

QVariant ResultGridModel::data(const QModelIndex& index, int role) const {
    if (!result_ || !index.isValid()) return {};
    // Goes through `order_` when sorted or filtered, so cells always come from the right result
    // row.
    const std::size_t row = resultRow(index.row());
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            // NULL fields show as empty text.
            if (result_->isNull(row, column)) return QString();
            return QString::fromStdString(result_->text(row, column));
        case Qt::TextAlignmentRole:
            return isNumeric(result_->fields()[column].type) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                             : int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return index.row() % 2 == 0 ? kEvenRow : kOddRow;
        case Qt::ForegroundRole:
            // Dark text on the light rows, whatever the program's theme.
            return QColor(Qt::black);
        default:
            return {};
    }
}

QVariant ResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A first click on a column header sorts it ascending.
    if (role == Qt::InitialSortOrderRole && orientation == Qt::Horizontal) return int(Qt::AscendingOrder);
    if (role != Qt::DisplayRole || !result_) return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= result_->fieldCount()) return {};
        return QString::fromStdString(result_->fields()[section].name);
    }
    // Vertical headers number grid rows from 1, whatever result row is shown there.
    return section + 1;
}

Qt::ItemFlags ResultGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace orv::session

namespace orv::session {

std::size_t ResultGridModel::resultRow(int gridRow) const {
    const auto row = static_cast<std::size_t>(gridRow);
    // `at()` throws for a grid row outside `order_`.
    return mapped_ ? order_.at(row) : row;
}

int ResultGridModel::gridRow(std::size_t resultRow) const {
    if (!mapped_) return static_cast<int>(resultRow);
    // A linear search; a result row missing from `order_` gives -1.
    auto it = std::find(order_.begin(), order_.end(), resultRow);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

void ResultGridModel::sort(int column, Qt::SortOrder order) {
    if (!result_) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes refer to grid rows, so their result rows are saved before the order
    // changes.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::size_t> heldRows;
    heldRows.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        heldRows.push_back(resultRow(index.row()));

    // A column outside the result clears the sort, leaving the rows unsorted, or only filtered.
    sortColumn_ = column >= 0 && column < result_->fieldCount() ? column : -1;
    sortOrder_ = order;
    rebuildOrder();

    // Where each result row now stands, to move the persistent indexes along.
    std::vector<int> position;
    if (mapped_) {
        // `position` maps each result row to its new grid row, e.g. `order_` {2,0,1} gives
        // position[2]=0, position[0]=1, position[1]=2. An empty `position` means grid row equals
        // result row.
        position.assign(result_->rowCount(), -1);
        for (std::size_t i = 0; i < order_.size(); ++i)
            position[order_[i]] = static_cast<int>(i);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const std::size_t row = heldRows[static_cast<std::size_t>(i)];
        const int newRow = position.empty() ? static_cast<int>(row) : position[row];
        after.push_back(index(newRow, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace orv::session

namespace orv::session {

void ResultGridModel::rebuildOrder() {
    const bool filtered = !filter_.empty();
    mapped_ = filtered || sortColumn_ >= 0;
    if (sortColumn_ >= 0) {
        // Sorts every result row; the filter is applied afterwards, so kept rows keep the sorted
        // order.
        order_ = sortedRowOrder(*result_, sortColumn_, sortOrder_ == Qt::DescendingOrder);
        if (filtered) {
            // A flag per result row makes each membership check constant-time when erasing rows
            // that are not kept.
            std::vector<char> keep(result_->rowCount(), 0);
            for (std::size_t row : kept_)
                keep[row] = 1;
            std::erase_if(order_, [&keep](std::size_t row) { return keep[row] == 0; });
        }
    } else {
        // Without a sort, the grid shows `kept_` in the order `matchingRows` returned; with no
        // filter either, `mapped_` is false and `order_` is empty.
        order_ = filtered ? kept_ : std::vector<std::size_t>{};
    }
}

bool ResultGridModel::setFilter(const GridFilter& filter, std::vector<std::string>& errors) {
    if (!result_) {
        // Clearing the filter with no result is accepted as a no-op.
        if (filter.empty()) return true;
        errors.push_back("No hay resultados que filtrar.");
        return false;
    }
    // `errors` may already hold entries, so only errors added by `bind` count as failure.
    const std::size_t before = errors.size();
    const BoundFilter bound = BoundFilter::bind(filter, *result_, errors);
    if (errors.size() != before) return false;
    beginResetModel();
    filter_ = filter;
    // An empty filter clears `kept_`, and `rebuildOrder` then maps rows only if a sort is active.
    kept_ = filter.empty() ? std::vector<std::size_t>{} : bound.matchingRows(*result_);
    rebuildOrder();
    endResetModel();
    // Emitted after the reset, so listeners see the new rows.
    emit filterChanged();
    return true;
}

}  // namespace orv::session
