#pragma once

#include <QString>
#include <QTemporaryDir>

namespace orv::test {

// A program folder of its own for one test: a temporary folder holding a copy
// of the shipped data files, removed when the object goes. Tests point the code
// under test at it so that no test touches a user's files.
class TempProgramFolder {
public:
    TempProgramFolder();

    // The folder path, without a trailing separator.
    QString path() const { return dir_.path(); }
    // path() joined with a relative file or folder name.
    QString file(const QString& relative) const;
    // Writes a text file (UTF-8 unless raw bytes are given) under the folder.
    void writeFile(const QString& relative, const QByteArray& content) const;
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

// The source copy of the shipped data files.
QString sourceDataFolder();

// The file of one demo database shared by every test of a test program. It is
// made the first time a test logs on to it as the default database (creating
// it runs the demo script), and removed when the program ends.
const QString& sharedDemoDatabasePath();

}  // namespace orv::test
