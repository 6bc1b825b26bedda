/*
 * These tests cover SettingsStore, which maps each settings group to fixed sections and keys of
 * Orvane2.ini through an IniFile, and protects the remembered password through a SecretBox. Every
 * load starts from the group's defaults, reads the keys present, and clamps numbers to their
 * ranges. Every save goes through the file and changes only its own group's keys. The fixture
 * builds the store over a temporary program folder, and the tests check both loaded values and the
 * bytes written.
 */
#include "config/settings_store.h"

#include <gtest/gtest.h>

#include "config/program_folder.h"
#include "support/temp_program_folder.h"

namespace orv::config {
namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    SettingsStoreTest()
        : store_(IniFile(folder_.file("Orvane2.ini")), SecretBox(folder_.file("user/secret.key"))) {}

    void writeIni(const QByteArray& content) const { folder_.writeFile("Orvane2.ini", content); }
    QByteArray iniBytes() const { return folder_.readFile("Orvane2.ini"); }
    IniDocument ini() const { return store_.file().load(); }

    // folder_ is declared before store_ so that it is built first, since store_'s initializer asks
    // folder_ for its file paths.
    test::TempProgramFolder folder_;
    SettingsStore store_;
};

TEST_F(SettingsStoreTest, WithoutASettingsFileEveryGroupHasItsDefaults) {
    EXPECT_EQ(store_.loadEditor(), EditorSettings{});
    EditorSettings editor = store_.loadEditor();
    EXPECT_TRUE(editor.showLineNumbers);
    EXPECT_EQ(editor.lineNumberDigits, 5);
    EXPECT_EQ(editor.marginColumn, 80);
    EXPECT_EQ(editor.gutterWidth, 30);
    EXPECT_TRUE(editor.smartHome);
    EXPECT_FALSE(editor.smartTabs);
    EXPECT_EQ(editor.tabWidth, 2);
    EXPECT_EQ(editor.undoLimit, 1024);
    EXPECT_EQ(editor.bufferSlots, 1024);

    SyntaxSettings syntax = store_.loadSyntax();
    EXPECT_TRUE(syntax.highlightingEnabled);
    EXPECT_TRUE(syntax.usePredefinedSchemes);
    for (const TokenStyle& token : syntax.tokens) {
        EXPECT_EQ(token.background, 16777215);
        EXPECT_EQ(token.foreground, 0);
        EXPECT_EQ(token.fontStyle, FontStyle{});
    }

    PrintSettings print = store_.loadPrint();
    EXPECT_FALSE(print.blackAndWhite);
    EXPECT_TRUE(print.highlightInPrint);
    EXPECT_TRUE(print.numberLines);
    EXPECT_TRUE(print.showFooter);
    // The struct default for author is "Nombre", but a load without a file gives an empty author.
    EXPECT_EQ(print.author, "");  // "Nombre" only until the first load
    EXPECT_EQ(PrintSettings{}.author, "Nombre");
    EXPECT_EQ(print.leftMargin, 15);
    EXPECT_EQ(print.footerMargin, 15);

    EXPECT_EQ(store_.loadDocumentation(), QString::fromUtf8("Documentación"));
    EXPECT_EQ(store_.loadConnection(), OracleSettings{});
    for (int n = 1; n <= 5; ++n) {
        FavouriteProgram program = store_.loadPrograms().programs[n - 1];
        EXPECT_EQ(program.path, "Programa no asignado");
        EXPECT_EQ(program.caption, "");
        EXPECT_EQ(program.arguments, "");
    }
    EXPECT_EQ(store_.loadMainWindow(), MainWindowSettings{});
    EXPECT_EQ(store_.loadMru(), MruList{});
    EXPECT_EQ(store_.loadPersonalFilter(), PersonalFilter{});
    EXPECT_EQ(store_.loadGeometry("FrmPrincipal"), WindowGeometry{});
    EXPECT_EQ(store_.loadLocalDatabase(), LocalDatabaseSettings{});
    // None of these loads may create the settings file as a side effect.
    EXPECT_FALSE(QFile::exists(store_.file().path())) << "loading must not create the file";
}

// The limits seen in the cases: Tab 1 to 10, with 2 for text that is not a number; Buffer 2 to
// 2048; Undo at least 10; NumDigitos at least 1; Margen at most 100, so 0x80 = 128 gives 100;
// Gutter at most 600; MargenIzquierdo at most 50; MargenInferior at least 0; LimiteLOB 1 to 65534;
// TiempoMaximoLlamada 0 to 86400. MargenPiePagina keeps both 300 and -20.
TEST_F(SettingsStoreTest, StoredNumbersOutsideTheirRangeAreClamped) {
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        int expected;
    };
    const Case cases[] = {
        {"CONF.EDITOR", "Tab", "0", 1},
        {"CONF.EDITOR", "Tab", "99", 10},
        {"CONF.EDITOR", "Tab", "seis", 2},
        {"CONF.EDITOR", "Buffer", "5000", 2048},
        {"CONF.EDITOR", "Buffer", "1", 2},
        {"CONF.EDITOR", "Undo", "5", 10},
        {"CONF.EDITOR", "NumDigitos", "-3", 1},
        {"CONF.EDITOR", "Margen", "0x80", 100},
        {"CONF.EDITOR", "Gutter", "601", 600},
        {"CONF.PREV&IMP", "MargenIzquierdo", "51", 50},
        {"CONF.PREV&IMP", "MargenInferior", "-1", 0},
        {"CONF.PREV&IMP", "MargenPiePagina", "300", 300},
        {"CONF.PREV&IMP", "MargenPiePagina", "-20", -20},
        {"CONF.ORACLE", "LimiteLOB", "0", 1},
        {"CONF.ORACLE", "LimiteLOB", "70000", 65534},
        {"CONF.ORACLE", "TiempoMaximoLlamada", "-5", 0},
        {"CONF.ORACLE", "TiempoMaximoLlamada", "90", 90},
        {"CONF.ORACLE", "TiempoMaximoLlamada", "100000", 86400},
    };
    for (const Case& c : cases) {
        // Each case replaces the whole file, so only the key under test differs from its default.
        writeIni(QByteArray("[") + c.section + "]\n" + c.key + "=" + c.stored + "\n");
        EditorSettings editor = store_.loadEditor();
        PrintSettings print = store_.loadPrint();
        OracleClientSettings oracle = store_.loadOracleClient();
        // Every tracked field is gathered each time, and only the one named by the case's key is
        // compared.
        const std::map<QString, int> loaded = {
            {"Tab", editor.tabWidth},
            {"Buffer", editor.bufferSlots},
            {"Undo", editor.undoLimit},
            {"NumDigitos", editor.lineNumberDigits},
            {"Margen", editor.marginColumn},
            {"Gutter", editor.gutterWidth},
            {"MargenIzquierdo", print.leftMargin},
            {"MargenInferior", print.bottomMargin},
            {"MargenPiePagina", print.footerMargin},
            {"LimiteLOB", oracle.lobTextLimit},
            {"TiempoMaximoLlamada", oracle.callTimeoutSeconds},
        };
        EXPECT_EQ(loaded.at(c.key), c.expected) << c.key << "=" << c.stored;
    }
}

TEST_F(SettingsStoreTest, EveryGroupReadsBackWhatWasSaved) {
    EditorSettings editor;
    editor.showLineNumbers = false;
    editor.lineNumberDigits = 3;
    editor.showMargin = false;
    editor.marginColumn = 72;
    editor.showGutter = false;
    editor.gutterWidth = 45;
    editor.attachCompletionList = false;
    editor.smartHome = false;
    editor.smartTabs = true;
    editor.tabWidth = 4;
    editor.undoLimit = 500;
    editor.bufferSlots = 64;
    store_.saveEditor(editor);

    SyntaxSettings syntax;
    syntax.highlightingEnabled = false;
    syntax.usePredefinedSchemes = false;
    for (int i = 0; i < kSyntaxAttributeCount; ++i) {
        // The foregrounds are near the smallest int and the styles cycle through the bits 0 to 7,
        // which tests the ends of the stored number range.
        syntax.tokens[i] = {i * 1000, -2147483643 + i, FontStyle::fromBits(i % 8)};
    }
    store_.saveSyntax(syntax);

    // The positional initializer depends on PrintSettings' field order: four flags, the author,
    // then five margins.
    PrintSettings print{true, false, false, false, QString::fromUtf8("Íñigo Martínez"), 0, 10, 20, 50, 300};
    store_.savePrint(print);

    ProgramsSettings programs;
    programs.programs[0] = {"/usr/bin/kate", "Editor", "%fich"};
    programs.programs[4] = {"/usr/bin/meld", "", "-n"};
    store_.savePrograms(programs);

    MainWindowSettings mainWindow{true, true, false, true, false, true, true};
    MruList mru{10, {"/home/ana/a.sql", "/home/ana/b.sql"}};
    store_.saveMainWindow(mainWindow, mru);

    PersonalFilter filter{"Inválidos", 3, 2, 1, "01/02/03", "SCOTT"};
    store_.savePersonalFilter(filter);

    WindowGeometry geometry{10, 600, -20, 800};
    store_.saveGeometry("FrmReemplazarTexto", geometry);

    LocalDatabaseSettings local{"/srv/orvane/prueba.odb", "a", "b", "c"};
    store_.saveLocalDatabase(local);

    EXPECT_EQ(store_.loadEditor(), editor);
    EXPECT_EQ(store_.loadSyntax(), syntax);
    EXPECT_EQ(store_.loadPrint(), print);
    EXPECT_EQ(store_.loadPrograms(), programs);
    EXPECT_EQ(store_.loadMainWindow(), mainWindow);
    EXPECT_EQ(store_.loadMru(), mru);
    EXPECT_EQ(store_.loadPersonalFilter(), filter);
    // Geometry section names compare without case, and a form that was never saved loads its
    // defaults.
    EXPECT_EQ(store_.loadGeometry("frmreemplazartexto"), geometry);
    EXPECT_EQ(store_.loadGeometry("FrmPreview"), WindowGeometry{});
    EXPECT_EQ(store_.loadLocalDatabase(), local);

    // Booleans are stored as "1"/"0", keys with their "?".
    IniDocument saved = ini();
    EXPECT_EQ(saved.readString("CONF.EDITOR", "PermitirTab?"), "1");
    EXPECT_EQ(saved.readString("CONF.EDITOR", "MostrarNumLineas?"), "0");
    // Key is token 6, its keys start at 2 + 3 × 6 = 20, and its style was saved from fromBits(6 %
    // 8), hence "6".
    EXPECT_EQ(saved.readString("CONF.SINTAXIS", "KeyEstilo"), "6");
    // A favourite program is stored as path|caption|arguments.
    EXPECT_EQ(saved.readString("CONF.PROGS", "1"), "/usr/bin/kate|Editor|%fich");
}

// loadAll fills every group from one file. The geometry map holds four entries even though the
// file names only one form.
TEST_F(SettingsStoreTest, LoadAllGathersEveryGroup) {
    writeIni(
        "[CONF.EDITOR]\nTab=3\n[CONF.ORACLE]\nDocumentacion=/doc/index.htm\nLogin=scott\n"
        "[MRU]\n0=/a.sql\n[FrmPreview]\nWidth=640\n[BASE LOCAL]\nClaveSCOTT=lion\n");
    Settings settings = store_.loadAll();
    EXPECT_EQ(settings.editor.tabWidth, 3);
    EXPECT_EQ(settings.oracle.documentation, "/doc/index.htm");
    // The login stays at its default "system" even though the file sets "scott".
    EXPECT_EQ(settings.oracle.login, "system") << "the connection keys are not read at start";
    EXPECT_EQ(settings.mru.files, QStringList{"/a.sql"});
    EXPECT_EQ(settings.geometry.value("FrmPreview").width, 640);
    EXPECT_EQ(settings.geometry.size(), 4);
    EXPECT_EQ(settings.localDatabase.scottPassword, "lion");
}

// The key PermitirRealzadoSintaxis? appears in two sections and means two settings. In
// CONF.PREV&IMP a 1 loads as black and white, and saving either group leaves the other's value
// alone.
TEST_F(SettingsStoreTest, TheHighlightingSwitchAndTheBlackAndWhiteFlagAreIndependent) {
    writeIni("[CONF.SINTAXIS]\nPermitirRealzadoSintaxis?=0\n[CONF.PREV&IMP]\nPermitirRealzadoSintaxis?=1\n");
    EXPECT_FALSE(store_.loadSyntax().highlightingEnabled);
    EXPECT_TRUE(store_.loadPrint().blackAndWhite);

    PrintSettings print = store_.loadPrint();
    print.blackAndWhite = false;
    store_.savePrint(print);
    EXPECT_FALSE(store_.loadSyntax().highlightingEnabled);
    EXPECT_FALSE(store_.loadPrint().blackAndWhite);

    SyntaxSettings syntax = store_.loadSyntax();
    syntax.highlightingEnabled = true;
    store_.saveSyntax(syntax);
    EXPECT_TRUE(store_.loadSyntax().highlightingEnabled);
    EXPECT_FALSE(store_.loadPrint().blackAndWhite);
}

// 15 keeps its first three flags and 8 keeps none, so only the lower three bits survive. Saving
// then writes 7 and 0.
TEST_F(SettingsStoreTest, FontStylesKeepBoldItalicUnderlineAndDropStrikeOut) {
    writeIni("[CONF.SINTAXIS]\nComentariosEstilo=15\nKeyEstilo=8\nVariablesEstilo=5\n");
    SyntaxSettings syntax = store_.loadSyntax();
    EXPECT_EQ(syntax.tokens[0].fontStyle, (FontStyle{true, true, true}));
    EXPECT_EQ(syntax.tokens[6].fontStyle, FontStyle{});
    EXPECT_EQ(syntax.tokens[14].fontStyle, (FontStyle{true, false, true}));

    store_.saveSyntax(syntax);
    EXPECT_EQ(ini().readString("CONF.SINTAXIS", "ComentariosEstilo"), "7");
    EXPECT_EQ(ini().readString("CONF.SINTAXIS", "KeyEstilo"), "0");
}

// Two switches and 15 tokens with three keys each give 47 keys, in the order background,
// foreground, style.
TEST_F(SettingsStoreTest, HighlightingKeysAreWrittenInTableOrder) {
    store_.saveSyntax(SyntaxSettings{});
    QList<QPair<QString, QString>> keys = ini().readSection("CONF.SINTAXIS");
    ASSERT_EQ(keys.size(), 2 + 45);
    EXPECT_EQ(keys[0].first, "PermitirRealzadoSintaxis?");
    EXPECT_EQ(keys[1].first, "UsarEsquemasPredefinidos?");
    EXPECT_EQ(keys[2].first, "ComentariosBG");
    EXPECT_EQ(keys[3].first, "ComentariosFG");
    EXPECT_EQ(keys[4].first, "ComentariosEstilo");
    EXPECT_EQ(keys[2 + 3 * 6].first, "KeyBG");
    EXPECT_EQ(keys[46].first, "VariablesEstilo");
}

// An empty path, or one that is already "Programa no asignado", loads as "Programa no asignado".
TEST(FavouriteProgramTest, StoredValuesSplitAtTheBars) {
    struct Case {
        const char* stored;
        const char* path;
        const char* caption;
        const char* arguments;
    };
    const Case cases[] = {
        {"/usr/bin/kate|Editor|", "/usr/bin/kate", "Editor", ""},
        {"/usr/bin/kate|Editor|%fich", "/usr/bin/kate", "Editor", "%fich"},
        // Without "|" the whole value goes to every field.
        {"/usr/bin/kate", "/usr/bin/kate", "/usr/bin/kate", "/usr/bin/kate"},
        // With fewer fields the last one is repeated.
        {"/usr/bin/kate|Editor", "/usr/bin/kate", "Editor", "Editor"},
        // Arguments holding "|" are cut at it.
        {"/bin/sh|Shell|-c|ls", "/bin/sh", "Shell", "-c"},
        {"|Editor|-n", "Programa no asignado", "Editor", "-n"},
        {"", "Programa no asignado", "", ""},
        {"Programa no asignado||", "Programa no asignado", "", ""},
    };
    for (const Case& c : cases) {
        FavouriteProgram program = FavouriteProgram::fromStoredValue(QString::fromUtf8(c.stored));
        EXPECT_EQ(program.path, c.path) << c.stored;
        EXPECT_EQ(program.caption, c.caption) << c.stored;
        EXPECT_EQ(program.arguments, c.arguments) << c.stored;
    }
}

TEST_F(SettingsStoreTest, AnAbsentProgramKeyIsAnUnassignedSlot) {
    writeIni("[CONF.PROGS]\n1=/usr/bin/kate|Editor|\n2=/usr/bin/meld|Meld|-n\n4=x|y|z\n");
    ProgramsSettings programs = store_.loadPrograms();
    EXPECT_EQ(programs.programs[0], (FavouriteProgram{"/usr/bin/kate", "Editor", ""}));
    // Key 3 is missing, so slot index 2 is unassigned. With an empty caption its button falls back
    // to a numbered label.
    EXPECT_EQ(programs.programs[2], (FavouriteProgram{"Programa no asignado", "", ""}));
    EXPECT_EQ(programs.programs[0].buttonCaption(1), "Editor");
    EXPECT_EQ(programs.programs[2].buttonCaption(3), "<- Programa favorito 3 ->");

    store_.savePrograms(programs);
    // An unassigned slot is written with its placeholder path and two empty fields.
    EXPECT_EQ(ini().readString("CONF.PROGS", "3"), "Programa no asignado||");
}

// MaxFiles=10 limits what is written, not what is read: all 15 numbered keys load. After one file
// is put in front, keys 0 to 9 get the first ten entries, so old 0 to 8 move to 1 to 9. Keys 10 to
// 14 keep their old values, giving 16 lines with MaxFiles.
TEST_F(SettingsStoreTest, RecentFilesAreWrittenUpToMaxFilesLeavingHigherKeysAlone) {
    QByteArray content = "[MRU]\nMaxFiles=10\n";
    for (int n = 0; n < 15; ++n)
        content += QByteArray::number(n) + "=/old/" + QByteArray::number(n) + ".sql\n";
    writeIni(content);

    MruList mru = store_.loadMru();
    EXPECT_EQ(mru.maxFiles, 10);
    ASSERT_EQ(mru.files.size(), 15) << "MaxFiles is not a file";
    EXPECT_EQ(mru.files.first(), "/old/0.sql");
    EXPECT_EQ(mru.files.last(), "/old/14.sql");

    mru.files.prepend("/new.sql");
    store_.saveMainWindow(MainWindowSettings{}, mru);

    IniDocument saved = ini();
    EXPECT_EQ(saved.readString("MRU", "0"), "/new.sql");
    for (int n = 1; n < 10; ++n) {
        EXPECT_EQ(saved.readString("MRU", QString::number(n)), QString("/old/%1.sql").arg(n - 1));
    }
    for (int n = 10; n < 15; ++n) {
        EXPECT_EQ(saved.readString("MRU", QString::number(n)), QString("/old/%1.sql").arg(n));
    }
    EXPECT_EQ(saved.readSection("MRU").size(), 16);
    // The rewritten key 0 stays in place right after MaxFiles.
    EXPECT_TRUE(iniBytes().contains("[MRU]\nMaxFiles=10\n0=/new.sql\n"));
}

// Numbered keys are ordered by number, not by where they appear in the file, and keys that are not
// numbers are skipped.
TEST_F(SettingsStoreTest, RecentFilesAreReadInNumberOrder) {
    writeIni("[MRU]\n2=/c.sql\nMaxFiles=3\n0=/a.sql\nnotes=x\n1=/b.sql\n");
    EXPECT_EQ(store_.loadMru(), (MruList{3, {"/a.sql", "/b.sql", "/c.sql"}}));
}

TEST_F(SettingsStoreTest, TheRememberedPasswordIsNeverWrittenInClear) {
    OracleSettings oracle;
    oracle.login = "scott";
    oracle.password = QString::fromUtf8("Tigre-Contraseña-42");
    store_.saveConnection(oracle);

    QByteArray bytes = iniBytes();
    EXPECT_FALSE(bytes.contains("Tigre")) << bytes.constData();
    EXPECT_FALSE(bytes.contains(oracle.password.toUtf8()));
    // Only the "sb1:" form of the password reaches the file.
    EXPECT_TRUE(ini().readString("CONF.ORACLE", "Password").startsWith("sb1:"));
    EXPECT_EQ(store_.loadConnection(), oracle);

    // The same file under another user's key reads back an empty password.
    SettingsStore otherUser(store_.file(), SecretBox(folder_.file("other/secret.key")));
    EXPECT_EQ(otherUser.loadConnection().password, "");
    EXPECT_EQ(otherUser.loadConnection().login, "scott");
}

TEST_F(SettingsStoreTest, ThePasswordIsClearedOrLeftAloneWhenNotRemembered) {
    OracleSettings oracle;
    oracle.password = "tiger";
    store_.saveConnection(oracle);
    ASSERT_NE(ini().readString("CONF.ORACLE", "Password"), "");

    // Another connection form: the stored value stays.
    oracle.connectionForm = ConnectionForm::NewUser;
    store_.saveConnection(oracle);
    EXPECT_EQ(store_.loadConnection().password, "tiger");
    // NewUser is stored as TipoConexion 1.
    EXPECT_EQ(ini().readInteger("CONF.ORACLE", "TipoConexion", -1), 1);

    // "Connect as" without remembering: written empty.
    oracle.connectionForm = ConnectionForm::ConnectAs;
    oracle.rememberPassword = false;
    store_.saveConnection(oracle);
    // The Password key stays in the file with an empty value, so the "absent" default is not
    // returned.
    EXPECT_TRUE(ini().hasKey("CONF.ORACLE", "Password"));
    EXPECT_EQ(ini().readString("CONF.ORACLE", "Password", "absent"), "");
    EXPECT_FALSE(iniBytes().contains("tiger"));
}

TEST_F(SettingsStoreTest, ASettingsFileInWindows1252IsReadCorrectly) {
    writeIni(
        "[CONF.PREV&IMP]\r\nUsuario=Jos\xe9 Mu\xf1oz\r\n"
        "[CONF.ORACLE]\r\nDocumentacion=C:\\Documentaci\xf3n\\\xedndice.htm\r\n"
        "[FILTRO PERSONALIZADO]\r\nNombre=Inv\xe1lidos \x80\r\nPropiedad=3\r\n");
    EXPECT_EQ(store_.loadPrint().author, QString::fromUtf8("José Muñoz"));
    EXPECT_EQ(store_.loadDocumentation(), QString::fromUtf8("C:\\Documentación\\índice.htm"));
    EXPECT_EQ(store_.loadPersonalFilter().name, QString::fromUtf8("Inválidos €"));
}

// Section and key names match in any case for every group, including MRU and window geometry.
TEST_F(SettingsStoreTest, NamesCompareCaseInsensitively) {
    writeIni("[conf.editor]\ntab=6\nPERMITIRTAB?=1\n[mru]\nmaxfiles=2\n0=/a.sql\n[frmprincipal]\ntop=5\n");
    EXPECT_EQ(store_.loadEditor().tabWidth, 6);
    EXPECT_TRUE(store_.loadEditor().smartTabs);
    EXPECT_EQ(store_.loadMru(), (MruList{2, {"/a.sql"}}));
    EXPECT_EQ(store_.loadGeometry("FrmPrincipal").top, 5);
}

// Propiedad 7, Igualdad -1 and Valor1 2 each fall outside their lists and load as 0, while the
// date text is kept as written.
TEST_F(SettingsStoreTest, PersonalFilterIndexesOutsideTheirListsGiveTheFirstChoice) {
    writeIni("[FILTRO PERSONALIZADO]\nPropiedad=7\nIgualdad=-1\nValor1=2\nValor2=01/01/24\n");
    PersonalFilter filter = store_.loadPersonalFilter();
    EXPECT_EQ(filter.property, 0);
    EXPECT_EQ(filter.comparison, 0);
    EXPECT_EQ(filter.status, 0);
    EXPECT_EQ(filter.dateText, "01/01/24");
}

// A missing key or a value that is not a number loads as nullopt. Saving writes only the fields
// that are set, so Top and the text "izquierda" stay as they were and Width is added.
TEST_F(SettingsStoreTest, GeometryKeepsTheWindowsValueForMissingOrNonNumericKeys) {
    writeIni("[FrmPreview]\nTop=10\nLeft=izquierda\n");
    WindowGeometry geometry = store_.loadGeometry("FrmPreview");
    EXPECT_EQ(geometry.top, 10);
    EXPECT_EQ(geometry.left, std::nullopt);
    EXPECT_EQ(geometry.height, std::nullopt);

    store_.saveGeometry("FrmPreview", WindowGeometry{std::nullopt, std::nullopt, std::nullopt, 320});
    EXPECT_EQ(ini().readSection("FrmPreview"),
              (QList<QPair<QString, QString>>{{"Top", "10"}, {"Left", "izquierda"}, {"Width", "320"}}));
}

// A relative file name resolves against the program folder and an absolute one is used as given.
// setPath is reset afterwards because it is process-wide.
TEST_F(SettingsStoreTest, TheLocalDatabaseDefaultsToTheDemoFileInTheProgramFolder) {
    ProgramFolder::setPath(folder_.path());
    LocalDatabaseSettings local = store_.loadLocalDatabase();
    EXPECT_EQ(local.databaseFilePath(), folder_.file("Datos/demo.odb"));
    local.file = "Otros/mia.odb";
    EXPECT_EQ(local.databaseFilePath(), folder_.file("Otros/mia.odb"));
    local.file = folder_.file("elsewhere.odb");
    EXPECT_EQ(local.databaseFilePath(), folder_.file("elsewhere.odb"));
    ProgramFolder::setPath({});

    EXPECT_EQ(local.sysPassword, "change_on_install");
    EXPECT_EQ(local.systemPassword, "manager");
    EXPECT_EQ(local.scottPassword, "tiger");
}

// The failing store is built over a missing folder, and the error message names the full path of
// the file it could not write.
TEST_F(SettingsStoreTest, ASaveThatCannotWriteRaisesAnErrorNamingTheFile) {
    SettingsStore store(IniFile(folder_.file("missing/Orvane2.ini")),
                        SecretBox(folder_.file("user/secret.key")));
    try {
        store.saveEditor(EditorSettings{});
        FAIL() << "the save did not fail";
    } catch (const WriteError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to write to " + folder_.file("missing/Orvane2.ini").toStdString());
    }
}

// Only the start and end of the file are checked, since saving the editor group may add its other
// keys after Tab=3. The comment, the unknown section and CONF.PREV&IMP must come through
// unchanged.
TEST_F(SettingsStoreTest, SavingOneGroupLeavesTheOthersAsTheyWere) {
    const QByteArray original =
        "; hand-made\n[CONF.EDITOR]\nTab=3\n\n[Unknown]\nX=1\n\n[CONF.PREV&IMP]\nUsuario=Ana\n";
    writeIni(original);
    store_.saveEditor(store_.loadEditor());
    QByteArray bytes = iniBytes();
    EXPECT_TRUE(bytes.startsWith("; hand-made\n[CONF.EDITOR]\nTab=3\n"));
    EXPECT_TRUE(bytes.endsWith("\n\n[Unknown]\nX=1\n\n[CONF.PREV&IMP]\nUsuario=Ana\n"));
}

}  // namespace
}  // namespace orv::config
