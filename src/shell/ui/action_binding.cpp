/*
 * Forwards a main-window item to an action through two connections, which are replaced on each
 * bind and dropped on unbind or destruction.
 */
#include "shell/ui/action_binding.h"

#include <QAction>

namespace orv::shell {

ActionBinding::~ActionBinding() {
    disconnectAll();
}

void ActionBinding::disconnectAll() {
    QObject::disconnect(triggered_);
    QObject::disconnect(changed_);
}

void ActionBinding::bind(QAction* target) {
    // The old connections go first, so one item never triggers two targets or follows a stale one.
    disconnectAll();
    target_ = target;
    if (!target) {
        item_->setEnabled(false);
        return;
    }
    item_->setEnabled(target->isEnabled());
    QAction* item = item_;
    triggered_ = QObject::connect(item_, &QAction::triggered, target, [target] { target->trigger(); });
    changed_ = QObject::connect(target, &QAction::changed, item_,
                                [item, target] { item->setEnabled(target->isEnabled()); });
}

void ActionBinding::unbind() {
    disconnectAll();
    target_ = nullptr;
    item_->setEnabled(false);
}

}  // namespace orv::shell
