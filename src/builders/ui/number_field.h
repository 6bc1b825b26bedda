#pragma once

// The whole-number fields of the sequence and tablespace builders: line edits
// that take digits after an optional "-", without bounds of their own (a
// sequence's limits go far beyond an int).

#include <QString>
#include <functional>

class QLineEdit;

namespace orv::builders {

// The message shown when a field that needs a number is left empty.
QString emptyNumberFieldMessage();

// Makes the line edit a number field.
void makeNumberField(QLineEdit* field);
// Its value; nothing typed (or a lone "-") counts as empty.
bool numberFieldEmpty(const QLineEdit* field);
long long numberFieldValue(const QLineEdit* field);
void setNumberFieldValue(QLineEdit* field, long long value);

// Raises a typed value below floor to floor while the field is edited.
void keepAtLeast(QLineEdit* field, long long floor);

// When the field is left empty, onEmpty runs (it tells the user), the field
// gets its default and the focus comes back to it.
void refillWhenLeftEmpty(QLineEdit* field, long long emptyDefault, std::function<void()> onEmpty);

}  // namespace orv::builders
