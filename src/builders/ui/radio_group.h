#pragma once

// A group of radio buttons used as one choice by index, the way the forms'
// radio groups ("Tipo", "Lanzamiento", ...) are read and set: the buttons of
// the group box, in the order they were laid out.

class QGroupBox;

namespace orv::builders {

// The index of the checked button; -1 when none is.
int checkedIndex(const QGroupBox* group);
void setCheckedIndex(QGroupBox* group, int index);

}  // namespace orv::builders
