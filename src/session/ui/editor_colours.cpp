/*
 * Colours editors for light or dark palettes. isDarkPalette decides the theme. The Oracle SQL
 * highlighter recolours itself through applyStyles, and any other highlighter is recoloured here.
 * The editor's paper, margins, caret and selection colours are then set to match.
 */
#include "session/ui/editor_colours.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include "session/ui/sql_highlighter.h"

namespace orv::session {

namespace {

// Styles with more than one style number in the SQL highlighter share colours.
struct TokenColour {
    int style;
    QRgb colour;
};

const QRgb kDarkPaper = 0x232629;
const QRgb kDarkText = 0xEFF0F1;

// Token colours on the dark paper, chosen to keep the light scheme's meaning:
// keywords blue, comments green, strings orange, numbers violet.
const TokenColour kDarkTokens[] = {
    {QsciLexerSQL::Comment, 0x8FBF7F},
    {QsciLexerSQL::CommentLine, 0x8FBF7F},
    {QsciLexerSQL::CommentDoc, 0x8FBF7F},
    {QsciLexerSQL::CommentLineHash, 0x8FBF7F},
    {QsciLexerSQL::PlusComment, 0x8FBF7F},
    {QsciLexerSQL::CommentDocKeyword, 0xA8D08D},
    {QsciLexerSQL::Number, 0xC39AF0},
    {QsciLexerSQL::Keyword, 0x6CB6FF},
    {QsciLexerSQL::PlusKeyword, 0x6CB6FF},
    {QsciLexerSQL::KeywordSet5, 0x6CB6FF},
    {QsciLexerSQL::KeywordSet6, 0x6CB6FF},
    {QsciLexerSQL::KeywordSet7, 0x6CB6FF},
    {QsciLexerSQL::KeywordSet8, 0x6CB6FF},
    {QsciLexerSQL::DoubleQuotedString, 0xF0A868},
    {QsciLexerSQL::SingleQuotedString, 0xF0A868},
    {QsciLexerSQL::QuotedIdentifier, 0xF0C674},
    {QsciLexerSQL::PlusPrompt, 0x7FD0D0},
    {QsciLexerSQL::Operator, 0xE0E0E0},
};

// Every style number below 128 is reset, whether the lexer names it or not.
constexpr int kStyleCount = 128;

void colourLexer(QsciLexer& lexer, bool dark) {
    // First: the highlighter's own per-style defaults fall back on these.
    lexer.setDefaultPaper(dark ? QColor(kDarkPaper) : QColor(Qt::white));
    lexer.setDefaultColor(dark ? QColor(kDarkText) : QColor(Qt::black));
    for (int style = 0; style < kStyleCount; ++style) {
        // On a light palette each style takes back the highlighter's own defaults, which undoes an
        // earlier dark scheme. On a dark palette every style starts from the dark paper and text.
        lexer.setPaper(dark ? QColor(kDarkPaper) : lexer.defaultPaper(style), style);
        lexer.setColor(dark ? QColor(kDarkText) : lexer.defaultColor(style), style);
    }
    // Token colours are laid over only for QsciLexerSQL and its subclasses; any other highlighter
    // keeps the plain dark text throughout.
    if (dark && qobject_cast<QsciLexerSQL*>(&lexer)) {
        for (const TokenColour& token : kDarkTokens)
            lexer.setColor(QColor(token.colour), token.style);
    }
}

}  // namespace

QColor darkEditorPaper() {
    return QColor(kDarkPaper);
}

QColor darkEditorText() {
    return QColor(kDarkText);
}

bool isDarkPalette(const QPalette& palette) {
    // The palette counts as dark when its base is less light than its text, as with a near-black
    // base behind light grey text; equal lightness counts as light.
    return palette.color(QPalette::Base).lightness() < palette.color(QPalette::Text).lightness();
}

void applyEditorColours(QsciScintilla& editor, const QPalette& palette) {
    const bool dark = isDarkPalette(palette);
    if (auto* sql = qobject_cast<OracleSqlLexer*>(editor.lexer()))
        sql->applyStyles(sql->defaultFont());  // the configured colours, adapted to the theme
    else if (QsciLexer* lexer = editor.lexer())
        colourLexer(*lexer, dark);
    // These are set for both themes, so switching back to light restores white paper and black
    // text.
    editor.setPaper(dark ? QColor(kDarkPaper) : QColor(Qt::white));
    editor.setColor(dark ? QColor(kDarkText) : QColor(Qt::black));
    editor.setMarginsBackgroundColor(dark ? QColor(0x31363B) : QColor(0xE0, 0xE0, 0xE0));
    editor.setMarginsForegroundColor(dark ? QColor(0xA0A4A8) : QColor(0x40, 0x40, 0x40));
    editor.setFoldMarginColors(dark ? QColor(0x31363B) : QColor(0xE0, 0xE0, 0xE0),
                               dark ? QColor(0x31363B) : QColor(0xE0, 0xE0, 0xE0));
    editor.setCaretForegroundColor(dark ? QColor(kDarkText) : QColor(Qt::black));
    editor.setCaretLineBackgroundColor(dark ? QColor(0x3A3A2A) : QColor(0xFF, 0xFF, 0x80));
    // The selection takes the palette's highlight colours in both themes.
    editor.setSelectionBackgroundColor(palette.color(QPalette::Highlight));
    editor.setSelectionForegroundColor(palette.color(QPalette::HighlightedText));
}

}  // namespace orv::session
