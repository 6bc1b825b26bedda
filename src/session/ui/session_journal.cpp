/*
 * Writes the unsaved text of each tracked session window to a TextJournal in "Recuperacion" of the
 * program folder and offers back the entries an earlier run left. track gives each window a
 * single-shot timer named kTimerName that every text change restarts, so writeOrRemove runs
 * writeDelay milliseconds after the last change and either writes the text or removes the entry of
 * an unmodified window. The entry is also removed as soon as the editor becomes unmodified and
 * when the window is destroyed; forget finds the timer by its name to stop it. The journal is a
 * child of the main window and is found again by its object name.
 */
#include "session/ui/session_journal.h"

#include <QFile>
#include <QPointer>
#include <QTimer>

#include "config/program_folder.h"
#include "session/logic/session_title.h"
#include "session/ui/frm_editor.h"
#include "session/ui/session_editor.h"
#include "shell/logic/dialogs.h"
#include "shell/ui/main_window.h"

namespace orv::session {

namespace {

// Shared by every journal and read at each timer restart, so a new delay applies from the next
// change.
int writeDelay = SessionJournal::kDefaultWriteDelay;
const char* const kTimerName = "journalTimer";

}  // namespace

void SessionJournal::setWriteDelay(int milliseconds) {
    writeDelay = milliseconds;
}

QString restoreQuestion(int texts) {
    return QStringLiteral(
               "La \u00FAltima vez Orvane termin\u00F3 sin cerrarse y quedaron %1 texto(s) sin guardar.\n"
               "\u00BFDesea recuperarlos? (No: se descartan; Cancelar: se ofrecer\u00E1n la pr\u00F3xima "
               "vez)")
        .arg(texts);
}

SessionJournal::SessionJournal(shell::TFrmPrincipal& main)
    : QObject(&main),
      main_(main),
      journal_(
          std::make_unique<shell::TextJournal>(config::ProgramFolder::file(QStringLiteral("Recuperacion")))) {
    // of() looks the journal up by this name, which is how install returns the existing one
    // instead of making a second.
    setObjectName(QStringLiteral("SessionJournal"));
}

SessionJournal& SessionJournal::install(shell::TFrmPrincipal& main) {
    if (SessionJournal* existing = of(main)) return *existing;
    return *new SessionJournal(main);
}

SessionJournal* SessionJournal::of(shell::TFrmPrincipal& main) {
    return main.findChild<SessionJournal*>(QStringLiteral("SessionJournal"), Qt::FindDirectChildrenOnly);
}

void SessionJournal::track(TFrmEditor& window) {
    // Parented to the window so it dies with it; the QPointer lets the lambdas skip a window
    // already destroyed, since the journal outlives its windows.
    auto* timer = new QTimer(&window);
    timer->setObjectName(QString::fromLatin1(kTimerName));
    timer->setSingleShot(true);
    QPointer<TFrmEditor> guarded(&window);
    connect(timer, &QTimer::timeout, this, [this, guarded] {
        if (guarded) writeOrRemove(*guarded);
    });
    SessionEditor* editor = window.editor();
    // Each change restarts the timer: with the default 3000 ms, changes less than three seconds
    // apart postpone the write until typing pauses.
    connect(editor, &QsciScintilla::textChanged, timer, [timer] { timer->start(writeDelay); });
    connect(editor, &QsciScintilla::modificationChanged, this, [this, guarded](bool modified) {
        // Saving, or undoing back to the saved text, removes the entry at once instead of waiting
        // for the timer.
        if (guarded && !modified) journal_->remove(guarded->sessionNumber());
    });
    // The number is captured by value because the window's members are no longer usable once
    // destroyed is emitted.
    const int number = window.sessionNumber();
    connect(&window, &QObject::destroyed, this, [this, number] { journal_->remove(number); });
}

void SessionJournal::forget(TFrmEditor& window) {
    if (auto* timer = window.findChild<QTimer*>(QString::fromLatin1(kTimerName))) {
        timer->stop();
        // Only the editor-to-timer connections are cut, so later typing no longer restarts the
        // timer.
        disconnect(window.editor(), nullptr, timer, nullptr);
    }
    journal_->remove(window.sessionNumber());
}

void SessionJournal::writeOrRemove(TFrmEditor& window) {
    if (!window.isModified()) {
        journal_->remove(window.sessionNumber());
        return;
    }
    // Untitled windows are written with an empty name, so a restored window does not take over the
    // placeholder name.
    const bool untitled = window.fileName().startsWith(QString::fromUtf8(kUntitledFileName));
    journal_->write(window.sessionNumber(), untitled ? QString() : window.fileName(),
                    window.editor()->text());
}

void SessionJournal::offerRestore() {
    const std::vector<shell::JournalEntry> entries = journal_->leftBehind();
    if (entries.empty()) return;
    const shell::Answer answer = shell::dialogs().question(QString::fromUtf8(shell::kApplicationTitle),
                                                           restoreQuestion(static_cast<int>(entries.size())));
    if (answer == shell::Answer::Cancel) {
        // Releasing instead of discarding keeps the entries for the next start.
        journal_->releaseLeftBehind();
        return;
    }
    if (answer == shell::Answer::Yes) {
        for (const shell::JournalEntry& entry : entries) {
            // A null result, or a window that is not a TFrmEditor, ends the restore with the
            // remaining texts kept.
            auto* window = dynamic_cast<TFrmEditor*>(main_.newSession());
            if (!window) {
                // Not restored: the texts stay for the next start.
                journal_->releaseLeftBehind();
                return;
            }
            window->restoreText(entry.fileName, entry.text);
            // The restored text is written under the new window's session number before the old
            // entry's file is removed.
            writeOrRemove(*window);
            QFile::remove(entry.path);
        }
    }
    // Reached after every entry was restored on "Sí" and directly on "No".
    journal_->discardLeftBehind();
}

}  // namespace orv::session
