#pragma once

#include <QFrame>
#include <QStringList>

#include "shell/logic/completion_list.h"

class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QsciScintilla;

namespace orv::session {

// The lists of the completion proposal, shared by every editor: filled from
// "Oracle.lat" when first used, then from the list file of the word before
// the caret each time a proposal opens and such a file exists.
shell::CompletionLists& sharedCompletionLists();
// Loads "Oracle.lat" again (the program's start).
void loadDefaultCompletionList();

// The completion proposal of one editor, "Lista de autocompletado": a list at
// the caret with the items of the shared lists whose name starts with what
// has been typed since it opened. The editor keeps the focus; the arrow keys
// move in the list, Enter or Tab insert the chosen entry, Escape closes it.
// While attached it also opens 200 ms after a "." is typed and on Ctrl+Space.
class CompletionProposal : public QFrame {
    Q_OBJECT
  public:
    static constexpr int kVisibleLines = 20;
    static constexpr int kTriggerDelayMs = 200;

    explicit CompletionProposal(QsciScintilla& editor);

    void setAttached(bool attached);
    bool attached() const { return attached_; }

    // Opens the proposal at the caret: loads the list file of the word before
    // the caret and shows the matching items.
    void execute();
    bool isOpen() const;
    void cancel();

    // The names of the items shown, in order.
    QStringList shownNames() const;
    // Chooses the item of that name among those shown and inserts its entry;
    // false when no such item is shown.
    bool choose(const QString& name);
    // Inserts the entry of the current item.
    void completeCurrent();

  signals:
    // An entry was inserted.
    void completed(const QString& inserted);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fill();
    void filter();
    void complete(QTreeWidgetItem* item);
    void placeAtCaret();
    std::string typedText() const;
    void moveCurrent(int step);

    QsciScintilla& editor_;
    QLabel* title_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QTimer* trigger_ = nullptr;
    bool attached_ = false;
    long start_ = 0;  // where the text being completed starts
};

}  // namespace orv::session
