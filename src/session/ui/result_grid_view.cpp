/*
 * Turns a table view into the result grid, which owns a ResultGridModel. Header clicks reach the
 * model's sort only through the header's sort indicator. The copy keys are caught before any
 * window shortcut and copy the selection as text built by gridCopyText. On every model reset the
 * indicator is set back to the model's own sort column and order, with the header's signals
 * blocked so this does not sort again, and the columns are fitted. Column widths come from a
 * sample of rows measured in the grid's font, and a font change fits them again.
 */
#include "session/ui/result_grid_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <algorithm>
#include <set>

#include "session/logic/column_width_sample.h"
#include "session/logic/grid_copy_text.h"
#include "session/ui/result_grid_model.h"

namespace orv::session {

namespace {

// Exactly Ctrl+Shift+C: a key event with any further modifier held does not compare equal.
bool isCopyWithHeaders(const QKeyEvent* key) {
    return key->keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C);
}

// Both event and keyPressEvent test through this, so the keys claimed in the shortcut override are
// the same keys that are handled.
bool isCopyKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Copy) || isCopyWithHeaders(key);
}

}  // namespace

// Delegates to the two-argument constructor, which reparents the new model to the grid.
ResultGridView::ResultGridView(QWidget* parent) : ResultGridView(new ResultGridModel, parent) {}

ResultGridView::ResultGridView(ResultGridModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    // Parenting the model to the view ties its lifetime to the grid, also for a model built
    // outside and passed in.
    model_->setParent(this);
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    QHeaderView* header = horizontalHeader();
    // A click on a header sorts; it does not select the column. The header
    // itself turns the indicator: a new column ascending, the same one reversed.
    disconnect(header, &QHeaderView::sectionPressed, nullptr, nullptr);
    disconnect(header, &QHeaderView::sectionEntered, nullptr, nullptr);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // A column of -1 shows no indicator and stands for the fetch order, which matches the model's
    // starting sortColumn_.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // Every path to sorting ends here: a header click, sortByHeader, or any other change of the
    // indicator.
    connect(header, &QHeaderView::sortIndicatorChanged, model_,
            [this](int column, Qt::SortOrder order) { model_->sort(column, order); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // Blocking the header's signals keeps the restored indicator from reaching
        // sortIndicatorChanged, which would call sort on the model in the middle of its own reset.
        const QSignalBlocker quiet(horizontalHeader());
        // A new result starts unsorted; a filter keeps the sort order.
        horizontalHeader()->setSortIndicator(model_->sortColumn(), model_->sortOrder());
        fitColumns();
    });
}

void ResultGridView::sortByHeader(int column, Qt::SortOrder order) {
    // The indicator's change signal drives the model's sort, so the header and the row order
    // cannot disagree.
    horizontalHeader()->setSortIndicator(column, order);
}

QString ResultGridView::selectionText(bool withHeaders) const {
    const auto& result = model_->result();
    // With no result the text is empty, and copySelection then leaves the clipboard alone.
    if (!result) return {};
    QModelIndexList cells = selectionModel()->selectedIndexes();
    // A current cell with nothing selected still copies that one cell.
    if (cells.isEmpty() && currentIndex().isValid()) cells.push_back(currentIndex());
    std::set<int> gridRows;
    // Pairs are ordered by visual position first, so a column dragged elsewhere on screen is
    // copied where it is shown. The set also drops the repeats from several cells in one column.
    std::set<std::pair<int, int>> columnsOnScreen;  // visual position, column
    for (const QModelIndex& cell : cells) {
        gridRows.insert(cell.row());
        columnsOnScreen.insert({horizontalHeader()->visualIndex(cell.column()), cell.column()});
    }
    std::vector<std::size_t> rows;
    rows.reserve(gridRows.size());
    // The set gives grid rows in ascending order, each mapped through the sort and filter to its
    // result row. For example, grid rows 0 and 1 under a descending sort might be result rows 9
    // and 4.
    for (int row : gridRows)
        rows.push_back(model_->resultRow(row));
    std::vector<int> columns;
    for (const auto& [position, column] : columnsOnScreen)
        columns.push_back(column);
    // gridCopyText gets only the distinct rows and columns, not which row and column pairs were
    // selected.
    return QString::fromStdString(gridCopyText(*result, rows, columns, withHeaders));
}

void ResultGridView::copySelection(bool withHeaders) const {
    const QString text = selectionText(withHeaders);
    // An empty text leaves the clipboard as it was rather than clearing it.
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void ResultGridView::addCopyEntries(QMenu* menu) {
    QAction* copy = menu->addAction(QStringLiteral("&Copiar"));
    copy->setObjectName(QStringLiteral("MICopiarCeldas"));
    copy->setShortcut(QKeySequence::Copy);
    connect(copy, &QAction::triggered, this, [this] { copySelection(false); });
    QAction* withHeaders = menu->addAction(QStringLiteral("Copiar con cabeceras"));
    withHeaders->setObjectName(QStringLiteral("MICopiarConCabeceras"));
    // The entries show the same keys that keyPressEvent handles, so the menu labels match what the
    // keys do.
    withHeaders->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(withHeaders, &QAction::triggered, this, [this] { copySelection(true); });
    // The keys reach the grid itself (keyPressEvent), not these entries.
    copy->setShortcutContext(Qt::WidgetShortcut);
    withHeaders->setShortcutContext(Qt::WidgetShortcut);
}

bool ResultGridView::event(QEvent* event) {
    // The copy keys belong to the grid while it has the focus, before any
    // window-wide shortcut of the same keys.
    if (event->type() == QEvent::ShortcutOverride && isCopyKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key to keyPressEvent as a key press instead
        // of firing a shortcut.
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void ResultGridView::keyPressEvent(QKeyEvent* event) {
    if (isCopyKey(event)) {
        // The same event decides between a plain copy and a copy with the column names.
        copySelection(isCopyWithHeaders(event));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ResultGridView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A new font changes every measured text width, so the columns are fitted again.
    if (event->type() == QEvent::FontChange) fitColumns();
}

int ResultGridView::sizeHintForColumn(int column) const {
    const auto& result = model_->result();
    // With no result, or a column outside its fields, QTableView measures the column in its own
    // way.
    if (!result || column < 0 || column >= result->fieldCount()) return QTableView::sizeHintForColumn(column);
    const QFontMetrics metrics(font());
    auto measure = [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    // Each side gets the focus frame margin plus 6 pixels. With a 1-pixel margin the padding is
    // 14.
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 12;
    // Widths are capped at 60 average characters, but the cap is never below 200 pixels. An
    // average width of 7 gives a cap of 420.
    const int maxWidth = std::max(200, metrics.averageCharWidth() * 60);
    // Only the rows that widthSampleRows picks for the result's row count are measured.
    return fittedColumnWidth(*result, column, widthSampleRows(result->rowCount()), measure, padding,
                             maxWidth);
}

void ResultGridView::fitColumns() {
    // resizeColumnsToContents calls sizeHintForColumn for each column. With no result the columns
    // keep their widths.
    if (model_->result()) resizeColumnsToContents();
}

}  // namespace orv::session
