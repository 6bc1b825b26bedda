/*
 * Provides the shared machinery of builder windows that have an SQL view. setUpBuilder puts a
 * stacked widget in place of the form's input area, adds a panel holding the SQL editor, and wires
 * the buttons that switch views and run. Generated lines reach the editor through fillEditor.
 * "Aceptar" splits the editor's lines into parts by the statement shape and runs them in the
 * active session window, each part started from the previous part's end callback. running_ blocks
 * a second run. finishRun ends the wait, then either closes the window on success or marks the
 * error line and keeps the text on failure.
 */
#include "builders/ui/builder_window.h"

#include <QBoxLayout>
#include <QFont>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>

#include "builders/ui/builder_windows.h"
#include "config/settings_store.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/ui/help_window.h"
#include "shell/ui/main_window.h"

namespace orv::builders {

namespace {

const QString kViewSqlCaption = QStringLiteral("Ver SQL");
const QString kViewFormCaption = QStringLiteral("Ver constructor");

}  // namespace

BuilderWindow::BuilderWindow(shell::TFrmPrincipal& main, StatementShape shape)
    : QDialog(&main), main_(main), shape_(shape) {
    makeBuilderDialog(*this);
    shell::TFrmAyuda::installHelpKey(*this);
}

BuilderWindow::~BuilderWindow() = default;

void BuilderWindow::setUpBuilder(QWidget* inputArea, QPushButton* ok, QPushButton* cancel,
                                 QPushButton* viewSql) {
    inputArea_ = inputArea;
    ok_ = ok;
    viewSql_ = viewSql;

    // Panel1 takes the input area's place in the layout; the two share it.
    views_ = new QStackedWidget(this);
    views_->setObjectName(QStringLiteral("PanelVistas"));
    // inputArea must already sit in its parent's layout, because replaceWidget swaps it for the
    // stack in that same spot.
    inputArea->parentWidget()->layout()->replaceWidget(inputArea, views_);
    views_->addWidget(inputArea);
    panel_ = new QWidget(views_);
    panel_->setObjectName(QStringLiteral("Panel1"));
    // The window keeps the size of its form: the SQL view fits into it.
    panel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    editor_ = new session::SessionEditor(panel_);
    editor_->setObjectName(QStringLiteral("SynEdit"));
    editor_->applySettings(config::SettingsStore().loadEditor());
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    editor_->setFont(font);
    panelLayout->addWidget(editor_);
    views_->addWidget(panel_);
    views_->setCurrentWidget(inputArea);
    panel_->hide();

    ok->setDefault(true);
    viewSql->setText(kViewSqlCaption);
    // Both click handlers go through runReportingErrors, so an exception raised by a click reaches
    // the standard error report.
    connect(ok, &QPushButton::clicked, this,
            [this] { shell::runReportingErrors([this] { BitBtnOkClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(viewSql, &QPushButton::clicked, this,
            [this] { shell::runReportingErrors([this] { btVerSQLClick(); }); });
    // The size is fixed only once the stack is in place and the panel ignores size hints, so the
    // size hint taken is the form's.
    setFixedSize(sizeHint());
}

bool BuilderWindow::sqlViewShown() const {
    return views_->currentWidget() == panel_;
}

int BuilderWindow::tabWidth() {
    return config::SettingsStore().loadEditor().tabWidth;
}

void BuilderWindow::tell(const QString& text) {
    tellUser(text);
}

void BuilderWindow::fillEditor(const QStringList& lines) {
    editor_->markerDeleteAll();
    editor_->setText(lines.join(QLatin1Char('\n')));
    // Emptying the undo buffer keeps undo from going back to the text the editor held before.
    editor_->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

QStringList BuilderWindow::editorLines() const {
    // All three line-break forms split lines, so text pasted with CR LF or a lone CR gives the
    // same lines.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return editor_->text().split(lineBreak);
}

void BuilderWindow::btVerSQLClick() {
    if (!sqlViewShown()) {
        // After a failed run the text that ran stays, with its mark.
        if (!keepRunText_) fillEditor(generate());
        // A kept text is shown only once. Resetting the flag makes later switches generate from
        // the form again.
        keepRunText_ = false;
        editor_->setCursorPosition(0, 0);
        // Marking the text unmodified here means the question on leaving appears only after the
        // user edits it.
        editor_->setModified(false);
        viewSql_->setText(kViewFormCaption);
        panel_->show();
        views_->setCurrentWidget(panel_);
        viewChanged(true);
        editor_->setFirstVisibleLine(0);
        return;
    }
    if (asksBeforeLeavingSqlView() && editor_->isModified() &&
        !shell::dialogs().confirm(QString::fromUtf8(shell::kApplicationTitle),
                                  QString::fromUtf8(kLeaveModifiedSql), shell::ConfirmIcon::Warning))
        return;
    views_->setCurrentWidget(inputArea_);
    panel_->hide();
    // Leaving the SQL view drops its text and marks, so the next switch generates again unless a
    // failed run sets keepRunText_.
    editor_->clear();
    editor_->markerDeleteAll();
    viewSql_->setText(kViewSqlCaption);
    viewChanged(false);
}

void BuilderWindow::BitBtnOkClick() {
    // A click while a run is under way is ignored. running_ is set through setWaiting.
    if (running_) return;
    auto* window = dynamic_cast<session::TFrmEditor*>(main_.activeSession());
    if (!window) {
        tell(QString::fromUtf8(kNoActiveSession));
        return;
    }
    // In the SQL view the edited text runs as it is, without the form's checks.
    if (!sqlViewShown()) {
        const QString failed = check();
        if (!failed.isEmpty()) {
            tell(failed);
            return;
        }
        fillEditor(generate());
    }
    // The editor's lines are what get sent, so both views go through the same path.
    std::vector<std::string> lines = linesToSend(editorLines(), shape_);
    if (lines.empty()) {
        tell(QString::fromUtf8(kEmptyStatement));
        return;
    }
    run(*window, partsToRun(lines, shape_));
}

void BuilderWindow::run(session::TFrmEditor& window, std::vector<TextPart> parts, std::size_t index) {
    setWaiting(true);
    QPointer<BuilderWindow> self(this);
    QPointer<session::TFrmEditor> session(&window);
    // A session window closed during the run never reports its end.
    QMetaObject::Connection gone =
        connect(&window, &QObject::destroyed, this, [this] { finishRun(0, false, false); });
    // The part is copied out here because parts is then moved into the end callback.
    TextPart part = parts[index];
    auto done = [self, session, gone, parts = std::move(parts),
                 index](const session::TFrmEditor::BuilderRunEnd& end) {
        // The destroyed connection is dropped at the end of each part, whatever the outcome. self
        // is null if the builder was freed meanwhile.
        QObject::disconnect(gone);
        if (!self) return;
        const bool succeeded = !end.error && !end.failed;
        if (succeeded && index + 1 < parts.size() && session) {
            // running_ is cleared, and run sets it again through setWaiting.
            self->running_ = false;
            shell::runReportingErrors([&] { self->run(*session, parts, index + 1); });
            return;
        }
        self->finishRun(end.error ? end.error->line : 0, succeeded, end.error.has_value());
    };
    try {
        window.runBuilderStatement(std::move(part.lines), std::move(done), part.firstLine);
    } catch (...) {
        disconnect(gone);
        setWaiting(false);
        throw;
    }
}

void BuilderWindow::finishRun(int errorLine, bool succeeded, bool databaseError) {
    // With no run under way this does nothing, so a second report for the same run is ignored.
    if (!running_) return;
    setWaiting(false);
    if (succeeded) {
        emit runEnded();
        accept();
        return;
    }
    if (databaseError) databaseErrorReported();
    if (errorLine >= 1 && errorLine <= editor_->lines()) {
        editor_->markerDelete(errorLine - 1);
        editor_->markerAdd(errorLine - 1, session::SessionEditor::kErrorMark);
    }
    // In the form view the next "Ver SQL" shows what ran.
    keepRunText_ = !sqlViewShown();
    emit runEnded();
}

void BuilderWindow::setWaiting(bool waiting) {
    running_ = waiting;
    ok_->setEnabled(!waiting);
    if (waiting) {
        setCursor(Qt::WaitCursor);
        editor_->SendScintilla(QsciScintillaBase::SCI_SETCURSOR, 4UL);  // SC_CURSORWAIT
    } else {
        unsetCursor();
        // -1 gives the editor back Scintilla's normal cursor.
        editor_->SendScintilla(QsciScintillaBase::SCI_SETCURSOR, static_cast<unsigned long>(-1));
    }
}

std::vector<int> BuilderWindow::errorLines() const {
    std::vector<int> out;
    // The mark number selects one bit of the marker mask; for example, mark 2 gives mask 4.
    const unsigned mask = 1u << session::SessionEditor::kErrorMark;
    for (int line = editor_->markerFindNext(0, mask); line >= 0;
         line = editor_->markerFindNext(line + 1, mask))
        out.push_back(line + 1);
    return out;
}

}  // namespace orv::builders
