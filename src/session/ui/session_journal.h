#pragma once

#include <QObject>
#include <memory>

#include "shell/logic/text_journal.h"

namespace orv::shell {
class TFrmPrincipal;
}

namespace orv::session {

class TFrmEditor;

// Keeps the unsaved texts of a main window's session windows in the journal
// ("Recuperacion" in the program folder): a window's text is written a few
// seconds after typing stops, and removed when it is saved, when it is no
// longer modified and when the window closes. At start it offers back the
// texts that a program which did not end normally left behind.
class SessionJournal : public QObject {
    Q_OBJECT
  public:
    // Creates the journal of the main window, which owns it.
    static SessionJournal& install(shell::TFrmPrincipal& main);
    // The main window's journal; nullptr when none was installed.
    static SessionJournal* of(shell::TFrmPrincipal& main);

    // Starts journalling a window's editor.
    void track(TFrmEditor& window);
    // Stops journalling a window and removes its text.
    void forget(TFrmEditor& window);

    // Asks whether to restore the texts left behind; "Sí" opens a session
    // window for each, "No" discards them, "Cancelar" keeps them for the next
    // start. A window that cannot be opened keeps its text for the next start.
    void offerRestore();

    // How long after the last change a text is written (tests shorten it).
    static constexpr int kDefaultWriteDelay = 3000;
    static void setWriteDelay(int milliseconds);

    shell::TextJournal& journal() { return *journal_; }

  private:
    explicit SessionJournal(shell::TFrmPrincipal& main);
    void writeOrRemove(TFrmEditor& window);

    shell::TFrmPrincipal& main_;
    std::unique_ptr<shell::TextJournal> journal_;
};

// The question asked at start for that many texts left behind.
QString restoreQuestion(int texts);

}  // namespace orv::session
