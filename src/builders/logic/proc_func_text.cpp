/*
 * Checks and writes a CREATE OR REPLACE PROCEDURE or FUNCTION skeleton from the builder's form.
 * routineCheck reports the first problem it finds, testing the name, then a function's return
 * type, then each argument row in order. routineText lays the arguments out in three columns: the
 * names padded to the longest name plus one blank, the modes padded to kModeColumnWidth, and then
 * the types.
 */
#include "builders/logic/proc_func_text.h"

#include <algorithm>

#include "builders/logic/generated_lines.h"

namespace orv::builders {

namespace {

// Modes are padded to this width so that the types line up.
constexpr qsizetype kModeColumnWidth = 7;

QString spaces(qsizetype count) {
    // A negative count is clamped to zero, so a subtraction done by a caller never asks QString
    // for a negative length.
    return QString(std::max<qsizetype>(count, 0), QLatin1Char(' '));
}

}  // namespace

QString routineCheck(const RoutineForm& form) {
    if (isBlank(form.name)) return QStringLiteral("Debe indicar un nombre para la rutina");
    if (form.function && isBlank(form.returnType))
        return QStringLiteral("Debe seleccionar el valor devuelto por la función");
    for (std::size_t i = 0; i < form.arguments.size(); ++i) {
        const RoutineArgument& a = form.arguments[i];
        if (isBlank(a.name) || isBlank(a.mode) || isBlank(a.type))
            return QStringLiteral("Por favor revise los argumentos. La línea %1 contiene campos en blanco")
                .arg(i + 1);
    }
    return {};
}

QStringList routineText(const RoutineForm& form, int tabWidth) {
    QStringList lines = commentLines(form.comment);
    const bool hasArguments = !form.arguments.empty();
    // The opening parenthesis is added only when there are arguments; a routine with none has no
    // parentheses at all.
    lines << (form.function ? QStringLiteral("CREATE OR REPLACE FUNCTION ")
                            : QStringLiteral("CREATE OR REPLACE PROCEDURE ")) +
                 form.name + (hasArguments ? QStringLiteral(" (") : QString());

    qsizetype longest = 0;
    for (const RoutineArgument& a : form.arguments)
        longest = std::max(longest, a.name.length());
    for (std::size_t i = 0; i < form.arguments.size(); ++i) {
        const RoutineArgument& a = form.arguments[i];
        // A typed mode as long as the column still keeps one blank before
        // its type.
        const qsizetype modePadding = std::max<qsizetype>(kModeColumnWidth - a.mode.length(), 1);
        // Example: with names "a" and "abc", longest is 3. For "a" with mode "IN" the line is the
        // name, 3 blanks (3-1+1), "IN", 5 blanks (7-2) and then the type, so every mode starts one
        // column after the longest name.
        QString line = indent(tabWidth) + a.name + spaces(longest - a.name.length() + 1) + a.mode +
                       spaces(modePadding) + a.type;
        // The last argument closes the list with ")" instead of a comma.
        lines << line + (i + 1 < form.arguments.size() ? QStringLiteral(",") : QStringLiteral(")"));
    }

    // A procedure has no RETURN line, so " IS" goes on the last line written: the closing ")"
    // line, or the CREATE line when there are no arguments. The CREATE line is always present, so
    // last() always has a line to work on.
    if (form.function)
        lines << QStringLiteral("RETURN ") + form.returnType + QStringLiteral(" IS");
    else
        lines.last() += QStringLiteral(" IS");
    // The indent on its own line leaves an indented empty line in the body for the user's
    // statements.
    lines << QStringLiteral("BEGIN") << indent(tabWidth)
          << QStringLiteral("END ") + form.name + QStringLiteral(";") << QStringLiteral("/");
    return lines;
}

}  // namespace orv::builders
