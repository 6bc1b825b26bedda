/*
 * Checks a user form and builds its CREATE USER statement as a list of lines. userCheck returns
 * the message of the first failing rule, in the order of the form, or empty when none fails.
 * userStatement does not check again. It writes one clause per line, indented by the tab width,
 * adds the optional clauses only when they are set, and ends the last line with ";".
 */
#include "builders/logic/user_statement.h"

#include "builders/logic/generated_lines.h"

namespace orv::builders {

namespace {

// A list still showing its placeholder, or emptied, names no tablespace.
bool chosen(const QString& tablespace) {
    // A value that is blank, or still equal to the placeholder, fails. For example,
    // "Seleccionar..." fails and "USERS" passes.
    return !isBlank(tablespace) && tablespace != QLatin1String(kChoosePlaceholder);
}

}  // namespace

QString userCheck(const UserForm& form) {
    // Only an empty name fails here. The two quota texts below are likewise tested only for
    // emptiness.
    if (form.name.isEmpty()) return QStringLiteral("Debe indicar un nombre");
    if (!chosen(form.defaultTablespace)) return QStringLiteral("Debe seleccionar un tablespace por defecto");
    if (!chosen(form.temporaryTablespace)) return QStringLiteral("Debe seleccionar un tablespace temporal");
    if (form.defaultQuotaOn && form.defaultQuota.isEmpty())
        return QStringLiteral("Debe indicar la cuota para el tablespace");
    if (form.temporaryQuotaOn && form.temporaryQuota.isEmpty())
        return QStringLiteral("Debe indicar la cuota para el tablespace temporal");
    // The passwords are compared only when the user is not identified externally. The comparison
    // is exact, so two empty passwords match.
    if (!form.identifiedExternally && form.password != form.repeatedPassword)
        return QStringLiteral("ERROR: Las contraseñas no coinciden");
    return {};
}

QStringList userStatement(const UserForm& form, int tabWidth) {
    const QString in = indent(tabWidth);
    QStringList lines = {
        QStringLiteral("CREATE USER ") + form.name,
        in + (form.identifiedExternally ? QStringLiteral("IDENTIFIED EXTERNALLY")
                                        : QStringLiteral("IDENTIFIED BY ") + form.password),
        in + QStringLiteral("DEFAULT TABLESPACE ") + form.defaultTablespace,
        in + QStringLiteral("TEMPORARY TABLESPACE ") + form.temporaryTablespace,
    };
    // Each quota line repeats the tablespace it applies to, e.g. "QUOTA 10M ON USERS".
    if (form.defaultQuotaOn)
        lines << in + QStringLiteral("QUOTA ") + form.defaultQuota + QStringLiteral(" ON ") +
                     form.defaultTablespace;
    if (form.temporaryQuotaOn)
        lines << in + QStringLiteral("QUOTA ") + form.temporaryQuota + QStringLiteral(" ON ") +
                     form.temporaryTablespace;
    if (!form.profile.isEmpty()) lines << in + QStringLiteral("PROFILE ") + form.profile;
    if (form.passwordExpired) lines << in + QStringLiteral("PASSWORD EXPIRE");
    if (form.locked) lines << in + QStringLiteral("ACCOUNT LOCK");
    // The list always holds the four fixed lines, so last() exists. The ";" lands on whichever
    // clause came last.
    lines.last() += QLatin1Char(';');
    return lines;
}

}  // namespace orv::builders
