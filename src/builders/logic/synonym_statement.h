#pragma once

// The synonym builder's checks and the CREATE SYNONYM statement it generates.

#include <QString>
#include <QStringList>

namespace orv::builders {

struct SynonymForm {
    QString owner;  // "PUBLIC" while isPublic
    bool isPublic = false;
    QString name;
    QString objectOwner;  // optional
    QString object;
    QString databaseLink;  // optional
};

// The owner field while "Publico" is checked.
inline constexpr const char* kPublicOwner = "PUBLIC";

QString synonymCheck(const SynonymForm& form);
QStringList synonymStatement(const SynonymForm& form, int tabWidth);

}  // namespace orv::builders
