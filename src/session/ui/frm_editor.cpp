/*
 * Builds and drives one SQL session window: a Scintilla editor above a tabbed pane holding a
 * result grid, a messages pane and an errors pane, with its own database session, worker runner
 * and execution buffer. The constructor creates the actions, the layout and the session listeners,
 * then attaches the window to the main window. Whenever the window becomes active,
 * bindSessionControls points the main window's shared toolbar and menu items at this window's
 * actions. Statements and scripts run on the runner's worker through startRun, which posts the end
 * of each run back to the window's thread; there the results go to the grid and panes, error lines
 * are marked and the run is recorded in the buffer. Closing waits for any run to end, asks about
 * unsaved text and then detaches the session from the main window.
 */
#include "session/ui/frm_editor.h"

#include "oracle/script_output.h"
#include "session/logic/execution_buffer.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>
#include <tuple>

#include "config/settings_store.h"
#include "session/logic/replace_prompt_placement.h"
#include "session/logic/shared_search_state.h"
#include "session/ui/buffer_dialog.h"
#include "session/ui/code_template_expander.h"
#include "session/ui/completion_proposal.h"
#include "session/ui/database_label.h"
#include "session/ui/replace_confirmation_dialog.h"
#include "session/ui/scintilla_search_target.h"
#include "session/ui/search_dialogs.h"

#include "session/logic/logon_choice.h"
#include "session/logic/run_text.h"
#include "session/logic/session_title.h"
#include "session/logic/status_texts.h"
#include "session/logic/unit_errors.h"
#include "session/ui/grid_navigator.h"
#include "session/ui/result_grid_model.h"
#include "session/ui/result_grid_view.h"
#include "session/ui/savepoint_dialog.h"
#include "session/ui/session_editor.h"
#include "session/ui/session_journal.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/logic/oracle_logon.h"
#include "shell/logic/text_file.h"
#include "shell/ui/main_window.h"

namespace orv::session {

namespace {

// Converts a standard string to a QString, reading its bytes as UTF-8 as fromStdString does; every
// text coming from the logic layer goes through it.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Filter list for the save dialog: SQL files with either letter case of the extension first, then
// every file.
const QString kSaveFilter = QStringLiteral("Ficheros SQL (*.SQL *.sql);;Todos (*)");

// Style sheet for the grid's header sections, grid lines and selection colours; the alternating
// row backgrounds come from GridRowDelegate, not from here.
const char* const kGridStyle =
    "QHeaderView::section { background-color: #316AC5; color: white; font-weight: bold;"
    " border: 1px solid #24508F; padding: 2px 4px; }"
    "QTableView { gridline-color: #A0B8D8; selection-background-color: #0A246A; selection-color: white; }";

// The rows of the result grid in the default style sheet's colours: even rows
// (counting from 0) light blue, odd rows a darker blue; the empty area below
// the rows stays white.
class GridRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Fills the cell's rectangle before the base class paints, so the text and focus frame are
    // drawn over the row colour.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Selected cells are left to the style, so the selection colour from the style sheet is
        // not covered; row parity decides the colour, e.g. row 0 and row 2 get the first colour,
        // row 1 the second.
        if (!(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect,
                              index.row() % 2 == 0 ? QColor(0xE3, 0xF0, 0xF9) : QColor(0xC6, 0xE0, 0xF2));
        QStyledItemDelegate::paint(painter, option, index);
    }
};

// What a search of a session window tells and asks: the beep and the status
// panel, the question about going on from the other end, and the replace
// confirmation placed over the window.
class WindowSearchPrompts : public SearchPrompts {
  public:
    // Holds references only, so an instance must not outlive the main window, the window or the
    // editor; the search code creates one on the stack for each search.
    WindowSearchPrompts(shell::TFrmPrincipal& main, QWidget& window, SessionEditor& editor)
        : main_(main), window_(window), editor_(editor) {}
    // release() pairs with the obtain() in confirmReplace and runs when the prompts object goes
    // out of scope at the end of a search, whether or not a replace was asked.
    ~WindowSearchPrompts() override { TFrmConfirmarReemplazo::release(); }

    void notFound() override {
        QApplication::beep();
        // Status panel 5 carries the not-found notice; openSearchDialog clears it before each new
        // search from the dialog.
        main_.setStatusPanel(5, QString::fromUtf8(kTextNotFound));
    }

    bool continueCyclically() override {
        QString text = QString::fromUtf8(kContinueCyclicallyQuestion);
        // Carriage returns in the question become line feeds so the dialog breaks the text into
        // lines, e.g. "a\rb" shows as two lines.
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return shell::dialogs().confirm(QString::fromUtf8(shell::kApplicationTitle), text,
                                        shell::ConfirmIcon::Question);
    }

    // Places the shared confirmation dialog relative to this window: the window's client area in
    // global screen coordinates, the dialog's own size and the editor's line height go to
    // replacePromptPosition, and the dialog's answer is returned unchanged.
    ReplaceAnswer confirmReplace(const std::string& found) override {
        TFrmConfirmarReemplazo& dialog = TFrmConfirmarReemplazo::obtain();
        const QPoint origin = window_.mapToGlobal(QPoint(0, 0));
        const ScreenRect client{origin.x(), origin.y(), window_.width(), window_.height()};
        const int lineHeight =
            static_cast<int>(editor_.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
        const ScreenPoint at = replacePromptPosition(client, dialog.width(), dialog.height(), lineHeight);
        return dialog.ask(found, QPoint(at.x, at.y));
    }

  private:
    shell::TFrmPrincipal& main_;
    QWidget& window_;
    SessionEditor& editor_;
};

}  // namespace

// Construction order matters: the session is bound to the data set, runner and tree queries first,
// the listeners follow, then the widgets and actions, and only at the end is the window attached
// to the main window and reset to an empty, unmodified text.
TFrmEditor::TFrmEditor(shell::TFrmPrincipal& main)
    : QWidget(nullptr), main_(main), buffer_(std::make_unique<ExecutionBuffer>()) {
    setObjectName(QStringLiteral("TFrmEditor"));
    // Closing does not delete the widget; its lifetime is left to whoever owns the window.
    setAttribute(Qt::WA_DeleteOnClose, false);
    dataSet_.setSession(&session_);
    // The runner and the tree queries share session_; each tree query goes through runAndWait, so
    // it blocks its caller and marks this window busy for as long as the worker takes.
    runner_ = std::make_unique<SessionRunner>(session_);
    treeQueries_ = std::make_unique<TreeQueries>(
        session_, [this](const std::function<void()>& call) { runAndWait(call); });
    // While a run is on, the ticker refreshes the busy panel every 200 ms, so the elapsed time and
    // the fetched row count shown climb during long queries; setBusy starts and stops it.
    busyTicker_ = new QTimer(this);
    busyTicker_->setInterval(200);
    connect(busyTicker_, &QTimer::timeout, this, [this] {
        if (isActive()) showBusyPanel();
    });
    // New sessions go to the database the main session last logged on to.
    session_.setLogonDatabase(main_.mainSession().logonDatabase());
    // The "connect as" mode is copied from the main session along with the database.
    session_.setConnectAs(main_.mainSession().connectAs());
    // A dropped connection sets disconnected_, which makes connectSession skip its logon branch,
    // and the title then shows the disconnected state; databaseLabel_ is checked because the
    // listener exists before buildLayout creates the label.
    listenerIds_.push_back(session_.addChangeListener([this] {
        if (!session_.connected()) {
            disconnected_ = true;
            RefreshTitle();
        }
        if (databaseLabel_) databaseLabel_->showDatabase(session_);
    }));
    // After each logon the title and database label are refreshed; the connection panel is shared
    // by all windows, so only the active one writes it.
    listenerIds_.push_back(session_.addAfterLogOnListener([this] {
        if (isActive()) ShowConnectionPanel();
        RefreshTitle();
        databaseLabel_->showDatabase(session_);
    }));

    // buildLayout must come before buildEditorActions, which attaches the completion proposal to
    // editor_; buildEditorMenu comes last because it fetches actions made by both build steps by
    // name.
    buildActions();
    buildLayout();
    // The filter lets Escape in the editor cancel a running statement before the editor handles
    // the key itself.
    editor_->installEventFilter(this);
    buildEditorActions();
    buildEditorMenu();

    // Creation steps: the tab, the number, the title, an empty editor.
    sessionNumber_ = main_.attachSession(this);
    // With disconnected_ false, the first connectSession goes through a real logon.
    disconnected_ = false;
    fileName_ = QString::fromUtf8(kUntitledFileName);
    RefreshTitle();
    // An empty new text has nothing to save, so Save starts disabled; showModifiedState enables it
    // on the first change.
    action(QStringLiteral("ActArchivoGuardar"))->setEnabled(false);
    // loading_ silences editorChanged and the modification handler while the editor is reset, so
    // the reset counts as no user change.
    loading_ = true;
    editor_->clear();
    editor_->setModified(false);
    loading_ = false;
    savepoints_.clear();
    main_.ResetRollbackMenu();
    if (!main_.objectTreeVisible()) main_.showObjectTree(true);
    // A null result leaves the grid empty until the first run.
    gridModel_->setResult(nullptr);
    editor_->setGutterVisible(main_.item(QStringLiteral("MIMostrarGutter"))->isChecked());
    // Window navigation only makes sense with at least two sessions open.
    main_.setWindowNavigationEnabled(main_.sessionCount() > 1);
    updateEditActions();
    // The journal is optional; when one is installed it is told about this window so the window's
    // text can be offered again later.
    if (SessionJournal* journal = SessionJournal::of(main_)) journal->track(*this);
}

TFrmEditor::~TFrmEditor() {
    // A run still on is broken and its worker joined while the window is whole.
    runner_.reset();
    // Listeners are removed before the members go, so the session never calls a lambda that
    // captures a destroyed window.
    for (int id : listenerIds_)
        session_.removeListener(id);
    // closeSession already detaches and sets detached_; this covers windows destroyed without
    // going through closeSession.
    if (!detached_) main_.detachSession(this);
}

// Creates an action owned by this window and files it in actions_ under its object name; a second
// call with the same name replaces the map entry, and every later lookup goes through action().
QAction* TFrmEditor::makeAction(const QString& name, const QString& caption, const QString& hint,
                                const QKeySequence& shortcut) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    // The shortcut is shown by the main window's items, which carry it.
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    // With WidgetShortcut the key only works for a widget the action is added to; the actions that
    // must work anywhere in the window are switched to WidgetWithChildrenShortcut below and added
    // to this widget.
    a->setShortcutContext(Qt::WidgetShortcut);
    actions_[name] = a;
    return a;
}

// Returns null for a name that was never made; the callers in this window use the result without
// checking, so every name they look up must have been created by makeAction first.
QAction* TFrmEditor::action(const QString& name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

void TFrmEditor::buildActions() {
    // Turns a member command into a slot that runs it through runReportingErrors, so an exception
    // thrown by the command, such as the refusal while a run is on, is reported instead of leaving
    // the slot.
    auto reporting = [this](void (TFrmEditor::*command)()) {
        return [this, command] { shell::runReportingErrors([this, command] { (this->*command)(); }); };
    };
    connect(
        makeAction(QStringLiteral("ActOracleConectarDesconectar"), QStringLiteral("Conectar"),
                   QStringLiteral("Conecta / Desconecta la sesi\u00F3n"), QKeySequence(Qt::CTRL | Qt::Key_L)),
        &QAction::triggered, this, reporting(&TFrmEditor::connectSession));
    connect(makeAction(QStringLiteral("ActOracleReconectar"), QStringLiteral("Reconectar"),
                       QStringLiteral("Reconectar la sesi\u00F3n con distinto usuario/pass")),
            &QAction::triggered, this, reporting(&TFrmEditor::reconnectSession));
    connect(makeAction(QStringLiteral("ActArchivoGuardar"), QStringLiteral("&Guardar"),
                       QStringLiteral("Guarda el fichero"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { shell::runReportingErrors([this] { save(); }); });
    connect(
        makeAction(QStringLiteral("ActArchivoGuardarComo"), QStringLiteral("Guardar &como"),
                   QStringLiteral("Guarda con nuevo nombre"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
        &QAction::triggered, this, [this] { shell::runReportingErrors([this] { saveAs(); }); });
    // Closing through the MDI sub window makes the frame's close path reach closeEvent, where
    // running queries and unsaved text are dealt with.
    connect(makeAction(QStringLiteral("ActArchivoCerrar"), QStringLiteral("&Cerrar"),
                       QStringLiteral("Cierra la ventana"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)),
            &QAction::triggered, this, [this] {
                if (QMdiSubWindow* sub = main_.subWindowOf(this)) sub->close();
            });
    connect(makeAction(QStringLiteral("ActOracleEjecutarConsulta"), QStringLiteral("Ejecutar sentencia"),
                       QStringLiteral("Ejecuci\u00F3n en modo sentencia"), QKeySequence(Qt::Key_F9)),
            &QAction::triggered, this, reporting(&TFrmEditor::runStatement));
    connect(makeAction(QStringLiteral("ActOracleEjecutarScript"), QStringLiteral("Ejecutar script"),
                       QStringLiteral("Ejecuci\u00F3n en modo script"),
                       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)),
            &QAction::triggered, this, reporting(&TFrmEditor::runScript));
    // Ctrl+Enter: the statement under the caret, as other SQL tools do.
    QAction* current = makeAction(QStringLiteral("ActOracleEjecutarSentenciaActual"),
                                  QStringLiteral("Ejecutar sentencia actual"),
                                  QStringLiteral("Ejecuta la sentencia donde est\u00E1 el cursor"));
    // Both Return and the keypad's Enter are bound, since Qt reports them as different keys.
    current->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    current->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to this widget is what makes its WidgetWithChildrenShortcut key live while
    // focus is anywhere inside the window.
    addAction(current);
    connect(current, &QAction::triggered, this, reporting(&TFrmEditor::runCurrentStatement));
    // Escape while a run is on; disabled otherwise, so that Escape keeps its
    // other uses (closing the completion list).
    QAction* cancel =
        makeAction(QStringLiteral("ActOracleCancelar"), QStringLiteral("Cancelar"),
                   QStringLiteral("Cancela la sentencia en ejecuci\u00F3n"), QKeySequence(Qt::Key_Escape));
    cancel->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // setBusy enables the cancel action when a run starts and disables it again when the run ends.
    cancel->setEnabled(false);
    addAction(cancel);
    connect(cancel, &QAction::triggered, this, &TFrmEditor::cancelRun);

    connect(makeAction(QStringLiteral("ActEdicionDeshacer"), QStringLiteral("Deshacer"),
                       QStringLiteral("Deshacer"), QKeySequence(Qt::CTRL | Qt::Key_Z)),
            &QAction::triggered, this, [this] { editor_->undo(); });
    connect(makeAction(QStringLiteral("ActEdicionRehacer"), QStringLiteral("Rehacer"),
                       QStringLiteral("Rehacer"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)),
            &QAction::triggered, this, [this] { editor_->redo(); });
    connect(makeAction(QStringLiteral("ActEdicionCortar"), QStringLiteral("Cor&tar"),
                       QStringLiteral("Cortar"), QKeySequence(Qt::CTRL | Qt::Key_X)),
            &QAction::triggered, this, [this] { editor_->cut(); });
    connect(makeAction(QStringLiteral("ActEdicionCopiar"), QStringLiteral("&Copiar"),
                       QStringLiteral("Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C)),
            &QAction::triggered, this, [this] {
                // Copies from the focused pane, the editor otherwise.
                QWidget* focused = QApplication::focusWidget();
                // The text pane must belong to this window; otherwise the grid gets its own copy
                // of the selection, and any other focus copies from the editor.
                if (auto* pane = qobject_cast<QPlainTextEdit*>(focused); pane && isAncestorOf(pane))
                    pane->copy();
                else if (focused == grid_)
                    grid_->copySelection(false);
                else
                    editor_->copy();
            });
    connect(makeAction(QStringLiteral("ActEdicionPegar"), QStringLiteral("&Pegar"), QStringLiteral("Pegar"),
                       QKeySequence(Qt::CTRL | Qt::Key_V)),
            &QAction::triggered, this, [this] { editor_->paste(); });
    connect(makeAction(QStringLiteral("ActEdicionSeleccionarTodo"), QStringLiteral("Seleccion&ar todo"),
                       QStringLiteral("Seleccionar todo"), QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this, [this] { editor_->selectAll(); });
    connect(makeAction(QStringLiteral("ActEdicionLimpiar"), QStringLiteral("Limpiar"),
                       QStringLiteral("Borra el texto del editor"), QKeySequence(Qt::CTRL | Qt::Key_L)),
            &QAction::triggered, this, [this] {
                // A read-only text is left alone; the clear is a select-all followed by removal of
                // the selection.
                if (editor_->isReadOnly()) return;
                editor_->selectAll();
                editor_->removeSelectedText();
            });
}

void TFrmEditor::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter"));
    editor_ = new SessionEditor(splitter);
    editor_->setObjectName(QStringLiteral("SynEdit"));
    // Every text change goes to editorChanged, which ignores changes while loading_ is set.
    connect(editor_, &QsciScintilla::textChanged, this, &TFrmEditor::editorChanged);
    // The title's mark, the tab image and "Guardar" follow every change of the
    // modified state, also an undo back to the saved text.
    connect(editor_, &QsciScintilla::modificationChanged, this, [this] {
        if (!loading_) showModifiedState();
    });
    connect(editor_, &QsciScintilla::cursorPositionChanged, this, [this] {
        // The caret, offset and keyboard panels are shared by all session windows, so only the
        // active window updates them.
        if (isActive()) {
            ShowCaretPanel();
            ShowOffsetPanel();
            ShowKeyboardPanel();
        }
    });
    connect(editor_, &QsciScintilla::selectionChanged, this, &TFrmEditor::updateEditActions);
    connect(editor_, &SessionEditor::filesDropped, this, &TFrmEditor::openDroppedFiles);
    connect(&main_, &shell::TFrmPrincipal::gutterVisibilityChanged, editor_,
            &SessionEditor::setGutterVisible);

    lowerPane_ = new QTabWidget(splitter);
    lowerPane_->setObjectName(QStringLiteral("PageControl"));
    lowerPane_->setTabPosition(QTabWidget::South);
    // The database label sits in the tab bar's bottom-right corner and is refreshed by the session
    // listeners.
    databaseLabel_ = new DatabaseLabel(lowerPane_);
    lowerPane_->setCornerWidget(databaseLabel_, Qt::BottomRightCorner);

    resultsTab_ = new QWidget;
    resultsTab_->setObjectName(QStringLiteral("TbShtResultados"));
    auto* resultsLayout = new QVBoxLayout(resultsTab_);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    grid_ = new ResultGridView(resultsTab_);
    grid_->setObjectName(QStringLiteral("cxGrid"));
    // The model belongs to the grid view; gridModel_ is a second handle used to swap results in
    // and out.
    gridModel_ = grid_->gridModel();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setStyleSheet(QString::fromLatin1(kGridStyle));
    grid_->setItemDelegate(new GridRowDelegate(grid_));
    // Rows start at a fixed 20 pixels for the 9-point font set just below; the font size menu
    // recomputes the height whenever the size changes.
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setSectionsMovable(true);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont gridFont = grid_->font();
    gridFont.setPointSize(9);
    grid_->setFont(gridFont);
    resultsLayout->addWidget(grid_);
    auto* navigator = new GridNavigator(*grid_, resultsTab_);
    resultsLayout->addWidget(navigator);
    navigator->addFilterBuilder();
    // A filter changes the number of rows the grid shows, so the rows panel is rewritten when the
    // window is active.
    connect(gridModel_, &ResultGridModel::filterChanged, this, [this] {
        if (isActive()) ShowRowsPanel();
    });
    connect(navigator, &GridNavigator::refreshRequested, this,
            [this] { shell::runReportingErrors([this] { refreshResult(); }); });

    gridMenu_ = new QMenu(grid_);
    gridMenu_->setObjectName(QStringLiteral("PpMnuGrid"));
    grid_->addCopyEntries(gridMenu_);
    gridMenu_->addSeparator();
    QMenu* sizes = gridMenu_->addMenu(QStringLiteral("Tama\u00F1o de fuente"));
    sizes->setObjectName(QStringLiteral("MITamanoFuente"));
    auto* sizeGroup = new QActionGroup(sizes);
    // The sizes form an exclusive group; 9 starts checked because it matches the point size given
    // to the grid above.
    for (int size : {9, 10, 12, 14, 18}) {
        QAction* a = sizes->addAction(QString::number(size));
        a->setObjectName(QStringLiteral("MIFuente%1").arg(size));
        a->setCheckable(true);
        a->setChecked(size == 9);
        sizeGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, size] {
            QFont f = grid_->font();
            f.setPointSize(size);
            grid_->setFont(f);
            // The row height follows the font, e.g. a font 15 pixels high gives 21-pixel rows, so
            // larger text is not clipped.
            grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
        });
    }
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { gridMenu_->popup(grid_->viewport()->mapToGlobal(at)); });

    // Each output pane is read-only and unwrapped with a fixed-width font, so column-aligned
    // output from the server keeps its alignment.
    auto makePane = [this](const QString& name) {
        auto* pane = new QPlainTextEdit;
        pane->setObjectName(name);
        pane->setReadOnly(true);
        pane->setLineWrapMode(QPlainTextEdit::NoWrap);
        pane->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return pane;
    };
    messagesTab_ = new QWidget;
    messagesTab_->setObjectName(QStringLiteral("TbShtMensajes"));
    auto* messagesLayout = new QVBoxLayout(messagesTab_);
    messagesLayout->setContentsMargins(0, 0, 0, 0);
    messages_ = makePane(QStringLiteral("RchEdtMensajes"));
    messagesLayout->addWidget(messages_);
    errorsTab_ = new QWidget;
    errorsTab_->setObjectName(QStringLiteral("TbShtErrores"));
    auto* errorsLayout = new QVBoxLayout(errorsTab_);
    errorsLayout->setContentsMargins(0, 0, 0, 0);
    errors_ = makePane(QStringLiteral("RchEdtErrores"));
    errorsLayout->addWidget(errors_);

    lowerPane_->addTab(resultsTab_, QStringLiteral("Resultados"));
    lowerPane_->addTab(messagesTab_, QStringLiteral("Mensajes"));
    lowerPane_->addTab(errorsTab_, QStringLiteral("Errores"));

    splitter->addWidget(editor_);
    splitter->addWidget(lowerPane_);
    // Extra height is shared 3 to 2, giving the editor three fifths of it and the lower pane two
    // fifths.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter);
}

bool TFrmEditor::isActive() const {
    // The main window keeps track of which session is active; this window only compares itself
    // against it.
    return main_.activeSession() == this;
}

bool TFrmEditor::isModified() const {
    return editor_->isModified();
}

// A connected session shows the user the server reports; otherwise the logon name is shown in
// upper case, e.g. "scott" becomes "SCOTT".
QString TFrmEditor::userName() const {
    if (session_.connected()) return q(session_.connectedUser());
    return q(session_.logonUsername()).toUpper();
}

// --- Titles and status panels --------------------------------------------------

void TFrmEditor::RefreshTitle() {
    // The title is assembled from its parts by sessionTitle, so the number, file name, modified
    // mark, connection state and user always appear in one consistent form.
    TitleParts parts;
    parts.sessionNumber = sessionNumber_;
    parts.fileName = fileName_.toStdString();
    // editor_ can still be null here, because the session listeners that call this exist before
    // buildLayout creates the editor.
    parts.modified = editor_ && editor_->isModified();
    parts.connected = session_.connected();
    parts.user = userName().toStdString();
    title_ = q(sessionTitle(parts));
    setWindowTitle(title_);
    // The same text goes to the window and to the session's tab in the main window.
    main_.setSessionCaption(this, title_);
}

void TFrmEditor::SetMainCaption() {
    main_.setWindowTitle(q(mainCaptionForSession(userName().toStdString(), session_.connectAs())));
}

void TFrmEditor::ShowCaretPanel() {
    int line = 0, column = 0;
    editor_->getCursorPosition(&line, &column);
    main_.setStatusPanel(0, q(caretPanelText(line + 1, column + 1)));
}

void TFrmEditor::ShowKeyboardPanel() {
    // Insert mode is reported as the opposite of the editor's overwrite mode.
    main_.setStatusPanel(2, q(keyboardPanelText(editor_->isReadOnly(), !editor_->overwriteMode())));
}

void TFrmEditor::ShowConnectionPanel() {
    main_.setStatusPanel(
        3, q(connectionPanelText(session_.connected(), userName().toStdString(), session_.connectAs())));
}

void TFrmEditor::ShowRowsPanel() {
    // During a run, panel 4 shows the elapsed time and fetched rows instead of the row count.
    if (running_) {
        showBusyPanel();
        return;
    }
    // The rows the grid shows: those a filter keeps while one is applied.
    if (dataSet_.active() && gridModel_->result())
        main_.setStatusPanel(4, q(rowsPanelText(static_cast<std::size_t>(gridModel_->rowCount()))));
    else
        main_.setStatusPanel(4, QString());
}

void TFrmEditor::showBusyPanel() {
    // The elapsed time runs from the runClock_ start in setBusy, and the row count is whatever the
    // runner has fetched so far.
    main_.setStatusPanel(
        4, q(runningPanelText(std::chrono::milliseconds(runClock_.elapsed()), runner_->rowsFetched())));
}

void TFrmEditor::showStatusPanels() {
    ShowCaretPanel();
    ShowOffsetPanel();
    ShowKeyboardPanel();
    ShowConnectionPanel();
    ShowRowsPanel();
}

// The rollback drop-down is shared by all windows, so it is rebuilt from this window's savepoints_
// each time the window becomes active.
void TFrmEditor::RebuildRollbackMenu() {
    main_.ResetRollbackMenu();
    for (const std::string& caption : savepoints_.listed())
        main_.addRollbackEntry(q(caption));
}

void TFrmEditor::rememberTreeUser() {
    const QString user = userName();
    // The last tree user is only rewritten when it is empty or differs from this window's user.
    if (main_.lastTreeUser().isEmpty() || main_.lastTreeUser() != user) main_.setLastTreeUser(user);
    main_.setTreeCaption(user);
}

// --- Activation and binding ----------------------------------------------------

void TFrmEditor::activate() {
    // Settings are read again on every activation, so changes made in the configuration dialog
    // reach each window the next time it is activated.
    editor_->applySettings(config::SettingsStore().loadEditor());
    editor_->setGutterVisible(main_.item(QStringLiteral("MIMostrarGutter"))->isChecked());
    bindSessionControls(true);
    showStatusPanels();
    CodeTemplateExpander::shared().load();
    proposal_->setAttached(config::SettingsStore().loadEditor().attachCompletionList);
    main_.rebuildRecentFilesMenu();
    // pendingConnection_ is only cleared after a successful connect; if connecting fails the rest
    // of the activation is skipped and the connect is tried again at the next activation.
    if (pendingConnection_) {
        if (!shell::runReportingErrors([this] { connectSession(); })) return;
        pendingConnection_ = false;
    }
    // The tree is only reloaded when this session is connected under a user other than the one the
    // tree last showed, so switching between windows of the same user keeps the tree as it is.
    if (session_.connected() && (main_.lastTreeUser().isEmpty() || main_.lastTreeUser() != userName())) {
        main_.refreshObjectTree();
        main_.setLastTreeUser(userName());
    }
    RebuildRollbackMenu();
    SetMainCaption();
    main_.setTreeCaption(userName());
    for (const char* name :
         {"dxBarLargeButtonCommit", "dxBarLargeButtonRollback", "dxBarLargeButtonSavePoint"})
        main_.item(QString::fromLatin1(name))->setEnabled(true);
}

// With false, every shared item is unbound from this window's actions; with true, they are pointed
// at this window's actions and the session menus and buttons are enabled.
void TFrmEditor::bindSessionControls(bool bind) {
    if (!bind) {
        main_.unbindAllItems();
        return;
    }
    QAction* statement = action(QStringLiteral("ActOracleEjecutarConsulta"));
    QAction* script = action(QStringLiteral("ActOracleEjecutarScript"));
    // The toolbar's run button follows the execution mode: the script action when scripts are run,
    // the statement action otherwise; finishStatement and finishScript rebind it after each run.
    main_.bindItem(QStringLiteral("TlBtnEjecutar"), main_.executionMode().runsScripts() ? script : statement);
    main_.bindItem(QStringLiteral("MIEjecutarConsulta"), statement);
    main_.bindItem(QStringLiteral("MIEjecutarScript"), script);
    main_.bindItem(QStringLiteral("TlBtnCancelar"), action(QStringLiteral("ActOracleCancelar")));
    main_.bindItem(QStringLiteral("TlBtnGuardar"), action(QStringLiteral("ActArchivoGuardar")));
    main_.bindItem(QStringLiteral("dxBarLargeButtonGuardarcomo"),
                   action(QStringLiteral("ActArchivoGuardarComo")));
    main_.bindItem(QStringLiteral("dxBarLargeButtonCerrar"), action(QStringLiteral("ActArchivoCerrar")));
    main_.bindItem(QStringLiteral("dxBarLargeButtonLimpiar"), action(QStringLiteral("ActEdicionLimpiar")));
    main_.bindItem(QStringLiteral("MISeleccionarTodo"), action(QStringLiteral("ActEdicionSeleccionarTodo")));
    main_.bindItem(QStringLiteral("TlBtnConectarDesconectar"), action(QStringLiteral("ActOracleReconectar")));
    main_.bindItem(QStringLiteral("TlBtnDeshacer"), action(QStringLiteral("ActEdicionDeshacer")));
    main_.bindItem(QStringLiteral("TlBtnRehacer"), action(QStringLiteral("ActEdicionRehacer")));
    main_.bindItem(QStringLiteral("TlBtnCortar"), action(QStringLiteral("ActEdicionCortar")));
    main_.bindItem(QStringLiteral("TlBtnCopiar"), action(QStringLiteral("ActEdicionCopiar")));
    main_.bindItem(QStringLiteral("TlBtnPegar"), action(QStringLiteral("ActEdicionPegar")));
    main_.bindItem(QStringLiteral("TlBtnBuscar"), action(QStringLiteral("ActEdicionBuscar")));
    main_.bindItem(QStringLiteral("TlBtnReemplazar"), action(QStringLiteral("ActEdicionReemplazar")));
    main_.bindItem(QStringLiteral("TlBtnBuscarSiguiente"),
                   action(QStringLiteral("ActEdicionBuscarSiguiente")));
    main_.bindItem(QStringLiteral("TlBtnBuscarAnterior"), action(QStringLiteral("ActEdicionBuscarAnterior")));
    main_.bindItem(QStringLiteral("dxBarLargeButtonBuffer"), action(QStringLiteral("ActEdicionBuffer")));
    main_.bindItem(QStringLiteral("dxBarLargeButtonListaAutoc"),
                   action(QStringLiteral("ActListaAutocompletado")));
    main_.bindItem(QStringLiteral("dxBarLargeButtonAutCom"),
                   action(QStringLiteral("ActAutocompletadoCodigo")));
    // Cut and Copy start out following the modified state; editorChanged turns them on with the
    // first change in the active window.
    main_.item(QStringLiteral("TlBtnCortar"))->setEnabled(isModified());
    main_.item(QStringLiteral("TlBtnCopiar"))->setEnabled(isModified());
    main_.item(QStringLiteral("TlBtnPegar"))->setEnabled(true);
    main_.item(QStringLiteral("TlBtnEjecutar"))->setEnabled(true);
    main_.setSessionMenusEnabled(true);
    for (const char* name :
         {"dxBarLargeButtonCommit", "dxBarLargeButtonRollback", "dxBarLargeButtonSavePoint"})
        main_.item(QString::fromLatin1(name))->setEnabled(true);
    // The gutter menu entry mirrors this window's editor, since each window keeps its own gutter
    // setting.
    main_.item(QStringLiteral("MIMostrarGutter"))->setChecked(editor_->gutterVisible());
    main_.setWindowNavigationEnabled(main_.sessionCount() > 1);
}

void TFrmEditor::updateEditActions() {
    action(QStringLiteral("ActEdicionDeshacer"))->setEnabled(editor_->isUndoAvailable());
    action(QStringLiteral("ActEdicionRehacer"))->setEnabled(editor_->isRedoAvailable());
    // Read-only text disables every action that would change it; Copy and Select all stay usable.
    const bool writable = !editor_->isReadOnly();
    action(QStringLiteral("ActEdicionCortar"))->setEnabled(writable);
    action(QStringLiteral("ActEdicionPegar"))->setEnabled(writable);
    action(QStringLiteral("ActEdicionLimpiar"))->setEnabled(writable);
    action(QStringLiteral("ActEdicionReemplazar"))->setEnabled(writable);
    action(QStringLiteral("ActAutocompletadoCodigo"))->setEnabled(writable);
    action(QStringLiteral("ActListaAutocompletado"))->setEnabled(writable);
    // The search-again actions depend on state shared across windows, so they are refreshed with
    // the rest.
    updateSearchActions();
}

void TFrmEditor::showModifiedState() {
    const bool modified = editor_->isModified();
    RefreshTitle();
    // Save follows the modified state, including an undo that returns the text to its saved form.
    action(QStringLiteral("ActArchivoGuardar"))->setEnabled(modified);
    main_.setSessionTabImage(
        this, modified ? shell::TFrmPrincipal::kTabImageModified : shell::TFrmPrincipal::kTabImageSaved);
}

void TFrmEditor::editorChanged() {
    // Programmatic loads set loading_ so they do not count as edits.
    if (loading_) return;
    showModifiedState();
    updateEditActions();
    if (isActive()) {
        main_.item(QStringLiteral("TlBtnCortar"))->setEnabled(true);
        main_.item(QStringLiteral("TlBtnCopiar"))->setEnabled(true);
    }
}

// --- Connection -----------------------------------------------------------------

void TFrmEditor::connectSession() {
    // Logs on only while disconnected_ is false; once the change listener has seen the connection
    // drop, this only rebinds the controls and refreshes the panel and tree caption.
    if (!disconnected_) {
        config::OracleSettings& autoLogin = main_.autoLogin();
        bool loggedOnByDialog = false;
        // choosePasswordSource decides from the number of open sessions and the remember-password
        // setting where the password comes from.
        switch (choosePasswordSource(main_.sessionCount(), autoLogin.rememberPassword)) {
            case PasswordSource::LogonDialog:
                session_.setLogonUsername(autoLogin.login.toStdString());
                // The dialog sets user and password itself and reports whether it logged on.
                loggedOnByDialog = shell::runLogonDialog(session_);
                break;
            case PasswordSource::ConfiguredPassword:
                session_.setLogonPassword(autoLogin.password.toStdString());
                break;
            case PasswordSource::PreviousWindow: {
                // The windows are searched front to back, and the first other editor window lends
                // its logon password; with no such window the password stays as it was.
                std::vector<shell::SessionWindow*> order = main_.sessionsFrontToBack();
                for (shell::SessionWindow* other : order) {
                    if (other == this) continue;
                    if (auto* previous = dynamic_cast<TFrmEditor*>(other)) {
                        session_.setLogonPassword(previous->session_.logonPassword());
                        break;
                    }
                }
                break;
            }
        }
        // A logon through the dialog already connected the user chosen there.
        if (!loggedOnByDialog) {
            session_.setLogonUsername(autoLogin.login.toStdString());
            session_.logOn();
        }
    }
    bindSessionControls(true);
    ShowConnectionPanel();
    rememberTreeUser();
}

void TFrmEditor::reconnectSession() {
    // The auto-login settings take whatever user and password the session holds after the dialog,
    // whether or not the logon succeeded.
    bool loggedOn = shell::runLogonDialog(session_);
    config::OracleSettings& autoLogin = main_.autoLogin();
    autoLogin.login = q(session_.logonUsername());
    autoLogin.password = q(session_.logonPassword());
    ShowConnectionPanel();
    rememberTreeUser();
    SetMainCaption();
    // Savepoints only belong to the old connection when a new logon happened; the shared rollback
    // menu is reset either way.
    if (loggedOn) savepoints_.clear();
    main_.ResetRollbackMenu();
    // Any result from the previous user is dropped, and the object tree is reloaded for the new
    // one.
    gridModel_->setResult(nullptr);
    dataSet_.close();
    ShowRowsPanel();
    main_.refreshObjectTree();
    bindSessionControls(true);
}

// --- Private queries -------------------------------------------------------------

void TFrmEditor::refreshResult() {
    // Does nothing without an open data set or while another run is on.
    if (!dataSet_.active() || isRunning()) return;
    // The result's query again, on the worker like any run; the rows replace
    // the grid's when it ends.
    gridModel_->setResult(nullptr);
    // The run result is shared between the worker lambda and the apply lambda, so it outlives
    // both, whichever finishes last.
    auto run = std::make_shared<StatementRun>();
    // The SQL is copied before close() so the same query can be sent again.
    const std::vector<std::string> lines = dataSet_.sql();
    dataSet_.close();
    const bool timed = main_.timeStatements();
    startRun([this, run, lines] { *run = runner_->runStatement(lines); },
             [this, run, timed] { finishRefresh(*run, timed); });
}

void TFrmEditor::finishRefresh(StatementRun& run, bool timed) {
    // On failure the error goes to the errors pane with the line as reported, not shifted by
    // runFirstLine_, and the grid stays empty.
    if (run.error) {
        appendPaneLine(errors_, q(formatErrorLine(run.error->line, run.error->message)));
        lowerPane_->setCurrentWidget(errorsTab_);
        return;
    }
    // With timing on, the elapsed time is shown in a dialog before the rows are placed in the
    // grid.
    if (timed) showElapsedTime(run.elapsed.count());
    dataSet_ = std::move(run.dataSet);
    gridModel_->setResult(dataSet_.resultSet());
    if (isActive()) {
        ShowRowsPanel();
        main_.setStatusPanel(5, q(fetchTimePanelText(gridModel_->rowCount(), run.elapsed)));
    }
}

void TFrmEditor::clearMessages() {
    messages_->clear();
}

void TFrmEditor::showMessages(const QStringList& lines) {
    for (const QString& line : lines)
        messages_->appendPlainText(line);
    // The messages tab is brought forward so the new lines are seen.
    lowerPane_->setCurrentWidget(messagesTab_);
}

// --- Execution -------------------------------------------------------------------

void TFrmEditor::refuseWhileRunning() const {
    // Throws so that runReportingErrors shows the message; every run entry point calls this first,
    // since the runner handles one run at a time.
    if (running_)
        throw std::runtime_error(
            "La sesi\u00F3n ya est\u00E1 ejecutando una sentencia: espere a que termine o canc\u00E9lela "
            "(Esc)");
}

void TFrmEditor::setBusy(bool busy) {
    // running_ is the window's busy flag: refuseWhileRunning, the Escape filter, cancelRun and
    // closeEvent all read it.
    running_ = busy;
    action(QStringLiteral("ActOracleCancelar"))->setEnabled(busy);
    if (busy) {
        runClock_.start();
        busyTicker_->start();
        // The SQL-wait cursor over this window only; the editor's text area
        // keeps a cursor of its own, so it is told too.
        setCursor(Qt::BusyCursor);
        // SC_CURSORWAIT has to be sent to Scintilla because its text area keeps a cursor of its
        // own; the call in the else branch returns it to its normal cursor.
        editor_->SendScintilla(QsciScintillaBase::SCI_SETCURSOR, 4UL);  // SC_CURSORWAIT
    } else {
        busyTicker_->stop();
        unsetCursor();
        editor_->SendScintilla(QsciScintillaBase::SCI_SETCURSOR, static_cast<unsigned long>(-1));
    }
    // The rows panel switches between the busy text and the row count as the state changes.
    if (isActive()) ShowRowsPanel();
}

// work runs on the runner's worker thread; apply runs later on the window's thread, and only when
// work finished without an exception.
void TFrmEditor::startRun(std::function<void()> work, std::function<void()> apply) {
    setBusy(true);
    // The completion callback runs on the worker, so it only posts a queued call to this window,
    // which does all the UI work.
    const bool started = runner_->start(std::move(work), [this, apply](std::exception_ptr failure) {
        // On the worker thread: the effects wait for this window's thread.
        QMetaObject::invokeMethod(
            this,
            [this, apply, failure] {
                // Busy is cleared before apply, so apply or a runFinished receiver may start the
                // next run.
                setBusy(false);
                // closed_ is set by cancelRunForExit; the run's effects are then dropped and
                // neither apply nor runFinished happen.
                if (closed_) return;
                // An exception from work is reported and apply is skipped, e.g. a lost connection
                // mid-query shows an error and leaves the grid as it was.
                if (failure) {
                    try {
                        std::rethrow_exception(failure);
                    } catch (const std::exception& e) {
                        shell::reportError(e);
                    }
                } else {
                    shell::runReportingErrors(apply);
                }
                // runFinished is emitted after success and after a reported failure alike.
                emit runFinished();
                // A close asked for during the run is carried out now; running_ is already false,
                // so closeEvent goes on to the unsaved-text question.
                if (closeAfterRun_) {
                    closeAfterRun_ = false;
                    if (QMdiSubWindow* sub = main_.subWindowOf(this)) sub->close();
                }
            },
            Qt::QueuedConnection);
    });
    // When the runner refuses to start, the window is made idle again and the caller gets an
    // exception, so no apply is ever waited for.
    if (!started) {
        setBusy(false);
        refuseWhileRunning();
        throw std::runtime_error("La sesi\u00F3n est\u00E1 ocupada");
    }
}

// Runs call on the worker while a nested event loop keeps the window responsive, and returns only
// once the worker is done, rethrowing its exception in the caller.
void TFrmEditor::runAndWait(const std::function<void()>& call) {
    refuseWhileRunning();
    QEventLoop loop;
    std::exception_ptr failure;
    bool ended = false;
    setBusy(true);
    // The lambdas capture loop, failure and ended by reference; this frame stays alive until the
    // posted call has quit the loop, so the references are still valid when it runs.
    const bool started = runner_->start(call, [&](std::exception_ptr f) {
        // Posted to the loop's thread: the loop and the flags live there.
        QMetaObject::invokeMethod(
            &loop,
            [&, f] {
                failure = f;
                ended = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    if (!started) {
        setBusy(false);
        throw std::runtime_error("La sesi\u00F3n est\u00E1 ocupada");
    }
    // ended guards against entering the loop after the completion has already been handled.
    if (!ended) loop.exec();
    setBusy(false);
    if (closeAfterRun_) {
        // Closed while the query ran: the caller finishes first.
        closeAfterRun_ = false;
        QTimer::singleShot(0, this, [this] {
            if (QMdiSubWindow* sub = main_.subWindowOf(this)) sub->close();
        });
    }
    // The worker's exception reaches the caller, e.g. a tree query failing on the server throws
    // here.
    if (failure) std::rethrow_exception(failure);
}

bool TFrmEditor::eventFilter(QObject* watched, QEvent* event) {
    // Both the shortcut override and the key press are taken while a run is on, so neither the
    // editor's own Escape handling nor another shortcut gets the key; only the key press cancels.
    if (watched == editor_ && running_ &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (event->type() == QEvent::KeyPress) cancelRun();
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmEditor::cancelRun() {
    // Only asks the runner to cancel; the run ends through the usual completion path in startRun.
    if (running_) runner_->cancel();
}

void TFrmEditor::cancelRunForExit() {
    if (!running_) return;
    runner_->cancel();
    // Waits for the worker to stop, so nothing is still running when the window goes.
    runner_->waitIdle();
    // What the run left is not applied any more: the window is going away.
    closed_ = true;
    setBusy(false);
}

void TFrmEditor::runStatement() {
    refuseWhileRunning();
    // A selection runs only its text: lines are split on line feeds and a trailing carriage return
    // is dropped, so text with CRLF endings gives the same lines.
    if (editor_->hasSelectedText()) {
        int fromLine = 0, fromColumn = 0, toLine = 0, toColumn = 0;
        editor_->getSelection(&fromLine, &fromColumn, &toLine, &toColumn);
        std::vector<std::string> lines;
        for (const QString& line : editor_->selectedText().split(QLatin1Char('\n')))
            lines.push_back(line.endsWith(QLatin1Char('\r')) ? line.chopped(1).toStdString()
                                                             : line.toStdString());
        runFirstLine_ = fromLine;
        runStatementLines(std::move(lines));
        return;
    }
    // Without a selection the whole text runs, so error lines need no shift.
    runFirstLine_ = 0;
    runStatementLines(editor_->lineTexts());
}

void TFrmEditor::runCurrentStatement() {
    refuseWhileRunning();
    int line = 0, column = 0;
    editor_->getCursorPosition(&line, &column);
    const std::vector<std::string> all = editor_->lineTexts();
    // statementAtLine gives the lines of the statement around the caret; an empty range means the
    // caret is not inside a statement and NothingToRun is thrown.
    const LineRange range = statementAtLine(all, static_cast<std::size_t>(line));
    if (range.empty()) throw NothingToRun();
    runFirstLine_ = static_cast<int>(range.first);
    runStatementLines(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(range.first),
                                               all.begin() + static_cast<std::ptrdiff_t>(range.last + 1)));
}

void TFrmEditor::runStatementLines(std::vector<std::string> typed) {
    // The execution mode is switched to statement runs before anything can fail.
    main_.executionMode().statementRun();
    gridModel_->setResult(nullptr);
    messages_->clear();
    errors_->clear();
    ClearMarks(SessionEditor::kErrorMark);
    // The previous outputs are cleared before the emptiness check, so an empty run still leaves a
    // blank grid, panes and margin.
    if (trimStatementLines(typed).empty()) throw NothingToRun();
    dataSet_.close();
    const bool timed = main_.timeStatements();
    auto run = std::make_shared<StatementRun>();
    startRun(
        [this, run, typed = std::move(typed)]() mutable { *run = runner_->runStatement(std::move(typed)); },
        [this, run, timed] { finishStatement(*run, timed); });
}

void TFrmEditor::finishStatement(StatementRun& run, bool timed) {
    // failed is what the buffer records; a unit created with a compilation warning counts as
    // failed even though the run itself succeeded.
    bool failed = run.error.has_value();
    if (!run.error) {
        if (timed) showElapsedTime(run.elapsed.count());
        dataSet_ = std::move(run.dataSet);
        gridModel_->setResult(dataSet_.resultSet());
        if (isActive()) {
            ShowRowsPanel();
            main_.setStatusPanel(5, q(fetchTimePanelText(gridModel_->rowCount(), run.elapsed)));
        }
        lowerPane_->setCurrentWidget(resultsTab_);
        // A warning means a unit was created with compilation errors, which are then listed and
        // marked in place of the plain result.
        if (dataSet_.lastResult().warning) {
            showUnitWarning(run.unitErrors);
            failed = true;
        }
    } else {
        const int line = run.error->line + (run.error->line > 0 ? runFirstLine_ : 0);
        appendPaneLine(errors_, q(formatErrorLine(line, run.error->message)));
        PlaceMark(line, SessionEditor::kErrorMark);
        lowerPane_->setCurrentWidget(errorsTab_);
        // Rows fetched before a cancel are only kept when the user says yes.
        if (run.rowsBeforeCancel) keepRowsIfAsked(run);
        if (isActive()) ShowRowsPanel();
    }
    recordRun(std::move(run.typed), failed);
    // The run button goes back to the statement action after every statement run.
    main_.bindItem(QStringLiteral("TlBtnEjecutar"), action(QStringLiteral("ActOracleEjecutarConsulta")));
    grid_->resizeColumnsToContents();
}

void TFrmEditor::showUnitWarning(std::vector<RunError> errors) {
    const oracle::StatementResult& result = dataSet_.lastResult();
    messages_->appendPlainText(q(oracle::feedbackText(result)));
    // Without per-unit errors, the warning's own line and message stand in as the single error.
    if (errors.empty()) errors.push_back({result.warning->line(), result.warning->message()});
    for (const RunError& error : errors) {
        // Unit error lines are shifted by the run's first line the same way as statement errors.
        const int line = error.line + (error.line > 0 ? runFirstLine_ : 0);
        appendPaneLine(errors_, q(formatErrorLine(line, error.message)));
        PlaceMark(line, SessionEditor::kErrorMark);
    }
    lowerPane_->setCurrentWidget(errorsTab_);
}

void TFrmEditor::keepRowsIfAsked(StatementRun& run) {
    // The question gives the number of rows already fetched, e.g. "... con 250 filas leídas ...".
    const QString question =
        QStringLiteral("La consulta se cancel\u00F3 con %1 filas le\u00EDdas.\n\u00BFDesea conservarlas?")
            .arg(run.rowsBeforeCancel->rowCount());
    if (shell::dialogs().question(QString::fromUtf8(shell::kApplicationTitle), question) !=
        shell::Answer::Yes)
        return;
    dataSet_ = std::move(run.dataSet);
    // The data set is reopened on the partial rows, and the grid shows them as an ordinary result.
    dataSet_.openOn(std::move(run.rowsBeforeCancel));
    gridModel_->setResult(dataSet_.resultSet());
    lowerPane_->setCurrentWidget(resultsTab_);
}

void TFrmEditor::runScript() {
    refuseWhileRunning();
    main_.executionMode().scriptRun();
    messages_->clear();
    errors_->clear();
    ClearMarks(SessionEditor::kErrorMark);
    const bool timed = main_.timeStatements();
    auto run = std::make_shared<ScriptRun>();
    std::vector<std::string> lines = editor_->lineTexts();
    // Empty text is finished at once without the worker, so the buffer still records an empty,
    // error-free run.
    if (lines.empty()) {
        finishScript(*run, false);
        return;
    }
    startRun([this, run, lines = std::move(lines)]() mutable { *run = runner_->runScript(std::move(lines)); },
             [this, run, timed] { finishScript(*run, timed); });
}

// Runs lines for a builder and calls done with the outcome on the window's thread; lineOffset
// shifts error lines into the builder's own numbering.
void TFrmEditor::runBuilderStatement(std::vector<std::string> lines,
                                     std::function<void(const BuilderRunEnd&)> done, int lineOffset) {
    refuseWhileRunning();
    gridModel_->setResult(nullptr);
    dataSet_.close();
    auto run = std::make_shared<StatementRun>();
    auto failure = std::make_shared<std::exception_ptr>();
    startRun(
        [this, run, failure, lines = std::move(lines)]() mutable {
            // Caught here so that the builder hears of every end.
            try {
                // A copy is kept because the lines are moved into runLines and the unit lookup
                // below needs them again.
                const std::vector<std::string> text = lines;
                *run = runner_->runLines(std::move(lines));
                // A unit created with compilation errors is no success for a
                // builder: its first error is reported where it lies.
                if (const auto& warning = run->dataSet.lastResult().warning; warning && !run->error)
                    run->error = firstUnitError(session_, text)
                                     .value_or(RunError{warning->line(), warning->message()});
            } catch (...) {
                *failure = std::current_exception();
            }
        },
        [this, run, failure, lineOffset, done = std::move(done)] {
            BuilderRunEnd end;
            if (*failure) {
                end.failed = true;
                shell::runReportingErrors([&] { std::rethrow_exception(*failure); });
            } else if (run->error) {
                if (run->error->line > 0) run->error->line += lineOffset;
                end.error = run->error;
                appendPaneLine(errors_, q(formatErrorLine(run->error->line, run->error->message)));
                lowerPane_->setCurrentWidget(errorsTab_);
            } else {
                dataSet_ = std::move(run->dataSet);
                gridModel_->setResult(dataSet_.resultSet());
            }
            if (isActive()) ShowRowsPanel();
            // done is called on each of the three outcomes: exception, run error and success.
            done(end);
        });
}

// Runs lines supplied by a tool rather than the editor; the panes are cleared but the error marks
// are not, since no marks are placed for such runs.
void TFrmEditor::runToolScript(std::vector<std::string> lines, std::function<void(bool failed)> finished) {
    refuseWhileRunning();
    messages_->clear();
    errors_->clear();
    auto run = std::make_shared<ScriptRun>();
    startRun([this, run, lines = std::move(lines)]() mutable { *run = runner_->runScript(std::move(lines)); },
             [this, run, finished = std::move(finished)] {
                 // The buffer records the editor's current text, not the tool's lines, since
                 // run->lines is replaced before finishScript records it.
                 run->lines = editor_->lineTexts();
                 // editorRun false: no line marks and no rebinding of the run button, because the
                 // lines did not come from the editor.
                 const bool failed = finishScript(*run, false, false);
                 if (finished) finished(failed);
             });
}

// Returns whether the run is counted as failed.
bool TFrmEditor::finishScript(ScriptRun& run, bool timed, bool editorRun) {
    for (const RunError& error : run.errors) {
        lowerPane_->setCurrentWidget(errorsTab_);
        appendPaneLine(errors_, q(formatErrorLine(error.line, error.message)));
        // Script error lines are used as reported, with no offset, since a script always runs the
        // whole text.
        if (editorRun) PlaceMark(error.line, SessionEditor::kErrorMark);
    }
    if (timed) showElapsedTime(run.elapsed.count());
    // A run counts as failed when the errors tab is current and the errors pane has text; both
    // panes are cleared before every script run, so only this run's errors can count.
    const bool errorFlag = lowerPane_->currentWidget() == errorsTab_ && !errors_->document()->isEmpty();
    recordRun(std::move(run.lines), errorFlag);
    QStringList output;
    for (const std::string& line : run.output)
        output << q(line);
    // The whole output goes in as one block joined with line feeds.
    if (!output.isEmpty()) messages_->appendPlainText(output.join(QLatin1Char('\n')));
    // A clean run brings the messages tab forward; a failed one leaves the errors tab showing.
    if (!errorFlag) lowerPane_->setCurrentWidget(messagesTab_);
    if (editorRun)
        main_.bindItem(QStringLiteral("TlBtnEjecutar"), action(QStringLiteral("ActOracleEjecutarScript")));
    return errorFlag;
}

void TFrmEditor::showElapsedTime(long long milliseconds) {
    shell::dialogs().information(QString::fromUtf8(shell::kApplicationTitle),
                                 q(elapsedTimeText(std::chrono::milliseconds(milliseconds))));
}

// A single place for appending to the output panes.
void TFrmEditor::appendPaneLine(QPlainTextEdit* pane, const QString& line) {
    pane->appendPlainText(line);
}

void TFrmEditor::ClearMarks(int image) {
    editor_->markerDeleteAll(image);
}

void TFrmEditor::PlaceMark(int line, int image) {
    // Lines are one-based; a line outside 1 to the editor's line count, including 0 for "no
    // position", is ignored.
    if (line < 1 || line > editor_->lines()) return;
    editor_->markerDelete(line - 1, SessionEditor::kErrorMark);
    editor_->markerDelete(line - 1, SessionEditor::kGutterMarker);
    editor_->markerAdd(line - 1, image);
}

std::vector<int> TFrmEditor::markedLines(int image) const {
    std::vector<int> out;
    // Markers are found through a bit mask, one bit per image; the loop walks forward from each
    // hit, e.g. marks on indexes 0 and 4 give {1, 5}.
    int line = editor_->markerFindNext(0, 1u << image);
    while (line >= 0) {
        out.push_back(line + 1);
        line = editor_->markerFindNext(line + 1, 1u << image);
    }
    return out;
}

// --- Files ------------------------------------------------------------------------

void TFrmEditor::loadFile(const QString& path) {
    std::optional<QStringList> lines = shell::ReadTextFileLines(path);
    // An unreadable file throws with its path, leaving the editor as it was.
    if (!lines) throw std::runtime_error(("No se puede leer el fichero " + path).toStdString());
    loading_ = true;
    // Read-only is lifted so setText works even when the previous file was read-only.
    editor_->setReadOnly(false);
    editor_->setText(lines->join(QLatin1Char('\n')));
    editor_->setModified(false);
    loading_ = false;
    fileName_ = path;
    // The file opens read-only when its owner lacks write permission.
    const bool readOnly = !(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
    editor_->setReadOnly(readOnly);
    if (!readOnly) action(QStringLiteral("ActArchivoGuardar"))->setEnabled(false);
    main_.setSessionTabImage(this, shell::TFrmPrincipal::kTabImageSaved);
    // The caption shows the connected user, or else the main session's logon name, in upper case.
    const std::string user =
        session_.connected() ? session_.connectedUser() : main_.mainSession().logonUsername();
    title_ = q(loadedFileCaption(path.toStdString(), QString::fromStdString(user).toUpper().toStdString()));
    setWindowTitle(title_);
    main_.setSessionCaption(this, title_);
    main_.addRecentFile(path);
    updateEditActions();
    // The shared items are rebound so they reflect the new read-only state and modified state.
    if (isActive()) bindSessionControls(true);
}

void TFrmEditor::restoreText(const QString& fileName, const QString& text) {
    // The named file is loaded first when it still exists, then its text is replaced by the saved
    // text, even when the file opened read-only.
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) loadFile(fileName);
    const bool readOnly = editor_->isReadOnly();
    editor_->setReadOnly(false);
    editor_->selectAll();
    editor_->replaceSelectedText(text);
    editor_->setReadOnly(readOnly);
}

void TFrmEditor::saveFile() {
    // QSaveFile writes to a temporary file and commit() replaces the target only when everything
    // was written, so a failed save leaves the old file in place.
    QSaveFile file(fileName_);
    // Text is always written as UTF-8.
    QByteArray bytes = editor_->text().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(("No se puede escribir el fichero " + fileName_).toStdString());
    editor_->setModified(false);
    action(QStringLiteral("ActArchivoGuardar"))->setEnabled(false);
    RefreshTitle();
    main_.setSessionTabImage(this, shell::TFrmPrincipal::kTabImageSaved);
    if (isActive()) bindSessionControls(true);
}

bool TFrmEditor::save() {
    // A file still carrying the untitled name has no place on disk yet, so Save goes to Save As.
    if (fileName_.startsWith(QString::fromUtf8(kUntitledFileName))) return saveAs();
    saveFile();
    return true;
}

bool TFrmEditor::saveAs() {
    // Untitled text starts the dialog without a folder; otherwise it starts in the file's folder.
    QString folder = fileName_.startsWith(QString::fromUtf8(kUntitledFileName))
                         ? QString()
                         : QFileInfo(fileName_).absolutePath();
    QString path = shell::dialogs().saveFileName(QStringLiteral("Guardar como"), folder, kSaveFilter,
                                                 QStringLiteral("sql"));
    // An empty path means the dialog was cancelled; nothing changes and false is returned.
    if (path.isEmpty()) return false;
    const QString previous = fileName_;
    fileName_ = path;
    try {
        saveFile();
    } catch (...) {
        // A failed write restores the previous name, so the title and the next Save still refer to
        // the old file.
        fileName_ = previous;
        throw;
    }
    // The newly saved copy is writable, so read-only from the original file is lifted.
    editor_->setReadOnly(false);
    return true;
}

void TFrmEditor::openDroppedFiles(const QStringList& paths) {
    if (paths.isEmpty()) return;
    // Only the first dropped path is opened, through the main window.
    const QString first = paths.first();
    shell::runReportingErrors([this, first] { main_.openFile(first); });
}

// --- Transactions -------------------------------------------------------------------

void TFrmEditor::commit() {
    session_.commit();
    // A commit or rollback ends the transaction, so every savepoint goes with it.
    savepoints_.clear();
}

void TFrmEditor::rollback() {
    session_.rollback();
    savepoints_.clear();
}

void TFrmEditor::rollbackToSavepoint(int number, const QString& name) {
    session_.rollbackToSavepoint(name.toStdString());
    // truncateFrom drops the savepoint with this number and those after it.
    savepoints_.truncateFrom(number);
}

void TFrmEditor::openSavepointDialog() {
    TFrmSavePoint dialog(this);
    if (dialog.exec() == QDialog::Accepted) setSavepoint(dialog.name());
}

void TFrmEditor::setSavepoint(const QString& name) {
    const QString title = QStringLiteral("SavePoint");
    // An empty name and a name isValidSavepointName rejects are both refused with a notice, before
    // the server is asked.
    if (name.isEmpty()) {
        shell::dialogs().information(title,
                                     QStringLiteral("Introduzca alg\u00FAn nombre para el punto de guarda"));
        return;
    }
    if (!isValidSavepointName(name.toStdString())) {
        shell::dialogs().information(title,
                                     QStringLiteral("El nombre del punto de guarda no es v\u00E1lido"));
        return;
    }
    // The number is the count of entries before adding, e.g. with two entries already listed the
    // new savepoint is number 2.
    const int number = main_.rollbackEntryCount();
    main_.addRollbackEntry(q(savepointCaption(number, name.toStdString())));
    try {
        session_.savepoint(name.toStdString());
    } catch (...) {
        // A savepoint the server refused must not stay in the drop-down.
        main_.removeLastRollbackEntry();
        throw;
    }
    // The savepoint is recorded under its number only after the server accepted it.
    savepoints_.set(number, name.toStdString());
}

// --- Editor facilities --------------------------------------------------------------

void TFrmEditor::buildEditorActions() {
    auto reporting = [this](void (TFrmEditor::*command)()) {
        return [this, command] { shell::runReportingErrors([this, command] { (this->*command)(); }); };
    };
    connect(makeAction(QStringLiteral("ActEdicionBuscar"), QStringLiteral("Buscar"), QStringLiteral("Buscar"),
                       QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, reporting(&TFrmEditor::openFindDialog));
    connect(makeAction(QStringLiteral("ActEdicionReemplazar"), QStringLiteral("Reemplazar"),
                       QStringLiteral("Reemplazar"), QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, reporting(&TFrmEditor::openReplaceDialog));
    connect(makeAction(QStringLiteral("ActEdicionBuscarSiguiente"), QStringLiteral("Buscar Sig."),
                       QStringLiteral("Buscar siguiente")),
            &QAction::triggered, this, reporting(&TFrmEditor::findNext));
    connect(makeAction(QStringLiteral("ActEdicionBuscarAnterior"), QStringLiteral("Buscar ant."),
                       QStringLiteral("Buscar anterior")),
            &QAction::triggered, this, reporting(&TFrmEditor::findPrevious));
    connect(makeAction(QStringLiteral("ActEdicionBuffer"), QStringLiteral("Ver estado del &Buffer"),
                       QStringLiteral("Ver estado del Buffer de \u00F3rdenes"),
                       QKeySequence(Qt::CTRL | Qt::Key_B)),
            &QAction::triggered, this, reporting(&TFrmEditor::showExecutionBuffer));
    connect(makeAction(QStringLiteral("ActListaAutocompletado"), QStringLiteral("Lista de autocompletado"),
                       QStringLiteral("Lista de autocompletado"), QKeySequence(Qt::CTRL | Qt::Key_Space)),
            &QAction::triggered, this, reporting(&TFrmEditor::openCompletionList));
    connect(makeAction(QStringLiteral("ActAutocompletadoCodigo"),
                       QStringLiteral("Autocompletado por c\u00F3digo"),
                       QStringLiteral("Autocompletado por c\u00F3digo"), QKeySequence(Qt::CTRL | Qt::Key_J)),
            &QAction::triggered, this,
            [this] { shell::runReportingErrors([this] { expandCodeTemplate(); }); });

    // The completion proposal is bound to this window's editor.
    proposal_ = new CompletionProposal(*editor_);
    // Clicks in any margin go to gutterClicked with the clicked line only.
    connect(editor_, &QsciScintilla::marginClicked, this,
            [this](int, int line, Qt::KeyboardModifiers) { gutterClicked(line); });
    connect(editor_, &SessionEditor::documentationRequested, this,
            [this] { shell::runReportingErrors([this] { openDocumentation(); }); });
}

void TFrmEditor::buildEditorMenu() {
    editorMenu_ = new QMenu(editor_);
    editorMenu_->setObjectName(QStringLiteral("PpMnuEditor"));
    editorMenu_->addAction(action(QStringLiteral("ActEdicionDeshacer")));
    editorMenu_->addAction(action(QStringLiteral("ActEdicionRehacer")));
    editorMenu_->addSeparator();
    editorMenu_->addAction(action(QStringLiteral("ActEdicionCortar")));
    editorMenu_->addAction(action(QStringLiteral("ActEdicionCopiar")));
    editorMenu_->addAction(action(QStringLiteral("ActEdicionPegar")));
    editorMenu_->addSeparator();
    editorMenu_->addAction(action(QStringLiteral("ActEdicionSeleccionarTodo")));
    editorMenu_->addSeparator();

    QMenu* toggle = editorMenu_->addMenu(QStringLiteral("Conmutar marcas de l\u00EDnea"));
    toggle->setObjectName(QStringLiteral("MIConmutarMarcas"));
    // The toggle entries are kept by number, so toggleBookmark can set their check marks to match
    // the editor's bookmarks.
    for (int n = 0; n < kBookmarkCount; ++n) {
        QAction* entry = toggle->addAction(QStringLiteral("Marca &%1").arg(n));
        entry->setObjectName(QStringLiteral("MIConmutarMarca%1").arg(n));
        entry->setData(n);
        entry->setCheckable(true);
        toggleBookmarkEntries_[n] = entry;
        connect(entry, &QAction::triggered, this, [this, n] { toggleBookmark(n); });
    }
    QAction* clear = toggle->addAction(QStringLiteral("Limpiar"));
    clear->setObjectName(QStringLiteral("MILimpiarMarcas"));
    connect(clear, &QAction::triggered, this, &TFrmEditor::clearBookmarks);

    QMenu* go = editorMenu_->addMenu(QStringLiteral("Ir a marca de l\u00EDnea"));
    go->setObjectName(QStringLiteral("MIIrAMarca"));
    for (int n = 0; n < kBookmarkCount; ++n) {
        QAction* entry = go->addAction(QStringLiteral("Marca &%1").arg(n));
        entry->setObjectName(QStringLiteral("MIGotoMarca%1").arg(n));
        entry->setData(n);
        connect(entry, &QAction::triggered, this, [this, n] { gotoBookmark(n); });
    }

    QMenu* highlighters = editorMenu_->addMenu(QStringLiteral("Resaltador de sintaxis"));
    highlighters->setObjectName(QStringLiteral("MIResaltador"));
    auto* highlighterGroup = new QActionGroup(highlighters);
    // Clicking the checked entry unchecks it: the editor is then left without highlighting.
    highlighterGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const auto& [name, caption, kind] :
         {std::tuple{QStringLiteral("MIResaltadoSQL"), QStringLiteral("SQL"),
                     SessionEditor::Highlighter::Sql},
          std::tuple{QStringLiteral("MIResaltadoJava"), QStringLiteral("Java"),
                     SessionEditor::Highlighter::Java}}) {
        QAction* entry = highlighters->addAction(caption);
        entry->setObjectName(name);
        entry->setCheckable(true);
        // SQL highlighting is checked at the start.
        entry->setChecked(kind == SessionEditor::Highlighter::Sql);
        highlighterGroup->addAction(entry);
        // A plain copy of the structured binding, for the lambda to capture.
        const SessionEditor::Highlighter chosen = kind;
        connect(entry, &QAction::triggered, this, [this, entry, chosen] {
            // An unchecked entry leaves the editor without highlighting.
            editor_->setHighlighter(entry->isChecked() ? chosen : SessionEditor::Highlighter::None);
        });
    }

    QMenu* sizes = editorMenu_->addMenu(QStringLiteral("Tama\u00F1o de fuente"));
    sizes->setObjectName(QStringLiteral("MIFuenteEditor"));
    auto* sizeGroup = new QActionGroup(sizes);
    for (int size : kEditorFontSizes) {
        QAction* entry = sizes->addAction(QString::number(size));
        entry->setObjectName(QStringLiteral("MIFuenteEditorTam%1").arg(size));
        entry->setCheckable(true);
        // Only the size equal to kDefaultEditorFontSize starts checked.
        entry->setChecked(size == kDefaultEditorFontSize);
        sizeGroup->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, size] { editor_->setFontSize(size); });
    }

    // "Agregar a favoritos" runs the main window's command of that name, given
    // by the configuration dialog.
    editorMenu_->addSeparator();
    QAction* favourite = editorMenu_->addAction(QStringLiteral("Agregar a favoritos"));
    favourite->setObjectName(QStringLiteral("MIAgregarFavoritos"));
    favourite->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    favourite->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(favourite);
    // The main window's command is looked up at each trigger, so nothing happens while it has
    // none.
    connect(favourite, &QAction::triggered, this, [this] {
        if (auto* command = main_.findChild<QAction*>(QStringLiteral("ActAgregarFavoritos")))
            command->trigger();
    });
    editorMenu_->addSeparator();
    QAction* information = editorMenu_->addAction(QStringLiteral("Informaci\u00F3n de la sesi\u00F3n"));
    information->setObjectName(QStringLiteral("Informacin1"));
    // Before each showing, the main window's actions are searched by text with accelerator marks
    // removed; the entry is hidden when none is found, follows the command's enabled state and
    // keeps the command in its data for the trigger below.
    connect(editorMenu_, &QMenu::aboutToShow, this, [this, information] {
        // The main window's session-information command, once it has one.
        QAction* command = nullptr;
        for (QAction* candidate : main_.findChildren<QAction*>()) {
            if (candidate->text().remove(QLatin1Char('&')) ==
                QStringLiteral("Informaci\u00F3n de la sesi\u00F3n")) {
                command = candidate;
                break;
            }
        }
        information->setVisible(command != nullptr);
        information->setEnabled(command && command->isEnabled());
        information->setData(QVariant::fromValue(static_cast<QObject*>(command)));
    });
    connect(information, &QAction::triggered, this, [information] {
        if (auto* command = qobject_cast<QAction*>(information->data().value<QObject*>())) command->trigger();
    });

    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { editorMenu_->popup(editor_->viewport()->mapToGlobal(at)); });
}

void TFrmEditor::updateSearchActions() {
    // The search state is shared by all windows, so a search in one enables search-again in the
    // others.
    const bool again = sharedSearchState().canSearchAgain();
    action(QStringLiteral("ActEdicionBuscarSiguiente"))->setEnabled(again);
    action(QStringLiteral("ActEdicionBuscarAnterior"))->setEnabled(again);
}

void TFrmEditor::openFindDialog() {
    openSearchDialog(false);
}

void TFrmEditor::openReplaceDialog() {
    // Replacing is not offered on read-only text.
    if (editor_->isReadOnly()) return;
    openSearchDialog(true);
}

void TFrmEditor::openSearchDialog(bool replace) {
    ScintillaSearchTarget target(*editor_);
    search_.begin(target);
    // The not-found notice from an earlier search is cleared.
    main_.setStatusPanel(5, QString());
    std::unique_ptr<TFrmBuscarTexto> dialog =
        replace ? std::make_unique<TFrmReemplazarTexto>(this) : std::make_unique<TFrmBuscarTexto>(this);
    SearchState& state = sharedSearchState();
    dialog->setFields(searchDialogFields(state));
    // A cancelled dialog leaves the shared search state as it was.
    if (dialog->exec() != QDialog::Accepted) return;
    acceptSearchDialog(state, dialog->fields(), replace);
    // The dialog is destroyed before the search starts, so only the search prompts are on screen
    // during it.
    dialog.reset();
    {
        WindowSearchPrompts prompts(main_, *this, *editor_);
        search_.searchFromDialog(target, state, replace, prompts);
    }
    updateSearchActions();
    if (!replace) bindSessionControls(true);
}

void TFrmEditor::findNext() {
    searchAgain(false);
}

void TFrmEditor::findPrevious() {
    searchAgain(true);
}

void TFrmEditor::searchAgain(bool backwards) {
    const SearchState& state = sharedSearchState();
    // Without an earlier search there is nothing to repeat.
    if (!state.canSearchAgain()) return;
    ScintillaSearchTarget target(*editor_);
    WindowSearchPrompts prompts(main_, *this, *editor_);
    search_.search(target, state, false, backwards, prompts);
}

void TFrmEditor::recordRun(std::vector<std::string> lines, bool error) {
    // The capacity is read at every recording, so that a new setting counts from the next run.
    buffer_->record(std::move(lines), error, config::SettingsStore().loadEditor().bufferSlots);
}

void TFrmEditor::showExecutionBuffer() {
    TFrmBuffer dialog(*buffer_, config::SettingsStore().loadEditor().bufferSlots, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The chosen slot's text replaces the whole editor text, unless the text is read-only.
    if (const ExecutionSlot* slot = dialog.selectedSlot()) {
        if (editor_->isReadOnly()) return;
        editor_->setText(slotText(*slot));
    }
}

void TFrmEditor::toggleBookmark(int n) {
    if (n < 0 || n >= kBookmarkCount) return;
    int line = 0, column = 0;
    editor_->getCursorPosition(&line, &column);
    const TextPosition caret{line, column};
    // bookmarkToggle decides from the existing bookmark and the caret whether to set it at the
    // caret or clear it, and the menu entry's check mark follows.
    const bool set = bookmarkToggle(editor_->bookmark(n), caret) == BookmarkToggle::SetAtCaret;
    if (set)
        editor_->setBookmark(n, caret);
    else
        editor_->clearBookmark(n);
    toggleBookmarkEntries_[n]->setChecked(set);
}

void TFrmEditor::gotoBookmark(int n) {
    std::optional<TextPosition> place = editor_->bookmark(n);
    // An unset bookmark does nothing.
    if (!place) return;
    editor_->setCursorPosition(place->line, place->column);
    editor_->ensureLineVisible(place->line);
}

void TFrmEditor::clearBookmarks() {
    editor_->clearBookmarks();
}

void TFrmEditor::gutterClicked(int line) {
    int caretLine = 0, column = 0;
    editor_->getCursorPosition(&caretLine, &column);
    // The caret moves to the start of the clicked line only when it is on another line.
    if (caretLine != line) editor_->setCursorPosition(line, 0);
    editor_->placeGutterMarker(line);
    if (isActive()) ShowOffsetPanel();
}

void TFrmEditor::ShowOffsetPanel() {
    int line = 0, column = 0;
    editor_->getCursorPosition(&line, &column);
    // The offset panel shows the caret line relative to the gutter marker line.
    main_.setStatusPanel(1, q(offsetPanelText(editor_->gutterMarkerLine(), line)));
}

bool TFrmEditor::expandCodeTemplate() {
    return CodeTemplateExpander::shared().expand(*editor_);
}

void TFrmEditor::openCompletionList() {
    // The list is attached explicitly here, whatever the setting applied at activation.
    proposal_->setAttached(true);
    editor_->setFocus();
    proposal_->execute();
}

void TFrmEditor::openDocumentation() {
    const QString documentation = config::SettingsStore().loadDocumentation();
    // An empty setting and the kNoDocumentation value both mean no documentation is configured.
    if (documentation.isEmpty() || documentation == config::OracleSettings::kNoDocumentation) return;
    QDesktopServices::openUrl(QUrl::fromUserInput(documentation));
}

// --- Closing ----------------------------------------------------------------------------

void TFrmEditor::closeForExit() {
    // exiting_ skips the confirmations in closeEvent and makes closeSession log off.
    exiting_ = true;
    if (QMdiSubWindow* sub = main_.subWindowOf(this))
        sub->close();
    else
        close();
}

void TFrmEditor::closeEvent(QCloseEvent* event) {
    // A running query is first cancelled and the close is put off; startRun's completion then
    // closes the window once the worker has ended.
    if (running_) {
        // The window goes once the run has ended; the worker must not outlive it.
        if (!exiting_ &&
            !shell::dialogs().confirm(
                QString::fromUtf8(shell::kApplicationTitle),
                QStringLiteral(
                    "Hay una sentencia en ejecuci\u00F3n en %1.\n\u00BFDesea cancelarla y cerrar la ventana?")
                    .arg(title_),
                shell::ConfirmIcon::Warning)) {
            event->ignore();
            return;
        }
        // When exiting, cancelling needs no confirmation.
        runner_->cancel();
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    // Unsaved text is asked about unless the application is exiting: Cancel keeps the window, Yes
    // saves first, No closes without saving.
    if (!exiting_ && isModified()) {
        shell::Answer answer = shell::dialogs().question(
            QString::fromUtf8(shell::kApplicationTitle),
            QStringLiteral("El texto de %1 ha cambiado.\n\u00BFDesea guardarlo?").arg(title_));
        if (answer == shell::Answer::Cancel) {
            event->ignore();
            return;
        }
        if (answer == shell::Answer::Yes) {
            bool saved = false;
            // A failed save is reported and a cancelled Save As dialog returns false; either way
            // the window stays open.
            shell::runReportingErrors([&] { saved = save(); });
            if (!saved) {
                event->ignore();
                return;
            }
        }
    }
    closeSession(exiting_);
    event->accept();
}

void TFrmEditor::closeSession(bool exiting) {
    // The count is read before the detach, so 1 means this is the last session window.
    const int counted = main_.sessionCount();
    const bool last = counted == 1;
    dataSet_.close();
    // The last window resets the main window: panels, tree, bindings, rollback menu and captions,
    // and the main session logs on again unless the application is exiting.
    if (last) {
        main_.ResetStatusPanels();
        if (!exiting) main_.logOnMainSessionAgain();
        main_.showObjectTree(false);
        session_.logOff();
        bindSessionControls(false);
        main_.ResetRollbackMenu();
        main_.setWindowTitle(QString::fromUtf8(kMainCaption));
        main_.setTreeCaption(QString());
    } else if (exiting) {
        session_.logOff();
    }
    buffer_->clear();
    if (SessionJournal* journal = SessionJournal::of(main_)) journal->forget(*this);
    main_.detachSession(this);
    detached_ = true;
    // counted > 2 means at least two sessions remain after this one is detached.
    main_.setWindowNavigationEnabled(counted > 2);
}

void installSessionWindows(shell::TFrmPrincipal& main) {
    // The main window creates each new session window through this factory.
    main.setSessionFactory(
        [](shell::TFrmPrincipal& m) -> shell::SessionWindow* { return new TFrmEditor(m); });
    SessionJournal& journal = SessionJournal::install(main);
    // The restore offer is put off to a zero timer, so it comes once the event loop is running,
    // with errors reported.
    QTimer::singleShot(0, &journal,
                       [&journal] { shell::runReportingErrors([&] { journal.offerRestore(); }); });
}

}  // namespace orv::session
