/*
 * Checks a trigger form and builds its CREATE OR REPLACE TRIGGER text as a list of lines.
 * triggerCheck returns the message of the first rule the form breaks, or empty when it passes.
 * triggerText joins the timing words, the event words and the optional column clause, each ending
 * in a blank, with the table. It then closes an empty BEGIN ... END body holding the comment
 * lines, followed by a "/" line.
 */
#include "builders/logic/trigger_text.h"

#include "builders/logic/generated_lines.h"

namespace orv::builders {

namespace {

// Each timing word ends with a blank so that the event words can follow directly. The empty return
// covers only a value outside the enum.
QString timingWords(TriggerTiming timing) {
    switch (timing) {
        case TriggerTiming::Before:
            return QStringLiteral("BEFORE ");
        case TriggerTiming::After:
            return QStringLiteral("AFTER ");
        case TriggerTiming::InsteadOf:
            return QStringLiteral("INSTEAD OF ");
    }
    return {};
}

// The checked events, each followed by a blank, joined by "OR ".
QString eventWords(const TriggerForm& form) {
    QStringList events;
    if (form.onInsert) events << QStringLiteral("INSERT ");
    if (form.onDelete) events << QStringLiteral("DELETE ");
    if (form.onUpdate) events << QStringLiteral("UPDATE ");
    // With INSERT and UPDATE checked this gives "INSERT OR UPDATE ". With no event checked it
    // gives an empty string.
    return events.join(QStringLiteral("OR "));
}

}  // namespace

QString triggerCheck(const TriggerForm& form) {
    if (isBlank(form.name)) return QStringLiteral("Debe introducir un nombre");
    if (isBlank(form.table)) return QStringLiteral("Debe indicar el nombre de la tabla");
    // An INSTEAD OF trigger may have no event checked. BEFORE and AFTER need at least one.
    if (form.timing != TriggerTiming::InsteadOf && !form.onInsert && !form.onDelete && !form.onUpdate)
        return QStringLiteral("Debe seleccionar la sentencia de disparo");
    return {};
}

QStringList triggerText(const TriggerForm& form, int tabWidth) {
    // UPDATE always comes last, so its column follows it directly.
    const QString columnClause = form.onUpdate && form.updateOfColumn
                                     ? QStringLiteral("OF ") + form.column + QLatin1Char(' ')
                                     : QString();
    QStringList lines;
    lines << QStringLiteral("CREATE OR REPLACE TRIGGER ") + form.name;
    // Example: BEFORE, with INSERT and UPDATE of column C on table T, at row level, gives after
    // the indent "BEFORE INSERT OR UPDATE OF C ON T FOR EACH ROW".
    lines << indent(tabWidth) + timingWords(form.timing) + eventWords(form) + columnClause +
                 QStringLiteral("ON ") + form.table +
                 (form.forEachRow ? QStringLiteral(" FOR EACH ROW") : QString());
    lines << QStringLiteral("BEGIN");
    lines << commentLines(form.comment);
    // A line holding only the indent sits between the comment lines and END.
    lines << indent(tabWidth) << QStringLiteral("END ") + form.name + QLatin1Char(';') << QStringLiteral("/");
    return lines;
}

}  // namespace orv::builders
