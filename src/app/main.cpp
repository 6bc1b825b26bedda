#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setOrganizationName(QStringLiteral("Orvane 2"));
    QTextStream(stdout) << "Orvane " << ORVANE_VERSION_TEXT << "\n";
    return 0;
}
