/*
 * Reads and sets a group box's radio choice by the position of its buttons.
 */
#include "builders/ui/radio_group.h"

#include <QGroupBox>
#include <QRadioButton>

namespace orv::builders {

namespace {

QList<QRadioButton*> buttons(const QGroupBox* group) {
    // Only direct children count, in child order; buttons inside a nested container widget are not
    // found.
    return group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

int checkedIndex(const QGroupBox* group) {
    const QList<QRadioButton*> all = buttons(group);
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

void setCheckedIndex(QGroupBox* group, int index) {
    const QList<QRadioButton*> all = buttons(group);
    // An index out of range, -1 included, is ignored and leaves the current check as it was.
    if (index >= 0 && index < all.size()) all[index]->setChecked(true);
}

}  // namespace orv::builders
