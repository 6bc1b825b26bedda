#pragma once

// The package builder's skeleton: a specification and a body in one text,
// with placeholders in angle brackets for the user to fill in the SQL view.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orv::builders {

struct PackageForm {
    QString name;
    QStringList comment;  // memo lines
    QString author;       // the configured author, as it stands (may be empty)
    QString created;      // the date and time of creation, as shown
};

QString packageCheck(const PackageForm& form);

QStringList packageText(const PackageForm& form, int tabWidth);

// The date and time as the package's "Creado" line shows it: the system's
// short date and long time formats.
QString packageCreationTime(const QDateTime& now);

}  // namespace orv::builders
