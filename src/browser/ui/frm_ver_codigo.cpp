/*
 * Builds a tool window that holds a read-only SQL editor and fills it with the stored source lines
 * of one named object. The constructor sets up the editor with a monospaced 8-point font, SQL
 * highlighting, a line-number margin and a yellow caret line. showCode runs the query built from
 * the node text on a fresh data set over the given session. It strips each row's trailing line
 * break and joins the rows with '\n'. lines() reads the editor's text back out one line at a time.
 */
#include "browser/ui/frm_ver_codigo.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>
#include <QFontDatabase>
#include <QFontInfo>
#include <QVBoxLayout>

#include "browser/logic/object_queries.h"
#include "oracle/data_set.h"
#include "oracle/session.h"

namespace orv::browser {

namespace {

// Asks for Courier New and falls back to the system's fixed font at the same 8-point size when the
// matched font is not fixed-pitch, so that code columns stay aligned.
QFont viewerFont() {
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::Monospace);
    // QFontInfo describes the font actually matched, which can be another family when Courier New
    // is not installed.
    if (!QFontInfo(font).fixedPitch()) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(8);
        return fixed;
    }
    return font;
}

// A source line as the dictionary keeps it ends with its line break.
QString withoutLineBreak(std::string text) {
    // The "\n" is removed first and then the "\r", so "BEGIN\r\n" becomes "BEGIN\r" and then
    // "BEGIN", and a plain "BEGIN\n" also ends as "BEGIN".
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return QString::fromStdString(text);
}

}  // namespace

TFrmVerCodigo::TFrmVerCodigo(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("TFrmVerCodigo"));
    // Closing the window destroys it, so no caller may keep the pointer after the window closes.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    viewer_ = new QsciScintilla(this);
    viewer_->setObjectName(QStringLiteral("SynEditCodigo"));
    viewer_->setUtf8(true);
    const QFont font = viewerFont();
    auto* lexer = new QsciLexerSQL(viewer_);
    // Both the default font and the font of every style are set, so no SQL style keeps the lexer's
    // own font.
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    viewer_->setLexer(lexer);
    viewer_->setFont(font);
    viewer_->setMarginType(0, QsciScintilla::NumberMargin);
    viewer_->setMarginsFont(font);
    // The margin is sized to the width of five digits, which fits line numbers up to 99999.
    viewer_->setMarginWidth(0, QStringLiteral("00000"));
    viewer_->setMarginLineNumbers(0, true);
    viewer_->setCaretLineVisible(true);
    viewer_->setCaretLineBackgroundColor(QColor(Qt::yellow));
    viewer_->setReadOnly(true);
    layout->addWidget(viewer_);
    resize(640, 480);
}

void TFrmVerCodigo::showCode(oracle::Session& session, const QString& nodeText) {
    setWindowTitle(QString::fromStdString(viewCodeCaption(nodeText.toStdString())));
    oracle::DataSet dataSet(&session);
    dataSet.sql() = {viewCodeQuery(nodeText.toStdString())};
    dataSet.open();
    QStringList lines;
    // The TEXT column's index is looked up once, before the loop reads any row.
    const int text = dataSet.fieldIndex("TEXT");
    for (dataSet.first(); !dataSet.eof(); dataSet.next())
        lines << withoutLineBreak(dataSet.field(text).text());
    dataSet.sql().clear();
    dataSet.close();
    // Scintilla ignores text replacement on a read-only document, so the editor is unlocked for
    // this one setText call and then locked again.
    viewer_->setReadOnly(false);
    // The lines were stripped of their breaks, so joining them with '\n' leaves no empty line
    // after the last one.
    viewer_->setText(lines.join(QLatin1Char('\n')));
    viewer_->setReadOnly(true);
}

QStringList TFrmVerCodigo::lines() const {
    QStringList out;
    // The editor reports at least one line even when it is empty, and each text(i) keeps its
    // end-of-line characters, so these are chopped here.
    for (int i = 0; i < viewer_->lines(); ++i) {
        QString line = viewer_->text(i);
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        out << line;
    }
    // An empty document would otherwise yield a single "" entry, so the list is cleared to return
    // no lines at all.
    if (viewer_->text().isEmpty()) out.clear();
    return out;
}

}  // namespace orv::browser
