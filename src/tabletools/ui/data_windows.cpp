/*
 * TableDataWindow opens its own session with the active session's logon details and queries one
 * table on it. It builds the SQL from the subclass's query() plus an optional filter, and it
 * passes the data set's result to the grid. Subclasses must call bindGrid in their constructor;
 * only TFrmModificarDatos also calls bindFilterBar, so the filter members are set only there.
 * TFrmConsultaDatos only shows and reports the rows. TFrmModificarDatos adds navigator actions and
 * runs each write on a SessionRunner, handling the outcome on its own thread. While posting_ is
 * set, refreshing, filtering and further edits are held back, and postFinished lets later steps
 * wait for the write to end.
 */
#include "tabletools/ui/data_windows.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPageSize>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

#include "export/ui/frm_preview.h"
#include "export/ui/grid_print_document.h"
#include "session/logic/session_runner.h"
#include "session/ui/grid_navigator.h"
#include "session/ui/result_grid_view.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/ui/help_window.h"
#include "tabletools/logic/data_editing_queries.h"
#include "tabletools/logic/dictionary_names.h"
#include "tabletools/ui/data_editing_model.h"
#include "ui_frm_consulta_datos.h"
#include "ui_frm_modificar_datos.h"

namespace orv::tabletools {

namespace {

// The grid report's header and footer bands; the report prints no caption in them.
constexpr double kReportHeaderFooterMm = 6.35;

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// The header's popup that shows and hides columns.
void letUserHideColumns(QTableView* grid) {
    QHeaderView* header = grid->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(header, &QWidget::customContextMenuRequested, grid, [grid, header](const QPoint& at) {
        QMenu menu(grid);
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            QAction* entry = menu.addAction(grid->model()->headerData(column, Qt::Horizontal).toString());
            entry->setCheckable(true);
            entry->setChecked(!grid->isColumnHidden(column));
            QObject::connect(entry, &QAction::toggled, grid,
                             [grid, column](bool shown) { grid->setColumnHidden(column, !shown); });
        }
        menu.exec(header->mapToGlobal(at));
    });
}

}  // namespace

// --- TableDataWindow ---------------------------------------------------------------

TableDataWindow::TableDataWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The data set runs on this window's own session, not on the active session window's
    // connection.
    dataSet_.setSession(&session_);
}

void TableDataWindow::bindGrid(session::ResultGridView* grid, QBoxLayout* layout) {
    // The help keyword is the form's "What's This?" text.
    shell::TFrmAyuda::installHelpKey(*this);
    grid_ = grid;
    // The row indicator and rows 20 pixels high.
    grid_->verticalHeader()->show();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    letUserHideColumns(grid_);
    // The navigator goes into the layout the subclass's form supplies, and buildEditBar later adds
    // its edit actions there.
    navigator_ = new session::GridNavigator(*grid_, this);
    layout->addWidget(navigator_);
    // Refresh errors are reported here rather than leaving the slot.
    connect(navigator_, &session::GridNavigator::refreshRequested, this,
            [this] { shell::runReportingErrors([this] { refresh(); }); });

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* report = popup_->addAction(QStringLiteral("Generar informe"));
    report->setObjectName(QStringLiteral("PreviConsultaDatos"));
    connect(report, &QAction::triggered, this, &TableDataWindow::PreviConsultaDatosClick);
    // The grid's copy entries follow "Generar informe" in the same popup.
    grid_->addCopyEntries(popup_);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(grid_->viewport()->mapToGlobal(at)); });
}

void TableDataWindow::bindFilterBar(QWidget* bar, QComboBox* column, QLineEdit* value, QPushButton* apply,
                                    QPushButton* remove) {
    filterBar_ = bar;
    filterColumn_ = column;
    filterValue_ = value;
    connect(apply, &QPushButton::clicked, this,
            [this] { shell::runReportingErrors([this] { applyFilter(); }); });
    // Pressing Enter in the value field acts like clicking "apply".
    connect(filterValue_, &QLineEdit::returnPressed, apply, &QPushButton::click);
    connect(remove, &QPushButton::clicked, this,
            [this] { shell::runReportingErrors([this] { removeFilter(); }); });
    filterBar_->hide();
}

TableDataWindow::~TableDataWindow() = default;

// The role is copied along with the database, user and password, and then this window logs on over
// its own connection. The table's reference is built from the node text together with the active
// user's name.
void TableDataWindow::open(const oracle::Session& active, const QString& nodeText) {
    setWindowTitle(caption(nodeText));
    session_.setLogonDatabase(active.logonDatabase());
    session_.setLogonPassword(active.logonPassword());
    session_.setLogonUsername(active.logonUsername());
    // A SYSDBA or SYSOPER user (SYS above all) can log on only in that role.
    session_.setConnectAs(active.connectAs());
    session_.logOn();
    table_ = objectReference(treeObject(nodeText.toStdString(), active.logonUsername()));
    dataSet_.setUpdatingTable(table_);
    refresh();
}

void TableDataWindow::refresh() {
    // Nothing is re-queried while writing() is true, so the data set a write is using is not
    // reopened.
    if (writing()) return;
    // Variables are dropped on every refresh, so an unfiltered query carries no filter variable
    // left from an earlier one.
    dataSet_.deleteVariables();
    if (filter_) {
        // The filter value is bound as a string variable rather than pasted into the SQL text.
        dataSet_.sql() = filteredQuery(query(table_), *filter_);
        dataSet_.declareVariable(kFilterVariable, oracle::BindVariable::Type::String);
        dataSet_.setVariable(kFilterVariable, filter_->value);
    } else {
        dataSet_.sql() = query(table_);
    }
    dataSet_.open();
    showRows();
}

void TableDataWindow::showFilterBar() {
    // The chosen column is kept so it can be chosen again after the list is rebuilt from the
    // grid's current headers.
    const QString chosen = filterColumn_->currentText();
    filterColumn_->clear();
    const QAbstractItemModel* model = grid_->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString name = model->headerData(column, Qt::Horizontal).toString();
        // The ROWID that locates the rows is no data of theirs.
        if (name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) != 0) filterColumn_->addItem(name);
    }
    if (!chosen.isEmpty()) filterColumn_->setCurrentText(chosen);
    filterBar_->show();
    filterValue_->setFocus();
}

void TableDataWindow::applyFilter() {
    // Applying with an empty column or value works the same as removing the filter.
    if (filterValue_->text().isEmpty() || filterColumn_->currentText().isEmpty()) {
        removeFilter();
        return;
    }
    filter_ = DataFilter{filterColumn_->currentText().toStdString(), filterValue_->text().toStdString()};
    refresh();
}

void TableDataWindow::removeFilter() {
    filter_.reset();
    filterValue_->clear();
    filterBar_->hide();
    refresh();
}

void TableDataWindow::showRows() {
    grid_->gridModel()->setResult(dataSet_.resultSet());
}

void TableDataWindow::PreviConsultaDatosClick() {
    // The report prints the grid model's current result, with 6.35 mm header and footer bands. Its
    // page is Letter or A4, as letterPaper() says.
    auto document = std::make_shared<exporting::GridPrintDocument>(grid_->gridModel()->result());
    document->setHeaderFooterMm(kReportHeaderFooterMm, kReportHeaderFooterMm);
    auto* preview = exporting::TFrmPreview::newReportPreview(std::move(document));
    preview->printer().setPageSize(QPageSize(letterPaper() ? QPageSize::Letter : QPageSize::A4));
    preview->refresh();
    preview->show();
}

// --- TFrmConsultaDatos ------------------------------------------------------------

TFrmConsultaDatos::TFrmConsultaDatos(QWidget* parent)
    : TableDataWindow(parent), ui_(std::make_unique<Ui::TFrmConsultaDatos>()) {
    ui_->setupUi(this);
    bindGrid(ui_->cxGrid1, ui_->LayDatos);
}

TFrmConsultaDatos::~TFrmConsultaDatos() = default;

std::vector<std::string> TFrmConsultaDatos::query(const std::string& table) const {
    return consultDataQuery(table);
}

QString TFrmConsultaDatos::caption(const QString& nodeText) const {
    return q(consultDataCaption(nodeText.toStdString()));
}

// --- TFrmModificarDatos -----------------------------------------------------------

TFrmModificarDatos::TFrmModificarDatos(QWidget* parent)
    : TableDataWindow(parent),
      ui_(std::make_unique<Ui::TFrmModificarDatos>()),
      runner_(std::make_unique<session::SessionRunner>(session_)) {
    ui_->setupUi(this);
    bindGrid(ui_->cxGrid1, ui_->LayDatos);
    bindFilterBar(ui_->PnlFiltro, ui_->CmBxColumnaFiltro, ui_->EdtValorFiltro, ui_->BtnAplicarFiltro,
                  ui_->BtnQuitarFiltro);
    // The static_cast relies on cxGrid1 being a ModifyDataGrid, which always builds its view over
    // a ModifyDataModel.
    model_ = static_cast<ModifyDataModel*>(grid_->gridModel());
    // buildEditBar adds to navigator_, which bindGrid creates, so it must come after bindGrid.
    buildEditBar();
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                currentRowChanged(current.row(), previous.row());
            });
    // Every change to the model's cells or rows re-evaluates which actions are enabled.
    connect(model_, &QAbstractItemModel::dataChanged, this, &TFrmModificarDatos::updateActions);
    connect(model_, &QAbstractItemModel::modelReset, this, &TFrmModificarDatos::updateActions);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &TFrmModificarDatos::updateActions);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &TFrmModificarDatos::updateActions);
    updateActions();
}

TFrmModificarDatos::~TFrmModificarDatos() {
    // The worker ends before the data set and the session it uses go.
    runner_.reset();
}

void TFrmModificarDatos::buildEditBar() {
    // Each action uses its theme icon when the theme has one and otherwise the standard style
    // icon. The hint serves as both its text and its tooltip.
    auto add = [this](const char* name, const char* hint, const char* themeIcon,
                      QStyle::StandardPixmap fallback, auto handler) {
        QAction* a = navigator_->addAction(
            QIcon::fromTheme(QString::fromLatin1(themeIcon), style()->standardIcon(fallback)),
            QString::fromUtf8(hint));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromUtf8(hint));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // The refresh action is found by object name and may be absent, which is why updateActions
    // checks it for null.
    refresh_ = navigator_->findChild<QAction*>(QStringLiteral("NavRefresh"));
    navigator_->addSeparator();
    add("NavInsertar", "Insertar", "list-add", QStyle::SP_FileDialogNewFolder, [this] { insertRow(); });
    delete_ = add("NavEliminar", "Eliminar", "list-remove", QStyle::SP_TrashIcon, [this] { deleteRow(); });
    add("NavEditar", "Editar", "document-edit", QStyle::SP_FileDialogDetailedView, [this] { editRow(); });
    post_ = add("NavEnviar", "Enviar datos", "dialog-ok-apply", QStyle::SP_DialogApplyButton,
                [this] { postChanges(); });
    add("NavFiltrar", "Filtrar", "view-filter", QStyle::SP_FileDialogContentsView,
        [this] { showFilterBar(); });
    cancel_ = add("NavCancelar", "Cancelar", "dialog-cancel", QStyle::SP_DialogCancelButton,
                  [this] { cancelChanges(); });
}

void TFrmModificarDatos::updateActions() {
    const bool pending = model_->edit().pending();
    // Post and cancel need a pending change, and no action may start while a write runs; delete
    // also needs at least one row.
    post_->setEnabled(pending && !posting_);
    cancel_->setEnabled(pending && !posting_);
    delete_->setEnabled(!posting_ && model_->rowCount() > 0);
    // The filter and "Refrescar" run the query again on the data set a write uses.
    filterBar_->setEnabled(!posting_);
    if (refresh_) refresh_->setEnabled(!posting_);
}

std::vector<std::string> TFrmModificarDatos::query(const std::string& table) const {
    return modifyDataQuery(table);
}

QString TFrmModificarDatos::caption(const QString& nodeText) const {
    return q(modifyDataCaption(nodeText.toStdString()));
}

// posting_ is set, the grid disabled and the busy cursor shown before the work starts, so nothing
// can touch the data set meanwhile.
void TFrmModificarDatos::write(std::function<void()> work) {
    posting_ = true;
    grid_->setEnabled(false);
    setCursor(Qt::BusyCursor);
    updateActions();
    runner_->start(std::move(work), [this](std::exception_ptr failure) {
        // The outcome is queued onto this window's thread, so widgets and the model are touched
        // only there, whichever thread runs the callback.
        QMetaObject::invokeMethod(
            this,
            [this, failure] {
                posting_ = false;
                grid_->setEnabled(true);
                unsetCursor();
                // On failure the error is reported, and the pending row becomes current again at
                // column 1 or later, never column 0.
                bool ok = !failure;
                if (failure) {
                    try {
                        std::rethrow_exception(failure);
                    } catch (const std::exception& e) {
                        shell::reportError(e);
                    }
                    // The row stays as the user left it, current again.
                    const int row = model_->pendingGridRow();
                    if (row >= 0)
                        grid_->setCurrentIndex(
                            model_->index(row, std::max(grid_->currentIndex().column(), 1)));
                } else {
                    // The grid keeps its place over the rows read again.
                    const QModelIndex place = grid_->currentIndex();
                    // The model takes the data set's result as re-read by the write. The old place
                    // is clamped to the new row count: current row 9 after a delete that leaves 9
                    // rows lands on row 8.
                    model_->posted(dataSet_.resultSet());
                    if (place.isValid() && model_->rowCount() > 0)
                        grid_->setCurrentIndex(
                            model_->index(std::min(place.row(), model_->rowCount() - 1), place.column()));
                }
                updateActions();
                // postFinished is emitted only after the actions are updated, so a handler that
                // starts another write finds posting_ already clear.
                emit postFinished(ok);
            },
            Qt::QueuedConnection);
    });
}

void TFrmModificarDatos::postChanges() {
    if (posting_ || !model_->edit().pending()) return;
    // A cell still open in its editor counts as typed.
    if (QWidget* editor = QApplication::focusWidget(); editor && grid_->viewport()->isAncestorOf(editor))
        QMetaObject::invokeMethod(grid_, "commitData", Q_ARG(QWidget*, editor));
    // The post is built from the edit on this thread and copied into the work, which applies it to
    // dataSet_ on the runner.
    const RowEdit::Post post = model_->edit().post(dataSet_);
    write([this, post] { applyPost(dataSet_, post); });
}

void TFrmModificarDatos::cancelChanges() {
    if (posting_) return;
    // Removing a new row moves the grid off it: that is no post.
    cancelling_ = true;
    model_->cancelEdit();
    cancelling_ = false;
    updateActions();
}

void TFrmModificarDatos::insertRow() {
    if (posting_ || !model_->result()) return;
    // The new row waits on a one-shot postFinished: it is added only if the pending post succeeds.
    // A failed post adds no row.
    if (model_->edit().pending()) {
        // The pending change goes first; the new row follows once it is written.
        connect(
            this, &TFrmModificarDatos::postFinished, this,
            [this](bool ok) {
                if (ok) insertRow();
            },
            Qt::SingleShotConnection);
        postChanges();
        return;
    }
    model_->beginInsert();
    const int row = model_->pendingGridRow();
    // The new row opens at column 1 when there is more than one column, and at column 0 otherwise.
    grid_->setCurrentIndex(model_->index(row, model_->columnCount() > 1 ? 1 : 0));
    grid_->scrollTo(grid_->currentIndex());
}

void TFrmModificarDatos::deleteRow() {
    if (posting_ || !grid_->currentIndex().isValid()) return;
    const int row = grid_->currentIndex().row();
    // Deleting the row being inserted only drops it, with no write.
    if (row == model_->pendingGridRow() && model_->edit().state() == RowEdit::State::Inserting) {
        cancelChanges();
        return;
    }
    // Any other pending change is dropped, not posted, before the record is deleted. The grid row
    // is mapped to its record before the write starts.
    cancelChanges();
    const std::size_t record = model_->resultRow(row);
    write([this, record] { deleteRecord(dataSet_, record); });
}

void TFrmModificarDatos::editRow() {
    if (posting_ || !grid_->currentIndex().isValid()) return;
    grid_->edit(grid_->currentIndex());
}

void TFrmModificarDatos::currentRowChanged(int row, int previous) {
    // Leaving the changed row posts it.
    if (!posting_ && !cancelling_ && previous >= 0 && previous == model_->pendingGridRow() && row != previous)
        postChanges();
}

void TFrmModificarDatos::closeEvent(QCloseEvent* event) {
    // With a change pending: Yes posts it, keeps the window open and closes it once the post
    // succeeds. No discards the change and closes. Cancel keeps the window open.
    if (model_->edit().pending() && !posting_) {
        switch (shell::dialogs().question(QString::fromUtf8(shell::kApplicationTitle),
                                          QStringLiteral("¿Desea enviar los cambios de la fila?"))) {
            case shell::Answer::Yes:
                postChanges();
                event->ignore();
                connect(
                    this, &TFrmModificarDatos::postFinished, this,
                    [this](bool ok) {
                        if (ok) close();
                    },
                    Qt::SingleShotConnection);
                return;
            case shell::Answer::No:
                model_->cancelEdit();
                break;
            case shell::Answer::Cancel:
                event->ignore();
                return;
        }
    }
    // The window never closes during a write, since the worker is still using the data set and the
    // session.
    if (posting_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace orv::tabletools
