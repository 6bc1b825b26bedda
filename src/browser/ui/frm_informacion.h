#pragma once

#include <QWidget>

#include "browser/logic/session_information.h"

class QGroupBox;
class QLabel;
class QTableView;

namespace orv::oracle {
class Session;
}

namespace orv::browser {

// "Información de usuario y de la sesión": the server version, the user's
// account data, the session identifier, and the roles, privileges and limits
// of the session, each grid headed by its row count.
class TFrmInformacion : public QWidget {
    Q_OBJECT
  public:
    explicit TFrmInformacion(QWidget* parent = nullptr);

    // Runs the six queries on the session and shows their results. A database
    // error propagates; what the queries before it gave is shown.
    void fill(oracle::Session& session);

    const SessionInformation& information() const { return info_; }

  private:
    void showInformation(const SessionInformation& info);

    SessionInformation info_;
    QLabel* version_ = nullptr;
    QLabel* userData_[5] = {};
    QLabel* sessionId_ = nullptr;
    QGroupBox* rolesBox_ = nullptr;
    QGroupBox* privilegesBox_ = nullptr;
    QGroupBox* limitsBox_ = nullptr;
    QTableView* roles_ = nullptr;
    QTableView* privileges_ = nullptr;
    QTableView* limits_ = nullptr;
};

}  // namespace orv::browser
