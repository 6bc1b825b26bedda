/*
 * Names the database a session is connected to. connectedDatabaseName turns the logon's database
 * into a path or connect string, and the label shows its file name with the full value as the
 * tooltip.
 */
#include "session/ui/database_label.h"

#include <QFileInfo>

#include "drivers/local_database_setup.h"

namespace orv::session {

QString connectedDatabaseName(const std::string& logonDatabase) {
    const QString name = QString::fromStdString(logonDatabase).trimmed();
    if (name.isEmpty())
        return QFileInfo(QString::fromStdString(drivers::defaultLocalDatabasePath())).absoluteFilePath();
    const QFileInfo file(name);
    // A name that is not an existing file, such as a connect string, is kept as given.
    return file.exists() ? file.absoluteFilePath() : name;
}

DatabaseLabel::DatabaseLabel(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("LblBaseDatos"));
    setContentsMargins(6, 0, 6, 0);
}

void DatabaseLabel::showDatabase(const oracle::Session& session) {
    if (!session.connected()) {
        setText(QString());
        setToolTip(QString());
        return;
    }
    const QString database = connectedDatabaseName(session.logonDatabase());
    const QFileInfo file(database);
    // "/data/demo.odb" shows as "BD: demo.odb", while a relative name shows whole.
    setText(QStringLiteral("BD: ") + (file.isAbsolute() ? file.fileName() : database));
    setToolTip(database);
}

}  // namespace orv::session
