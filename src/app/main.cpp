#include "shell/version_info.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstring>

namespace {

bool asksForVersion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) return true;
    return false;
}

// "Orvane " and the file version that this program file carries.
QString versionLine() {
    return QStringLiteral("Orvane ") + orv::shell::GetVersionString(QCoreApplication::applicationFilePath(),
                                                                    QStringLiteral("FileVersion"));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (asksForVersion(argc, argv)) {
        // No window is needed to answer, so no display either.
        QCoreApplication app(argc, argv);
        QTextStream(stdout) << versionLine() << "\n";
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setOrganizationName(QStringLiteral("Orvane 2"));
    QTextStream(stdout) << versionLine() << "\n";
    return 0;
}
