/*
 * Helpers of BuilderWindowTest that open and drive builders the way the user does. install adds
 * the object tree and the builders to the main window. Builders are opened either by a main-window
 * action (create) or through the tree's popup menu on a kind's folder (newObjectOn); buttons are
 * pressed by object name. accept waits for a started statement. objectCount and runOnSession use
 * main_->activeSession(), so a test opens a session window first.
 */
#include "builder_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "browser/ui/object_tree.h"
#include "builders/ui/install_builders.h"
#include "oracle/query.h"
#include "oracle/session.h"
#include "session/ui/frm_editor.h"
#include "shell/logic/session_window.h"
#include "shell/ui/main_window.h"

namespace orv::builders {

void BuilderWindowTest::install(shell::TFrmPrincipal& main) {
    tree_ = browser::installObjectTree(main);
    installBuilders(main);
}

void BuilderWindowTest::create(const char* entry) {
    auto* action = main_->findChild<QAction*>(QString::fromLatin1(entry));
    ASSERT_NE(action, nullptr) << entry;
    action->trigger();
}

void BuilderWindowTest::newObjectOn(browser::ObjectKind kind) {
    tree_->tree()->setCurrentItem(tree_->folder(kind));
    // The popup handler runs directly so that the menu entries match the current folder before
    // "CrearNuevo" is checked and triggered.
    tree_->PpMnuObjetosPopup();
    QAction* entry = tree_->menuEntry(browser::TreeMenuEntry::CrearNuevo);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isVisible());
    entry->trigger();
}

void BuilderWindowTest::click(QWidget* window, const char* button) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

void BuilderWindowTest::accept(BuilderWindow* window) {
    click(window, "BitBtnOk");
    // A builder that succeeds closes and is deleted while the wait turns the loop.
    QPointer<BuilderWindow> alive(window);
    ASSERT_TRUE(QTest::qWaitFor([alive] { return !alive || !alive->isRunning(); }, 60000));
    // Flushes pending deletions, so a closed builder is actually gone before the test checks for
    // it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int BuilderWindowTest::objectCount(const char* name, const char* type) {
    oracle::Query query(&main_->activeSession()->session());
    // Name and type go in as bind variables, so they are compared as data; the count comes back as
    // text and stoi turns it into an int.
    query.sql() = {"select count(*) from user_objects where object_name = :NOMBRE and object_type = :TIPO"};
    query.declareVariable("NOMBRE", oracle::BindVariable::Type::String);
    query.declareVariable("TIPO", oracle::BindVariable::Type::String);
    query.setVariable("NOMBRE", std::string(name));
    query.setVariable("TIPO", std::string(type));
    query.execute();
    return std::stoi(query.field(0));
}

void BuilderWindowTest::runOnSession(const char* sql) {
    oracle::Query query(&main_->activeSession()->session());
    query.sql() = {sql};
    query.execute();
}

}  // namespace orv::builders
