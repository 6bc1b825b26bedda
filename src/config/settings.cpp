#include "config/settings.h"

#include <QDir>

#include "config/program_folder.h"

namespace orv::config {

namespace {
// The n-th "|"-separated field (n from 1); the last field when there are fewer.
QString field(const QStringList& fields, int n) {
    return fields.at(std::min<qsizetype>(n, fields.size()) - 1);
}
}  // namespace

FavouriteProgram FavouriteProgram::fromStoredValue(const QString& value) {
    QStringList fields = value.split(QLatin1Char('|'));
    FavouriteProgram program;
    QString path = field(fields, 1);
    program.path = path.isEmpty() ? kUnassigned : path;
    program.caption = field(fields, 2);
    program.arguments = field(fields, 3);
    return program;
}

QString FavouriteProgram::storedValue() const {
    return path + QLatin1Char('|') + caption + QLatin1Char('|') + arguments;
}

QString FavouriteProgram::buttonCaption(int number) const {
    if (!caption.isEmpty()) return caption;
    return QStringLiteral("<- Programa favorito ") + QString::number(number) + QStringLiteral(" ->");
}

QString LocalDatabaseSettings::databaseFilePath() const {
    if (file.isEmpty()) return ProgramFolder::file(kDemoDatabaseFile);
    // A relative name is taken from the program folder, like every data file.
    return QDir::isRelativePath(file) ? ProgramFolder::file(file) : file;
}

}  // namespace orv::config
