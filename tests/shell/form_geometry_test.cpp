/*
 * Tests saving and restoring a window's position and size in the settings file of the program
 * folder. SaveFormGeometry writes Left, Top, Width and Height under a section named after the
 * window's object name. LoadFormGeometry reads that section back and applies each value it finds.
 * It keeps the window's current value for any key that is missing or not a number. The fixture
 * points the global program folder at a temporary one for each test and clears it afterwards.
 */
#include "shell/ui/form_geometry.h"

#include "config/ini_file.h"
#include "config/program_folder.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace orv::shell {
namespace {

// Windows whose geometry goes to the settings file of a temporary program folder.
class FormGeometryTest : public ::testing::Test {
  protected:
    FormGeometryTest() { config::ProgramFolder::setPath(folder.path()); }
    ~FormGeometryTest() override { config::ProgramFolder::setPath(QString()); }

    // Moves and resizes the window; geometryOf reads back the same position and size, so expected
    // rectangles use the values given here.
    static void place(QWidget& window, int left, int top, int width, int height) {
        window.move(left, top);
        window.resize(width, height);
    }
    static QRect geometryOf(const QWidget& window) { return QRect(window.pos(), window.size()); }

    void writeSettings(const QByteArray& text) const {
        // The file written here must be the one settingsFilePath names, since the tests read it
        // back through settings() and load it through LoadFormGeometry.
        folder.writeFile(QStringLiteral("Orvane2.ini"), text);
    }
    config::IniDocument settings() const { return config::IniFile(config::settingsFilePath()).load(); }

    test::TempProgramFolder folder;
};

TEST_F(FormGeometryTest, SavedGeometryComesBack) {
    QWidget principal;
    principal.setObjectName(QStringLiteral("FrmPrincipal"));
    place(principal, 30, 40, 500, 300);
    QWidget preview;
    preview.setObjectName(QStringLiteral("FrmPreview"));
    place(preview, 5, 6, 700, 600);
    SaveFormGeometry(principal);
    SaveFormGeometry(preview);

    // Each window keeps its own section, so saving the preview second leaves the principal's keys
    // intact.
    const config::IniDocument saved = settings();
    EXPECT_EQ(saved.readString(QStringLiteral("FrmPrincipal"), QStringLiteral("Top")), QStringLiteral("40"));
    EXPECT_EQ(saved.readString(QStringLiteral("FrmPrincipal"), QStringLiteral("Height")),
              QStringLiteral("300"));
    EXPECT_EQ(saved.readString(QStringLiteral("FrmPrincipal"), QStringLiteral("Left")), QStringLiteral("30"));
    EXPECT_EQ(saved.readString(QStringLiteral("FrmPrincipal"), QStringLiteral("Width")),
              QStringLiteral("500"));

    QWidget reopened;
    reopened.setObjectName(QStringLiteral("FrmPrincipal"));
    place(reopened, 0, 0, 100, 100);
    LoadFormGeometry(reopened);
    EXPECT_EQ(geometryOf(reopened), QRect(30, 40, 500, 300));

    QWidget reopenedPreview;
    reopenedPreview.setObjectName(QStringLiteral("FrmPreview"));
    // The preview is not placed first, so all four values come from the file.
    LoadFormGeometry(reopenedPreview);
    EXPECT_EQ(geometryOf(reopenedPreview), QRect(5, 6, 700, 600));
}

TEST_F(FormGeometryTest, MissingSectionOrKeysKeepTheCurrentGeometry) {
    // The settings hold no FrmPrincipal section, and FrmReemplazarTexto has only a valid Width and
    // a Top that is not a number.
    writeSettings(
        "[FrmPreview]\nTop=1\nHeight=2\nLeft=3\nWidth=400\n"
        "[FrmReemplazarTexto]\nWidth=640\nTop=no es un numero\n");
    QWidget principal;
    principal.setObjectName(QStringLiteral("FrmPrincipal"));
    place(principal, 10, 20, 300, 200);
    LoadFormGeometry(principal);
    EXPECT_EQ(geometryOf(principal), QRect(10, 20, 300, 200));

    QWidget replace;
    replace.setObjectName(QStringLiteral("FrmReemplazarTexto"));
    place(replace, 10, 20, 300, 200);
    LoadFormGeometry(replace);
    // Only the width changes: 640 replaces 300, while the bad Top leaves 20 in place.
    EXPECT_EQ(geometryOf(replace), QRect(10, 20, 640, 200));
}

TEST_F(FormGeometryTest, NoSettingsFileKeepsTheGeometryAndSavingCreatesIt) {
    QWidget header;
    header.setObjectName(QStringLiteral("FrmCabeceraPlantilla"));
    place(header, 10, 20, 413, 143);
    // With no settings file at all, loading changes nothing, and saving afterwards creates the
    // file with the section.
    LoadFormGeometry(header);
    EXPECT_EQ(geometryOf(header), QRect(10, 20, 413, 143));

    SaveFormGeometry(header);
    EXPECT_EQ(settings().readInteger(QStringLiteral("FrmCabeceraPlantilla"), QStringLiteral("Width"), 0),
              413);
}

TEST_F(FormGeometryTest, WindowWithoutNameWritesNothing) {
    QWidget unnamed;
    // An empty object name gives no section, so the file stays absent or empty.
    SaveFormGeometry(unnamed);
    EXPECT_TRUE(folder.readFile(QStringLiteral("Orvane2.ini")).isEmpty());
}

}  // namespace
}  // namespace orv::shell
