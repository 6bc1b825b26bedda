/*
 * Binds the settings dialog's controls to the settings groups kept by SettingsStore. Each showing
 * runs loadSettings, which copies the stored groups into the controls and reloads the favourites
 * and template pages. acceptSettings validates the connection fields; acceptSteps then reads each
 * group back from the controls, hands it to the matching applier set from outside, and saves it,
 * in a fixed order. The syntax, favourites and code-template pages are helpers made in the
 * constructor and given their tabs' controls. Program controls are looked up at run time by object
 * name with a number from 1 to kFavouriteProgramCount.
 */
#include "config/ui/frm_configuracion.h"

#include <QFileIconProvider>
#include <QFileInfo>

#include "config/settings_store.h"
#include "config/ui/code_templates_page.h"
#include "config/ui/favourites_page.h"
#include "config/ui/syntax_page.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/ui/help_window.h"
#include "ui_frm_configuracion.h"

namespace orv::config {

namespace {
// File dialog filters in Qt's "caption (patterns)" form, with the groups separated by ";;".
const QString kProgramFilter = QStringLiteral("Cualquier fichero (*);;Ejecutables (*.exe *.EXE)");
const QString kDocumentationFilter = QStringLiteral("P\u00E1ginas web (*.html *.htm)");
}  // namespace

TFrmConfiguracion::TFrmConfiguracion(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFrmConfiguracion>()) {
    ui_->setupUi(this);
    shell::TFrmAyuda::installHelpKey(*this);
    syntax_ = new SyntaxPage(ui_->GrdSintaxis, ui_->ChkBxRealzarSintaxis);
    // The braced list fills FavouritesPageControls in declaration order: tree, name field, label,
    // editor, then the eight buttons.
    favourites_ = new FavouritesPage({ui_->TrVwConsultaDD, ui_->EdtTituloConsultaDD, ui_->LblSentencias,
                                      ui_->SynEdit, ui_->SpdBtnNuevoItemFav, ui_->SpdBtnNuevoDirFav,
                                      ui_->SpdBtnEliminarFav, ui_->SpdBtnCambiarFav, ui_->SpdBtnAplicarFav,
                                      ui_->SpdBtnLimpiar, ui_->SpdBtnExpandirFav, ui_->SpdBtnContraerFav});
    templates_ = new CodeTemplatesPage(ui_->LstVwTitulosPlantillas, ui_->SynEditCodigoPlantillas,
                                       ui_->SpdBtnAniadirPlantilla, ui_->SpdBtnEditarPlantilla,
                                       ui_->SpdBtnEliminarPlantilla);

    connect(ui_->BitBtnOk, &QPushButton::clicked, this, &TFrmConfiguracion::acceptSettings);
    // Cancel also empties the favourites statement editor, so text put there by "Agregar a
    // favoritos" does not carry over to the next showing.
    connect(ui_->BitBtnCancelar, &QPushButton::clicked, this, [this] {
        favourites_->clearStatement();
        reject();
    });
    connect(ui_->PageControl, &QTabWidget::currentChanged, this, &TFrmConfiguracion::pageChanged);
    for (QCheckBox* box : {ui_->ChkBxNumLineas, ui_->ChkBxMargen, ui_->ChkBxGutter})
        connect(box, &QCheckBox::toggled, this, &TFrmConfiguracion::updateEditorEnabling);
    // The program buttons are found by object name, and each lambda captures its own number, so
    // button SpdBtnPrograma3 calls chooseProgram(3).
    for (int n = 1; n <= kFavouriteProgramCount; ++n)
        connect(findChild<QToolButton*>(QStringLiteral("SpdBtnPrograma%1").arg(n)), &QToolButton::clicked,
                this, [this, n] { chooseProgram(n); });
    connect(ui_->SpdBtnDocumentacion, &QPushButton::clicked, this, &TFrmConfiguracion::chooseDocumentation);
    // The three connection radio buttons and the remember box all re-run the connection enabling;
    // the casts let one initializer list hold controls of different types.
    for (QAbstractButton* box : {static_cast<QAbstractButton*>(ui_->RdBtnFormaConexion0),
                                 static_cast<QAbstractButton*>(ui_->RdBtnFormaConexion1),
                                 static_cast<QAbstractButton*>(ui_->RdBtnFormaConexion2),
                                 static_cast<QAbstractButton*>(ui_->ChkBxGuardarIni)})
        connect(box, &QAbstractButton::toggled, this, &TFrmConfiguracion::updateConnectionEnabling);
    // Either automatic connection excludes the other.
    connect(ui_->ChkBxConectarAutomaticamente, &QCheckBox::clicked, this, [this](bool on) {
        if (on) ui_->ChkBxConectarAutomaticamenteSesion->setChecked(false);
    });
    connect(ui_->ChkBxConectarAutomaticamenteSesion, &QCheckBox::clicked, this, [this](bool on) {
        if (on) ui_->ChkBxConectarAutomaticamente->setChecked(false);
    });
    // Sets the enabled states for the controls' initial values; the setters called from
    // loadSettings redo this later.
    updateEditorEnabling();
    updateConnectionEnabling();
}

TFrmConfiguracion::~TFrmConfiguracion() = default;

// The base handler runs first, then the stored values replace whatever the controls held, so an
// earlier Cancel leaves no edits behind.
void TFrmConfiguracion::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    loadSettings();
}

void TFrmConfiguracion::loadSettings() {
    // A settings file that cannot be read gives the defaults: nothing to report.
    const SettingsStore store;
    setEditorSettings(store.loadEditor());
    setSyntaxSettings(store.loadSyntax());
    setPrintSettings(store.loadPrint());
    // The documentation path is stored in the same group as the connection fields. The current
    // connection values are therefore read back from the controls and only the documentation is
    // replaced, so the connection fields are not reloaded from the store here.
    OracleSettings oracle = connectionSettings();
    oracle.documentation = store.loadDocumentation();
    setConnectionSettings(oracle);
    setProgramsSettings(store.loadPrograms());
    favourites_->refresh();
    templates_->load();
    // The statement editors take the editor options of the settings.
    const EditorSettings editor = editorSettings();
    ui_->SynEdit->applySettings(editor);
    ui_->SynEditCodigoPlantillas->applySettings(editor);
    // Re-runs the tab rules for the tab left current at the last showing; this sets Cancel's
    // enabled state and, on the Favoritos tab, refreshes the tree once more.
    pageChanged(ui_->PageControl->currentIndex());
}

void TFrmConfiguracion::showPage(Page page) {
    ui_->PageControl->setCurrentIndex(page);
}

void TFrmConfiguracion::setFavouriteStatement(const QString& text) {
    favourites_->setStatementText(text);
}

void TFrmConfiguracion::pageChanged(int index) {
    // Favourites are written at once: there is nothing for "Cancelar" to undo.
    ui_->BitBtnCancelar->setEnabled(index != Favoritos);
    // Each time the Favoritos tab is entered the tree is rebuilt from disk.
    if (index == Favoritos) favourites_->refresh();
}

// --- Accept ----------------------------------------------------------------

bool TFrmConfiguracion::acceptSettings() {
    // The statement editor is emptied first, even when validation then keeps the dialog open.
    favourites_->clearStatement();
    // Login and password are checked only for the third connection form, the one
    // connectionSettings maps to ConnectAs.
    if (ui_->RdBtnFormaConexion2->isChecked()) {
        if (ui_->EdtLogin->text().isEmpty()) {
            shell::dialogs().information(windowTitle(), QStringLiteral("Debe introducir el login"));
            return false;
        }
        // The connection group is not shown, so the user could not mend an
        // empty password: it is asked for only while the group can be seen.
        if (ui_->GrpBxProtocoloConexion->isVisibleTo(this) && ui_->ChkBxGuardarIni->isChecked() &&
            ui_->EdtPassword->text().isEmpty()) {
            shell::dialogs().information(windowTitle(), QStringLiteral("Debe introducir el password"));
            return false;
        }
    }
    // acceptSteps runs inside shell::runReportingErrors, and accept() is reached only when that
    // returns true.
    if (!shell::runReportingErrors([this] { acceptSteps(); })) return false;
    accept();
    return true;
}

// Checking the box emits toggled when its state changes, which re-runs updateEditorEnabling. The
// full accept path then follows, so validation can still refuse, and every other group is applied
// and saved as well.
bool TFrmConfiguracion::applyGutterSwitch(bool on) {
    ui_->ChkBxGutter->setChecked(on);
    return acceptSettings();
}

// For each group the applier, when set, runs before the save, so an applier that throws leaves its
// group unsaved. Example: if appliers_.print throws, the editor and syntax groups are already
// saved, but print, connection, programs and templates are not.
void TFrmConfiguracion::acceptSteps() {
    const SettingsStore store;
    const EditorSettings editor = editorSettings();
    if (appliers_.editor) appliers_.editor(editor);
    store.saveEditor(editor);
    // The syntax page applies its state before the syntax group is read from it and saved.
    syntax_->apply();
    store.saveSyntax(syntaxSettings());
    const PrintSettings print = printSettings();
    if (appliers_.print) appliers_.print(print);
    store.savePrint(print);
    // The connection group has no applier; it is only saved.
    store.saveConnection(connectionSettings());
    const ProgramsSettings programs = programsSettings();
    if (appliers_.programs) appliers_.programs(programs);
    store.savePrograms(programs);
    templates_->save();
    // The favourites tree is rebuilt before the menu applier runs.
    favourites_->refresh();
    if (appliers_.favourites) appliers_.favourites();
}

// --- Enabling ----------------------------------------------------------------

void TFrmConfiguracion::updateEditorEnabling() {
    // Example: with the gutter off, the line-number box and both spin boxes are disabled even when
    // line numbers is checked; with the gutter on and line numbers off, the gutter width is
    // enabled but the digit count is not.
    const bool gutter = ui_->ChkBxGutter->isChecked();
    const bool digits = gutter && ui_->ChkBxNumLineas->isChecked();
    ui_->ChkBxNumLineas->setEnabled(gutter);
    ui_->LblGutter->setEnabled(gutter);
    ui_->SpnEdtGutter->setEnabled(gutter);
    ui_->LblDigitos->setEnabled(digits);
    ui_->SpnEdtDigitos->setEnabled(digits);
    // The margin controls depend only on their own check box.
    const bool margin = ui_->ChkBxMargen->isChecked();
    ui_->LblMargen->setEnabled(margin);
    ui_->SpnEdtMargen->setEnabled(margin);
}

void TFrmConfiguracion::updateConnectionEnabling() {
    // Only the third connection form uses the login and password controls.
    const bool connectAs = ui_->RdBtnFormaConexion2->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui_->LblLogin), static_cast<QWidget*>(ui_->EdtLogin),
                       static_cast<QWidget*>(ui_->LblPassword), static_cast<QWidget*>(ui_->ChkBxGuardarIni)})
        w->setEnabled(connectAs);
    // The password field is usable only when the password will be stored, that is, when ConnectAs
    // and remember are both checked.
    const bool password = connectAs && ui_->ChkBxGuardarIni->isChecked();
    // Unchecking remember clears the typed password whatever the form, so connectionSettings then
    // returns an empty password and that is what gets saved.
    if (!ui_->ChkBxGuardarIni->isChecked()) ui_->EdtPassword->clear();
    ui_->EdtPassword->setEnabled(password);
}

// --- Programs and documentation -------------------------------------------------

void TFrmConfiguracion::chooseProgram(int number) {
    // LblProgramaN holds the current path. The open dialog starts in that path's folder when the
    // path exists, and with an empty folder otherwise.
    auto* label = findChild<QLabel*>(QStringLiteral("LblPrograma%1").arg(number));
    const QString current = label->text();
    const QString folder = QFileInfo::exists(current) ? QFileInfo(current).absolutePath() : QString();
    const QString path =
        shell::dialogs().openFileName(QStringLiteral("Programa %1").arg(number), folder, kProgramFilter);
    if (path.isEmpty()) return;
    // The label holds the absolute path, which is what programsSettings reads later.
    label->setText(QFileInfo(path).absoluteFilePath());
    const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    // ImgIcono shows the icon of the program chosen last at 16 by 16, and the program's own button
    // gets the same icon.
    ui_->ImgIcono->setPixmap(icon.pixmap(16, 16));
    findChild<QToolButton*>(QStringLiteral("SpdBtnPrograma%1").arg(number))->setIcon(icon);
}

void TFrmConfiguracion::chooseDocumentation() {
    const QString path =
        shell::dialogs().openFileName(QStringLiteral("Documentaci\u00F3n"), QString(), kDocumentationFilter);
    // Cancelling the file dialog keeps the old label text.
    if (!path.isEmpty()) ui_->LblDocumentacion->setText(path);
}

// --- Controls and settings --------------------------------------------------------

EditorSettings TFrmConfiguracion::editorSettings() const {
    // Reads the values the controls hold now, not the stored values.
    EditorSettings s;
    s.showLineNumbers = ui_->ChkBxNumLineas->isChecked();
    s.lineNumberDigits = ui_->SpnEdtDigitos->value();
    s.showMargin = ui_->ChkBxMargen->isChecked();
    s.marginColumn = ui_->SpnEdtMargen->value();
    s.showGutter = ui_->ChkBxGutter->isChecked();
    s.gutterWidth = ui_->SpnEdtGutter->value();
    s.attachCompletionList = ui_->CBListaAuto->isChecked();
    s.smartHome = ui_->ChkBxHome->isChecked();
    s.smartTabs = ui_->ChkBxTab->isChecked();
    s.tabWidth = ui_->SpnEdtTab->value();
    s.undoLimit = ui_->SpnEdtUndo->value();
    s.bufferSlots = ui_->SpnEdtBuffer->value();
    return s;
}

void TFrmConfiguracion::setEditorSettings(const EditorSettings& s) {
    ui_->ChkBxNumLineas->setChecked(s.showLineNumbers);
    ui_->SpnEdtDigitos->setValue(s.lineNumberDigits);
    ui_->ChkBxMargen->setChecked(s.showMargin);
    ui_->SpnEdtMargen->setValue(s.marginColumn);
    ui_->ChkBxGutter->setChecked(s.showGutter);
    ui_->SpnEdtGutter->setValue(s.gutterWidth);
    ui_->CBListaAuto->setChecked(s.attachCompletionList);
    ui_->ChkBxHome->setChecked(s.smartHome);
    ui_->ChkBxTab->setChecked(s.smartTabs);
    ui_->SpnEdtTab->setValue(s.tabWidth);
    ui_->SpnEdtUndo->setValue(s.undoLimit);
    ui_->SpnEdtBuffer->setValue(s.bufferSlots);
    // Run explicitly because setChecked emits toggled only when the state actually changes, so the
    // enabling would otherwise stay stale whenever a box already held the stored value.
    updateEditorEnabling();
}

SyntaxSettings TFrmConfiguracion::syntaxSettings() const {
    return syntax_->settings();
}

void TFrmConfiguracion::setSyntaxSettings(const SyntaxSettings& settings) {
    syntax_->setSettings(settings);
}

PrintSettings TFrmConfiguracion::printSettings() const {
    PrintSettings s;
    s.blackAndWhite = ui_->ChkBxImpresionBlancoNegro->isChecked();
    s.highlightInPrint = ui_->ChkBxRealzarSintaxisPrevisualizacionImpresion->isChecked();
    s.numberLines = ui_->ChkBxEnumerarLineas->isChecked();
    s.showFooter = ui_->ChkBxMostrarPiePagina->isChecked();
    s.author = ui_->EdtUsuario->text();
    s.leftMargin = ui_->SpnEdtIzquierdo->value();
    s.topMargin = ui_->SpnEdtSuperior->value();
    s.rightMargin = ui_->SpnEdtDerecho->value();
    s.bottomMargin = ui_->SpnEdtInferior->value();
    s.footerMargin = ui_->SpnEdtPiePagina->value();
    return s;
}

void TFrmConfiguracion::setPrintSettings(const PrintSettings& s) {
    ui_->ChkBxImpresionBlancoNegro->setChecked(s.blackAndWhite);
    ui_->ChkBxRealzarSintaxisPrevisualizacionImpresion->setChecked(s.highlightInPrint);
    ui_->ChkBxEnumerarLineas->setChecked(s.numberLines);
    ui_->ChkBxMostrarPiePagina->setChecked(s.showFooter);
    ui_->EdtUsuario->setText(s.author);
    ui_->SpnEdtIzquierdo->setValue(s.leftMargin);
    ui_->SpnEdtSuperior->setValue(s.topMargin);
    ui_->SpnEdtDerecho->setValue(s.rightMargin);
    ui_->SpnEdtInferior->setValue(s.bottomMargin);
    ui_->SpnEdtPiePagina->setValue(s.footerMargin);
}

OracleSettings TFrmConfiguracion::connectionSettings() const {
    OracleSettings s;
    s.documentation = ui_->LblDocumentacion->text();
    // Radio button 0 maps to ActiveWindow and 1 to NewUser; anything else, including no button
    // checked, maps to ConnectAs.
    s.connectionForm = ui_->RdBtnFormaConexion0->isChecked()   ? ConnectionForm::ActiveWindow
                       : ui_->RdBtnFormaConexion1->isChecked() ? ConnectionForm::NewUser
                                                               : ConnectionForm::ConnectAs;
    s.login = ui_->EdtLogin->text();
    s.rememberPassword = ui_->ChkBxGuardarIni->isChecked();
    s.password = ui_->EdtPassword->text();
    s.autoConnectSession = ui_->ChkBxConectarAutomaticamenteSesion->isChecked();
    s.autoConnect = ui_->ChkBxConectarAutomaticamente->isChecked();
    return s;
}

void TFrmConfiguracion::setConnectionSettings(const OracleSettings& s) {
    // An empty stored path shows OracleSettings::kNoDocumentation instead, which openDocumentation
    // treats as no page.
    ui_->LblDocumentacion->setText(s.documentation.isEmpty() ? OracleSettings::kNoDocumentation
                                                             : s.documentation);
    ui_->RdBtnFormaConexion0->setChecked(s.connectionForm == ConnectionForm::ActiveWindow);
    ui_->RdBtnFormaConexion1->setChecked(s.connectionForm == ConnectionForm::NewUser);
    ui_->RdBtnFormaConexion2->setChecked(s.connectionForm == ConnectionForm::ConnectAs);
    ui_->EdtLogin->setText(s.login);
    ui_->ChkBxGuardarIni->setChecked(s.rememberPassword);
    ui_->EdtPassword->setText(s.password);
    ui_->ChkBxConectarAutomaticamenteSesion->setChecked(s.autoConnectSession);
    ui_->ChkBxConectarAutomaticamente->setChecked(s.autoConnect);
    // Needed for the same reason as in setEditorSettings; it also clears the password that was
    // just set whenever remember is off.
    updateConnectionEnabling();
}

ProgramsSettings TFrmConfiguracion::programsSettings() const {
    ProgramsSettings s;
    // Program n goes into programs[n - 1], read from the label and the two edits whose object
    // names end in n.
    for (int n = 1; n <= kFavouriteProgramCount; ++n) {
        FavouriteProgram& p = s.programs[static_cast<std::size_t>(n - 1)];
        p.path = findChild<QLabel*>(QStringLiteral("LblPrograma%1").arg(n))->text();
        p.caption = findChild<QLineEdit*>(QStringLiteral("EdtNombre%1").arg(n))->text();
        p.arguments = findChild<QLineEdit*>(QStringLiteral("EdtArgs%1").arg(n))->text();
    }
    return s;
}

void TFrmConfiguracion::setProgramsSettings(const ProgramsSettings& s) {
    for (int n = 1; n <= kFavouriteProgramCount; ++n) {
        const FavouriteProgram& p = s.programs[static_cast<std::size_t>(n - 1)];
        findChild<QLabel*>(QStringLiteral("LblPrograma%1").arg(n))->setText(p.path);
        findChild<QLineEdit*>(QStringLiteral("EdtNombre%1").arg(n))->setText(p.caption);
        findChild<QLineEdit*>(QStringLiteral("EdtArgs%1").arg(n))->setText(p.arguments);
        auto* button = findChild<QToolButton*>(QStringLiteral("SpdBtnPrograma%1").arg(n));
        // Only a path that names an existing file gets an icon; otherwise the button's icon is
        // cleared.
        button->setIcon(QFileInfo(p.path).isFile() ? QFileIconProvider().icon(QFileInfo(p.path)) : QIcon());
    }
}

}  // namespace orv::config
