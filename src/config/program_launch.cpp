/*
 * Builds a launch from a favourite program's argument line, substituting the session file after
 * splitting so that blanks in its path never split it.
 */
#include "config/program_launch.h"

#include <QProcess>

namespace orv::config {

ProgramLaunch programLaunch(const QString& program, const QString& argumentLine, const QString& filePath) {
    ProgramLaunch launch{program, QProcess::splitCommand(argumentLine)};
    for (QString& argument : launch.arguments)
        argument.replace(kFilePlaceholder, filePath);
    return launch;
}

}  // namespace orv::config
