/*
 * Gives each test a temporary folder seeded with a copy of the source data folder, plus helpers
 * that build paths in it and write or read files there. The constructor throws std::runtime_error
 * if the folder cannot be made or any file cannot be copied. sharedDemoDatabasePath keeps one such
 * folder in a function-local static, so every call in a test program returns the same path, and
 * the folder lasts until static destruction at exit.
 */
#include "support/temp_program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace orv::test {

namespace {
// Copies every file and subfolder under from, hidden ones included, to the same relative path
// under to; QFile::copy does not overwrite, so a target that already exists also throws.
void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString source = it.next();
        QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else if (!QFile::copy(source, target)) {
            throw std::runtime_error("cannot copy test data file " + source.toStdString());
        }
    }
}
}  // namespace

QString sourceDataFolder() { return QStringLiteral(ORVANE_SOURCE_DATA_DIR); }

const QString& sharedDemoDatabasePath() {
    static const TempProgramFolder folder;
    static const QString path = folder.file(QStringLiteral("demo.odb"));
    return path;
}

TempProgramFolder::TempProgramFolder() {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary program folder");
    copyTree(sourceDataFolder(), dir_.path());
}

QString TempProgramFolder::file(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }

void TempProgramFolder::writeFile(const QString& relative, const QByteArray& content) const {
    QString target = file(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write test file");
    f.write(content);
}

QByteArray TempProgramFolder::readFile(const QString& relative) const {
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace orv::test
