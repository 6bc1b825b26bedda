/*
 * Builds the main window and keeps its menus, toolbars and status bar in step with the session
 * windows in its MDI area. Every action is made once in buildActions and kept in items_ by object
 * name; menus, toolbars and later lookups share these same objects. Items in kBoundItems are
 * forwarded through ActionBinding to whichever session window binds them. entries_ and the tab bar
 * are index-aligned, and MDI activation and tab selection follow each other with signals blocked
 * to avoid loops. Settings load at the first show and are saved in closeEvent. The rollback menu
 * lists the active session's savepoints after a fixed "Transacción" entry.
 */
#include "shell/ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/ini_file.h"
#include "config/program_folder.h"
#include "config/settings_store.h"
#include "session/logic/savepoints.h"
#include "session/logic/status_texts.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/logic/oracle_logon.h"
#include "shell/logic/recent_files.h"
#include "shell/ui/action_binding.h"

namespace orv::shell {

namespace {

// Kept in the program folder and read with ProgramFolder::file, unlike the settings file.
const QString kToolbarLayoutFile = QStringLiteral("ConfigBars.ini");
const QString kOpenFilter = QStringLiteral("Ficheros SQL (*.SQL *.sql);;Cualquier fichero (*)");

// Items bound to an action of the active session window.
const char* const kBoundItems[] = {
    "TlBtnGuardar",
    "dxBarLargeButtonGuardarcomo",
    "dxBarLargeButtonCerrar",
    "TlBtnDeshacer",
    "TlBtnRehacer",
    "TlBtnCortar",
    "TlBtnCopiar",
    "TlBtnPegar",
    "TlBtnBuscar",
    "TlBtnReemplazar",
    "TlBtnBuscarSiguiente",
    "TlBtnBuscarAnterior",
    "dxBarLargeButtonBuffer",
    "dxBarLargeButtonListaAutoc",
    "dxBarLargeButtonAutCom",
    "dxBarLargeButtonLimpiar",
    "MISeleccionarTodo",
    "TlBtnConectarDesconectar",
    "TlBtnEjecutar",
    "MIEjecutarConsulta",
    "MIEjecutarScript",
    "TlBtnCancelar",
};

// Draws the tab icon at run time: a page with two lines, filled red for kTabImageModified and
// white for any other value.
QIcon tabIcon(int image) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(image == TFrmPrincipal::kTabImageModified ? QColor(0xE0, 0x40, 0x30)
                                                         : QColor(0xFF, 0xFF, 0xFF));
    p.drawRect(2, 1, 10, 12);
    p.drawLine(4, 5, 10, 5);
    p.drawLine(4, 8, 10, 8);
    return QIcon(pixmap);
}

}  // namespace

// The build order matters. Menus and toolbars fetch actions made in buildActions. buildToolBars
// needs the view toggles, executeMenu_ and rollbackMenu_ made in buildMenus. The saved layout is
// restored only once the toolbars exist, since restoreState finds them by object name.
TFrmPrincipal::TFrmPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TFrmPrincipal"));
    setWindowTitle(QString::fromUtf8(session::kMainCaption));
    buildActions();
    buildMenus();
    buildToolBars();
    buildCentralArea();
    buildStatusBar();
    loadToolbarLayout();
    ResetRollbackMenu();
    // The window starts in its no-session state: bound items unbound, transaction actions disabled
    // and session menus off.
    unbindAllItems();
    ResetStatusPanels();
    resize(1200, 800);
}

// closing_ makes subWindowActivated and the toolbar-visibility handlers ignore what the teardown
// sends.
TFrmPrincipal::~TFrmPrincipal() {
    closing_ = true;
    // Session windows go while this window is still whole: they write into it.
    disconnect(mdiArea_, nullptr, this, nullptr);
    disconnect(tabs_, nullptr, this, nullptr);
    for (const auto& [name, bar] : toolbars_)
        disconnect(bar, nullptr, nullptr, nullptr);
    // Sub-windows are deleted explicitly here, before QObject child cleanup runs, while panels_,
    // tabs_ and the bindings still exist.
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        delete sub;
    // Bindings go only after the session windows that used them.
    bindings_.clear();
}

QAction* TFrmPrincipal::makeAction(const QString& name, const QString& caption, const QKeySequence& shortcut,
                                   const QString& hint) {
    // Every action is parented to the main window, so it lives as long as the window whatever
    // menus show it.
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    // A second action with the same name would replace the first in the lookup. The first would
    // still exist as a child.
    items_[name] = action;
    return action;
}

void TFrmPrincipal::buildActions() {
    QAction* a =
        makeAction(QStringLiteral("ActArchivoNuevo"), QStringLiteral("&Nuevo"),
                   QKeySequence(Qt::CTRL | Qt::Key_N), QStringLiteral("Crear una nueva sesi\u00F3n"));
    // Errors from making a session are reported through runReportingErrors rather than left to
    // escape the slot.
    connect(a, &QAction::triggered, this, [this] { runReportingErrors([this] { newSession(); }); });
    a = makeAction(QStringLiteral("ActArchivoAbrir"), QStringLiteral("&Abrir"),
                   QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("Abrir fichero"));
    connect(a, &QAction::triggered, this, &TFrmPrincipal::chooseFileToOpen);
    makeAction(QStringLiteral("dxBarLargeButtonCerrar"), QStringLiteral("&Cerrar"),
               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), QStringLiteral("Cierra la ventana"));
    makeAction(QStringLiteral("TlBtnGuardar"), QStringLiteral("&Guardar"), QKeySequence(Qt::CTRL | Qt::Key_S),
               QStringLiteral("Guarda el fichero"));
    makeAction(QStringLiteral("dxBarLargeButtonGuardarcomo"), QStringLiteral("G&uardar como..."), {},
               QStringLiteral("Guarda con nuevo nombre"));
    a = makeAction(QStringLiteral("ActArchivoSalir"), QStringLiteral("S&alir"));
    connect(a, &QAction::triggered, this, &QWidget::close);

    makeAction(QStringLiteral("TlBtnDeshacer"), QStringLiteral("&Deshacer"),
               QKeySequence(Qt::CTRL | Qt::Key_Z));
    makeAction(QStringLiteral("TlBtnRehacer"), QStringLiteral("Re&hacer"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    makeAction(QStringLiteral("TlBtnCortar"), QStringLiteral("Cor&tar"), QKeySequence(Qt::CTRL | Qt::Key_X));
    makeAction(QStringLiteral("TlBtnCopiar"), QStringLiteral("&Copiar"), QKeySequence(Qt::CTRL | Qt::Key_C));
    makeAction(QStringLiteral("TlBtnPegar"), QStringLiteral("&Pegar"), QKeySequence(Qt::CTRL | Qt::Key_V));
    makeAction(QStringLiteral("dxBarLargeButtonLimpiar"), QStringLiteral("Limpiar"),
               QKeySequence(Qt::CTRL | Qt::Key_L), QStringLiteral("Borra el texto del editor"));
    makeAction(QStringLiteral("TlBtnBuscar"), QStringLiteral("&Buscar"), QKeySequence(Qt::CTRL | Qt::Key_F),
               QStringLiteral("Buscar"));
    makeAction(QStringLiteral("TlBtnReemplazar"), QStringLiteral("&Reemplazar"), {},
               QStringLiteral("Reemplazar"));
    makeAction(QStringLiteral("TlBtnBuscarSiguiente"), QStringLiteral("Buscar Sig."), {},
               QStringLiteral("Buscar siguiente"));
    makeAction(QStringLiteral("TlBtnBuscarAnterior"), QStringLiteral("Buscar ant."), {},
               QStringLiteral("Buscar anterior"));
    makeAction(QStringLiteral("dxBarLargeButtonBuffer"),
               QStringLiteral("Ver estado del Buffer de \u00F3rdenes"), QKeySequence(Qt::CTRL | Qt::Key_B),
               QStringLiteral("Ver estado del Buffer de \u00F3rdenes"));
    makeAction(QStringLiteral("dxBarLargeButtonListaAutoc"), QStringLiteral("Lista de autocompletado"), {},
               QStringLiteral("Lista de autocompletado"));
    makeAction(QStringLiteral("dxBarLargeButtonAutCom"), QStringLiteral("Autocompletado por c\u00F3digo"),
               QKeySequence(Qt::CTRL | Qt::Key_J), QStringLiteral("Autocompletado por c\u00F3digo"));
    makeAction(QStringLiteral("MISeleccionarTodo"), QStringLiteral("&Seleccionar todo"),
               QKeySequence(Qt::CTRL | Qt::Key_A));

    makeAction(QStringLiteral("TlBtnConectarDesconectar"), QStringLiteral("Reconectar"),
               QKeySequence(Qt::CTRL | Qt::Key_R),
               QStringLiteral("Reconectar la sesi\u00F3n con distinto usuario/pass"));
    makeAction(QStringLiteral("TlBtnEjecutar"), QStringLiteral("&Ejecutar"), {}, QStringLiteral("Ejecutar"));
    // Follows the active session's cancel action: enabled while it runs (Esc in the window).
    makeAction(QStringLiteral("TlBtnCancelar"), QStringLiteral("Cancelar"), {},
               QStringLiteral("Cancela la sentencia en ejecuci\u00F3n (Esc)"));
    makeAction(QStringLiteral("MIEjecutarConsulta"), QStringLiteral("Ejecutar sentencia"),
               QKeySequence(Qt::Key_F9), QStringLiteral("Ejecuci\u00F3n en modo sentencia"));
    a = makeAction(QStringLiteral("MIEjecutarScript"), QStringLiteral("Ejecutar script"),
                   QKeySequence(Qt::Key_F8), QStringLiteral("Ejecuci\u00F3n en modo script"));
    // The menu shows F8; the session's script action is also known by Ctrl+Alt+S.
    a->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)});
    a = makeAction(QStringLiteral("dxBarLargeButtonCommit"), QStringLiteral("Commit"), {},
                   QStringLiteral("Confirma la transacci\u00F3n actual"));
    connect(a, &QAction::triggered, this, [this] { runReportingErrors([this] { commitActive(); }); });
    a = makeAction(QStringLiteral("dxBarLargeButtonRollback"), QStringLiteral("Rollback"), {},
                   QStringLiteral("Deshace la transacci\u00F3n actual"));
    connect(a, &QAction::triggered, this, [this] { runReportingErrors([this] { rollbackActive(); }); });
    a = makeAction(QStringLiteral("dxBarLargeButtonSavePoint"), QStringLiteral("Save Point"), {},
                   QStringLiteral("Establece un punto de guarda"));
    connect(a, &QAction::triggered, this, [this] { runReportingErrors([this] { openSavepointDialog(); }); });

    a = makeAction(QStringLiteral("dxBarLargeButtonTiempo"), QStringLiteral("Tiempo sentencias"),
                   QKeySequence(Qt::CTRL | Qt::Key_T), QStringLiteral("Medir el tiempo de las sentencias"));
    // Only checkable; timeStatements() reads the state, and loadSettings and saveSettingsAtExit
    // carry it across runs.
    a->setCheckable(true);

    a = makeAction(QStringLiteral("MIMostrarGutter"), QStringLiteral("Mostrar gutter del editor"));
    a->setCheckable(true);
    connect(a, &QAction::toggled, this, &TFrmPrincipal::gutterVisibilityChanged);
    a = makeAction(QStringLiteral("MIMostrarBarraEstado"), QStringLiteral("Mostrar la barra de estado"));
    a->setCheckable(true);
    a->setChecked(true);
    connect(a, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

    a = makeAction(QStringLiteral("ActVentanaCascada"), QStringLiteral("Cascada"), {},
                   QStringLiteral("Arreglar ventanas en cascada"));
    connect(a, &QAction::triggered, this, [this] { mdiArea_->cascadeSubWindows(); });
    a = makeAction(QStringLiteral("ActVentanaArregloVertical"), QStringLiteral("Arreglo Vertical"), {},
                   QStringLiteral("Arreglar ventanas verticalmente"));
    connect(a, &QAction::triggered, this, [this] { arrangeTiled(true); });
    a = makeAction(QStringLiteral("ActVentanaArregloHorizontal"), QStringLiteral("Arreglo Horizontal"), {},
                   QStringLiteral("Arreglar ventanas horizontalmente"));
    connect(a, &QAction::triggered, this, [this] { arrangeTiled(false); });
    a = makeAction(QStringLiteral("ActVentanaMinimizarTodo"), QStringLiteral("Minimizar todas las ventanas"),
                   {}, QStringLiteral("Minimizar ventanas"));
    connect(a, &QAction::triggered, this, [this] {
        for (QMdiSubWindow* w : mdiArea_->subWindowList())
            w->showMinimized();
    });

    a = makeAction(QStringLiteral("MIAnterior"), QStringLiteral("Anterior"), {},
                   QStringLiteral("Pasar a la sesi\u00F3n anterior"));
    connect(a, &QAction::triggered, this, [this] { moveSession(-1); });
    a = makeAction(QStringLiteral("MISiguiente"), QStringLiteral("Siguiente"), {},
                   QStringLiteral("Pasar a la sesi\u00F3n siguiente"));
    connect(a, &QAction::triggered, this, [this] { moveSession(1); });
    a = makeAction(QStringLiteral("MIRestaurar"), QStringLiteral("Restaurar"), {},
                   QStringLiteral("Restaurar la ventana de sesi\u00F3n"));
    connect(a, &QAction::triggered, this, [this] {
        if (auto* w = mdiArea_->currentSubWindow()) w->showNormal();
    });
    a = makeAction(QStringLiteral("MIMinimizar"), QStringLiteral("Minimizar"), {},
                   QStringLiteral("Minimizar la ventana de sesi\u00F3n"));
    connect(a, &QAction::triggered, this, [this] {
        if (auto* w = mdiArea_->currentSubWindow()) w->showMinimized();
    });
    a = makeAction(QStringLiteral("MIMaximizar"), QStringLiteral("Maximizar"), {},
                   QStringLiteral("Maximizar la ventana de sesi\u00F3n"));
    connect(a, &QAction::triggered, this, [this] {
        if (auto* w = mdiArea_->currentSubWindow()) w->showMaximized();
    });

    // The about box is given by the configuration commands.
    makeAction(QStringLiteral("dxBarButtonAcercade"), QStringLiteral("Acerca de..."));

    // items_.at throws if a listed name was not made above, so each name in kBoundItems must have
    // its makeAction call.
    for (const char* name : kBoundItems)
        bindings_[QString::fromLatin1(name)] =
            std::make_unique<ActionBinding>(items_.at(QString::fromLatin1(name)));
}

void TFrmPrincipal::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuPrincipal"));

    QMenu* file = bar->addMenu(QStringLiteral("&Archivo"));
    file->setObjectName(QStringLiteral("MIArchivo"));
    file->addAction(item(QStringLiteral("ActArchivoNuevo")));
    // The recent-files menu is the Open action's submenu. On the toolbar it appears as the arrow
    // of a split button.
    mruMenu_ = new QMenu(this);
    mruMenu_->setObjectName(QStringLiteral("PpMenuMRU"));
    QAction* open = item(QStringLiteral("ActArchivoAbrir"));
    open->setMenu(mruMenu_);
    file->addAction(open);
    file->addAction(item(QStringLiteral("dxBarLargeButtonCerrar")));
    file->addSeparator();
    file->addAction(item(QStringLiteral("TlBtnGuardar")));
    file->addAction(item(QStringLiteral("dxBarLargeButtonGuardarcomo")));
    file->addSeparator();
    file->addAction(item(QStringLiteral("ActArchivoSalir")));

    editMenu_ = bar->addMenu(QStringLiteral("&Edici\u00F3n"));
    editMenu_->setObjectName(QStringLiteral("MIEdicion"));
    editMenu_->addAction(item(QStringLiteral("TlBtnDeshacer")));
    editMenu_->addAction(item(QStringLiteral("TlBtnRehacer")));
    editMenu_->addSeparator();
    editMenu_->addAction(item(QStringLiteral("TlBtnCortar")));
    editMenu_->addAction(item(QStringLiteral("TlBtnCopiar")));
    editMenu_->addAction(item(QStringLiteral("TlBtnPegar")));
    editMenu_->addAction(item(QStringLiteral("dxBarLargeButtonLimpiar")));
    editMenu_->addSeparator();
    editMenu_->addAction(item(QStringLiteral("MISeleccionarTodo")));
    editMenu_->addSeparator();
    editMenu_->addAction(item(QStringLiteral("TlBtnBuscar")));
    editMenu_->addAction(item(QStringLiteral("TlBtnReemplazar")));
    editMenu_->addAction(item(QStringLiteral("TlBtnBuscarSiguiente")));
    editMenu_->addAction(item(QStringLiteral("TlBtnBuscarAnterior")));
    editMenu_->addSeparator();
    editMenu_->addAction(item(QStringLiteral("dxBarLargeButtonBuffer")));
    editMenu_->addSeparator();
    editMenu_->addAction(item(QStringLiteral("dxBarLargeButtonListaAutoc")));
    editMenu_->addAction(item(QStringLiteral("dxBarLargeButtonAutCom")));

    QMenu* view = bar->addMenu(QStringLiteral("&Ver"));
    view->setObjectName(QStringLiteral("MIVer"));
    QMenu* bars = view->addMenu(QStringLiteral("Barra de Herramientas"));
    bars->setObjectName(QStringLiteral("MIBarrasHerramientas"));
    for (const auto& [barName, caption] : {std::pair{QStringLiteral("BarArchivo"), QStringLiteral("Archivo")},
                                           std::pair{QStringLiteral("BarEditor"), QStringLiteral("Editor")},
                                           std::pair{QStringLiteral("BarOracle"), QStringLiteral("Oracle")},
                                           std::pair{QStringLiteral("BarAyuda"), QStringLiteral("Ayuda")}}) {
        // Each toggle is named "MIVer" plus the bar's name. buildToolBars and loadSettings find it
        // under that name, so this must run before buildToolBars.
        QAction* toggle = makeAction(QStringLiteral("MIVer") + barName, caption);
        toggle->setCheckable(true);
        toggle->setChecked(true);
        toggle->setData(barName);
        bars->addAction(toggle);
    }
    view->addSeparator();
    view->addAction(item(QStringLiteral("MIMostrarGutter")));
    view->addAction(item(QStringLiteral("MIMostrarBarraEstado")));

    QMenu* tools = bar->addMenu(QStringLiteral("&Herramientas"));
    tools->setObjectName(QStringLiteral("MIHerramientas"));
    tools->addAction(item(QStringLiteral("dxBarLargeButtonTiempo")));

    QMenu* oracleMenu = bar->addMenu(QStringLiteral("&Oracle"));
    oracleMenu->setObjectName(QStringLiteral("MIOracle"));
    // Filled by the builders and the table tools (create_menu.h).
    createMenu_ = oracleMenu->addMenu(QStringLiteral("Crear"));
    createMenu_->setObjectName(QStringLiteral("MICrear"));
    oracleMenu->addSeparator();
    oracleMenu->addAction(item(QStringLiteral("TlBtnConectarDesconectar")));
    executeMenu_ = new QMenu(QStringLiteral("&Ejecutar"), this);
    executeMenu_->setObjectName(QStringLiteral("PpMnuEjecutar"));
    executeMenu_->addAction(item(QStringLiteral("MIEjecutarConsulta")));
    executeMenu_->addAction(item(QStringLiteral("MIEjecutarScript")));
    oracleMenu->addMenu(executeMenu_);
    oracleMenu->addAction(item(QStringLiteral("TlBtnCancelar")));
    oracleMenu->addSeparator();
    transactionMenu_ = oracleMenu->addMenu(QStringLiteral("Control de Transacciones"));
    transactionMenu_->setObjectName(QStringLiteral("MIControlTransacciones"));
    transactionMenu_->addAction(item(QStringLiteral("dxBarLargeButtonCommit")));
    rollbackMenu_ = new QMenu(this);
    rollbackMenu_->setObjectName(QStringLiteral("PpMnuRollback"));
    QAction* rollback = item(QStringLiteral("dxBarLargeButtonRollback"));
    transactionMenu_->addAction(rollback);
    QMenu* rollbackEntries = transactionMenu_->addMenu(QStringLiteral("Rollback a..."));
    rollbackEntries->setObjectName(QStringLiteral("MIRollbackA"));
    // The submenu is refilled from rollbackMenu_ on every opening, so it always lists the same
    // actions as the toolbar's rollback arrow. The actions belong to rollbackMenu_, so clearing
    // this submenu only detaches them.
    connect(rollbackEntries, &QMenu::aboutToShow, this, [this, rollbackEntries] {
        rollbackEntries->clear();
        rollbackEntries->addActions(rollbackMenu_->actions());
    });
    transactionMenu_->addAction(item(QStringLiteral("dxBarLargeButtonSavePoint")));

    windowsMenu_ = bar->addMenu(QStringLiteral("Ven&tanas"));
    windowsMenu_->setObjectName(QStringLiteral("MIVentanas"));
    windowsMenu_->addAction(item(QStringLiteral("ActVentanaCascada")));
    windowsMenu_->addAction(item(QStringLiteral("ActVentanaArregloVertical")));
    windowsMenu_->addAction(item(QStringLiteral("ActVentanaArregloHorizontal")));
    windowsMenu_->addSeparator();
    windowsMenu_->addAction(item(QStringLiteral("ActVentanaMinimizarTodo")));
    windowsMenu_->addSeparator();
    windowListMenu_ = windowsMenu_->addMenu(QStringLiteral("Ventanas abiertas"));
    windowListMenu_->setObjectName(QStringLiteral("dxBarListItemVentanas"));
    connect(windowListMenu_, &QMenu::aboutToShow, this, &TFrmPrincipal::fillWindowList);

    QMenu* help = bar->addMenu(QStringLiteral("A&yuda"));
    help->setObjectName(QStringLiteral("MIAyuda"));
    help->addAction(item(QStringLiteral("dxBarButtonAcercade")));

    // The tab context menu reuses the navigation and window-state actions. tabContextMenu adjusts
    // their enabled state just before it opens.
    tabMenu_ = new QMenu(this);
    tabMenu_->setObjectName(QStringLiteral("PpMnuPageControl"));
    tabMenu_->addAction(item(QStringLiteral("MIAnterior")));
    tabMenu_->addAction(item(QStringLiteral("MISiguiente")));
    tabMenu_->addAction(item(QStringLiteral("dxBarLargeButtonCerrar")));
    tabMenu_->addSeparator();
    tabMenu_->addAction(item(QStringLiteral("MIRestaurar")));
    tabMenu_->addAction(item(QStringLiteral("MIMinimizar")));
    tabMenu_->addAction(item(QStringLiteral("MIMaximizar")));
}

void TFrmPrincipal::buildToolBars() {
    // Each bar is kept in toolbars_ by object name and is wired both ways to its view toggle.
    auto addBar = [this](const QString& name, const QString& title) {
        QToolBar* bar = addToolBar(title);
        bar->setObjectName(name);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        toolbars_[name] = bar;
        QAction* toggle = item(QStringLiteral("MIVer") + name);
        // setChecked with an unchanged value emits nothing, so toggle and bar do not ping-pong.
        connect(toggle, &QAction::toggled, bar, &QToolBar::setVisible);
        // Visibility changes while the main window is hidden, or during closing, come from the
        // window itself and not from the user. They would otherwise uncheck the toggles and be
        // saved as the user's choice.
        connect(bar, &QToolBar::visibilityChanged, toggle, [this, toggle, bar](bool) {
            if (!isHidden() && !closing_) toggle->setChecked(!bar->isHidden());
        });
        return bar;
    };
    QToolBar* fileBar = addBar(QStringLiteral("BarArchivo"), QStringLiteral("Archivo"));
    fileBar->addAction(item(QStringLiteral("ActArchivoNuevo")));
    fileBar->addAction(item(QStringLiteral("ActArchivoAbrir")));
    // Split button: clicking opens a file dialog and the arrow opens the recent-files menu. The
    // cast is guarded because widgetForAction may return no tool button.
    if (auto* b =
            qobject_cast<QToolButton*>(fileBar->widgetForAction(item(QStringLiteral("ActArchivoAbrir")))))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    fileBar->addAction(item(QStringLiteral("TlBtnGuardar")));

    QToolBar* editBar =
        addBar(QStringLiteral("BarEditor"), QStringLiteral("Edici\u00F3n y configuraci\u00F3n"));
    editBar->addAction(item(QStringLiteral("TlBtnDeshacer")));
    editBar->addAction(item(QStringLiteral("TlBtnRehacer")));
    editBar->addSeparator();
    editBar->addAction(item(QStringLiteral("dxBarLargeButtonLimpiar")));
    editBar->addAction(item(QStringLiteral("TlBtnCortar")));
    editBar->addAction(item(QStringLiteral("TlBtnCopiar")));
    editBar->addAction(item(QStringLiteral("TlBtnPegar")));
    editBar->addSeparator();
    editBar->addAction(item(QStringLiteral("TlBtnBuscar")));
    editBar->addAction(item(QStringLiteral("TlBtnReemplazar")));
    editBar->addAction(item(QStringLiteral("TlBtnBuscarSiguiente")));
    editBar->addAction(item(QStringLiteral("TlBtnBuscarAnterior")));
    editBar->addSeparator();
    editBar->addAction(item(QStringLiteral("dxBarLargeButtonTiempo")));

    // The Oracle bar starts a second row: at the default width the first row
    // is full, and "Cancelar" must never sit behind the overflow button.
    addToolBarBreak();
    QToolBar* oracleBar = addBar(QStringLiteral("BarOracle"), QStringLiteral("Oracle"));
    oracleBar->addAction(item(QStringLiteral("TlBtnConectarDesconectar")));
    QAction* execute = item(QStringLiteral("TlBtnEjecutar"));
    execute->setMenu(executeMenu_);
    oracleBar->addAction(execute);
    // The execute button gets its own object name, apart from the action's. Clicking runs the
    // bound action and the arrow offers statement or script mode.
    if (auto* b = qobject_cast<QToolButton*>(oracleBar->widgetForAction(execute))) {
        b->setObjectName(QStringLiteral("TlBtnEjecutarBoton"));
        b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    oracleBar->addAction(item(QStringLiteral("TlBtnCancelar")));
    oracleBar->addAction(item(QStringLiteral("dxBarLargeButtonCommit")));
    QAction* rollback = item(QStringLiteral("dxBarLargeButtonRollback"));
    rollback->setMenu(rollbackMenu_);
    oracleBar->addAction(rollback);
    if (auto* b = qobject_cast<QToolButton*>(oracleBar->widgetForAction(rollback)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    oracleBar->addAction(item(QStringLiteral("dxBarLargeButtonSavePoint")));

    QToolBar* helpBar = addBar(QStringLiteral("BarAyuda"), QStringLiteral("Ayuda"));
    helpBar->addAction(item(QStringLiteral("dxBarButtonAcercade")));
}

void TFrmPrincipal::buildCentralArea() {
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("SplitterPrincipal"));

    treePanel_ = new QGroupBox(splitter);
    treePanel_->setObjectName(QStringLiteral("GBArbol"));
    auto* treeLayout = new QVBoxLayout(treePanel_);
    auto* treeSplitter = new QSplitter(Qt::Vertical, treePanel_);
    auto* objects = new QGroupBox(QStringLiteral("Objetos"), treeSplitter);
    objects->setObjectName(QStringLiteral("GBObjetos"));
    auto* objectsLayout = new QVBoxLayout(objects);
    auto* filterRow = new QHBoxLayout;
    objectFilter_ = new QComboBox(objects);
    objectFilter_->setObjectName(QStringLiteral("CBObjetos"));
    objectFilter_->setToolTip(QStringLiteral("Filtro de objetos"));
    objectFilter_->addItems({QStringLiteral("Todos los objetos"), QStringLiteral("Mis objetos"),
                             QStringLiteral("Objetos ABD"), QStringLiteral("(Ninguno)")});
    filterButton_ = new QToolButton(objects);
    filterButton_->setObjectName(QStringLiteral("TLBFiltro"));
    filterButton_->setText(QStringLiteral("..."));
    filterButton_->setToolTip(QStringLiteral("Personalizar el filtro de objetos"));
    filterRow->addWidget(objectFilter_, 1);
    filterRow->addWidget(filterButton_);
    objectsLayout->addLayout(filterRow);
    objectTree_ = new QTreeWidget(objects);
    objectTree_->setObjectName(QStringLiteral("TVObjetos"));
    objectTree_->setHeaderHidden(true);
    objectsLayout->addWidget(objectTree_, 1);
    auto* templates = new QGroupBox(QStringLiteral("Plantillas"), treeSplitter);
    templates->setObjectName(QStringLiteral("GBPlantillas"));
    auto* templatesLayout = new QVBoxLayout(templates);
    auto* templatesTree = new QTreeWidget(templates);
    templatesTree->setObjectName(QStringLiteral("cxTreeViewPlantillas"));
    templatesTree->setHeaderHidden(true);
    templatesLayout->addWidget(templatesTree);
    treeLayout->addWidget(treeSplitter);
    // The object tree, its filter and the filter button start hidden and disabled. showObjectTree
    // turns all three on and off together.
    objectTree_->hide();
    objectFilter_->setEnabled(false);
    filterButton_->setEnabled(false);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    tabs_ = new QTabBar(right);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    tabs_->setToolTip(QStringLiteral("Lista de documentos abiertos"));
    tabs_->setShape(QTabBar::RoundedNorth);
    tabs_->setExpanding(false);
    tabs_->setDocumentMode(true);
    tabs_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tab changes activate sessions through tabSelected. Code that changes tabs itself blocks this
    // signal when it must not reactivate.
    connect(tabs_, &QTabBar::currentChanged, this, &TFrmPrincipal::tabSelected);
    connect(tabs_, &QWidget::customContextMenuRequested, this, &TFrmPrincipal::tabContextMenu);
    mdiArea_ = new QMdiArea(right);
    mdiArea_->setObjectName(QStringLiteral("MdiArea"));
    // History order is what sessionsFrontToBack relies on.
    mdiArea_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    mdiArea_->setBackground(QColor(0xAB, 0xAB, 0xAB));
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TFrmPrincipal::subWindowActivated);
    rightLayout->addWidget(tabs_);
    rightLayout->addWidget(mdiArea_, 1);

    splitter->addWidget(treePanel_);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 900});  // room for qualified object names in the tree
    setCentralWidget(splitter);
}

void TFrmPrincipal::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // Panels by index: 0 caret, 1 offset, 2 keyboard, 3 connection, 4 rows, 5 status tips, 6
    // clock.
    const struct {
        const char* text;
        int width;
        bool centred;
    } design[kStatusPanelCount] = {
        {"Caret", 80, true},   {"Offset", 70, false}, {"Teclado", 80, true}, {"Desconectado", 150, true},
        {"Tuplas", 120, true}, {"", 300, false},      {"Hora", 0, false},
    };
    for (int i = 0; i < kStatusPanelCount; ++i) {
        auto* label = new QLabel(QString::fromLatin1(design[i].text), bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A width of 0 leaves the panel unfixed. The clock panel, the last one, also takes the
        // stretch and fills the rest of the bar.
        if (design[i].width > 0) label->setFixedWidth(design[i].width);
        // The rows panel grows for the text of a run, its time and its rows.
        if (i == 4) label->setMaximumWidth(QWIDGETSIZE_MAX);
        label->setAlignment(design[i].centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        // addWidget keeps these as permanent-looking panels; status tips go to panel 5 via event()
        // instead of showMessage, which would hide them.
        bar->addWidget(label, i == kStatusPanelCount - 1 ? 1 : 0);
        panels_[i] = label;
    }
    clock_ = new QTimer(this);
    clock_->setObjectName(QStringLiteral("TmrHora"));
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &TFrmPrincipal::updateClock);
    clock_->start();
    // The first tick comes a second after start, so the clock is filled once at once rather than
    // showing "Hora" until then.
    updateClock();
}

void TFrmPrincipal::updateClock() {
    setStatusPanel(6, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy - hh:mm:ss")));
}

// Intercepting StatusTip stops QMainWindow from calling showMessage, which would cover the panels.
// An empty tip, as sent when the pointer leaves an action, clears panel 5.
bool TFrmPrincipal::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        setStatusPanel(5, static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

// Settings are read at the first show, not in the constructor. A window that is never shown reads
// none, and its settingsLoaded_ stays false.
void TFrmPrincipal::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!settingsLoaded_) loadSettings();
}

// --- Settings --------------------------------------------------------------

void TFrmPrincipal::loadSettings() {
    // Guarded on its own as well, so calling it before the first show stops showEvent from loading
    // twice.
    if (settingsLoaded_) return;
    settingsLoaded_ = true;
    config::SettingsStore store;
    config::WindowGeometry geometry = store.loadGeometry(QStringLiteral("FrmPrincipal"));
    // Only keys that are present change the normal geometry. Example: normal rect (0,0) 1200×800
    // with stored Left 100 and Width 1000 only gives (100,0) 1000×800; setWidth keeps the left
    // edge.
    QRect rect = normalGeometry();
    if (geometry.left) rect.moveLeft(*geometry.left);
    if (geometry.top) rect.moveTop(*geometry.top);
    if (geometry.width) rect.setWidth(*geometry.width);
    if (geometry.height) rect.setHeight(*geometry.height);
    // A maximised window keeps its maximised geometry.
    if (!isMaximized()) setGeometry(rect);

    config::MainWindowSettings main = store.loadMainWindow();
    // The editor group of the settings has the final say on the gutter.
    item(QStringLiteral("MIMostrarGutter"))->setChecked(store.loadEditor().showGutter);
    item(QStringLiteral("MIMostrarBarraEstado"))->setChecked(main.showStatusBar);
    statusBar()->setVisible(main.showStatusBar);
    item(QStringLiteral("MIVerBarArchivo"))->setChecked(main.showFileToolbar);
    item(QStringLiteral("MIVerBarEditor"))->setChecked(main.showEditorToolbar);
    item(QStringLiteral("MIVerBarOracle"))->setChecked(main.showOracleToolbar);
    item(QStringLiteral("MIVerBarAyuda"))->setChecked(main.showHelpToolbar);
    // Applied explicitly because setChecked on an unchanged toggle emits no toggled signal. The
    // handler from buildToolBars also ignores changes while the window is hidden.
    for (const auto& [name, bar] : toolbars_)
        bar->setVisible(item(QStringLiteral("MIVer") + name)->isChecked());
    item(QStringLiteral("dxBarLargeButtonTiempo"))->setChecked(main.timeStatements);

    config::MruList mru = store.loadMru();
    maxRecentFiles_ = mru.maxFiles;
    recentFiles_ = mru.files;
    rebuildRecentFilesMenu();

    autoLogin_ = store.loadConnection();
    // Applying settings can touch the panels, so they are reset only while no session window
    // exists to own them.
    if (entries_.empty()) ResetStatusPanels();
}

// Each write runs on its own under runReportingErrors, so one failing does not skip the rest.
void TFrmPrincipal::saveSettingsAtExit() {
    config::SettingsStore store;
    // normalGeometry is used so that a maximised window saves its restored size and place.
    QRect rect = normalGeometry();
    // Aggregate initialisation is positional, so the values follow the declaration order of
    // config::WindowGeometry's fields: top, height, left, width.
    config::WindowGeometry geometry{rect.top(), rect.height(), rect.left(), rect.width()};
    runReportingErrors([&] { store.saveGeometry(QStringLiteral("FrmPrincipal"), geometry); });
    config::MainWindowSettings main;
    main.showGutter = item(QStringLiteral("MIMostrarGutter"))->isChecked();
    main.showStatusBar = item(QStringLiteral("MIMostrarBarraEstado"))->isChecked();
    main.showFileToolbar = item(QStringLiteral("MIVerBarArchivo"))->isChecked();
    main.showEditorToolbar = item(QStringLiteral("MIVerBarEditor"))->isChecked();
    main.showOracleToolbar = item(QStringLiteral("MIVerBarOracle"))->isChecked();
    main.showHelpToolbar = item(QStringLiteral("MIVerBarAyuda"))->isChecked();
    main.timeStatements = timeStatements();
    config::MruList mru;
    mru.maxFiles = maxRecentFiles_;
    mru.files = recentFiles_;
    runReportingErrors([&] { store.saveMainWindow(main, mru); });
    if (objectTreePanel_) runReportingErrors([&] { objectTreePanel_->saveSettings(); });
}

void TFrmPrincipal::loadToolbarLayout() {
    // The layout is stored base64-encoded in [Barras] Estado. A missing or undecodable value gives
    // an empty array and leaves the built layout as it is.
    config::IniDocument doc = config::IniFile(config::ProgramFolder::file(kToolbarLayoutFile)).load();
    QByteArray state = QByteArray::fromBase64(
        doc.readWholeString(QStringLiteral("Barras"), QStringLiteral("Estado")).toLatin1());
    if (!state.isEmpty()) restoreState(state);
}

void TFrmPrincipal::saveToolbarLayout() {
    // A layout that cannot be written is not worth a message at exit.
    try {
        // The file keeps other sections (the customised toolbars) beside the
        // layout; one that exists but cannot be read is left as it is.
        config::IniFile(config::ProgramFolder::file(kToolbarLayoutFile))
            .update([this](config::IniDocument& doc) {
                // saveState is called inside the update, so the state written is the one at the
                // moment of writing.
                doc.writeString(QStringLiteral("Barras"), QStringLiteral("Estado"),
                                QString::fromLatin1(saveState().toBase64()));
            });
    } catch (const std::exception&) {
    }
}

void TFrmPrincipal::closeEvent(QCloseEvent* event) {
    // One confirmation covers all modified windows: the loop stops at the first one found.
    // Declining leaves the window open and nothing is closed or saved.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->window->isModified()) {
            bool ok =
                dialogs().confirm(QString::fromUtf8(kApplicationTitle),
                                  QStringLiteral("Hay ficheros modificados.\nEstas seguro que deseas salir"),
                                  ConfirmIcon::Warning);
            if (!ok) {
                event->ignore();
                return;
            }
            break;
        }
    }
    // Running statements are collected before asking, so the user is asked once. Each of them is
    // cancelled only after the user agrees.
    std::vector<SessionWindow*> running;
    for (const auto& entry : entries_)
        if (entry.window->isRunning()) running.push_back(entry.window);
    if (!running.empty()) {
        if (!dialogs().confirm(
                QString::fromUtf8(kApplicationTitle),
                QStringLiteral("Hay sentencias en ejecuci\u00F3n.\n\u00BFDesea cancelarlas y salir?"),
                ConfirmIcon::Warning)) {
            event->ignore();
            return;
        }
        for (SessionWindow* window : running)
            window->cancelRunForExit();
    }
    // Set before the session windows close, so the activations their closing triggers are ignored.
    closing_ = true;
    std::vector<SessionWindow*> windows = sessions();
    // Windows close newest first, in reverse of their order in entries_.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        (*it)->closeForExit();
    saveSettingsAtExit();
    saveToolbarLayout();
    // The main session is logged off only after every window is closed and the settings are saved.
    mainSession_.logOff();
    event->accept();
}

// --- Sessions ----------------------------------------------------------------

SessionWindow* TFrmPrincipal::newSession() {
    // Without a factory no window can be made, and nothing is asked of the user.
    if (!factory_) return nullptr;
    auto create = [this]() -> SessionWindow* {
        SessionWindow* window = factory_(*this);
        if (!window) return nullptr;
        if (QMdiSubWindow* sub = subWindowOf(window)) {
            sub->showMaximized();
            mdiArea_->setActiveSubWindow(sub);
            // Called directly in case no activation signal came. When the signal did come,
            // lastActivated_ already matches and activate() is not run twice.
            subWindowActivated(sub);
        }
        window->bindSessionControls(true);
        return window;
    };
    // The logon dialog appears only for the first window, when no session window exists and the
    // main session is not connected.
    if (!entries_.empty() || mainSession_.connected()) return create();
    runLogonDialog(mainSession_);
    // The logon entered is kept in autoLogin_ even when it failed, so it is saved as the last one.
    autoLogin_.login = QString::fromStdString(mainSession_.logonUsername());
    autoLogin_.password = QString::fromStdString(mainSession_.logonPassword());
    if (!mainSession_.connected()) return nullptr;
    SessionWindow* window = create();
    // The main session stays connected only while the first window is made. If the factory returns
    // null, the result is null and the main session is still logged off.
    mainSession_.logOff();
    return window;
}

SessionWindow* TFrmPrincipal::openFile(const QString& path) {
    SessionWindow* window = newSession();
    if (window) window->loadFile(path);
    return window;
}

void TFrmPrincipal::chooseFileToOpen() {
    // The dialog starts in the folder of the last file opened, or in the home folder the first
    // time.
    QString folder = lastOpenedFile_.isEmpty() ? QDir::homePath() : QFileInfo(lastOpenedFile_).absolutePath();
    QString path = dialogs().openFileName(QStringLiteral("Abrir fichero"), folder, kOpenFilter);
    if (path.isEmpty()) return;
    lastOpenedFile_ = path;
    runReportingErrors([&] { openFile(path); });
}

void TFrmPrincipal::openRecentFile(const QString& caption) {
    QString path = pathFromRecentFileCaption(caption);
    runReportingErrors([&] { openFile(path); });
}

// The current sub-window is mapped through entries_. A sub-window that was never attached, or none
// at all, gives null.
SessionWindow* TFrmPrincipal::activeSession() const {
    QMdiSubWindow* current = mdiArea_->currentSubWindow();
    int i = indexOf(current);
    if (i >= 0) return entries_[i].window;
    return nullptr;
}

std::vector<SessionWindow*> TFrmPrincipal::sessions() const {
    std::vector<SessionWindow*> out;
    for (const SessionEntry& e : entries_)
        out.push_back(e.window);
    return out;
}

std::vector<SessionWindow*> TFrmPrincipal::sessionsFrontToBack() const {
    std::vector<SessionWindow*> out;
    // The history list ends with the most recently activated window, so walking it backwards puts
    // the front window first.
    const QList<QMdiSubWindow*> order = mdiArea_->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        int i = indexOf(*it);
        if (i >= 0) out.push_back(entries_[i].window);
    }
    return out;
}

void TFrmPrincipal::activateSession(SessionWindow* window) {
    if (QMdiSubWindow* sub = subWindowOf(window)) {
        // A minimised window is restored first, so activating it actually shows it.
        if (sub->isMinimized()) sub->showNormal();
        mdiArea_->setActiveSubWindow(sub);
    }
}

int TFrmPrincipal::attachSession(SessionWindow* window) {
    QMdiSubWindow* sub = mdiArea_->addSubWindow(window->widget());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(tabIcon(kTabImageSaved));
    // entries_ and the tab bar grow together, so entry i and tab i always describe the same
    // window.
    entries_.push_back({window, sub, kTabImageSaved});
    // Blocked so that adding the first tab, which makes it current, does not reach tabSelected.
    // The tab caption stays empty until setSessionCaption.
    const QSignalBlocker block(tabs_);
    tabs_->addTab(tabIcon(kTabImageSaved), QString());
    // The counter only grows. A number is never reused after a window is detached.
    return ++sessionCounter_;
}

void TFrmPrincipal::detachSession(SessionWindow* window) {
    int i = indexOf(window);
    if (i < 0) return;
    // Erasing the entry and removing the tab at the same index keep the two aligned. With signals
    // blocked, the removal does not activate another window through tabSelected.
    entries_.erase(entries_.begin() + i);
    {
        const QSignalBlocker block(tabs_);
        tabs_->removeTab(i);
    }
    // Cleared so that a later window, even one at the same address, is activated anew.
    if (lastActivated_ == window) lastActivated_ = nullptr;
}

void TFrmPrincipal::setSessionCaption(SessionWindow* window, const QString& caption) {
    int i = indexOf(window);
    if (i < 0) return;
    tabs_->setTabText(i, caption);
    if (entries_[i].subWindow) entries_[i].subWindow->setWindowTitle(caption);
}

void TFrmPrincipal::setSessionTabImage(SessionWindow* window, int image) {
    int i = indexOf(window);
    // An unchanged image returns early and skips redrawing the icon. Only the tab icon changes;
    // the sub-window icon stays the saved image set at attach.
    if (i < 0 || entries_[i].tabImage == image) return;
    entries_[i].tabImage = image;
    tabs_->setTabIcon(i, tabIcon(image));
}

int TFrmPrincipal::sessionTabImage(SessionWindow* window) const {
    int i = indexOf(window);
    return i < 0 ? -1 : entries_[i].tabImage;
}

QString TFrmPrincipal::sessionTabCaption(SessionWindow* window) const {
    int i = indexOf(window);
    return i < 0 ? QString() : tabs_->tabText(i);
}

QMdiSubWindow* TFrmPrincipal::subWindowOf(SessionWindow* window) const {
    int i = indexOf(window);
    // subWindow is a QPointer, so this gives null once the sub-window has been deleted.
    return i < 0 ? nullptr : entries_[i].subWindow.data();
}

int TFrmPrincipal::indexOf(SessionWindow* window) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].window == window) return static_cast<int>(i);
    return -1;
}

int TFrmPrincipal::indexOf(QMdiSubWindow* subWindow) const {
    if (!subWindow) return -1;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].subWindow == subWindow) return static_cast<int>(i);
    return -1;
}

void TFrmPrincipal::subWindowActivated(QMdiSubWindow* subWindow) {
    // A null sub-window, as when the MDI area loses activation, and a sub-window not attached here
    // are both ignored. The tab stays as it was.
    if (closing_) return;
    int i = indexOf(subWindow);
    if (i < 0) return;
    {
        // Blocked so that selecting the tab does not loop back through tabSelected into
        // activateSession.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(i);
    }
    SessionWindow* window = entries_[i].window;
    // activate() runs only when the front session changes, not on every activation signal.
    if (window == lastActivated_) return;
    lastActivated_ = window;
    window->activate();
}

void TFrmPrincipal::tabSelected(int index) {
    // Index -1, sent when the last tab is removed, and any index without an entry are ignored.
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    activateSession(entries_[index].window);
}

void TFrmPrincipal::tabContextMenu(const QPoint& position) {
    int index = tabs_->tabAt(position);
    if (index < 0) return;
    // Selecting the tab before showing the menu activates that session through tabSelected, so the
    // menu's actions apply to it.
    tabs_->setCurrentIndex(index);
    QMdiSubWindow* sub = entries_[index].subWindow;
    QAction* restore = item(QStringLiteral("MIRestaurar"));
    QAction* minimise = item(QStringLiteral("MIMinimizar"));
    QAction* maximise = item(QStringLiteral("MIMaximizar"));
    restore->setEnabled(true);
    minimise->setEnabled(true);
    maximise->setEnabled(true);
    // Only the states the window can move to stay enabled. Maximised: restore and minimise;
    // minimised: restore and maximise; normal: minimise and maximise.
    if (sub && sub->isMaximized())
        maximise->setEnabled(false);
    else if (sub && sub->isMinimized())
        minimise->setEnabled(false);
    else
        restore->setEnabled(false);
    tabMenu_->popup(tabs_->mapToGlobal(position));
}

void TFrmPrincipal::moveSession(int step) {
    int count = static_cast<int>(entries_.size());
    if (count == 0) return;
    int current = indexOf(activeSession());
    // Adding count keeps the sum non-negative before the modulo, so the index wraps. Three
    // sessions with the first active and step -1 give (0-1+3)%3 = 2. With no active session,
    // counting starts from the first.
    int next = ((current < 0 ? 0 : current) + step + count) % count;
    // Changing the tab activates the session through tabSelected. If next equals the current tab,
    // no signal fires and nothing changes.
    tabs_->setCurrentIndex(next);
}

void TFrmPrincipal::arrangeTiled(bool vertical) {
    QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (windows.isEmpty()) return;
    QRect area = mdiArea_->viewport()->rect();
    int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[i];
        w->showNormal();
        // vertical means side-by-side columns. Integer division can leave a few pixels unused:
        // width 1000 with 3 windows gives columns 333 wide at x 0, 333 and 666.
        if (vertical)
            w->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
        else
            w->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
    }
}

void TFrmPrincipal::fillWindowList() {
    // Rebuilt on every opening from entries_ in tab order. The previous entries are cleared first,
    // and the active session's entry is checked.
    windowListMenu_->clear();
    SessionWindow* active = activeSession();
    for (const SessionEntry& e : entries_) {
        SessionWindow* window = e.window;
        QAction* a = windowListMenu_->addAction(sessionTabCaption(window));
        a->setCheckable(true);
        a->setChecked(window == active);
        // The window may have been detached while the menu was open, so it is looked up again
        // before activating.
        connect(a, &QAction::triggered, this, [this, window] {
            if (indexOf(window) >= 0) activateSession(window);
        });
    }
}

void TFrmPrincipal::showObjectTree(bool visible) {
    objectTree_->setVisible(visible);
    objectFilter_->setEnabled(visible);
    filterButton_->setEnabled(visible);
}

bool TFrmPrincipal::objectTreeVisible() const {
    // isHidden reflects the tree's own state even while the main window itself is not shown.
    return !objectTree_->isHidden();
}

void TFrmPrincipal::setTreeCaption(const QString& caption) {
    treePanel_->setTitle(caption);
}

void TFrmPrincipal::logOnMainSessionAgain() {
    // Without a remembered user name there is nothing to log on with, and the call does nothing.
    if (mainSession_.logonUsername().empty()) return;
    runReportingErrors([this] { mainSession_.logOn(); });
}

// --- Items ---------------------------------------------------------------------

QAction* TFrmPrincipal::item(const QString& name) const {
    auto it = items_.find(name);
    // An unknown name gives null. The callers in this file dereference the result, so the names
    // they use must exist in items_.
    return it == items_.end() ? nullptr : it->second;
}

void TFrmPrincipal::bindItem(const QString& name, QAction* target) {
    auto it = bindings_.find(name);
    // Only names listed in kBoundItems have bindings. Any other name is ignored, and a null target
    // unbinds.
    if (it == bindings_.end()) return;
    if (target)
        it->second->bind(target);
    else
        it->second->unbind();
}

// Puts the window in its no-session state: bound items detached, transaction actions off, session
// menus and window navigation disabled.
void TFrmPrincipal::unbindAllItems() {
    for (auto& [name, binding] : bindings_)
        binding->unbind();
    for (const char* name :
         {"dxBarLargeButtonCommit", "dxBarLargeButtonRollback", "dxBarLargeButtonSavePoint"})
        item(QString::fromLatin1(name))->setEnabled(false);
    setSessionMenusEnabled(false);
    setWindowNavigationEnabled(false);
}

bool TFrmPrincipal::timeStatements() const {
    return item(QStringLiteral("dxBarLargeButtonTiempo"))->isChecked();
}

void TFrmPrincipal::setSessionMenusEnabled(bool enabled) {
    // The windows menu is disabled itself as well as through its menu-bar entry. The other menus
    // are disabled only through their entry.
    windowsMenu_->setEnabled(enabled);
    windowsMenu_->menuAction()->setEnabled(enabled);
    editMenu_->menuAction()->setEnabled(enabled);
    transactionMenu_->menuAction()->setEnabled(enabled);
    createMenu_->menuAction()->setEnabled(enabled);
    // These actions are also in the tab context menu, so they are disabled one by one rather than
    // through a menu.
    for (const char* name : {"ActVentanaCascada", "ActVentanaArregloVertical", "ActVentanaArregloHorizontal",
                             "ActVentanaMinimizarTodo", "MIRestaurar", "MIMinimizar", "MIMaximizar"})
        item(QString::fromLatin1(name))->setEnabled(enabled);
}

void TFrmPrincipal::setWindowNavigationEnabled(bool enabled) {
    item(QStringLiteral("MIAnterior"))->setEnabled(enabled);
    item(QStringLiteral("MISiguiente"))->setEnabled(enabled);
}

// --- Status bar ---------------------------------------------------------------

void TFrmPrincipal::setStatusPanel(int index, const QString& text) {
    // An index outside 0 to kStatusPanelCount-1 is ignored without a message.
    if (index >= 0 && index < kStatusPanelCount) panels_[index]->setText(text);
}

QString TFrmPrincipal::statusPanel(int index) const {
    return index >= 0 && index < kStatusPanelCount ? panels_[index]->text() : QString();
}

void TFrmPrincipal::ResetStatusPanels() {
    const QString none = QString::fromUtf8(session::kNoSessionPanel);
    // Panel 5 (status tips) and panel 6 (clock) are left as they are.
    for (int i : {0, 1, 2, 4})
        setStatusPanel(i, none);
    setStatusPanel(3, QString::fromUtf8(session::kDisconnectedPanel));
}

// --- Recent files -------------------------------------------------------------

void TFrmPrincipal::addRecentFile(const QString& path) {
    // The existence check is passed to shell::addRecentFile, which decides what it does with files
    // that no longer exist.
    recentFiles_ =
        shell::addRecentFile(recentFiles_, path, [](const QString& p) { return QFileInfo::exists(p); });
    rebuildRecentFilesMenu();
}

void TFrmPrincipal::rebuildRecentFilesMenu() {
    mruMenu_->clear();
    for (const QString& caption : recentFileCaptions(recentFiles_)) {
        QAction* a = mruMenu_->addAction(caption);
        a->setObjectName(QStringLiteral("Reciente"));
        // The caption is captured and turned back into a path only when clicked, through
        // pathFromRecentFileCaption.
        connect(a, &QAction::triggered, this, [this, caption] { openRecentFile(caption); });
    }
}

// --- Transactions ---------------------------------------------------------------

void TFrmPrincipal::ResetRollbackMenu() {
    // Rebuilds the menu with only the "Transacción" entry, which rolls back the whole transaction.
    // Savepoint entries added later follow it.
    rollbackMenu_->clear();
    QAction* transaction = rollbackMenu_->addAction(QStringLiteral("Transacci\u00F3n"));
    transaction->setObjectName(QStringLiteral("dxBarButtonTransaccion"));
    transaction->setStatusTip(QStringLiteral("Deshace la transacci\u00F3n actual"));
    transaction->setToolTip(transaction->statusTip());
    connect(transaction, &QAction::triggered, this,
            [this] { runReportingErrors([this] { rollbackActive(); }); });
}

// Entries are appended, so their positions after "Transacción" follow the order in which
// savepoints were set. rollbackToSavepoint relies on this.
void TFrmPrincipal::addRollbackEntry(const QString& caption) {
    QAction* entry = rollbackMenu_->addAction(caption);
    entry->setObjectName(QStringLiteral("PuntoDeGuarda"));
    connect(entry, &QAction::triggered, this,
            [this, caption] { runReportingErrors([this, caption] { rollbackToSavepoint(caption); }); });
}

void TFrmPrincipal::removeLastRollbackEntry() {
    QList<QAction*> entries = rollbackMenu_->actions();
    // The "Transacción" entry at position 0 is never removed.
    if (entries.size() > 1) {
        rollbackMenu_->removeAction(entries.last());
        // deleteLater, because the action removed may be the one whose trigger is running.
        entries.last()->deleteLater();
    }
}

QStringList TFrmPrincipal::rollbackMenuCaptions() const {
    QStringList captions;
    for (QAction* a : rollbackMenu_->actions())
        captions << a->text();
    return captions;
}

// The count includes the "Transacción" entry, so a menu without savepoints gives 1.
int TFrmPrincipal::rollbackEntryCount() const {
    return static_cast<int>(rollbackMenu_->actions().size());
}

void TFrmPrincipal::commitActive() {
    SessionWindow* window = activeSession();
    if (!window) return;
    // If commit throws, the menu is not reset and the savepoints stay listed. The exception
    // reaches runReportingErrors in the caller.
    window->commit();
    ResetRollbackMenu();
}

void TFrmPrincipal::rollbackActive() {
    SessionWindow* window = activeSession();
    if (!window) return;
    window->rollback();
    ResetRollbackMenu();
}

void TFrmPrincipal::rollbackToSavepoint(const QString& caption) {
    SessionWindow* window = activeSession();
    if (!window) return;
    std::optional<session::SavepointEntry> entry = session::parseSavepointCaption(caption.toStdString());
    // A caption that does not parse, or a number below 1, does nothing, not even the rollback.
    if (!entry || entry->number < 1) return;
    const int number = entry->number;
    const QString name = QString::fromStdString(entry->name);
    window->rollbackToSavepoint(number, name);
    QList<QAction*> entries = rollbackMenu_->actions();
    // Removes every entry from position number on, the chosen savepoint included. In a menu of
    // Transacción, 1, 2, 3, rolling back to 2 removes positions 3 and 2 and keeps Transacción and
    // 1.
    for (int i = static_cast<int>(entries.size()) - 1; i >= number; --i) {
        rollbackMenu_->removeAction(entries[i]);
        entries[i]->deleteLater();
    }
}

void TFrmPrincipal::openSavepointDialog() {
    if (SessionWindow* window = activeSession()) window->openSavepointDialog();
}

}  // namespace orv::shell
