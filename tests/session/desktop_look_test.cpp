// The program at home on the desktop: the theme switch of the "Ver" menu, which
// the editors follow and Orvane2.ini keeps; icons on the toolbars; Qt's own
// texts in Spanish.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <memory>

#include "config/ini_file.h"
#include "config/program_folder.h"
#include "session/ui/editor_colours.h"
#include "session/ui/session_editor.h"
#include "shell/ui/appearance_menu.h"
#include "shell/ui/desktop_look.h"
#include "shell/ui/main_window.h"
#include "support/temp_program_folder.h"

using namespace orv;
using shell::ColourTheme;

// Each theme name reads back as its theme. Reading trims blanks and ignores case, so " oscuro "
// matches "Oscuro". An unknown name gives nullopt.
TEST(DesktopLook, ThemeNamesReadBackAndUnknownOnesAreNone) {
    for (ColourTheme theme : {ColourTheme::System, ColourTheme::Light, ColourTheme::Dark})
        EXPECT_EQ(shell::colourThemeFromName(shell::colourThemeName(theme)), theme);
    EXPECT_EQ(shell::colourThemeFromName(QStringLiteral(" oscuro ")), ColourTheme::Dark);
    EXPECT_EQ(shell::colourThemeFromName(QStringLiteral("Morado")), std::nullopt);
}

// The translations must install. Qt's own platform-theme and file-dialog texts then come back in
// Spanish.
TEST(DesktopLook, QtsOwnTextsAreSpanish) {
    ASSERT_TRUE(shell::installSpanishTranslations(*qApp));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Ver en:"));
}

class AppearanceTest : public ::testing::Test {
  protected:
    // The program folder points at the temporary folder before the main window exists, so the
    // theme is stored in that folder's settings file. Icons are installed before the window is
    // built so its actions get them.
    void SetUp() override {
        config::ProgramFolder::setPath(folder_.path());
        shell::installIconTheme(QStringLiteral(ORVANE_ICON_FOLDER));
        main_ = std::make_unique<shell::TFrmPrincipal>();
        shell::installAppearance(*main_);
    }
    // The palette is application-wide, so it is reset to System before the window goes. Without
    // this a dark theme would carry into later tests.
    void TearDown() override {
        shell::applyColourTheme(ColourTheme::System);
        main_.reset();
        config::ProgramFolder::setPath(QString());
    }
    QAction* entry(const char* name) { return main_->findChild<QAction*>(QString::fromLatin1(name)); }
    // Chooses a theme; widgets hear of the new palette from the event loop.
    void choose(const char* name) {
        entry(name)->trigger();
        QApplication::processEvents();
    }
    // Reads the "Tema" key of "Apariencia" from the settings file at each call, so the test sees
    // what was written to disk.
    QString storedTheme() const {
        return config::IniFile(config::settingsFilePath())
            .load()
            .readString(QStringLiteral("Apariencia"), QStringLiteral("Tema"));
    }

    test::TempProgramFolder folder_;
    std::unique_ptr<shell::TFrmPrincipal> main_;
};

TEST_F(AppearanceTest, TheThemeSwitchIsStoredAndTheEditorFollowsIt) {
    auto* menu = main_->findChild<QMenu*>(QStringLiteral("MITema"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(entry("MITemaSistema")->isChecked());
    // The editor is parented to the main window, so it is deleted with it.
    auto* editor = new session::SessionEditor(main_.get());
    // Scintilla returns the default style's background as 0xBBGGRR. Swapping qBlue and qRed turns
    // it back into a real colour.
    auto paper = [editor] {
        const auto bgr = static_cast<QRgb>(editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0UL));
        return QColor(qBlue(bgr), qGreen(bgr), qRed(bgr));
    };
    // The paper lightness under the start theme; choosing "Claro" must give it back exactly.
    const int lightPaper = paper().lightness();

    choose("MITemaOscuro");
    EXPECT_TRUE(session::isDarkPalette(QApplication::palette()));
    // The dark paper's lightness must be below 80 out of 255.
    EXPECT_LT(paper().lightness(), 80);
    EXPECT_EQ(storedTheme(), QStringLiteral("Oscuro"));

    choose("MITemaClaro");
    EXPECT_FALSE(session::isDarkPalette(QApplication::palette()));
    EXPECT_EQ(paper().lightness(), lightPaper);
    EXPECT_EQ(storedTheme(), QStringLiteral("Claro"));

    // The next start applies the stored theme.
    choose("MITemaOscuro");
    // A new main window stands in for the next start. The palette is reset to System first, so
    // only installAppearance, reading the stored "Oscuro", can make it dark again.
    main_ = std::make_unique<shell::TFrmPrincipal>();
    shell::applyColourTheme(ColourTheme::System);
    shell::installAppearance(*main_);
    EXPECT_TRUE(entry("MITemaOscuro")->isChecked());
    EXPECT_TRUE(session::isDarkPalette(QApplication::palette()));
}

// Each named action must have an icon that also renders a 22×22 pixmap. Every toolbar must show
// icons only, without text.
TEST_F(AppearanceTest, ToolbarItemsShowIcons) {
    for (const char* name :
         {"ActArchivoNuevo", "TlBtnGuardar", "TlBtnCopiar", "TlBtnEjecutar", "dxBarLargeButtonCommit"}) {
        QAction* action = main_->item(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->icon().isNull()) << name;
        EXPECT_FALSE(action->icon().pixmap(22, 22).isNull()) << name;
    }
    for (QToolBar* bar : main_->findChildren<QToolBar*>())
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly) << bar->objectName().toStdString();
}
