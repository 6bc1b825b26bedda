/*
 * Expands code templates typed in an editor. One shared instance holds the template list read from
 * the template file. expand asks expandCodeTemplate about the text before the caret, then swaps
 * the template name for its code in one undo step and places the caret.
 */
#include "session/ui/code_template_expander.h"

#include <Qsci/qsciscintilla.h>

#include <QString>

#include "config/program_folder.h"
#include "session/ui/scintilla_search_target.h"

namespace orv::session {

QString codeTemplateFilePath() {
    return config::ProgramFolder::file(QStringLiteral("Autocompletado/Orvane2.lac"));
}

CodeTemplateExpander& CodeTemplateExpander::shared() {
    static CodeTemplateExpander expander;
    return expander;
}

void CodeTemplateExpander::load() {
    std::optional<CodeTemplateList> loaded = CodeTemplateList::load(codeTemplateFilePath().toStdString());
    // A file that cannot be read leaves an empty list rather than the previous one.
    templates_ = loaded ? std::move(*loaded) : CodeTemplateList{};
}

bool CodeTemplateExpander::expand(QsciScintilla& editor) const {
    if (editor.isReadOnly()) return false;
    std::optional<CodeTemplateExpansion> expansion = expandCodeTemplate(templates_, lineBeforeCaret(editor));
    if (!expansion) return false;
    ScintillaSearchTarget target(editor);
    const std::size_t caret = target.caret();
    const std::size_t start = caret - expansion->wordLength;
    std::string text = expansion->text;
    // The editor's own line breaks.
    const long eol = editor.SendScintilla(QsciScintillaBase::SCI_GETEOLMODE);
    std::size_t caretOffset = expansion->caretOffset;
    // Template text uses "\n". For CRLF each newline before the caret offset grows the offset by
    // one, so "a\nb" with offset 3 becomes "a\r\nb" with offset 4; a CR break keeps the offset.
    if (eol == QsciScintillaBase::SC_EOL_CRLF || eol == QsciScintillaBase::SC_EOL_CR) {
        const std::string lineBreak = eol == QsciScintillaBase::SC_EOL_CRLF ? "\r\n" : "\r";
        std::string converted;
        std::size_t newCaret = caretOffset;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                converted += lineBreak;
                if (i < expansion->caretOffset) newCaret += lineBreak.size() - 1;
            } else {
                converted += text[i];
            }
        }
        text = std::move(converted);
        caretOffset = newCaret;
    }
    // One undo action, so a single undo brings back the typed name.
    editor.beginUndoAction();
    target.replaceRange(start, caret, text);
    target.setSelection(start + caretOffset, start + caretOffset);
    editor.endUndoAction();
    return true;
}

}  // namespace orv::session
