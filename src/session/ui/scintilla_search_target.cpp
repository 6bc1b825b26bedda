/*
 * Adapts a QScintilla editor to SearchTarget by sending Scintilla messages directly, so every
 * position read or set is a byte offset into the document, not a QString index. text and
 * lineBeforeCaret both copy a byte range out through textRange. setSelection and replaceRange act
 * on the editor in place.
 */
#include "session/ui/scintilla_search_target.h"

#include <Qsci/qsciscintilla.h>

#include <vector>

namespace orv::session {

namespace {

// The bytes of [start, end) of the editor's document.
std::string textRange(QsciScintilla& editor, long start, long end) {
    // An empty or reversed range gives an empty string without asking the editor.
    if (end <= start) return {};
    // The extra byte holds the terminating NUL that SCI_GETTEXTRANGE writes; it is left out of the
    // returned string.
    std::vector<char> buffer(static_cast<std::size_t>(end - start) + 1, '\0');
    editor.SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, buffer.data());
    return std::string(buffer.data(), static_cast<std::size_t>(end - start));
}

}  // namespace

std::string ScintillaSearchTarget::text() const {
    // SCI_GETLENGTH counts bytes, so the whole document is the range from 0 to length.
    const long length = editor_.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    return textRange(editor_, 0, length);
}

std::size_t ScintillaSearchTarget::caret() const {
    return static_cast<std::size_t>(editor_.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
}

std::size_t ScintillaSearchTarget::anchor() const {
    return static_cast<std::size_t>(editor_.SendScintilla(QsciScintillaBase::SCI_GETANCHOR));
}

void ScintillaSearchTarget::setSelection(std::size_t anchor, std::size_t caret) {
    // SCI_SETSEL takes the anchor first and the caret second, so a backwards selection keeps the
    // caret at its start. SCI_SCROLLCARET then brings the caret into view.
    editor_.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor),
                          static_cast<long>(caret));
    editor_.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
}

void ScintillaSearchTarget::replaceRange(std::size_t start, std::size_t end, const std::string& replacement) {
    // The target range must be set before SCI_REPLACETARGET, which swaps exactly that range for
    // the replacement. The replacement is passed with its length, so its bytes count and not a NUL
    // terminator.
    editor_.SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, static_cast<unsigned long>(start));
    editor_.SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, static_cast<unsigned long>(end));
    editor_.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                          static_cast<unsigned long>(replacement.size()), replacement.c_str());
}

std::string lineBeforeCaret(QsciScintilla& editor) {
    // The code goes from the caret to its line number and back to that line's first position. For
    // a caret at byte 15 on a line starting at byte 10, the result is bytes 10 to 14.
    const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line =
        editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
    const long lineStart =
        editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    return textRange(editor, lineStart, caret);
}

}  // namespace orv::session
