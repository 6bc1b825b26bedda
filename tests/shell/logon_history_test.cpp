// The logon history and the logon dialog's "Guardar contraseña".
#include "shell/logic/logon_history.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMenu>
#include <QToolButton>

#include "shell/ui/logon_dialog.h"
#include "support/temp_program_folder.h"

using namespace orv;
using namespace orv::shell;

namespace {

// Only the user name and password are set; every other logon field keeps its default.
oracle::LogonParams logon(const char* user, const char* password) {
    oracle::LogonParams p;
    p.username = user;
    p.password = password;
    return p;
}

// Each logon in turn, with or without the box ticked, and the password the
// history then gives back for it; the file never holds the clear text.
TEST(LogonHistoryTest, KeepsThePasswordOnlyWhenAsked) {
    // The history file and the SecretBox key file both live in a fresh temporary folder, so the
    // first step starts with neither.
    test::TempProgramFolder folder;
    LogonHistory history(folder.file(QStringLiteral("Logons")),
                         config::SecretBox(folder.file(QStringLiteral("user/secret.key"))));
    const struct {
        bool save;
        const char* kept;
    } steps[] = {{false, ""}, {true, "tiger"}, {true, "tiger"}, {false, ""}};
    for (const auto& step : steps) {
        history.remember(logon("SCOTT", "tiger"), step.save);
        // The same user is remembered at each step and one entry is expected each time, so
        // remembering "SCOTT" again replaces his entry instead of adding one.
        const std::vector<oracle::LogonParams> entries = history.load();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].username, "SCOTT");
        EXPECT_EQ(entries[0].password, step.kept) << "saved: " << step.save;
        EXPECT_FALSE(folder.readFile(QStringLiteral("Logons")).contains("tiger"));
    }
}

TEST(LogonDialogTest, SavePasswordIsOffUntilTickedOrTakenFromAnEntryThatKeptIt) {
    // The preset's password differs from the history's; SCOTT's entry kept "tiger" and HR's kept
    // none.
    TOracleLogon dialog(logon("SCOTT", "ignored"), {logon("SCOTT", "tiger"), logon("HR", "")});
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("ChkBxGuardarContrasena"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Guardar contrase\u00F1a"));
    EXPECT_FALSE(dialog.savePassword());
    EXPECT_EQ(dialog.values().password, "") << "a preset's password is never shown";

    const QList<QAction*> entries =
        dialog.findChild<QToolButton*>(QStringLiteral("TlBtnHistorial"))->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    // Each picked entry sets the box: SCOTT's ticks it and fills in "tiger", then HR's clears it
    // again.
    entries[0]->trigger();
    EXPECT_TRUE(dialog.savePassword());
    EXPECT_EQ(dialog.values().password, "tiger");
    entries[1]->trigger();
    EXPECT_FALSE(dialog.savePassword());
    EXPECT_EQ(dialog.values().username, "HR");
    // A hand tick turns savePassword on even for an entry that kept no password.
    box->setChecked(true);
    EXPECT_TRUE(dialog.savePassword());
}

}  // namespace
