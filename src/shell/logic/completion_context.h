#pragma once

#include <QString>

namespace orv::shell {

// The word that picks the completion list when the proposal opens: the run of
// word characters (letters, digits, "_", "$", "#") that ends at the caret,
// after skipping one other character just before the caret, such as the "."
// that opened the proposal ("DBMS_OUTPUT." gives "DBMS_OUTPUT"). Empty when
// there is no such word.
QString CompletionWordBeforeCaret(const QString& lineBeforeCaret);

// How many columns the caret goes back after a completion inserted `inserted`:
// two when its second-to-last character is ")" (a name followed by "();", so
// the caret ends between the parentheses), else none.
int CaretShiftAfterCompletion(const QString& inserted);

}  // namespace orv::shell
