/*
 * Keeps a set of main-window entries enabled only while the active session window is connected.
 * One helper object per main window, found by its object name, collects the entries and the
 * menu-bar menus. It checks them again when a sub-window is activated, a menu is about to show,
 * the window menu becomes enabled, or the active session reports a change or a logon. Each session
 * is hooked once, marked by a dynamic property on its window's widget.
 */
#include "shell/ui/connected_entries.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>

#include "oracle/session.h"
#include "shell/logic/session_window.h"
#include "shell/ui/main_window.h"

namespace orv::shell {

namespace {

// Dynamic property set on a session window's widget once listeners are added to its session, so
// activating that window again adds none.
constexpr const char* kWatchedProperty = "orvaneConnectionWatched";

// One per main window: every entry that needs a connection, and the session
// windows whose logons and logoffs it listens to.
class ConnectedEntries : public QObject {
  public:
    explicit ConnectedEntries(TFrmPrincipal& main) : QObject(&main), main_(main) {
        setObjectName(QStringLiteral("ConnectedEntries"));
        if (auto* area = main.findChild<QMdiArea*>(QStringLiteral("MdiArea")))
            connect(area, &QMdiArea::subWindowActivated, this, [this] {
                update();
                watchActiveSession();
            });
        if (auto* windows = main.findChild<QMenu*>(QStringLiteral("MIVentanas")))
            connect(windows->menuAction(), &QAction::enabledChanged, this, [this](bool enabled) {
                if (enabled) update();
            });
    }

    // Each call rescans the menu bar, so menus added since the last call are hooked too; menus_
    // keeps any menu from being connected twice.
    void add(const QList<QAction*>& entries) {
        // Menus are added by the parts installed before and after this one.
        for (QAction* top : main_.menuBar()->actions())
            if (QMenu* menu = top->menu(); menu && !menus_.contains(menu)) {
                menus_.append(menu);
                connect(menu, &QMenu::aboutToShow, this, &ConnectedEntries::update);
            }
        for (QAction* entry : entries) {
            // Entries start disabled and change only once update() finds an active session window.
            entry->setEnabled(false);
            entries_.append(entry);
        }
        update();
    }

    void update() {
        SessionWindow* active = main_.activeSession();
        // With no active session window, the entries keep their last state.
        if (!active) return;
        const bool connected = active->isConnected();
        // The QPointer skips entries deleted since they were added.
        for (const QPointer<QAction>& entry : entries_)
            if (entry) entry->setEnabled(connected);
    }

  private:
    void watchActiveSession() {
        SessionWindow* active = main_.activeSession();
        if (!active || active->widget()->property(kWatchedProperty).toBool()) return;
        active->widget()->setProperty(kWatchedProperty, true);
        // Queued: the session may be going away with its window.
        QPointer<ConnectedEntries> self(this);
        // The listener holds only a QPointer and posts update() to the event loop, so a call after
        // this object is gone does nothing.
        auto listener = [self] {
            if (self)
                QMetaObject::invokeMethod(
                    self.data(),
                    [self] {
                        if (self) self->update();
                    },
                    Qt::QueuedConnection);
        };
        active->session().addChangeListener(listener);
        active->session().addAfterLogOnListener(listener);
    }

    TFrmPrincipal& main_;
    QList<QPointer<QAction>> entries_;
    QList<QMenu*> menus_;
};

}  // namespace

void enableWhileConnected(TFrmPrincipal& main, const QList<QAction*>& entries) {
    auto* follower =
        main.findChild<ConnectedEntries*>(QStringLiteral("ConnectedEntries"), Qt::FindDirectChildrenOnly);
    // Created on first use as a direct child of the main window, so later calls add to the same
    // object and it is deleted with the window.
    if (!follower) follower = new ConnectedEntries(main);
    follower->add(entries);
}

}  // namespace orv::shell
