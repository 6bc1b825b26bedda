#pragma once

// The user builder's checks and the CREATE USER statement it generates.

#include <QString>
#include <QStringList>

namespace orv::builders {

// What the tablespace lists show until a value is chosen or typed; a list that
// shows it, or nothing, names no tablespace.
inline constexpr const char* kChoosePlaceholder = "Seleccionar...";

struct UserForm {
    QString name;
    QString password;
    QString repeatedPassword;
    bool identifiedExternally = false;
    QString defaultTablespace = QLatin1String(kChoosePlaceholder);
    QString temporaryTablespace = QLatin1String(kChoosePlaceholder);
    bool defaultQuotaOn = false;
    QString defaultQuota;  // an amount with its unit, copied as typed
    bool temporaryQuotaOn = false;
    QString temporaryQuota;
    QString profile;  // optional
    bool passwordExpired = false;
    bool locked = false;
};

QString userCheck(const UserForm& form);
// The password is written as typed: the statement needs it, and the SQL view
// shows it.
QStringList userStatement(const UserForm& form, int tabWidth);

}  // namespace orv::builders
