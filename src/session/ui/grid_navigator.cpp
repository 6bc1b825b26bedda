/*
 * A toolbar that moves the grid's current cell, requests a refresh, keeps one bookmark and can
 * open the filter builder. Every move goes through `moveTo`, which clamps the target to the
 * model's rows and keeps the current column. The bookmark is stored as a result row through
 * `resultRow` and mapped back with `gridRow`, so it follows sorting. Any reset of the grid's model
 * clears it. `updateButtons` enables the actions from the row count, the bookmark and, once
 * `addFilterBuilder` has run, whether there is a result.
 */
#include "session/ui/grid_navigator.h"

#include <QHeaderView>
#include <QIcon>
#include <QStyle>
#include <algorithm>

#include "session/ui/grid_filter_dialog.h"
#include "session/ui/result_grid_model.h"
#include "session/ui/result_grid_view.h"

namespace orv::session {

GridNavigator::GridNavigator(ResultGridView& grid, QWidget* parent) : QToolBar(parent), grid_(grid) {
    setObjectName(QStringLiteral("GridNavigator"));
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Creates one action with a theme icon, falling back to a style icon; the hint serves as both
    // text and tooltip.
    auto add = [this](const char* name, const char* hint, const char* themeIcon,
                      QStyle::StandardPixmap fallback, auto handler) {
        QAction* a =
            addAction(QIcon::fromTheme(QString::fromLatin1(themeIcon), style()->standardIcon(fallback)),
                      QString::fromUtf8(hint));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromUtf8(hint));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // Gives -1 without a current cell, so "Anterior" asks for -2 and is clamped to row 0, and
    // "Siguiente" goes to row 0.
    auto current = [this] { return grid_.currentIndex().isValid() ? grid_.currentIndex().row() : -1; };
    // Actions in `moves_` are enabled only while the model has rows; "Último" targets `rowCount()
    // - 1`.
    moves_ << add("NavFirst", "Primero", "go-top", QStyle::SP_MediaSkipBackward, [this] { moveTo(0); })
           << add("NavPriorPage", "P\u00E1gina anterior", "go-previous", QStyle::SP_MediaSeekBackward,
                  [this, current] { moveTo(current() - pageRows()); })
           << add("NavPrior", "Anterior", "go-up", QStyle::SP_ArrowUp,
                  [this, current] { moveTo(current() - 1); })
           << add("NavNext", "Siguiente", "go-down", QStyle::SP_ArrowDown,
                  [this, current] { moveTo(current() + 1); })
           << add("NavNextPage", "Siguiente p\u00E1gina", "go-next", QStyle::SP_MediaSeekForward,
                  [this, current] { moveTo(current() + pageRows()); })
           << add("NavLast", "\u00DAltimo", "go-bottom", QStyle::SP_MediaSkipForward,
                  [this] { moveTo(grid_.model()->rowCount() - 1); });
    addSeparator();
    add("NavRefresh", "Actualizar", "view-refresh", QStyle::SP_BrowserReload,
        [this] { emit refreshRequested(); });
    addSeparator();
    // Without a current cell, the bookmark is left as it was, but the buttons are still refreshed.
    moves_ << add("NavSaveBookmark", "Guardar marcador", "bookmark-new", QStyle::SP_DialogSaveButton, [this] {
        if (grid_.currentIndex().isValid())
            bookmark_ = grid_.gridModel()->resultRow(grid_.currentIndex().row());
        updateButtons();
    });
    gotoBookmark_ = add("NavGotoBookmark", "Ir a marcador", "go-jump", QStyle::SP_DialogOpenButton, [this] {
        // `gridRow` gives -1 when the bookmarked row is filtered out; `moveTo` then clamps to the
        // first row.
        if (bookmark_) moveTo(grid_.gridModel()->gridRow(*bookmark_));
    });
    // A reset replaces the rows, so the bookmark's result row may no longer exist.
    connect(grid_.model(), &QAbstractItemModel::modelReset, this, [this] {
        bookmark_.reset();
        updateButtons();
    });
    updateButtons();
}

int GridNavigator::pageRows() const {
    // Guards against a zero section size before dividing.
    const int rowHeight = std::max(1, grid_.verticalHeader()->defaultSectionSize());
    // One row fewer than fit, so the last visible row stays on screen. For example, a 400 px
    // viewport with 20 px rows gives 19; the result is never below 1.
    return std::max(1, grid_.viewport()->height() / rowHeight - 1);
}

void GridNavigator::moveTo(int row) {
    const int rows = grid_.model()->rowCount();
    // With no rows there is no valid index to move to.
    if (rows == 0) return;
    row = std::clamp(row, 0, rows - 1);
    // Keeps the current column; without a current cell, column 0 is used.
    const int column = grid_.currentIndex().isValid() ? grid_.currentIndex().column() : 0;
    const QModelIndex target = grid_.model()->index(row, column);
    grid_.setCurrentIndex(target);
    grid_.scrollTo(target);
}

void GridNavigator::updateButtons() {
    const bool hasRows = grid_.model()->rowCount() > 0;
    for (QAction* a : moves_)
        a->setEnabled(hasRows);
    gotoBookmark_->setEnabled(hasRows && bookmark_.has_value());
    // `filter_` stays null until `addFilterBuilder` adds the action.
    if (filter_) {
        filter_->setEnabled(grid_.gridModel()->result() != nullptr);
        // Checked means a non-empty filter is applied to the model.
        filter_->setChecked(!grid_.gridModel()->filter().empty());
    }
}

void GridNavigator::addFilterBuilder() {
    addSeparator();
    filter_ = addAction(QIcon::fromTheme(QStringLiteral("view-filter"),
                                         style()->standardIcon(QStyle::SP_FileDialogContentsView)),
                        QStringLiteral("Constructor de filtros"));
    filter_->setObjectName(QStringLiteral("NavFilter"));
    filter_->setToolTip(QStringLiteral("Constructor de filtros"));
    filter_->setCheckable(true);
    connect(filter_, &QAction::triggered, this, [this] {
        updateButtons();  // the button shows the filter's state, not the click
        openFilterBuilder();
    });
    updateButtons();
}

void GridNavigator::openFilterBuilder() {
    ResultGridModel* model = grid_.gridModel();
    // Without a result there are no columns to filter on.
    if (!model->result()) return;
    QStringList columns;
    for (int column = 0; column < model->columnCount(); ++column)
        columns << model->headerData(column, Qt::Horizontal).toString();
    auto* dialog = new GridFilterDialog(
        columns,
        [model](const GridFilter& filter, std::vector<std::string>& errors) {
            return model->setFilter(filter, errors);
        },
        window());
    // The dialog deletes itself when closed, so nothing here keeps it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFilter(model->filter());
    // A new result makes the open dialog's columns stale.
    connect(model, &ResultGridModel::modelReset, dialog, [dialog, model, shown = model->result()] {
        if (model->result() != shown) dialog->reject();
    });
    // `open()` shows the dialog window-modal and returns at once.
    dialog->open();
}

}  // namespace orv::session
