#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "oracle/connection.h"

namespace Ui {
class TOracleLogon;
}

namespace orv::shell {

// The logon dialog "Orvane 2- Login a la BD": user, password, database (empty
// for the local demo database, or a local database file) and connect-as role,
// with a button that fills the fields from earlier logons.
class TOracleLogon : public QDialog {
    Q_OBJECT
  public:
    TOracleLogon(const oracle::LogonParams& preset, std::vector<oracle::LogonParams> history,
                 QWidget* parent = nullptr);
    ~TOracleLogon() override;

    oracle::LogonParams values() const;
    // "Guardar contraseña": keep the password in the logon history. Off at
    // first; an entry of the history that kept its password turns it on.
    bool savePassword() const;

  private:
    void fill(const oracle::LogonParams& params);
    void chooseDatabaseFile();

    std::unique_ptr<Ui::TOracleLogon> ui_;
    std::vector<oracle::LogonParams> history_;
};

}  // namespace orv::shell
