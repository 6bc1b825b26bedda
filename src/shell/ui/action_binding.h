#pragma once

#include <QMetaObject>
#include <QPointer>

class QAction;

namespace orv::shell {

// Binds an item of the main window to an action of the active session window:
// triggering the item triggers the action, and the item follows the action's
// enabled state. Unbinding disables the item.
class ActionBinding {
  public:
    explicit ActionBinding(QAction* item) : item_(item) {}
    ~ActionBinding();
    ActionBinding(const ActionBinding&) = delete;
    ActionBinding& operator=(const ActionBinding&) = delete;

    void bind(QAction* target);
    void unbind();
    QAction* item() const { return item_; }
    QAction* target() const { return target_; }

  private:
    void disconnectAll();

    QAction* item_;
    QPointer<QAction> target_;
    QMetaObject::Connection triggered_;
    QMetaObject::Connection changed_;
};

}  // namespace orv::shell
