#pragma once

// The journal of unsaved editor texts: one small file per session window in a
// folder beside the settings, so that a crash or a kill loses nothing. Each
// running program holds a lock file of its own in that folder; texts whose
// program no longer holds its lock were left by a program that did not end
// normally and are offered back at the next start.
#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace orv::shell {

// One journalled text.
struct JournalEntry {
    QString path;      // the journal file
    QString fileName;  // the file the text belongs to, empty when untitled
    QString text;
};

class TextJournal {
  public:
    // Journals into that folder (created when missing) under a lock of this
    // program's own.
    explicit TextJournal(QString folder);
    ~TextJournal();
    TextJournal(const TextJournal&) = delete;
    TextJournal& operator=(const TextJournal&) = delete;

    const QString& folder() const { return folder_; }

    // Writes (replaces) the text of one window; false when it cannot be written.
    bool write(int window, const QString& fileName, const QString& text);
    // Removes the text of one window.
    void remove(int window);
    // The file journalling one window.
    QString entryPath(int window) const;

    // The texts left by programs that ended without removing them. They stay
    // claimed by this journal (no other program offers them) until discarded
    // or released.
    std::vector<JournalEntry> leftBehind();
    // Removes the claimed texts and their programs' locks.
    void discardLeftBehind();
    // Gives the claimed texts back for a later start to offer.
    void releaseLeftBehind();

    // The journal file's contents for a text, and back.
    static QByteArray encode(const QString& fileName, const QString& text);
    static std::optional<JournalEntry> decode(const QByteArray& bytes);

  private:
    QString folder_;
    QString instance_;
    std::unique_ptr<QLockFile> lock_;
    std::vector<std::unique_ptr<QLockFile>> claimed_;
    std::vector<QString> claimedEntries_;
};

}  // namespace orv::shell
