#pragma once

#include <QString>

namespace orv::config {

// The program folder: the folder of the running executable, beside which the
// settings file and the shipped data folders live. Tests and tools point it at
// another folder with setPath().
class ProgramFolder {
  public:
    // The folder path without a trailing separator: the override when one is
    // set, otherwise QCoreApplication::applicationDirPath().
    static QString path();
    // Overrides the folder; an empty path goes back to the executable's folder.
    static void setPath(const QString& path);
    // path() joined with a relative file or folder name ("Orvane2.ini",
    // "Consultas DD/ALL_TABLES.SQL").
    static QString file(const QString& relative);
};

}  // namespace orv::config
