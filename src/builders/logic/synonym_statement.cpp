/*
 * Checks and writes a two-line CREATE SYNONYM statement: the synonym's own name, then FOR and the
 * target. The target may be qualified by its owner and may be followed by "@" and a database link.
 */
#include "builders/logic/synonym_statement.h"

#include "builders/logic/generated_lines.h"

namespace orv::builders {

QString synonymCheck(const SynonymForm& form) {
    // The owner is required even for a public synonym, where the field holds kPublicOwner.
    if (form.owner.isEmpty()) return QStringLiteral("Debe indicar el propietario del sinónimo");
    if (form.name.isEmpty()) return QStringLiteral("Debe indicar el nombre del sinónimo");
    if (form.object.isEmpty()) return QStringLiteral("Debe indicar el nombre del objeto");
    return {};
}

QStringList synonymStatement(const SynonymForm& form, int tabWidth) {
    const QString target = (form.objectOwner.isEmpty() ? QString() : form.objectOwner + QLatin1Char('.')) +
                           form.object +
                           (form.databaseLink.isEmpty() ? QString() : QLatin1Char('@') + form.databaseLink);
    // For a public synonym the owner field is written as a keyword before SYNONYM, as in "CREATE
    // PUBLIC SYNONYM s"; otherwise it qualifies the name, as in "CREATE SYNONYM hr.s".
    return {form.isPublic ? QStringLiteral("CREATE ") + form.owner + QStringLiteral(" SYNONYM ") + form.name
                          : QStringLiteral("CREATE SYNONYM ") + form.owner + QLatin1Char('.') + form.name,
            indent(tabWidth) + QStringLiteral("FOR ") + target + QLatin1Char(';')};
}

}  // namespace orv::builders
