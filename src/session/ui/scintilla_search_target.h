#pragma once

#include "session/logic/text_search.h"

class QsciScintilla;

namespace orv::session {

// A QScintilla editor as the target of a search: its UTF-8 text with byte
// positions, as Scintilla counts them.
class ScintillaSearchTarget : public SearchTarget {
  public:
    explicit ScintillaSearchTarget(QsciScintilla& editor) : editor_(editor) {}

    std::string text() const override;
    std::size_t caret() const override;
    std::size_t anchor() const override;
    void setSelection(std::size_t anchor, std::size_t caret) override;
    void replaceRange(std::size_t start, std::size_t end, const std::string& replacement) override;

  private:
    QsciScintilla& editor_;
};

// The editor's text from the start of the caret's line up to the caret, in
// UTF-8.
std::string lineBeforeCaret(QsciScintilla& editor);

}  // namespace orv::session
