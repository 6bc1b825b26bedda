/*
 * Builds the texts of three simpler builders: a Java source skeleton, a one-line CREATE LIBRARY
 * statement and a job's interval expression. Each builder also has a check that returns the
 * message of the first missing field, or an empty string when the form passes. The text functions
 * run no checks of their own, so a blank name goes straight into the statement they write.
 */
#include "builders/logic/other_builders_text.h"

#include "builders/logic/generated_lines.h"

namespace orv::builders {

QString javaCheck(const JavaForm& form) {
    // The checks run in order and stop at the first failure, so a blank name hides a blank class
    // name.
    if (isBlank(form.name)) return QStringLiteral("Debe indicar un nombre");
    if (isBlank(form.className)) return QStringLiteral("Debe indicar una clase");
    return {};
}

QStringList javaText(const JavaForm& form, int tabWidth) {
    const QString in = indent(tabWidth);
    QStringList lines;
    lines << QStringLiteral("-- Bloque Java generado automáticamente por Orvane 2") << QString();
    lines << commentLines(form.comment) << QString();
    lines << QStringLiteral("CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED ") + form.name +
                 QStringLiteral(" AS");
    lines << QStringLiteral("public class ") + form.className << QStringLiteral("{");
    lines << in + QStringLiteral("public static void entry()") << in + QStringLiteral("{")
          << in + QStringLiteral("}");
    lines << QStringLiteral("}");
    return lines;
}

QString libraryCheck(const LibraryForm& form) {
    // The path is tested with isEmpty and the name with isBlank, so a path made only of spaces
    // passes this test.
    if (form.path.isEmpty())
        return QStringLiteral("Especifique primero la libreria que desea que represente el objeto.");
    if (isBlank(form.name)) return QStringLiteral("Especifique el nombre que desea para el objeto.");
    return {};
}

QString libraryStatement(const LibraryForm& form) {
    return QStringLiteral("CREATE OR REPLACE LIBRARY ") + form.name + QStringLiteral(" AS ") +
           quotedLiteral(form.path);
}

QString jobInterval(const JobForm& form) {
    // The count goes in as typed and is not parsed as a number; for example, count "2" with
    // Minutes gives "sysdate + 2 / (24 * 60)".
    return QStringLiteral("sysdate + ") + form.count + refreshUnitTerm(form.unit);
}

QString jobCheck(const JobForm& form) {
    if (isBlank(form.count)) return QStringLiteral("Especifique primero el intervalo de ejecución.");
    if (isBlank(form.what)) return QStringLiteral("Escriba antes el trabajo que desea programar.");
    return {};
}

QString jobScheduledMessage(long long job) {
    return QStringLiteral("Trabajo %1 programado").arg(job);
}

}  // namespace orv::builders
