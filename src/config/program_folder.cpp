/*
 * Resolves the program folder, with a process-wide override taking precedence over the
 * executable's folder, and joins relative names onto it.
 */
#include "config/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace orv::config {

namespace {
QString& overridePath() {
    static QString path;
    return path;
}
}  // namespace

QString ProgramFolder::path() {
    if (!overridePath().isEmpty()) return overridePath();
    return QCoreApplication::applicationDirPath();
}

void ProgramFolder::setPath(const QString& path) {
    // Cleaning drops a trailing separator, as path() promises; an empty path clears the override.
    QString cleaned = path.isEmpty() ? QString() : QDir::cleanPath(path);
    overridePath() = cleaned;
}

QString ProgramFolder::file(const QString& relative) {
    return QDir(path()).filePath(relative);
}

}  // namespace orv::config
