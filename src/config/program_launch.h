#pragma once

#include <QString>
#include <QStringList>

namespace orv::config {

// The placeholder of a favourite program's argument line that stands for the
// active session's file.
inline const QString kFilePlaceholder = QStringLiteral("%fich");

// How a favourite program is started: the program file and its arguments,
// handed to the system as a list (no shell reads them).
struct ProgramLaunch {
    QString program;
    QStringList arguments;
};

// Splits an argument line into arguments as a command line would (blanks
// separate them, double quotes group them) and then replaces every "%fich"
// inside an argument by `filePath`, so that the path stays one argument
// whatever blanks or quotes it holds.
ProgramLaunch programLaunch(const QString& program, const QString& argumentLine, const QString& filePath);

}  // namespace orv::config
