/*
 * Checks that each builder, table-tool and configuration window carries a help keyword, that the
 * keyword's anchor exists in the help guide, and that F1 in the window opens the guide at that
 * anchor. The title bar's help button and a modal dialog are each checked on one dialog.
 * TFrmAyuda::topicAnchor turns a keyword into an anchor and contentsPage names the guide file. The
 * guide window is looked up as a direct child of the window that asked for it: the main window,
 * unless a modal dialog stands in the way. The fixture BuilderWindowTest supplies the main window
 * main_ and its editor sessions.
 */
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <functional>
#include <memory>

#include "builder_window_fixture.h"
#include "builders/ui/frm_visual_indexes.h"
#include "builders/ui/frm_visual_java.h"
#include "builders/ui/frm_visual_job.h"
#include "builders/ui/frm_visual_library.h"
#include "builders/ui/frm_visual_packages.h"
#include "builders/ui/frm_visual_proc_funcs.h"
#include "builders/ui/frm_visual_profiles.h"
#include "builders/ui/frm_visual_seqs.h"
#include "builders/ui/frm_visual_synonyms.h"
#include "builders/ui/frm_visual_tablespaces.h"
#include "builders/ui/frm_visual_triggers.h"
#include "builders/ui/frm_visual_users.h"
#include "builders/ui/frm_visual_views.h"
#include "config/ui/frm_configuracion.h"
#include "config/ui/frm_formato_fechas.h"
#include "session/ui/frm_editor.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_window.h"
#include "tabletools/ui/comments_window.h"
#include "tabletools/ui/data_windows.h"
#include "tabletools/ui/frm_estructura_bd.h"
#include "tabletools/ui/frm_reconstruir_create_table.h"
#include "tabletools/ui/frm_visual_tabla.h"
#include "tabletools/ui/permissions_window.h"
#include "tabletools/ui/table_object_windows.h"

namespace orv::builders {
namespace {

using shell::TFrmAyuda;

// Anchors are lowercase with accents stripped, and words are joined by single hyphens. The third
// case shows that the blanks and slash between words collapse into one hyphen, and that leading
// and trailing blanks leave no hyphen at either end.
TEST(HelpTopics, AnchorsAreKeywordsWithoutAccentsOrBlanks) {
    EXPECT_EQ(TFrmAyuda::topicAnchor(QStringLiteral("Construcción de índices")),
              QStringLiteral("construccion-de-indices"));
    EXPECT_EQ(TFrmAyuda::topicAnchor(QStringLiteral("Reconstrucción de la sentencia CREATE TABLE")),
              QStringLiteral("reconstruccion-de-la-sentencia-create-table"));
    EXPECT_EQ(TFrmAyuda::topicAnchor(QStringLiteral("  Gestión / visual  ")),
              QStringLiteral("gestion-visual"));
}

// Adds nothing to the fixture; it only gives these tests their own suite name.
class WindowHelpTest : public BuilderWindowTest {};

// Each window of the builders, the table tools and the configuration carries
// its help keyword; the guide has a topic for it, and F1 in the window opens
// the guide there.
TEST_F(WindowHelpTest, EveryWindowsKeywordOpensItsTopic) {
    // The rename and insert-rows windows take a session by reference, so a real editor session has
    // to exist before they are built.
    session::TFrmEditor* session = newWindow();
    shell::TFrmPrincipal& main = *main_;
    // The permissions and comments windows receive this callable instead of a fixed session, so
    // they can ask the main window for its active session.
    auto active = [&main] { return main.activeSession(); };
    // Each case pairs the exact whatsThis text a window must carry with a factory for that window.
    // The factories are lambdas, so every window is built inside the loop under its own trace.
    struct Case {
        const char* keyword;
        std::function<QWidget*()> make;
    };
    const Case cases[] = {
        {"Construcción de procedimientos y funciones", [&] { return new TFrmVisualProcFuncs(main); }},
        {"Construcción de disparadores", [&] { return new TFrmVisualTriggers(main); }},
        {"Construcción de paquetes", [&] { return new TFrmVisualPackages(main); }},
        {"Construcción de vistas", [&] { return new TFrmVisualViews(main); }},
        {"Construcción de índices", [&] { return new TFrmVisualIndexes(main); }},
        {"Construcción de secuencia", [&] { return new TFrmVisualSeqs(main); }},
        {"Construcción de sinónimos", [&] { return new TFrmVisualSynonyms(main); }},
        {"Construcción de usuarios", [&] { return new TFrmVisualUsers(main); }},
        {"Construcción de perfiles de usuario", [&] { return new TFrmVisualProfiles(main); }},
        {"Construcción de tablespaces", [&] { return new TFrmVisualTablespaces(main); }},
        {"Construcción de bloques Java", [&] { return new TFrmVisualJava(main); }},
        {"Construcción de bibliotecas", [&] { return new TFrmVisualLibrary(main); }},
        {"Construcción de trabajos", [&] { return new TFrmVisualJob(main); }},
        {"Construcción de tablas", [&] { return new tabletools::TFrmVisualTabla(main); }},
        {"Reconstrucción de la sentencia CREATE TABLE",
         [&] { return new tabletools::TFrmReconstruirCreateTable(main); }},
        {"Estructura de la base de datos", [&] { return new tabletools::TFrmEstructuraBD(main); }},
        {"Gestión visual de permisos", [&] { return new tabletools::TFrmPermisos(active, &main); }},
        {"Gestión de comentarios visual", [&] { return new tabletools::TFrmComentarios(active, &main); }},
        {"Renombrar una tabla",
         [&] {
             return new tabletools::TFrmRenameTable(
                 *session, QStringLiteral("EMP"), [] {}, &main);
         }},
        {"Propiedades de un objeto", [&] { return new tabletools::TFrmPropiedades(&main); }},
        {"Insertar filas de prueba",
         [&] { return new tabletools::TFrmInsertarFilas(*session, QStringLiteral("EMP"), &main); }},
        {"Consulta de datos de tabla", [&] { return new tabletools::TFrmConsultaDatos(&main); }},
        {"Modifica datos de tabla", [&] { return new tabletools::TFrmModificarDatos(&main); }},
        {"Opciones de configuración", [&] { return new config::TFrmConfiguracion(&main); }},
        {"Formato de fechas", [&] { return new config::TFrmFormatoFechas(&main); }},
    };

    // The guide's HTML is read once and searched for each topic's id attribute; if the file cannot
    // be opened, the whole test stops here.
    QFile guide(TFrmAyuda::contentsPage());
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(guide.readAll());
    for (const Case& c : cases) {
        const QString keyword = QString::fromUtf8(c.keyword);
        SCOPED_TRACE(keyword.toStdString());
        // The unique_ptr deletes each window at the end of its iteration.
        std::unique_ptr<QWidget> window(c.make());
        EXPECT_EQ(window->whatsThis(), keyword);
        const QString anchor = TFrmAyuda::topicAnchor(keyword);
        // The anchor must match an element id in the guide HTML, e.g. id="construccion-de-indices"
        // for the index builder.
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(anchor))) << anchor.toStdString();

        // The title-bar help button has to be requested in the window flags; the next test drives
        // the mode it starts.
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        // The F1 shortcut is found by object name, so every window must name it ShortcutAyuda.
        // Emitting activated fires its handlers directly, without a real key press or focus.
        auto* key = window->findChild<QShortcut*>(QStringLiteral("ShortcutAyuda"));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->key(), QKeySequence(Qt::Key_F1));
        emit key->activated();
        // The guide is expected as a direct child of the main window, since none of these windows
        // is made modal.
        auto* help = main.findChild<TFrmAyuda*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        // Both parts of the source are compared: the page must be the local contents file, and the
        // fragment must be the topic's anchor.
        EXPECT_EQ(help->browser()->source().fragment(), anchor);
        EXPECT_EQ(QUrl(help->browser()->source()).adjusted(QUrl::RemoveFragment),
                  QUrl::fromLocalFile(TFrmAyuda::contentsPage()));
    }
}

// The title bar's help button (the "What's This?" mode it starts) opens the
// active window's topic.
TEST_F(WindowHelpTest, TheTitleBarHelpButtonOpensTheTopic) {
    // The dialog is shown and made active so that the What's This mode resolves to its topic.
    config::TFrmFormatoFechas dialog(main_.get());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // The event is sent straight to the dialog; no frame button is clicked.
    QEvent enter(QEvent::EnterWhatsThisMode);
    QApplication::sendEvent(&dialog, &enter);
    auto* help = main_->findChild<TFrmAyuda*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(help, nullptr);
    // The expected fragment comes from the dialog's own keyword, so the check holds whatever
    // keyword it carries.
    EXPECT_EQ(help->browser()->source().fragment(), TFrmAyuda::topicAnchor(dialog.whatsThis()));
}

// A modal window blocks the main window's guide, so its guide is its own.
TEST_F(WindowHelpTest, AModalWindowOpensItsOwnGuide) {
    config::TFrmConfiguracion dialog(main_.get());
    // Modality is only set, not shown, so the choice of parent for the guide has to follow from
    // the setting alone.
    dialog.setWindowModality(Qt::ApplicationModal);
    emit dialog.findChild<QShortcut*>(QStringLiteral("ShortcutAyuda"))->activated();
    // The guide becomes a child of the dialog, and the main window gets none.
    EXPECT_NE(dialog.findChild<TFrmAyuda*>(QString(), Qt::FindDirectChildrenOnly), nullptr);
    EXPECT_EQ(main_->findChild<TFrmAyuda*>(QString(), Qt::FindDirectChildrenOnly), nullptr);
}

}  // namespace
}  // namespace orv::builders
