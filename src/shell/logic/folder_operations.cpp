/*
 * Copies and deletes files and folders and finds free names for them, using std::filesystem with
 * error codes instead of exceptions. QString paths are converted to and from the local 8-bit
 * encoding through QFile. ShellCopyFiles splits the source into a folder and a last name. A
 * wildcard last name copies every matching entry of that folder into the destination folder.
 * Otherwise a single entry is copied, either into an existing folder or onto the given path.
 * copyEntry does the per-entry work and returns CopyFilesResult codes.
 */
#include "shell/logic/folder_operations.h"

#include "shell/logic/text_fields.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace orv::shell {

namespace {

fs::path toPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromPath(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// True when any file, folder or link (even a broken one) has this name: the
// name is not free for a new entry.
bool nameTaken(const QString& path) {
    // symlink_status does not follow links, so a dangling link still counts as taken; a status
    // error yields no type and counts as free.
    std::error_code error;
    return fs::exists(fs::symlink_status(toPath(path), error));
}

bool isPattern(const QString& name) {
    return name.contains(u'*') || name.contains(u'?');
}

bool matchesNamePattern(const QString& name, const QString& pattern) {
    // "*.*" is accepted outright, so names without a dot match it too; every other pattern goes to
    // MatchesWildcard.
    return pattern == QLatin1String("*.*") || MatchesWildcard(name, pattern);
}

// True when `target` is `folder` itself or lies somewhere below it.
bool isSameOrInside(const fs::path& target, const fs::path& folder) {
    std::error_code error;
    // weakly_canonical resolves ".", ".." and links for the part that exists, so a target not yet
    // created can still be compared; any failure counts as not inside.
    fs::path from = fs::weakly_canonical(folder, error);
    if (error) return false;
    fs::path to = fs::weakly_canonical(target, error);
    if (error) return false;
    // The comparison is by path component, not by string: folder /a/b and target /a/b/c use up all
    // of `from`, giving true, while /a/b and /a/bc differ at "bc", giving false.
    return std::mismatch(from.begin(), from.end(), to.begin(), to.end()).first == from.end();
}

// Copies one file or folder (with its content) to exactly `target`.
int copyEntry(const fs::path& source, const fs::path& target) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(source, error);
    // A status error, or no entry at all, is reported as a missing source.
    if (error || !fs::exists(status)) return kCopySourceMissing;
    if (fs::is_directory(status)) {
        // The check comes before anything is created, so a folder is never copied into its own
        // subtree and the copy cannot reach into itself.
        if (isSameOrInside(target, source)) return kCopyIntoItself;
        fs::create_directories(target, error);
        if (error) return kCopyFailed;
        // Links inside the tree are copied as links, and files already at the target are replaced.
        fs::copy(source, target,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing |
                     fs::copy_options::copy_symlinks,
                 error);
    } else if (fs::is_symlink(status)) {
        // The old target is removed first so copy_symlink can create the name. The removal's error
        // code is cleared when copy_symlink succeeds, so only copy_symlink decides the result.
        fs::remove(target, error);
        fs::copy_symlink(source, target, error);
    } else {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    }
    // Each error_code overload clears the code on success, so only the last call's outcome reaches
    // here.
    return error ? kCopyFailed : kCopyDone;
}

}  // namespace

int ShellCopyFiles(const QString& source, const QString& destination) {
    const QString cleanSource = QDir::cleanPath(source);
    const fs::path target = toPath(QDir::cleanPath(destination));
    const int slash = cleanSource.lastIndexOf(u'/');
    const QString lastName = cleanSource.mid(slash + 1);
    std::error_code error;

    if (isPattern(lastName)) {
        // A pattern with no folder part is read from the current directory.
        const QString folder = slash < 0 ? QStringLiteral(".") : cleanSource.left(slash);
        if (!fs::is_directory(toPath(folder), error)) return kCopySourceMissing;
        // The destination folder is made even when no name matches.
        fs::create_directories(target, error);
        if (error) return kCopyFailed;
        int result = kCopyDone;
        // An iteration error ends the loop and turns the whole result into kCopyFailed.
        for (fs::directory_iterator it(toPath(folder), error), end; !error && it != end;
             it.increment(error)) {
            const fs::path name = it->path().filename();
            if (!matchesNamePattern(fromPath(name), lastName)) continue;
            int copied = copyEntry(it->path(), target / name);
            // A failed entry does not stop the rest; the call returns the code of the last entry
            // that failed.
            if (copied != kCopyDone) result = copied;  // go on with the others, report the failure
        }
        return error ? kCopyFailed : result;
    }

    const fs::path from = toPath(cleanSource);
    if (!fs::exists(fs::symlink_status(from, error))) return kCopySourceMissing;
    // An existing folder receives the source under its own name: "a/x.sql" copied to folder "b"
    // becomes "b/x.sql".
    if (fs::is_directory(target, error)) return copyEntry(from, target / from.filename());
    // Otherwise the destination itself is the new name, and its parent folders are made first.
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
        if (error) return kCopyFailed;
    }
    return copyEntry(from, target);
}

bool DeleteFolderTree(const QString& folder) {
    if (folder.isEmpty()) return false;
    const fs::path path = toPath(folder);
    std::error_code error;
    // symlink_status makes a link to a folder fail this test, so remove_all is never started
    // through a link.
    if (!fs::is_directory(fs::symlink_status(path, error))) return false;
    fs::remove_all(path, error);
    return !error;
}

// Counts up to the first free number: if "Nueva" and "Nueva(1)" exist, the result is 2; with
// "Nueva" and "Nueva(2)" present, a free "(1)" gives 1.
int NextFolderSuffix(const QString& folderPath) {
    if (!nameTaken(folderPath)) return 0;
    int n = 1;
    while (nameTaken(folderPath + u'(' + QString::number(n) + u')'))
        ++n;
    return n;
}

// The number goes before the extension, as in "Plantilla(1).tpl".
int NextTemplateSuffix(const QString& pathWithoutExtension) {
    if (!nameTaken(pathWithoutExtension + QStringLiteral(".tpl"))) return 0;
    int n = 1;
    while (nameTaken(pathWithoutExtension + u'(' + QString::number(n) + QStringLiteral(").tpl")))
        ++n;
    return n;
}

}  // namespace orv::shell
