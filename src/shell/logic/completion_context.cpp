/*
 * Finds the word before the caret that picks a completion list, and how far the caret steps back
 * after a completion is inserted.
 */
#include "shell/logic/completion_context.h"

namespace orv::shell {

namespace {

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

}  // namespace

QString CompletionWordBeforeCaret(const QString& lineBeforeCaret) {
    qsizetype end = lineBeforeCaret.size();
    // Only one non-word character is skipped: "DBMS_OUTPUT." moves end from 12 to 11 and the scan
    // gives "DBMS_OUTPUT", while "A.." gives an empty word.
    if (end > 0 && !isWordCharacter(lineBeforeCaret[end - 1])) --end;
    qsizetype start = end;
    while (start > 0 && isWordCharacter(lineBeforeCaret[start - 1]))
        --start;
    return lineBeforeCaret.mid(start, end - start);
}

int CaretShiftAfterCompletion(const QString& inserted) {
    // "PUT_LINE();" gives 2, leaving the caret between the parentheses; "NAME()" has "(" second to
    // last and gives 0.
    return inserted.size() >= 2 && inserted[inserted.size() - 2] == u')' ? 2 : 0;
}

}  // namespace orv::shell
