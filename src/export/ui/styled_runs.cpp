/*
 * Splits the editor's text into the longest spans that share one Scintilla style, and takes the
 * colour and the font flags of each span from the lexer.
 */
#include "export/ui/styled_runs.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

namespace orv::exporting {

std::vector<StyledRun> styledRuns(QsciScintilla& editor) {
    const QByteArray text = editor.text().toUtf8();
    QsciLexer* lexer = editor.lexer();
    if (!lexer) return {StyledRun{text.toStdString()}};
    // Make sure the whole text is styled, not only what was on screen.
    editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, static_cast<long>(-1));

    // Scintilla positions are byte offsets, which is why the text is scanned as UTF-8 bytes and
    // not as QString characters.
    auto styleAt = [&editor](qsizetype position) {
        return static_cast<int>(
            editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
    };
    std::vector<StyledRun> runs;
    qsizetype start = 0;
    // Each byte is compared with the run's first style. For example, "ab cd" with styles 1,1,0,2,2
    // gives the runs "ab", " " and "cd".
    while (start < text.size()) {
        const int style = styleAt(start);
        qsizetype end = start + 1;
        while (end < text.size() && styleAt(end) == style)
            ++end;
        StyledRun run;
        run.text = text.mid(start, end - start).toStdString();
        const QColor colour = lexer->color(style);
        // The alpha is masked off, leaving 0xRRGGBB.
        run.colour = static_cast<std::uint32_t>(colour.rgb() & 0xFFFFFFu);
        const QFont font = lexer->font(style);
        run.bold = font.bold();
        run.italic = font.italic();
        run.underline = font.underline();
        runs.push_back(std::move(run));
        start = end;
    }
    return runs;
}

}  // namespace orv::exporting
