// The dialogs service while none is installed: nothing waits for a person.
#include "shell/logic/dialogs.h"

#include <gtest/gtest.h>

#include "shell/logic/scripted_dialogs.h"

using namespace orv::shell;

TEST(DialogsServiceTest, WithoutAnInstalledServiceEveryQuestionIsCancelled) {
    // Installing null returns the service that was in place. dialogs() then answers with a
    // fallback that declines each request: Cancel, false, empty file names, and no logon or
    // password.
    std::unique_ptr<Dialogs> previous = installDialogs(nullptr);
    Dialogs& unattended = dialogs();
    unattended.error(QStringLiteral("t"), QStringLiteral("un error"));
    EXPECT_EQ(unattended.question(QStringLiteral("t"), QStringLiteral("?")), Answer::Cancel);
    EXPECT_FALSE(unattended.confirm(QStringLiteral("t"), QStringLiteral("?"), ConfirmIcon::Question));
    EXPECT_TRUE(unattended.openFileName(QStringLiteral("t"), {}, {}).isEmpty());
    EXPECT_TRUE(unattended.saveFileName(QStringLiteral("t"), {}, {}, {}).isEmpty());
    EXPECT_FALSE(unattended.logon({}).has_value());
    EXPECT_FALSE(unattended.newPassword(QStringLiteral("t"), QStringLiteral("?")).has_value());

    // An installed service answers until it is replaced.
    auto scripted = std::make_unique<ScriptedDialogs>();
    scripted->queueConfirm(true);
    installDialogs(std::move(scripted));
    EXPECT_TRUE(dialogs().confirm(QStringLiteral("t"), QStringLiteral("?"), ConfirmIcon::Question));
    // Putting the earlier service back leaves the global service as it was before this test.
    installDialogs(std::move(previous));
}
