/*
 * Checks that entries added to the main window's create menu through addCreateEntry land in a
 * fixed order of captions, whatever order they are added in. An unknown caption goes after all
 * known ones, and the leading "&" of "&Vista" does not change its place.
 */
#include "shell/ui/create_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "config/program_folder.h"
#include "shell/ui/main_window.h"
#include "support/temp_program_folder.h"

namespace orv::shell {
namespace {

TEST(CreateMenu, EntriesTakeTheirPlaceWhateverTheInstallOrder) {
    test::TempProgramFolder folder;
    config::ProgramFolder::setPath(folder.path());
    {
        // The surrounding block destroys the window, and with it the actions parented to it,
        // before the program folder path is cleared.
        TFrmPrincipal main;
        for (const char* caption :
             {"Biblioteca", "Tabla", "&Vista", "Procedimiento/Funci\u00F3n", "Otra cosa", "\u00CDndice"})
            addCreateEntry(main, new QAction(QString::fromUtf8(caption), &main));
        QStringList captions;
        for (QAction* entry : main.createMenu()->actions())
            captions << entry->text();
        EXPECT_EQ(captions,
                  QStringList({QStringLiteral("Procedimiento/Funci\u00F3n"), QStringLiteral("\u00CDndice"),
                               QStringLiteral("Tabla"), QStringLiteral("&Vista"),
                               QStringLiteral("Biblioteca"), QStringLiteral("Otra cosa")}));
        EXPECT_EQ(main.createMenu()->objectName(), QStringLiteral("MICrear"));
    }
    config::ProgramFolder::setPath(QString());
}

}  // namespace
}  // namespace orv::shell
