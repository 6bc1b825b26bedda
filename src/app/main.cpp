#include "shell/logic/version_info.h"

#include <QApplication>
#include <memory>

#include <QCoreApplication>
#include <QTextStream>
#include <cstring>
#include "browser/ui/data_dictionary_menu.h"
#include "browser/ui/object_tree.h"
#include "browser/ui/templates_tree.h"
#include "builders/ui/install_builders.h"
#include "builders/ui/install_schema_builders.h"
#include "config/ui/main_window_commands.h"
#include "drivers/local_database_setup.h"
#include "drivers/open_connection.h"
#include "drivers/oracle_client_setup.h"
#include "export/ui/export_actions.h"
#include "session/ui/frm_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/ui/appearance_menu.h"
#include "shell/ui/desktop_look.h"
#include "shell/ui/main_window.h"
#include "shell/ui/qt_dialogs.h"
#include "shell/ui/splash.h"
#include "tabletools/ui/table_builder_commands.h"
#include "tabletools/ui/table_tools_entries.h"

namespace {

bool asksForVersion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) return true;
    return false;
}

// "Orvane " and the file version that this program file carries.
QString versionLine() {
    return QStringLiteral("Orvane ") + orv::shell::GetVersionString(QCoreApplication::applicationFilePath(),
                                                                    QStringLiteral("FileVersion"));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (asksForVersion(argc, argv)) {
        // No window is needed to answer, so no display either.
        QCoreApplication app(argc, argv);
        QTextStream(stdout) << versionLine() << "\n";
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setOrganizationName(QStringLiteral("Orvane 2"));
    orv::shell::installSpanishTranslations(app);
    orv::shell::installIconTheme();
    orv::shell::installDialogs(std::make_unique<orv::shell::QtDialogs>());

    {
        orv::shell::TFrmSplash splash;
        splash.exec();
    }
    // The database name chooses the driver; an empty name means the local
    // database of the settings (the demo database, created on the first logon).
    orv::drivers::installDrivers();
    if (!orv::shell::runReportingErrors([] { orv::drivers::useConfiguredLocalDatabase(); })) return 1;
    orv::drivers::useConfiguredOracleClient();
    orv::drivers::LocalDatabaseJobs jobs;

    auto main = std::make_unique<orv::shell::TFrmPrincipal>();
    orv::session::installSessionWindows(*main);
    orv::browser::installObjectTree(*main);
    orv::builders::installBuilders(*main);
    orv::builders::installSchemaBuilders(*main);
    orv::browser::installDataDictionaryMenu(*main);
    orv::exporting::installExportActions(*main);
    orv::browser::installTemplatesTree(*main);
    orv::config::installConfiguration(*main);
    orv::tabletools::installTableBuilderCommands(*main);
    orv::tabletools::installTableDataTools(*main);
    // Last: the icons and toolbar style cover every entry the others added.
    orv::shell::installAppearance(*main);
    main->showMaximized();
    int result = app.exec();
    main.reset();
    return result;
}
