/*
 * Maps each group of settings to its section of the INI settings file and back. Every load reads
 * the file afresh through IniFile::load, and every save goes through IniFile::update, so each save
 * is one read-modify-write that leaves other sections and unknown keys untouched. Loads fall back
 * to the struct defaults for missing keys and clamp or reset out-of-range numbers, while saves
 * write values as they are. The connection password is the only value passed through the
 * SecretBox.
 */
#include "config/settings_store.h"

#include <algorithm>
#include <map>

namespace orv::config {

namespace {

const QString kEditorSection = QStringLiteral("CONF.EDITOR");
const QString kSyntaxSection = QStringLiteral("CONF.SINTAXIS");
const QString kPrintSection = QStringLiteral("CONF.PREV&IMP");
const QString kOracleSection = QStringLiteral("CONF.ORACLE");
const QString kProgramsSection = QStringLiteral("CONF.PROGS");
const QString kMainWindowSection = QStringLiteral("FrmPrincipal");
const QString kMruSection = QStringLiteral("MRU");
const QString kPersonalFilterSection = QStringLiteral("FILTRO PERSONALIZADO");
const QString kLocalDatabaseSection = QStringLiteral("BASE LOCAL");

const QString kMaxFilesKey = QStringLiteral("MaxFiles");
const QString kPasswordKey = QStringLiteral("Password");

// Key names here are ASCII literals, so the Latin-1 conversion keeps them exactly.
QString key(const char* name) {
    return QString::fromLatin1(name);
}

// An index into a fixed list of choices; one outside the list gives the first.
int choiceIndex(int value, int count) {
    // For example, a stored comparison of 7 with five choices gives 0, and so does -1.
    return value >= 0 && value < count ? value : 0;
}

// Decimal digits only: the numbered keys of the recent-files section.
std::optional<int> fileNumber(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    for (QChar c : name) {
        // Checked by hand because toInt() would also accept a leading sign, and "+1" is not a file
        // key here.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    bool ok = false;
    int number = name.toInt(&ok);
    // The toInt() check still rejects digit strings too long for an int, such as "99999999999".
    return ok ? std::optional<int>(number) : std::nullopt;
}

}  // namespace

// The default store works on the program folder's settings file and the user's default key file.
SettingsStore::SettingsStore()
    : SettingsStore(IniFile(settingsFilePath()), SecretBox(SecretBox::defaultKeyFilePath())) {}

SettingsStore::SettingsStore(IniFile file, SecretBox secretBox)
    : file_(std::move(file)), secretBox_(std::move(secretBox)) {}

EditorSettings SettingsStore::loadEditor() const {
    IniDocument ini = file_.load();
    const QString& s = kEditorSection;
    EditorSettings e;
    e.showLineNumbers = ini.readBool(s, key("MostrarNumLineas?"), true);
    // Each number is clamped to its dialog range; a value that is not a number first gives the
    // default, so "abc" gives 5 and 0 gives 1.
    e.lineNumberDigits =
        EditorSettings::kLineNumberDigitsRange.clamp(ini.readInteger(s, key("NumDigitos"), 5));
    e.showMargin = ini.readBool(s, key("MostrarMargen?"), true);
    e.marginColumn = EditorSettings::kMarginColumnRange.clamp(ini.readInteger(s, key("Margen"), 80));
    e.showGutter = ini.readBool(s, key("MostrarGutter?"), true);
    e.gutterWidth = EditorSettings::kGutterWidthRange.clamp(ini.readInteger(s, key("Gutter"), 30));
    e.attachCompletionList = ini.readBool(s, key("PermitirLista"), true);
    e.smartHome = ini.readBool(s, key("PermitirHome?"), true);
    e.smartTabs = ini.readBool(s, key("PermitirTab?"), false);
    e.tabWidth = EditorSettings::kTabWidthRange.clamp(ini.readInteger(s, key("Tab"), 2));
    e.undoLimit = EditorSettings::kUndoLimitRange.clamp(ini.readInteger(s, key("Undo"), 1024));
    e.bufferSlots = EditorSettings::kBufferSlotsRange.clamp(ini.readInteger(s, key("Buffer"), 1024));
    return e;
}

void SettingsStore::saveEditor(const EditorSettings& e) const {
    // All twelve keys are written in one update, so the file is read and written once for the
    // whole group.
    file_.update([&](IniDocument& ini) {
        const QString& s = kEditorSection;
        ini.writeBool(s, key("MostrarNumLineas?"), e.showLineNumbers);
        ini.writeInteger(s, key("NumDigitos"), e.lineNumberDigits);
        ini.writeBool(s, key("MostrarMargen?"), e.showMargin);
        ini.writeInteger(s, key("Margen"), e.marginColumn);
        ini.writeBool(s, key("MostrarGutter?"), e.showGutter);
        ini.writeInteger(s, key("Gutter"), e.gutterWidth);
        ini.writeBool(s, key("PermitirLista"), e.attachCompletionList);
        ini.writeBool(s, key("PermitirHome?"), e.smartHome);
        ini.writeBool(s, key("PermitirTab?"), e.smartTabs);
        ini.writeInteger(s, key("Tab"), e.tabWidth);
        ini.writeInteger(s, key("Undo"), e.undoLimit);
        ini.writeInteger(s, key("Buffer"), e.bufferSlots);
    });
}

SyntaxSettings SettingsStore::loadSyntax() const {
    IniDocument ini = file_.load();
    const QString& s = kSyntaxSection;
    SyntaxSettings syntax;
    syntax.highlightingEnabled = ini.readBool(s, key("PermitirRealzadoSintaxis?"), true);
    syntax.usePredefinedSchemes = ini.readBool(s, key("UsarEsquemasPredefinidos?"), true);
    for (int i = 0; i < kSyntaxAttributeCount; ++i) {
        QString attribute = key(kSyntaxAttributes[i].key);
        TokenStyle& token = syntax.tokens[i];
        // Keys are the attribute prefix plus "BG", "FG" or "Estilo", as in "KeyBG"; colours are
        // not clamped, so negative system colours pass through.
        token.background = ini.readInteger(s, attribute + QStringLiteral("BG"), kColourWhite);
        token.foreground = ini.readInteger(s, attribute + QStringLiteral("FG"), kColourBlack);
        // The style goes through FontStyle, which keeps only bits 1, 2 and 4, so a stored 9 reads
        // as bold only.
        token.fontStyle = FontStyle::fromBits(ini.readInteger(s, attribute + QStringLiteral("Estilo"), 0));
    }
    return syntax;
}

void SettingsStore::saveSyntax(const SyntaxSettings& syntax) const {
    file_.update([&](IniDocument& ini) {
        const QString& s = kSyntaxSection;
        ini.writeBool(s, key("PermitirRealzadoSintaxis?"), syntax.highlightingEnabled);
        ini.writeBool(s, key("UsarEsquemasPredefinidos?"), syntax.usePredefinedSchemes);
        // Written in kSyntaxAttributes order, the same order that loadSyntax reads.
        for (int i = 0; i < kSyntaxAttributeCount; ++i) {
            QString attribute = key(kSyntaxAttributes[i].key);
            const TokenStyle& token = syntax.tokens[i];
            ini.writeInteger(s, attribute + QStringLiteral("BG"), token.background);
            ini.writeInteger(s, attribute + QStringLiteral("FG"), token.foreground);
            ini.writeInteger(s, attribute + QStringLiteral("Estilo"), token.fontStyle.toBits());
        }
    });
}

PrintSettings SettingsStore::loadPrint() const {
    IniDocument ini = file_.load();
    const QString& s = kPrintSection;
    const IntRange& margin = PrintSettings::kMarginRange;
    PrintSettings p;
    // This section's "PermitirRealzadoSintaxis?" key holds the black-and-white switch, with a
    // false default, unlike the syntax section's key of the same name.
    p.blackAndWhite = ini.readBool(s, key("PermitirRealzadoSintaxis?"), false);
    p.highlightInPrint = ini.readBool(s, key("RealzarSintaxisPrevisualizacionImpresion?"), true);
    p.numberLines = ini.readBool(s, key("EnumerarLineas?"), true);
    p.showFooter = ini.readBool(s, key("MostrarPiePagina?"), true);
    // There is no default here, so a missing key replaces the struct's "Nombre" with an empty
    // author.
    p.author = ini.readString(s, key("Usuario"));
    p.leftMargin = margin.clamp(ini.readInteger(s, key("MargenIzquierdo"), 15));
    p.topMargin = margin.clamp(ini.readInteger(s, key("MargenSuperior"), 15));
    p.rightMargin = margin.clamp(ini.readInteger(s, key("MargenDerecho"), 15));
    p.bottomMargin = margin.clamp(ini.readInteger(s, key("MargenInferior"), 15));
    // The footer margin is read as stored, outside kMarginRange.
    p.footerMargin = ini.readInteger(s, key("MargenPiePagina"), 15);
    return p;
}

void SettingsStore::savePrint(const PrintSettings& p) const {
    file_.update([&](IniDocument& ini) {
        const QString& s = kPrintSection;
        ini.writeBool(s, key("PermitirRealzadoSintaxis?"), p.blackAndWhite);
        ini.writeBool(s, key("RealzarSintaxisPrevisualizacionImpresion?"), p.highlightInPrint);
        ini.writeBool(s, key("EnumerarLineas?"), p.numberLines);
        ini.writeBool(s, key("MostrarPiePagina?"), p.showFooter);
        ini.writeString(s, key("Usuario"), p.author);
        ini.writeInteger(s, key("MargenIzquierdo"), p.leftMargin);
        ini.writeInteger(s, key("MargenSuperior"), p.topMargin);
        ini.writeInteger(s, key("MargenDerecho"), p.rightMargin);
        ini.writeInteger(s, key("MargenInferior"), p.bottomMargin);
        ini.writeInteger(s, key("MargenPiePagina"), p.footerMargin);
    });
}

QString SettingsStore::loadDocumentation() const {
    // Loads the file just for this key; loadAll() uses it instead of loadConnection(), so loading
    // all settings never reads the key file.
    return file_.load().readString(kOracleSection, key("Documentacion"), OracleSettings::kNoDocumentation);
}

OracleSettings SettingsStore::loadConnection() const {
    IniDocument ini = file_.load();
    const QString& s = kOracleSection;
    OracleSettings o;
    o.documentation = ini.readString(s, key("Documentacion"), o.documentation);
    // An out-of-range form, such as 3 or -1, keeps the ConnectAs default rather than being cast
    // into the enum.
    int form = ini.readInteger(s, key("TipoConexion"), static_cast<int>(o.connectionForm));
    if (form >= 0 && form <= static_cast<int>(ConnectionForm::ConnectAs))
        o.connectionForm = ConnectionForm(form);
    o.login = ini.readString(s, key("Login"), o.login);
    o.rememberPassword = ini.readBool(s, key("GuardarPassIni?"), o.rememberPassword);
    // A key file others can read is refused; the settings load without the
    // password, and the next save of the password reports it.
    try {
        // A missing key gives an empty text, which unprotect() turns into an empty password; so
        // does a value sealed with another key.
        o.password = secretBox_.unprotect(ini.readString(s, kPasswordKey));
    } catch (const ExposedKeyError&) {
    }
    o.autoConnectSession = ini.readBool(s, key("ConectarAutomaticamenteSesion?"), o.autoConnectSession);
    o.autoConnect = ini.readBool(s, key("ConectarAutomaticamente?"), o.autoConnect);
    return o;
}

void SettingsStore::saveConnection(const OracleSettings& o) const {
    // Only the connect-as form stores a password; for the other forms the stored Password key is
    // left as it is.
    bool connectAs = o.connectionForm == ConnectionForm::ConnectAs;
    // Encrypted before the file is opened: a key file that cannot be made
    // leaves the settings file as it was.
    QString storedPassword = connectAs && o.rememberPassword ? secretBox_.protect(o.password) : QString();
    file_.update([&](IniDocument& ini) {
        const QString& s = kOracleSection;
        ini.writeString(s, key("Documentacion"), o.documentation);
        ini.writeInteger(s, key("TipoConexion"), static_cast<int>(o.connectionForm));
        ini.writeString(s, key("Login"), o.login);
        ini.writeBool(s, key("GuardarPassIni?"), o.rememberPassword);
        // When the password is not remembered, an empty value overwrites any stored one.
        if (connectAs) ini.writeString(s, kPasswordKey, storedPassword);
        ini.writeBool(s, key("ConectarAutomaticamenteSesion?"), o.autoConnectSession);
        ini.writeBool(s, key("ConectarAutomaticamente?"), o.autoConnect);
    });
}

OracleClientSettings SettingsStore::loadOracleClient() const {
    IniDocument ini = file_.load();
    OracleClientSettings c;
    c.clientDirectory = ini.readString(kOracleSection, key("DirectorioCliente"), c.clientDirectory);
    // LimiteLOB is kept in 1-65534 and the call timeout in 0-86400 seconds (one day); for example,
    // a stored 100000 becomes 86400.
    c.lobTextLimit = std::clamp(ini.readInteger(kOracleSection, key("LimiteLOB"), c.lobTextLimit), 1, 65534);
    c.callTimeoutSeconds = std::clamp(
        ini.readInteger(kOracleSection, key("TiempoMaximoLlamada"), c.callTimeoutSeconds), 0, 86400);
    return c;
}

ProgramsSettings SettingsStore::loadPrograms() const {
    IniDocument ini = file_.load();
    ProgramsSettings programs;
    for (int n = 1; n <= kFavouriteProgramCount; ++n) {
        // Keys are "1" to "5"; a missing key reads as empty and becomes an unassigned program.
        QString value = ini.readString(kProgramsSection, QString::number(n));
        programs.programs[n - 1] = FavouriteProgram::fromStoredValue(value);
    }
    return programs;
}

void SettingsStore::savePrograms(const ProgramsSettings& programs) const {
    file_.update([&](IniDocument& ini) {
        for (int n = 1; n <= kFavouriteProgramCount; ++n) {
            // Every slot is written, unassigned ones too, as "path|caption|arguments".
            ini.writeString(kProgramsSection, QString::number(n), programs.programs[n - 1].storedValue());
        }
    });
}

MainWindowSettings SettingsStore::loadMainWindow() const {
    IniDocument ini = file_.load();
    const QString& s = kMainWindowSection;
    MainWindowSettings m;
    m.showGutter = ini.readBool(s, key("MostrarGutter?"), false);
    m.showStatusBar = ini.readBool(s, key("TlSbar?"), false);
    m.showFileToolbar = ini.readBool(s, key("BarArchivo"), true);
    m.showEditorToolbar = ini.readBool(s, key("BarEditor"), true);
    m.showOracleToolbar = ini.readBool(s, key("BarOracle"), true);
    m.showHelpToolbar = ini.readBool(s, key("BarAyuda"), true);
    m.timeStatements = ini.readBool(s, key("TiempoSentencias"), false);
    return m;
}

MruList SettingsStore::loadMru() const {
    IniDocument ini = file_.load();
    MruList mru;
    // MaxFiles has no clamp; a zero or negative value makes saveMainWindow write no files.
    mru.maxFiles = ini.readInteger(kMruSection, kMaxFilesKey, 10);
    // "MaxFiles" and any other name that is not a number are not files.
    std::map<int, QString> byNumber;
    // Files are ordered by the number in their key, not by their order in the file: keys "2", "0",
    // "1" give the files of 0, 1 and 2. The first of a repeated number wins (as with "0" and
    // "00"), and gaps in the numbering close up.
    for (const auto& [name, value] : ini.readSection(kMruSection)) {
        std::optional<int> number = fileNumber(name);
        if (number) byNumber.try_emplace(*number, value);
    }
    for (const auto& entry : byNumber)
        mru.files.append(entry.second);
    return mru;
}

void SettingsStore::saveMainWindow(const MainWindowSettings& m, const MruList& mru) const {
    // The main window switches and the recent files share one update, so both land in a single
    // write.
    file_.update([&](IniDocument& ini) {
        const QString& s = kMainWindowSection;
        ini.writeBool(s, key("MostrarGutter?"), m.showGutter);
        ini.writeBool(s, key("TlSbar?"), m.showStatusBar);
        ini.writeBool(s, key("BarArchivo"), m.showFileToolbar);
        ini.writeBool(s, key("BarEditor"), m.showEditorToolbar);
        ini.writeBool(s, key("BarOracle"), m.showOracleToolbar);
        ini.writeBool(s, key("BarAyuda"), m.showHelpToolbar);
        ini.writeBool(s, key("TiempoSentencias"), m.timeStatements);
        // At most maxFiles entries go out, as keys "0" upward with the most recent first; for
        // example, 12 files with maxFiles 10 write keys 0 to 9.
        for (int n = 0; n < mru.files.size() && n < mru.maxFiles; ++n) {
            ini.writeString(kMruSection, QString::number(n), mru.files[n]);
        }
    });
}

PersonalFilter SettingsStore::loadPersonalFilter() const {
    IniDocument ini = file_.load();
    const QString& s = kPersonalFilterSection;
    PersonalFilter f;
    f.name = ini.readString(s, key("Nombre"));
    // Indexes beyond the filter's lists (4 properties, 5 comparisons, 2 statuses) read as 0.
    f.property = choiceIndex(ini.readInteger(s, key("Propiedad"), 0), PersonalFilter::kPropertyCount);
    f.comparison = choiceIndex(ini.readInteger(s, key("Igualdad"), 0), PersonalFilter::kComparisonCount);
    f.status = choiceIndex(ini.readInteger(s, key("Valor1"), 0), PersonalFilter::kStatusCount);
    // The date is kept as typed text, not parsed.
    f.dateText = ini.readString(s, key("Valor2"));
    f.owner = ini.readString(s, key("Valor3"));
    return f;
}

void SettingsStore::savePersonalFilter(const PersonalFilter& f) const {
    file_.update([&](IniDocument& ini) {
        const QString& s = kPersonalFilterSection;
        ini.writeString(s, key("Nombre"), f.name);
        ini.writeInteger(s, key("Propiedad"), f.property);
        ini.writeInteger(s, key("Igualdad"), f.comparison);
        ini.writeInteger(s, key("Valor1"), f.status);
        ini.writeString(s, key("Valor2"), f.dateText);
        ini.writeString(s, key("Valor3"), f.owner);
    });
}

WindowGeometry SettingsStore::loadGeometry(const QString& windowName) const {
    IniDocument ini = file_.load();
    WindowGeometry g;
    // tryReadInteger leaves a value unset when the key is missing or not a number, so the window
    // keeps its own value for it.
    g.top = ini.tryReadInteger(windowName, key("Top"));
    g.height = ini.tryReadInteger(windowName, key("Height"));
    g.left = ini.tryReadInteger(windowName, key("Left"));
    g.width = ini.tryReadInteger(windowName, key("Width"));
    return g;
}

void SettingsStore::saveGeometry(const QString& windowName, const WindowGeometry& g) const {
    file_.update([&](IniDocument& ini) {
        // Unset values are not written, so any stored value for that key stays.
        if (g.top) ini.writeInteger(windowName, key("Top"), *g.top);
        if (g.height) ini.writeInteger(windowName, key("Height"), *g.height);
        if (g.left) ini.writeInteger(windowName, key("Left"), *g.left);
        if (g.width) ini.writeInteger(windowName, key("Width"), *g.width);
    });
}

LocalDatabaseSettings SettingsStore::loadLocalDatabase() const {
    IniDocument ini = file_.load();
    const QString& s = kLocalDatabaseSection;
    LocalDatabaseSettings d;
    // An empty file name means the demo database; passwords fall back to the demo defaults.
    d.file = ini.readString(s, key("Fichero"));
    d.sysPassword = ini.readString(s, key("ClaveSYS"), d.sysPassword);
    d.systemPassword = ini.readString(s, key("ClaveSYSTEM"), d.systemPassword);
    d.scottPassword = ini.readString(s, key("ClaveSCOTT"), d.scottPassword);
    return d;
}

void SettingsStore::saveLocalDatabase(const LocalDatabaseSettings& d) const {
    file_.update([&](IniDocument& ini) {
        const QString& s = kLocalDatabaseSection;
        ini.writeString(s, key("Fichero"), d.file);
        ini.writeString(s, key("ClaveSYS"), d.sysPassword);
        ini.writeString(s, key("ClaveSYSTEM"), d.systemPassword);
        ini.writeString(s, key("ClaveSCOTT"), d.scottPassword);
    });
}

Settings SettingsStore::loadAll() const {
    Settings settings;
    // Each load reads the file again, so the groups come from separate reads rather than from one
    // document.
    settings.editor = loadEditor();
    settings.syntax = loadSyntax();
    settings.print = loadPrint();
    // Only the documentation path of the connection group is loaded; the other OracleSettings
    // members keep their defaults, and OracleClientSettings is not part of Settings.
    settings.oracle.documentation = loadDocumentation();
    settings.programs = loadPrograms();
    settings.mainWindow = loadMainWindow();
    settings.mru = loadMru();
    settings.personalFilter = loadPersonalFilter();
    // Geometry is loaded for each window of kGeometryWindows even when its section is missing,
    // which gives all-unset geometry.
    for (const QString& window : kGeometryWindows)
        settings.geometry.insert(window, loadGeometry(window));
    settings.localDatabase = loadLocalDatabase();
    return settings;
}

// Saves the groups that the configuration dialog edits, each in its own update, so a WriteError in
// one leaves earlier groups saved and later ones unsaved. A failing key file in saveConnection
// throws before the programs group is saved.
void SettingsStore::saveDialogGroups(const Settings& settings) const {
    saveEditor(settings.editor);
    saveSyntax(settings.syntax);
    savePrint(settings.print);
    saveConnection(settings.oracle);
    savePrograms(settings.programs);
}

}  // namespace orv::config
