#include "session/ui/session_editor.h"

#include <Qsci/qscilexersql.h>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QMimeData>

namespace orv::session {

namespace {
bool hasLocalFiles(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return false;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) return true;
    return false;
}

QFont editorFont() {
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    if (!QFontInfo(font).fixedPitch()) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(10);
        return fixed;
    }
    return font;
}
}  // namespace

SessionEditor::SessionEditor(QWidget* parent) : QsciScintilla(parent) {
    const QFont font = editorFont();
    auto* lexer = new QsciLexerSQL(this);
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    setLexer(lexer);
    setFont(font);
    setUtf8(true);
    setEolMode(QsciScintilla::EolUnix);
    setMarginsFont(font);
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginWidth(0, QStringLiteral("000000"));
    setMarginLineNumbers(0, true);
    setMarginType(1, QsciScintilla::SymbolMargin);
    setMarginWidth(1, 16);
    setMarginMarkerMask(1, (1 << kErrorMark) | (1 << kGutterMarker));
    markerDefine(QsciScintilla::Circle, kErrorMark);
    setMarkerBackgroundColor(QColor(0xE0, 0x20, 0x20), kErrorMark);
    setMarkerForegroundColor(QColor(0x80, 0x00, 0x00), kErrorMark);
    markerDefine(QsciScintilla::RightArrow, kGutterMarker);
    setMarkerBackgroundColor(QColor(0x20, 0x60, 0xE0), kGutterMarker);
    setCaretLineVisible(true);
    setCaretLineBackgroundColor(QColor(0xFF, 0xFF, 0x80));
    setTabWidth(2);
    setIndentationsUseTabs(false);
    setAutoIndent(true);
    setTabIndents(true);
    setBackspaceUnindents(true);
    setWrapMode(QsciScintilla::WrapNone);
    // Keys the main window uses for its own commands.
    SendScintilla(SCI_CLEARCMDKEY, static_cast<unsigned long>('L' + (SCMOD_CTRL << 16)));
    SendScintilla(SCI_CLEARCMDKEY, static_cast<unsigned long>('T' + (SCMOD_CTRL << 16)));
    SendScintilla(SCI_CLEARCMDKEY, static_cast<unsigned long>('D' + (SCMOD_CTRL << 16)));
    setAcceptDrops(true);
}

std::vector<std::string> SessionEditor::lineTexts() const {
    std::vector<std::string> out;
    if (length() == 0) return out;
    const QStringList lines = text().split(QLatin1Char('\n'));
    out.reserve(lines.size());
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        out.push_back(line.toStdString());
    }
    return out;
}

void SessionEditor::setGutterVisible(bool visible) {
    setMarginWidth(0, visible ? QStringLiteral("000000") : QString());
    if (!visible) setMarginWidth(0, 0);
    setMarginWidth(1, visible ? 16 : 0);
}

bool SessionEditor::gutterVisible() const {
    return marginWidth(1) > 0;
}

void SessionEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (hasLocalFiles(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragEnterEvent(event);
}

void SessionEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (hasLocalFiles(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QsciScintilla::dragMoveEvent(event);
}

void SessionEditor::dropEvent(QDropEvent* event) {
    if (hasLocalFiles(event->mimeData())) {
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
