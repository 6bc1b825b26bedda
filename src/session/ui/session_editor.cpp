/*
 * Configures a QScintilla editor for session SQL and keeps its gutter marks, where the numbered
 * bookmarks, the error mark and a single gutter marker share the symbol margin and the number
 * margin shows no markers. The constructor defines every marker, picks the SQL lexer and then
 * calls applySettings, which sets both margin widths through setGutterVisible. setHighlighter and
 * setFontSize both end in applyFont, so a new lexer always gets the current font size. A bookmark
 * is held as a marker handle plus a remembered column, so its line follows edits while its column
 * stays as set. Palette changes re-run applyEditorColours, and dragged local files become a
 * filesDropped signal instead of inserted text.
 */
#include "session/ui/session_editor.h"

#include "session/ui/editor_colours.h"

#include <Qsci/qscilexerjava.h>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

#include "session/ui/sql_highlighter.h"

namespace orv::session {

namespace {
// Null mime data or a drag without URLs gives false, so text drags fall through to QScintilla's
// own handling; one local file among other URLs is enough for true.
bool hasLocalFiles(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return false;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) return true;
    return false;
}

// QFontInfo reports the font actually resolved, so when Courier New is missing and a proportional
// face was substituted, the system fixed font at the same point size is used to keep columns
// aligned.
QFont editorFont(int points) {
    QFont font(QStringLiteral("Courier New"), points);
    font.setStyleHint(QFont::Monospace);
    if (!QFontInfo(font).fixedPitch()) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(points);
        return fixed;
    }
    return font;
}

// The glyph of bookmark n: a small flag with its number.
QPixmap bookmarkGlyph(int n) {
    // A 14 by 14 pixmap on a transparent ground, so the margin colour shows around the rounded
    // square inside the 16-pixel symbol margin.
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x80, 0x60, 0x00));
    p.setBrush(QColor(0xFF, 0xD5, 0x40));
    p.drawRoundedRect(1, 1, 12, 12, 2, 2);
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(1, 1, 12, 12), Qt::AlignCenter, QString::number(n));
    return pixmap;
}

// One bit per bookmark marker number, starting at bit 0: a count of 10 gives (1 << 10) - 1 =
// 0x3FF, bits 0 to 9.
int bookmarkMask() {
    return (1 << kBookmarkCount) - 1;
}
}  // namespace

SessionEditor::SessionEditor(QWidget* parent) : QsciScintilla(parent) {
    setUtf8(true);
    setEolMode(QsciScintilla::EolUnix);
    setHighlighter(Highlighter::Sql);
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginWidth(0, QStringLiteral("000000"));
    setMarginLineNumbers(0, true);
    setMarginType(1, QsciScintilla::SymbolMargin);
    setMarginWidth(1, 16);
    // The symbol margin shows the bookmarks plus bit 12 (0x1000) for the error mark and bit 14
    // (0x4000) for the gutter marker; the mask of 0 on margin 0 keeps that margin to line numbers
    // only.
    setMarginMarkerMask(1, bookmarkMask() | (1 << kErrorMark) | (1 << kGutterMarker));
    setMarginMarkerMask(0, 0);
    // Sensitive margins turn clicks into marginClicked signals instead of moving the caret.
    setMarginSensitivity(0, true);
    setMarginSensitivity(1, true);
    // Bookmark n is marker number n, which is why bookmarkMask starts at bit 0 and setBookmark
    // passes n as the marker.
    for (int n = 0; n < kBookmarkCount; ++n)
        markerDefine(bookmarkGlyph(n), n);
    markerDefine(QsciScintilla::Circle, kErrorMark);
    setMarkerBackgroundColor(QColor(0xE0, 0x20, 0x20), kErrorMark);
    setMarkerForegroundColor(QColor(0x80, 0x00, 0x00), kErrorMark);
    markerDefine(QsciScintilla::RightArrow, kGutterMarker);
    setMarkerBackgroundColor(QColor(0x20, 0x60, 0xE0), kGutterMarker);
    setCaretLineVisible(true);
    setIndentationsUseTabs(false);
    setAutoIndent(true);
    // applySettings runs after the provisional "000000" width of margin 0 and replaces it through
    // setGutterVisible, using the default settings_ member.
    applySettings(settings_);
    setWrapMode(QsciScintilla::WrapNone);
    // Keys the main window uses for its own commands.
    for (int key : {'L', 'T', 'D', 'J', 'B', 'F', 'R'})
        SendScintilla(SCI_CLEARCMDKEY, static_cast<unsigned long>(key + (SCMOD_CTRL << 16)));
    setAcceptDrops(true);
}

// OracleSqlLexer derives a font per token style (bold, italic, underline per attribute) from the
// base font, so it goes through applyStyles; a plain setFont on all styles would drop those
// per-style attributes.
void SessionEditor::applyFont() {
    const QFont font = editorFont(fontSize_);
    if (auto* sql = qobject_cast<OracleSqlLexer*>(lexer())) {
        sql->applyStyles(font);
    } else if (QsciLexer* current = lexer()) {
        current->setDefaultFont(font);
        current->setFont(font);
    }
    setFont(font);
    setMarginsFont(font);
}

void SessionEditor::setHighlighter(Highlighter highlighter) {
    // The replaced lexer is taken before setLexer and deleted only afterwards, so the editor never
    // points at a destroyed lexer.
    QsciLexer* old = lexer();
    switch (highlighter) {
        case Highlighter::Sql:
            setLexer(new OracleSqlLexer(this));
            break;
        case Highlighter::Java:
            setLexer(new QsciLexerJava(this));
            break;
        case Highlighter::None:
            setLexer(nullptr);
            break;
    }
    delete old;
    highlighter_ = highlighter;
    // Font and colours are reapplied after every switch because a fresh lexer starts with its own
    // defaults; with no lexer, applyFont only sets the widget and margin fonts.
    applyFont();
    applyEditorColours(*this, QApplication::palette(this));
}

bool SessionEditor::event(QEvent* event) {
    // The base class handles the event first, so the editor colours are applied after QScintilla's
    // own reaction to the palette change.
    const bool handled = QsciScintilla::event(event);
    // The colours follow the program's light or dark theme.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyEditorColours(*this, QApplication::palette(this));
    return handled;
}

void SessionEditor::setFontSize(int points) {
    fontSize_ = points;
    applyFont();
}

// Gives nullopt for n out of range, for an unset slot (handle -1) and when the handle no longer
// resolves to a line; the column returned is the stored one, not adjusted by edits.
std::optional<TextPosition> SessionEditor::bookmark(int n) const {
    if (n < 0 || n >= kBookmarkCount || bookmarks_[n].handle < 0) return std::nullopt;
    const int line = markerLine(bookmarks_[n].handle);
    if (line < 0) return std::nullopt;
    return TextPosition{line, bookmarks_[n].column};
}

// Clearing first keeps at most one marker per bookmark number; the new handle comes from
// markerAdd.
void SessionEditor::setBookmark(int n, TextPosition position) {
    if (n < 0 || n >= kBookmarkCount) return;
    clearBookmark(n);
    bookmarks_[n].handle = markerAdd(position.line, n);
    bookmarks_[n].column = position.column;
}

void SessionEditor::clearBookmark(int n) {
    if (n < 0 || n >= kBookmarkCount) return;
    if (bookmarks_[n].handle >= 0) markerDeleteHandle(bookmarks_[n].handle);
    // Back to handle -1 and column 0, the state bookmark() treats as unset.
    bookmarks_[n] = {};
}

void SessionEditor::clearBookmarks() {
    for (int n = 0; n < kBookmarkCount; ++n)
        clearBookmark(n);
}

std::optional<int> SessionEditor::gutterMarkerLine() const {
    const int line = markerFindNext(0, 1u << kGutterMarker);
    if (line < 0) return std::nullopt;
    return line;
}

void SessionEditor::placeGutterMarker(int line) {
    // Removing the marker from every line before adding it keeps a single gutter marker; only the
    // error mark is removed from the target line, so bookmarks there stay.
    markerDeleteAll(kGutterMarker);
    markerDelete(line, kErrorMark);
    markerAdd(line, kGutterMarker);
}

std::vector<std::string> SessionEditor::lineTexts() const {
    std::vector<std::string> out;
    // An empty document gives no lines, whereas split would give one empty string.
    if (length() == 0) return out;
    // Splits on LF and chops a trailing CR, so "a\r\nb" gives "a" and "b"; a text ending in a line
    // break gives a last empty entry, e.g. "a\n" gives "a" and "".
    const QStringList lines = text().split(QLatin1Char('\n'));
    out.reserve(lines.size());
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        out.push_back(line.toStdString());
    }
    return out;
}

void SessionEditor::setGutterVisible(bool visible) {
    settings_.showGutter = visible;
    // Line numbers need both the gutter and showLineNumbers; hiding the gutter zeroes margin 0 as
    // well.
    const bool numbers = visible && settings_.showLineNumbers;
    // Room for the digits and one more character of margin.
    if (numbers)
        setMarginWidth(0, QString(settings_.lineNumberDigits + 1, QLatin1Char('0')));
    else
        setMarginWidth(0, 0);
    // When shown, the symbol margin is never narrower than the 16 pixels the 14-pixel bookmark
    // glyphs were drawn for.
    setMarginWidth(1, visible ? std::max(16, settings_.gutterWidth) : 0);
}

void SessionEditor::applySettings(const config::EditorSettings& settings) {
    // Stored first because setGutterVisible reads showLineNumbers, lineNumberDigits and
    // gutterWidth from settings_.
    settings_ = settings;
    setGutterVisible(settings.showGutter);
    setEdgeMode(settings.showMargin ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
    setEdgeColumn(settings.marginColumn);
    // Smart Home goes to the first non-blank character, then to the line start.
    SendScintilla(SCI_ASSIGNCMDKEY, static_cast<unsigned long>(SCK_HOME),
                  static_cast<long>(settings.smartHome ? SCI_VCHOME : SCI_HOME));
    // Shift+Home gets the matching extend command, so selecting follows the same Home rule; the
    // modifier sits in the high 16 bits of the key code.
    SendScintilla(SCI_ASSIGNCMDKEY, static_cast<unsigned long>(SCK_HOME + (SCMOD_SHIFT << 16)),
                  static_cast<long>(settings.smartHome ? SCI_VCHOMEEXTEND : SCI_HOMEEXTEND));
    // Smart tabs: Tab and Backspace in the leading blanks move by indentation levels.
    setTabIndents(settings.smartTabs);
    setBackspaceUnindents(settings.smartTabs);
    setTabWidth(settings.tabWidth);
    // Indentation width follows the tab width, so with indentationsUseTabs off one Tab in the
    // leading blanks inserts one tab width of spaces.
    setIndentationWidth(settings.tabWidth);
}

bool SessionEditor::gutterVisible() const {
    // Read from the margin width: setGutterVisible sets it to 0 exactly when hidden and to at
    // least 16 otherwise.
    return marginWidth(1) > 0;
}

void SessionEditor::keyPressEvent(QKeyEvent* event) {
    // Only F2 without modifiers is taken; Shift+F2 and the others still reach QScintilla.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
        emit documentationRequested();
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void SessionEditor::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting local-file drags here is what lets the drop be offered at all; other drags keep
    // QScintilla's text behaviour.
    if (hasLocalFiles(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragEnterEvent(event);
}

void SessionEditor::dragMoveEvent(QDragMoveEvent* event) {
    // The move events must accept too, or the drop is refused as the cursor moves over the editor.
    if (hasLocalFiles(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void SessionEditor::dropEvent(QDropEvent* event) {
    if (hasLocalFiles(event->mimeData())) {
        // Only the local paths are collected; the event is accepted and not passed on, so the file
        // names are never inserted as text.
        QStringList paths;
        for (const QUrl& url : event->mimeData()->urls())
            if (url.isLocalFile()) paths << url.toLocalFile();
        event->acceptProposedAction();
        emit filesDropped(paths);
        return;
    }
    QsciScintilla::dropEvent(event);
}

}  // namespace orv::session
