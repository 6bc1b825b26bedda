#pragma once

#include <QDialog>
#include <vector>

#include "oracle/connection.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace orv::shell {

// The logon dialog "Orvane 2- Login a la BD": user, password, database (empty
// for the local demo database, or a local database file) and connect-as role,
// with a button that fills the fields from earlier logons.
class TOracleLogon : public QDialog {
    Q_OBJECT
  public:
    TOracleLogon(const oracle::LogonParams& preset, std::vector<oracle::LogonParams> history,
                 QWidget* parent = nullptr);

    oracle::LogonParams values() const;

  private:
    void fill(const oracle::LogonParams& params);
    void chooseDatabaseFile();

    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* database_;
    QComboBox* connectAs_;
    QToolButton* historyButton_;
    std::vector<oracle::LogonParams> history_;
};

}  // namespace orv::shell
