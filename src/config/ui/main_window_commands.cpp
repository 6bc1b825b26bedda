/*
 * Adds the configuration commands to the main window's menus and toolbars and carries them out.
 * installConfiguration creates one ConfigurationCommands object owned by the main window. That
 * object makes the settings dialog, gives it appliers that push accepted settings back into the
 * main window, builds the actions and loads the stored settings at once. Menus, toolbars and
 * actions are found by object name, and most additions are skipped when their target is missing.
 * The favourite programs and the connection credentials are read from the dialog's controls, which
 * loadSettings fills from the settings file.
 */
#include "config/ui/main_window_commands.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QToolBar>
#include <QUrl>

#include "browser/logic/item_files.h"
#include "config/program_launch.h"
#include "config/settings_store.h"
#include "config/ui/favourites_menu.h"
#include "config/ui/favourites_page.h"
#include "config/ui/frm_configuracion.h"
#include "config/ui/frm_formato_fechas.h"
#include "config/ui/toolbar_customisation.h"
#include "session/logic/session_title.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "session/ui/sql_highlighter.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/ui/about_box.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_window.h"

namespace orv::config {

namespace {

// Searches only the menu bar's descendants and returns null when no menu has that object name.
QMenu* menuNamed(shell::TFrmPrincipal& main, const char* name) {
    return main.menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
}

// The action is owned by the main window; a hint, when given, becomes both its tooltip and its
// status tip.
QAction* newAction(shell::TFrmPrincipal& main, const QString& name, const QString& caption,
                   const QKeySequence& shortcut = {}, const QString& hint = {}) {
    auto* action = new QAction(caption, &main);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    return action;
}

// Null when there is no active session or when the active session is not an editor window.
session::TFrmEditor* activeEditor(shell::TFrmPrincipal& main) {
    return dynamic_cast<session::TFrmEditor*>(main.activeSession());
}

// Opens the configured documentation page, when one was chosen.
void openDocumentation() {
    const QString documentation = SettingsStore().loadDocumentation();
    // kNoDocumentation is the text the dialog shows when no page was chosen, so it opens nothing.
    // A path that exists opens as a local file URL; anything else is interpreted as user input,
    // for example a web address.
    if (documentation.isEmpty() || documentation == OracleSettings::kNoDocumentation) return;
    QDesktopServices::openUrl(QFileInfo::exists(documentation) ? QUrl::fromLocalFile(documentation)
                                                               : QUrl::fromUserInput(documentation));
}

// The commands, with the windows they open.
class ConfigurationCommands : public QObject {
  public:
    // Both this object and the dialog are children of the main window. The applier list follows
    // the field order of Appliers: editor, print, programs, favourites.
    explicit ConfigurationCommands(shell::TFrmPrincipal& main)
        : QObject(&main), main_(main), dialog_(new TFrmConfiguracion(&main)) {
        dialog_->setAppliers({[this](const EditorSettings& s) { applyEditor(s); },
                              [](const PrintSettings&) {
                                  // The print engine reads the print group from the settings when it prints.
                              },
                              [this](const ProgramsSettings& s) { setProgramCaptions(s); },
                              [this] { rebuildFavourites(); }});
        buildCommands();
        loadAtStart();
    }

    TFrmConfiguracion& dialog() { return *dialog_; }

  private:
    void buildCommands();
    void loadAtStart();
    void applyEditor(const EditorSettings& settings);
    void setProgramCaptions(const ProgramsSettings& settings);
    void rebuildFavourites();
    void openFavourite(const QString& path);
    void runProgram(int number);
    void addToFavourites();
    void showConfiguration(TFrmConfiguracion::Page page);
    void takeLogonCredentials();
    void showHelp();
    void showDateFormats();

    shell::TFrmPrincipal& main_;
    TFrmConfiguracion* dialog_;
    QMenu* favouritesMenu_ = nullptr;
    // Action for program n at index n - 1. The entries stay null when the Herramientas menu is
    // absent, which setProgramCaptions checks.
    QAction* programs_[kFavouriteProgramCount] = {};
    // QPointer turns null once the date-format window, which deletes itself on close, is gone, so
    // showDateFormats then makes a new one.
    QPointer<TFrmFormatoFechas> dateFormats_;
};

void ConfigurationCommands::buildCommands() {
    // "&Herramientas": "&Configuración" first, the favourite programs last.
    QAction* configure =
        newAction(main_, QStringLiteral("ActDialogoConfiguracion"), QStringLiteral("&Configuraci\u00F3n"),
                  QKeySequence(Qt::Key_F5), QStringLiteral("Configuraci\u00F3n general"));
    connect(configure, &QAction::triggered, this, [this] { showConfiguration(TFrmConfiguracion::Editor); });
    if (QMenu* tools = menuNamed(main_, "MIHerramientas")) {
        // value(0) gives null for an empty menu, and inserting before null appends, so
        // Configuración still ends up in the menu.
        QAction* first = tools->actions().value(0);
        tools->insertAction(first, configure);
        tools->insertSeparator(first);
        tools->addSeparator();
        for (int n = 1; n <= kFavouriteProgramCount; ++n) {
            QAction* program = newAction(main_, QStringLiteral("dxBarLargeButtonProgFav%1").arg(n),
                                         QStringLiteral("Programa Favorito %1").arg(n));
            program->setData(n);
            connect(program, &QAction::triggered, this, [this, n] { runProgram(n); });
            tools->addAction(program);
            programs_[n - 1] = program;
        }
    }
    if (auto* bar = main_.findChild<QToolBar*>(QStringLiteral("BarEditor"))) bar->addAction(configure);

    // "&Favoritos", after "&Diccionario de Datos" (before "&Herramientas");
    // enabled while a session window exists, as "Ven&tanas" is.
    favouritesMenu_ = new QMenu(QStringLiteral("&Favoritos"), main_.menuBar());
    favouritesMenu_->setObjectName(QStringLiteral("MIFavoritos"));
    QMenu* tools = menuNamed(main_, "MIHerramientas");
    // Without a Herramientas menu, the favourites menu is appended at the end of the bar.
    main_.menuBar()->insertMenu(tools ? tools->menuAction() : nullptr, favouritesMenu_);
    if (QMenu* windows = menuNamed(main_, "MIVentanas")) {
        // follow runs once now, because the enabledChanged connection only catches later changes.
        auto follow = [this](bool enabled) { favouritesMenu_->menuAction()->setEnabled(enabled); };
        connect(windows->menuAction(), &QAction::enabledChanged, favouritesMenu_, follow);
        follow(windows->menuAction()->isEnabled());
    }

    // "&Ver": "Personalizar" in the toolbar sub-menu; the gutter switch saves the settings.
    if (QMenu* bars = main_.menuBar()->findChild<QMenu*>(QStringLiteral("MIBarrasHerramientas"))) {
        bars->addSeparator();
        QAction* customise =
            newAction(main_, QStringLiteral("dxBarButtonPersonalizar"), QStringLiteral("Personalizar"), {},
                      QStringLiteral("Personaliza las barras de herramientas"));
        connect(customise, &QAction::triggered, this, [this] { customiseToolbars(main_); });
        bars->addAction(customise);
    }
    if (QAction* gutter = main_.findChild<QAction*>(QStringLiteral("MIMostrarGutter")))
        connect(gutter, &QAction::triggered, this, [this](bool on) {
            // The credentials are taken first because applyGutterSwitch saves the connection group
            // along with everything else.
            takeLogonCredentials();
            dialog_->applyGutterSwitch(on);
        });

    // "&Oracle": "&Formato de fechas".
    if (QMenu* oracleMenu = menuNamed(main_, "MIOracle")) {
        QAction* dates = newAction(main_, QStringLiteral("dxBarLargeButtonFormatoFechas"),
                                   QStringLiteral("&Formato de fechas"), {},
                                   QStringLiteral("Manipulaci\u00F3n de formatos de fechas"));
        connect(dates, &QAction::triggered, this, &ConfigurationCommands::showDateFormats);
        oracleMenu->addSeparator();
        oracleMenu->addAction(dates);
    }

    // "A&yuda": "Ayuda" (F1), "Ayuda de Oracle" | "Acerca de...".
    QAction* help = newAction(main_, QStringLiteral("TlBtnAyuda"), QStringLiteral("Ayuda"),
                              QKeySequence(Qt::Key_F1), QStringLiteral("Gu\u00EDa del usuario"));
    connect(help, &QAction::triggered, this, &ConfigurationCommands::showHelp);
    QAction* oracleHelp =
        newAction(main_, QStringLiteral("TlBtnAyudaOracle"), QStringLiteral("Ayuda de Oracle"), {},
                  QStringLiteral("Abre la documentaci\u00F3n de Oracle configurada"));
    connect(oracleHelp, &QAction::triggered, this, &openDocumentation);
    QAction* about = main_.findChild<QAction*>(QStringLiteral("dxBarButtonAcercade"));
    if (about)
        connect(about, &QAction::triggered, this, [this] {
            shell::TFrmAcercaDe box(&main_);
            box.exec();
        });
    if (QMenu* helpMenu = menuNamed(main_, "MIAyuda")) {
        // A missing about action is null here, so both help actions are appended to the menu.
        helpMenu->insertAction(about, help);
        helpMenu->insertAction(about, oracleHelp);
        helpMenu->insertSeparator(about);
    }
    if (auto* bar = main_.findChild<QToolBar*>(QStringLiteral("BarAyuda")))
        bar->insertAction(bar->actions().value(0), help);

    // "Agregar a favoritos" of the session editors' menu.
    QAction* addFavourite =
        newAction(main_, QStringLiteral("ActAgregarFavoritos"), QStringLiteral("Agregar a favoritos"));
    connect(addFavourite, &QAction::triggered, this, &ConfigurationCommands::addToFavourites);
    main_.addAction(addFavourite);
}

// Runs once at construction. The shared highlighting takes the stored syntax group, and
// loadSettings fills the dialog, whose program values then name the tool actions.
void ConfigurationCommands::loadAtStart() {
    const SettingsStore store;
    session::SharedSqlHighlighting::instance().apply(store.loadSyntax());
    dialog_->loadSettings();
    setProgramCaptions(dialog_->programsSettings());
    rebuildFavourites();
    applyStoredToolbarLayout(main_);
}

void ConfigurationCommands::applyEditor(const EditorSettings& settings) {
    // Only the active session's editor receives the settings directly. setChecked below emits
    // toggled, not triggered, so the gutter handler that saves the settings does not run again.
    if (shell::SessionWindow* window = main_.activeSession()) window->editor()->applySettings(settings);
    // Every session window follows the gutter switch of the main menu.
    if (QAction* gutter = main_.findChild<QAction*>(QStringLiteral("MIMostrarGutter")))
        gutter->setChecked(settings.showGutter);
}

void ConfigurationCommands::setProgramCaptions(const ProgramsSettings& settings) {
    for (int n = 1; n <= kFavouriteProgramCount; ++n)
        if (programs_[n - 1])
            programs_[n - 1]->setText(settings.programs[static_cast<std::size_t>(n - 1)].buttonCaption(n));
}

void ConfigurationCommands::rebuildFavourites() {
    // The menu is rebuilt from the folder on each call; choosing an entry opens that file in a new
    // session.
    rebuildFavouritesMenu(*favouritesMenu_, FavouritesPage::folder(),
                          [this](const QString& path) { openFavourite(path); });
}

void ConfigurationCommands::openFavourite(const QString& path) {
    // Errors from reading the file or opening the session are reported instead of thrown; when no
    // session window comes back, the lines are dropped.
    shell::runReportingErrors([this, path] {
        const QStringList lines = browser::readFavouriteFile(path);
        shell::SessionWindow* window = main_.newSession();
        if (window) window->editor()->setText(lines.join(QLatin1Char('\n')));
    });
}

// The hidden connection group holds the credentials of the first logon of
// the run, which the main window keeps for new sessions.
void ConfigurationCommands::takeLogonCredentials() {
    // Starts from the dialog's current connection values and overrides only with a non-empty login
    // or password held by the main window.
    OracleSettings connection = dialog_->connectionSettings();
    const OracleSettings& logon = main_.autoLogin();
    if (!logon.login.isEmpty()) connection.login = logon.login;
    if (!logon.password.isEmpty()) connection.password = logon.password;
    dialog_->setConnectionSettings(connection);
}

void ConfigurationCommands::showConfiguration(TFrmConfiguracion::Page page) {
    takeLogonCredentials();
    dialog_->showPage(page);
    // exec is modal, and its showEvent reloads the stored settings. loadSettings keeps the
    // connection fields, so the credentials set just before survive the reload.
    dialog_->exec();
}

void ConfigurationCommands::addToFavourites() {
    // Nothing happens without an active editor window.
    session::TFrmEditor* editor = activeEditor(main_);
    if (!editor) return;
    // Loading on showing leaves the statement editor as it is.
    dialog_->setFavouriteStatement(editor->editor()->text());
    showConfiguration(TFrmConfiguracion::Favoritos);
}

void ConfigurationCommands::runProgram(int number) {
    // The program is read from the dialog's controls rather than from the settings file.
    const FavouriteProgram program =
        dialog_->programsSettings().programs[static_cast<std::size_t>(number - 1)];
    if (!QFileInfo(program.path).isFile()) {
        if (shell::dialogs().confirm(
                QString::fromUtf8(shell::kApplicationTitle),
                QStringLiteral("El programa ya no existe. Debe configurar nuevamente los "
                               "men\u00FAs.\nDesea configurar los men\u00FAs ahora?"),
                shell::ConfirmIcon::Error))
            showConfiguration(TFrmConfiguracion::Programas);
        return;
    }
    QString file;
    // kFilePlaceholder in the arguments means the program needs the active editor's file, so that
    // file must exist on disk first.
    const bool wantsFile = program.arguments.contains(kFilePlaceholder);
    if (wantsFile) {
        session::TFrmEditor* editor = activeEditor(main_);
        if (!editor) {
            shell::dialogs().warning(QString::fromUtf8(shell::kApplicationTitle),
                                     QStringLiteral("No tienes ning\u00FAn documento activo"));
            return;
        }
        // A title containing the untitled name marks a file that was never saved. The user must
        // agree to save it, and a refused, failed or throwing save stops the launch.
        if (editor->title().contains(QString::fromUtf8(session::kUntitledFileName))) {
            if (!shell::dialogs().confirm(QString::fromUtf8(shell::kApplicationTitle),
                                          QStringLiteral("Para ejecutar programas que procesen el fichero, \n"
                                                         "primero debes guardarlo.\nDeseas guardarlo?"),
                                          shell::ConfirmIcon::Error))
                return;
            bool saved = false;
            if (!shell::runReportingErrors([&] { saved = editor->save(); }) || !saved) return;
        }
        file = editor->fileName();
    }
    // programLaunch builds the program and argument list from the path, the arguments and the
    // file, which is empty when there is no placeholder.
    const ProgramLaunch launch = programLaunch(program.path, program.arguments, file);
    // A program that fails to start is not reported, as a program started
    // from the desktop would not be.
    QProcess::startDetached(launch.program, launch.arguments);
}

void ConfigurationCommands::showHelp() {
    shell::TFrmAyuda::shownFor(&main_);
}

void ConfigurationCommands::showDateFormats() {
    // Only one date-format window exists at a time; a live one is shown and raised rather than
    // duplicated.
    if (!dateFormats_) {
        dateFormats_ = new TFrmFormatoFechas(&main_);
        dateFormats_->setAttribute(Qt::WA_DeleteOnClose);
    }
    dateFormats_->show();
    dateFormats_->raise();
}

}  // namespace

// The commands object is a child of the main window, which deletes it; only the dialog is handed
// back.
TFrmConfiguracion& installConfiguration(shell::TFrmPrincipal& main) {
    return (new ConfigurationCommands(main))->dialog();
}

}  // namespace orv::config
