#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>

namespace orv::config {

// The range a numeric setting is kept in: its spin field's minimum and
// maximum. A stored value outside it is clamped when it is loaded.
struct IntRange {
    int minimum;
    int maximum;
    constexpr int clamp(int value) const { return std::clamp(value, minimum, maximum); }
};

// Section "CONF.EDITOR": the session editors.
struct EditorSettings {
    static constexpr IntRange kLineNumberDigitsRange{1, 10};
    static constexpr IntRange kMarginColumnRange{1, 100};
    static constexpr IntRange kGutterWidthRange{1, 600};
    static constexpr IntRange kTabWidthRange{1, 10};
    static constexpr IntRange kUndoLimitRange{10, 2048};
    static constexpr IntRange kBufferSlotsRange{2, 2048};

    bool showLineNumbers = true;       // "MostrarNumLineas?"
    int lineNumberDigits = 5;          // "NumDigitos"
    bool showMargin = true;            // "MostrarMargen?": only enables the column field
    int marginColumn = 80;             // "Margen": column of the right-edge line
    bool showGutter = true;            // "MostrarGutter?"
    int gutterWidth = 30;              // "Gutter": pixels
    bool attachCompletionList = true;  // "PermitirLista"
    bool smartHome = true;             // "PermitirHome?"
    bool smartTabs = false;            // "PermitirTab?"
    int tabWidth = 2;                  // "Tab": also the indentation unit of generated SQL
    int undoLimit = 1024;              // "Undo"
    int bufferSlots = 1024;            // "Buffer": slots of the execution buffer

    bool operator==(const EditorSettings&) const = default;
};

// A font style as stored: bits 1 bold, 2 italic, 4 underline. The strike-out
// bit (8) is not kept: it is dropped on reading and so never written back.
struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;

    static FontStyle fromBits(int bits) { return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}; }
    int toBits() const { return (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0); }
    bool operator==(const FontStyle&) const = default;
};

// Platform colour values: red in the low byte, then green, then blue;
// negative values are system colours.
inline constexpr int kColourWhite = 16777215;
inline constexpr int kColourBlack = 0;

// Colours and font style of one kind of SQL token.
struct TokenStyle {
    int background = kColourWhite;
    int foreground = kColourBlack;
    FontStyle fontStyle;
    bool operator==(const TokenStyle&) const = default;
};

// A kind of SQL token: its key prefix in the settings file ("KeyBG",
// "KeyFG", "KeyEstilo") and its row caption in the configuration dialog.
struct SyntaxAttribute {
    const char* key;
    const char* caption;  // UTF-8
};

inline constexpr int kSyntaxAttributeCount = 15;

// In the order in which they are written and read.
inline constexpr std::array<SyntaxAttribute, kSyntaxAttributeCount> kSyntaxAttributes{{
    {"Comentarios", "Comentarios"},
    {"Tipos", "Tipos"},
    {"Paquetes", "Paquetes"},
    {"Excepciones", "Excepciones"},
    {"Funciones", "Funciones"},
    {"Identificadores", "Identificadores"},
    {"Key", "P.Reservadas"},
    {"Numeros", "Números"},
    {"PLSQL", "PL/SQL"},
    {"Espacios", "Espacios"},
    {"SQLPlus", "SQL plus"},
    {"Strings", "Strings"},
    {"Simbolos", "Simbolos"},
    {"Tablas", "Tablas"},
    {"Variables", "Variables"},
}};

// Section "CONF.SINTAXIS": SQL highlighting.
struct SyntaxSettings {
    bool highlightingEnabled = true;   // "PermitirRealzadoSintaxis?"
    bool usePredefinedSchemes = true;  // "UsarEsquemasPredefinidos?": stored, no effect
    // Indexed as kSyntaxAttributes.
    std::array<TokenStyle, kSyntaxAttributeCount> tokens{};

    bool operator==(const SyntaxSettings&) const = default;
};

// Section "CONF.PREV&IMP": printing and print preview. Margins in millimetres.
struct PrintSettings {
    static constexpr IntRange kMarginRange{0, 50};  // all but the footer margin

    bool blackAndWhite = false;    // "PermitirRealzadoSintaxis?" of this section
    bool highlightInPrint = true;  // "RealzarSintaxisPrevisualizacionImpresion?"
    bool numberLines = true;       // "EnumerarLineas?"
    bool showFooter = true;        // "MostrarPiePagina?"
    // "Usuario": the author. "Nombre" until the first load, which empties it
    // when nothing is stored.
    QString author = QStringLiteral("Nombre");
    int leftMargin = 15;    // "MargenIzquierdo"
    int topMargin = 15;     // "MargenSuperior"
    int rightMargin = 15;   // "MargenDerecho"
    int bottomMargin = 15;  // "MargenInferior"
    int footerMargin = 15;  // "MargenPiePagina": not clamped

    bool operator==(const PrintSettings&) const = default;
};

// How a new session connects ("TipoConexion").
enum class ConnectionForm { ActiveWindow = 0, NewUser = 1, ConnectAs = 2 };

// Section "CONF.ORACLE". Only the documentation path is read back at start;
// the other values are written by the configuration dialog.
struct OracleSettings {
    static inline const QString kNoDocumentation = QStringLiteral("Documentación");

    QString documentation = kNoDocumentation;                   // "Documentacion"
    ConnectionForm connectionForm = ConnectionForm::ConnectAs;  // "TipoConexion"
    QString login = QStringLiteral("system");                   // "Login"
    bool rememberPassword = true;                               // "GuardarPassIni?"
    QString password;                                           // "Password": stored encrypted only
    bool autoConnectSession = true;                             // "ConectarAutomaticamenteSesion?"
    bool autoConnect = true;                                    // "ConectarAutomaticamente?"

    bool operator==(const OracleSettings&) const = default;
};

// The Oracle client keys of section "CONF.ORACLE", read at start-up.
struct OracleClientSettings {
    QString clientDirectory;      // "DirectorioCliente": the folder of libclntsh.so; empty: search
    int lobTextLimit = 32768;     // "LimiteLOB": bytes of a CLOB's text a result cell shows (1-65534)
    int callTimeoutSeconds = 0;   // "TiempoMaximoLlamada": the longest one call to the server may take
                                  // (0: no limit; at most a day); the server answers ORA-03156 beyond it

    bool operator==(const OracleClientSettings&) const = default;
};

// One slot of section "CONF.PROGS": a favourite external program.
struct FavouriteProgram {
    static inline const QString kUnassigned = QStringLiteral("Programa no asignado");

    QString path = kUnassigned;
    QString caption;
    QString arguments;

    // Splits a stored "path|caption|arguments" value: field k is the text
    // between the (k-1)-th and the k-th "|", the last field when there are
    // fewer than k (so a value without "|" fills every field). An empty path
    // becomes kUnassigned.
    static FavouriteProgram fromStoredValue(const QString& value);
    QString storedValue() const;
    // The caption of the main window's button for this program (number 1-5).
    QString buttonCaption(int number) const;

    bool operator==(const FavouriteProgram&) const = default;
};

inline constexpr int kFavouriteProgramCount = 5;

struct ProgramsSettings {
    std::array<FavouriteProgram, kFavouriteProgramCount> programs{};  // keys "1" to "5"
    bool operator==(const ProgramsSettings&) const = default;
};

// The switches of section "FrmPrincipal".
struct MainWindowSettings {
    bool showGutter = false;        // "MostrarGutter?" (the editor group has the final say)
    bool showStatusBar = false;     // "TlSbar?"
    bool showFileToolbar = true;    // "BarArchivo"
    bool showEditorToolbar = true;  // "BarEditor"
    bool showOracleToolbar = true;  // "BarOracle"
    bool showHelpToolbar = true;    // "BarAyuda"
    bool timeStatements = false;    // "TiempoSentencias"

    bool operator==(const MainWindowSettings&) const = default;
};

// Section "MRU": recently used files, the most recent first. The list itself
// has no length limit; at most maxFiles entries are written.
struct MruList {
    int maxFiles = 10;  // "MaxFiles": read, never written
    QStringList files;  // keys "0", "1", ...

    bool operator==(const MruList&) const = default;
};

// Section "FILTRO PERSONALIZADO": the personalised object filter.
struct PersonalFilter {
    static constexpr int kPropertyCount = 4;  // PROPIETARIO, FECHA DE CREACIÓN, FECHA DE ÚLTIMO USO, ESTADO
    static constexpr int kComparisonCount = 5;  // =, <, >, <=, >=
    static constexpr int kStatusCount = 2;      // VÁLIDO, INVÁLIDO

    QString name;        // "Nombre"
    int property = 0;    // "Propiedad"
    int comparison = 0;  // "Igualdad"
    int status = 0;      // "Valor1"
    QString dateText;    // "Valor2": the date field's text as typed
    QString owner;       // "Valor3"

    bool operator==(const PersonalFilter&) const = default;
};

// Position and size of a window, in pixels, in the section named after the
// window. A missing key leaves that value unset: the window keeps its own.
struct WindowGeometry {
    std::optional<int> top;
    std::optional<int> height;
    std::optional<int> left;
    std::optional<int> width;

    bool operator==(const WindowGeometry&) const = default;
};

// The windows whose geometry is kept.
inline const QStringList kGeometryWindows{QStringLiteral("FrmPrincipal"), QStringLiteral("FrmPreview"),
                                          QStringLiteral("FrmReemplazarTexto"),
                                          QStringLiteral("FrmCabeceraPlantilla")};

// Section "BASE LOCAL": the built-in local database.
struct LocalDatabaseSettings {
    static inline const QString kDemoDatabaseFile = QStringLiteral("Datos/demo.odb");

    QString file;  // "Fichero": empty means the demo database in the program folder
    // The first passwords of the demo accounts, used only when the demo
    // database is created.
    QString sysPassword = QStringLiteral("change_on_install");  // "ClaveSYS"
    QString systemPassword = QStringLiteral("manager");         // "ClaveSYSTEM"
    QString scottPassword = QStringLiteral("tiger");            // "ClaveSCOTT"

    // The database file to open: `file` (a relative name is in the program
    // folder), or the demo database file.
    QString databaseFilePath() const;

    bool operator==(const LocalDatabaseSettings&) const = default;
};

// Every setting of the program, one member per group of the settings file.
struct Settings {
    EditorSettings editor;
    SyntaxSettings syntax;
    PrintSettings print;
    OracleSettings oracle;
    ProgramsSettings programs;
    MainWindowSettings mainWindow;
    MruList mru;
    PersonalFilter personalFilter;
    QMap<QString, WindowGeometry> geometry;  // by window name
    LocalDatabaseSettings localDatabase;
};

}  // namespace orv::config
