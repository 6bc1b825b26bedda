#include "session/ui/sql_highlighter.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>

#include "session/logic/sql_token_kinds.h"
#include "session/ui/editor_colours.h"

namespace orv::session {

namespace {

// A platform colour value (red in the low byte) as a colour; system colours
// (negative values) are drawn as the window text or base colour they stand for.
QColor colourOf(int value, const QColor& systemFallback) {
    if (value < 0) return systemFallback;
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int encodeLineState(const SqlLineClassification& line) {
    return static_cast<int>(line.endState) | (static_cast<unsigned char>(line.quoteCloser) << 8);
}

}  // namespace

SharedSqlHighlighting& SharedSqlHighlighting::instance() {
    static SharedSqlHighlighting shared;
    return shared;
}

void SharedSqlHighlighting::apply(const config::SyntaxSettings& settings) {
    settings_ = settings;
    emit changed();
}

void SharedSqlHighlighting::setEnabled(bool enabled) {
    if (settings_.highlightingEnabled == enabled) return;
    settings_.highlightingEnabled = enabled;
    emit changed();
}

OracleSqlLexer::OracleSqlLexer(QObject* parent) : QsciLexerCustom(parent) {
    connect(&SharedSqlHighlighting::instance(), &SharedSqlHighlighting::changed, this,
            [this] { applyStyles(defaultFont()); });
    applyStyles(defaultFont());
}

QString OracleSqlLexer::description(int style) const {
    if (style < 0 || style >= config::kSyntaxAttributeCount) return {};
    return QString::fromUtf8(config::kSyntaxAttributes[static_cast<std::size_t>(style)].caption);
}

void OracleSqlLexer::applyStyles(const QFont& base) {
    const config::SyntaxSettings& shared = SharedSqlHighlighting::instance().settings();
    // On the dark theme the plain black-on-white of a token becomes the dark
    // paper's text colours; the colours the user chose stay as chosen.
    const bool dark = isDarkPalette(QApplication::palette());
    const QColor paper = dark ? darkEditorPaper() : QColor(Qt::white);
    const QColor text = dark ? darkEditorText() : QColor(Qt::black);
    setDefaultFont(base);
    setDefaultPaper(paper);
    setDefaultColor(text);
    for (int style = 0; style < config::kSyntaxAttributeCount; ++style) {
        // With highlighting off every kind of token is plain text on the paper.
        const config::TokenStyle token = shared.highlightingEnabled
                                             ? shared.tokens[static_cast<std::size_t>(style)]
                                             : config::TokenStyle{};
        QFont font = base;
        font.setBold(token.fontStyle.bold);
        font.setItalic(token.fontStyle.italic);
        font.setUnderline(token.fontStyle.underline);
        setFont(font, style);
        const QColor foreground = colourOf(token.foreground, Qt::black);
        const QColor background = colourOf(token.background, Qt::white);
        setColor(foreground == QColor(Qt::black) ? text : foreground, style);
        setPaper(background == QColor(Qt::white) ? paper : background, style);
    }
}

void OracleSqlLexer::styleText(int start, int end) {
    QsciScintilla* ed = editor();
    if (!ed || start >= end) return;
    // Whole lines, each starting in the state the line before it ended in.
    int line = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int lastLine =
        static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end - 1));
    int position = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    startStyling(position);
    for (; line <= lastLine; ++line) {
        const int lineEnd =
            static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1));
        const int stop = lineEnd > position ? lineEnd : ed->length();
        const int previous =
            line > 0 ? static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1)) : 0;
        const QByteArray text = ed->bytes(position, stop);
        // bytes() ends with a terminating zero.
        const std::string_view view(text.constData(), static_cast<std::size_t>(stop - position));
        const SqlLineClassification classified = classifySqlText(
            view, static_cast<SqlLineState>(previous & 0xFF), static_cast<char>((previous >> 8) & 0xFF));
        for (const SqlTokenRun& run : classified.runs)
            setStyling(static_cast<int>(run.length), static_cast<int>(run.kind));
        ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, encodeLineState(classified));
        position = stop;
        if (stop >= ed->length()) break;
    }
}

}  // namespace orv::session
