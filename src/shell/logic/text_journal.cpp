/*
 * Keeps unsaved editor texts as small files, each named after a random per-run instance id and a
 * window number, beside a lock file held by that instance. write replaces an entry through
 * QSaveFile in the encode layout, and decode checks that layout before giving the text back.
 * leftBehind scans other instances' entries and claims each one's lock if it is free. It keeps
 * those locks and paths until discardLeftBehind deletes the entries, or until releaseLeftBehind
 * lets the locks go; the destructor also calls releaseLeftBehind.
 */
#include "shell/logic/text_journal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUuid>
#include <optional>

namespace orv::shell {

namespace {

const QByteArray kHeader = "Orvane texto sin guardar 1\n";
const QByteArray kFilePrefix = "Fichero: ";
const QString kLockSuffix = QStringLiteral(".lock");
const QString kEntrySuffix = QStringLiteral(".txt");

// Entries are named "<program>-<window>.txt", locks "<program>.lock".
QString programOfEntry(const QString& entryName) {
    // Keeps everything before the last "-": "abc-3.txt" gives "abc", while a name without "-"
    // gives an empty program, which leftBehind skips.
    return entryName.section(QLatin1Char('-'), 0, -2);
}

std::unique_ptr<QLockFile> makeLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);  // stale only when its program is gone
    return lock;
}

}  // namespace

TextJournal::TextJournal(QString folder)
    : folder_(std::move(folder)), instance_(QUuid::createUuid().toString(QUuid::Id128)) {
    // The texts are the user's work, perhaps with passwords in them: only the
    // user reads the folder and its files.
    QDir().mkpath(folder_);
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    lock_ = makeLock(QDir(folder_).filePath(instance_ + kLockSuffix));
    // A zero timeout makes tryLock return at once instead of waiting.
    lock_->tryLock(0);
}

TextJournal::~TextJournal() {
    releaseLeftBehind();
}

QString TextJournal::entryPath(int window) const {
    return QDir(folder_).filePath(QStringLiteral("%1-%2").arg(instance_).arg(window) + kEntrySuffix);
}

QByteArray TextJournal::encode(const QString& fileName, const QString& text) {
    QByteArray fileLine = fileName.toUtf8();
    fileLine.replace('\n', ' ');
    // The layout is the header line, a "Fichero: " line, an empty line, then the text as UTF-8;
    // newlines in the file name become spaces so its line stays one line.
    return kHeader + kFilePrefix + fileLine + "\n\n" + text.toUtf8();
}

std::optional<JournalEntry> TextJournal::decode(const QByteArray& bytes) {
    if (!bytes.startsWith(kHeader)) return std::nullopt;
    const qsizetype fileLine = kHeader.size();
    const qsizetype fileEnd = bytes.indexOf('\n', fileLine);
    // Rejects bytes that lack the prefix, a newline ending the file line, or the empty line after
    // it; header + "Fichero: a.sql\n\nx" decodes to fileName "a.sql" and text "x".
    if (fileEnd < 0 || !bytes.mid(fileLine).startsWith(kFilePrefix) || bytes.size() < fileEnd + 2 ||
        bytes.at(fileEnd + 1) != '\n')
        return std::nullopt;
    JournalEntry entry;
    entry.fileName =
        QString::fromUtf8(bytes.mid(fileLine + kFilePrefix.size(), fileEnd - fileLine - kFilePrefix.size()));
    entry.text = QString::fromUtf8(bytes.mid(fileEnd + 2));
    return entry;
}

bool TextJournal::write(int window, const QString& fileName, const QString& text) {
    QSaveFile file(entryPath(window));
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Owner-only permissions, as for the folder, since entries may hold passwords.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = encode(fileName, text);
    // The old entry is replaced only if every byte was written and commit succeeds; otherwise
    // QSaveFile discards the new file and the previous one stays.
    return file.write(bytes) == bytes.size() && file.commit();
}

void TextJournal::remove(int window) {
    QFile::remove(entryPath(window));
}

std::vector<JournalEntry> TextJournal::leftBehind() {
    // Earlier claims are let go first, so each call starts with none.
    releaseLeftBehind();
    const QDir dir(folder_);
    std::vector<JournalEntry> found;
    QString claimedProgram;
    // Entries come sorted by name; claimedProgram lets consecutive entries of one program reuse
    // the lock just taken.
    for (const QString& name : dir.entryList({QStringLiteral("*") + kEntrySuffix}, QDir::Files, QDir::Name)) {
        const QString program = programOfEntry(name);
        if (program.isEmpty() || program == instance_) continue;
        // A program that still runs holds its lock; a lock taken here was left
        // by one that ended (or there is none left at all).
        if (program != claimedProgram) {
            auto lock = makeLock(dir.filePath(program + kLockSuffix));
            if (!lock->tryLock(0)) continue;
            // Kept in claimed_, the lock stays held, so another program starting now finds it
            // taken and skips these entries.
            claimed_.push_back(std::move(lock));
            claimedProgram = program;
        }
        QFile file(dir.filePath(name));
        // An unreadable or malformed entry is skipped, but its program's lock stays claimed.
        if (!file.open(QIODevice::ReadOnly)) continue;
        std::optional<JournalEntry> entry = decode(file.readAll());
        if (!entry) continue;
        entry->path = file.fileName();
        claimedEntries_.push_back(entry->path);
        found.push_back(std::move(*entry));
    }
    return found;
}

void TextJournal::discardLeftBehind() {
    for (const QString& path : claimedEntries_)
        QFile::remove(path);
    claimedEntries_.clear();
    releaseLeftBehind();
}

void TextJournal::releaseLeftBehind() {
    claimedEntries_.clear();
    claimed_.clear();  // unlocking removes each claimed program's lock file
}

}  // namespace orv::shell
