#pragma once

#include <QLabel>

#include "oracle/session.h"

namespace orv::session {

// Beside the result tabs of a session window: the database the session is
// connected to ("BD: demo.odb"; the tooltip holds the full path or connect
// string), empty while it is not connected.
class DatabaseLabel : public QLabel {
    Q_OBJECT
  public:
    explicit DatabaseLabel(QWidget* parent = nullptr);

    void showDatabase(const oracle::Session& session);
};

// Where a logon's database name leads: the default local database's file for
// the empty name, a local database file's absolute path, or the name itself.
QString connectedDatabaseName(const std::string& logonDatabase);

}  // namespace orv::session
