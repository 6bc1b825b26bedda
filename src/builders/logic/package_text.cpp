/*
 * Assembles the package builder's text: a specification followed by a body. Each half opens with
 * the same author, date and comment header and the same placeholder declaration blocks from the
 * two helpers, and each closes with "END name;" and a "/" line. The package name is written into
 * every CREATE and END line. packageCreationTime produces the text a caller puts in the form's
 * created field, since packageText itself reads no clock.
 */
#include "builders/logic/package_text.h"

#include <QDateTime>
#include <QLocale>

#include "builders/logic/generated_lines.h"

namespace orv::builders {

namespace {

// The author, date and comment lines that open the specification and the
// body. The author and the comment are the user's data: they stay inside
// their "--" lines.
QStringList headerLines(const PackageForm& form, const QString& in) {
    QStringList lines;
    // Both lines are written even when author or created is empty, which leaves just the label on
    // the line.
    lines << in + QStringLiteral("-- Autor      : ") + commentText(form.author);
    lines << in + QStringLiteral("-- Creado     : ") + commentText(form.created);
    // With no memo lines the Comentario label is left out entirely; otherwise each line from
    // commentLines goes on its own indented line under the label.
    if (!form.comment.isEmpty()) {
        lines << in + QStringLiteral("-- Comentario : ");
        for (const QString& line : commentLines(form.comment))
            lines << in + line;
    }
    return lines;
}

// The placeholders of the type, constant and variable declarations, each
// block followed by an empty line; scope is "públicas" or "privadas".
QStringList declarations(const QString& in, const QString& scope) {
    // Each block ends with an empty entry, so the caller can append the next block without adding
    // a separator.
    return {in + QStringLiteral("-- Declaraciones de tipo ") + scope,
            in + QStringLiteral("TYPE <NombreTipo> IS <TipoDatos>;"),
            QString(),
            in + QStringLiteral("-- Declaraciones de constantes ") + scope,
            in + QStringLiteral("<NombreConstante> CONSTANT <TipoDatos> := <Valor>;"),
            QString(),
            in + QStringLiteral("-- Declaraciones de variables ") + scope,
            in + QStringLiteral("<NombreVariable> <TipoDatos>;"),
            QString()};
}

}  // namespace

QString packageCheck(const PackageForm& form) {
    if (isBlank(form.name)) return QStringLiteral("Introduzca antes el nombre");
    return {};
}

QStringList packageText(const PackageForm& form, int tabWidth) {
    const QString in = indent(tabWidth);
    const QString in2 = indent(tabWidth, 2);
    // Built once and used for both halves, because the specification and the body each close with
    // END and the package name.
    const QString end = QStringLiteral("END ") + form.name + QLatin1Char(';');
    QStringList lines;
    lines << QStringLiteral("CREATE OR REPLACE PACKAGE ") + form.name + QStringLiteral(" IS") << QString();
    lines << headerLines(form, in) << QString();
    lines << declarations(in, QStringLiteral("públicas"));
    lines << in + QStringLiteral("-- Declaraciones de funciones y procedimientos públicas")
          << in + QStringLiteral("FUNCTION <NombreFuncion>(<Parametro> <TipoDatos>) RETURN <TipoDatos>;")
          << QString();
    // This "/" ends the specification as a unit of its own, and the three empty lines set it apart
    // from the body. partsToRun splits stored code at such lines, so the specification and the
    // body run as two statements.
    lines << end << QStringLiteral("/") << QString() << QString() << QString();

    lines << QStringLiteral("-- Cuerpo del paquete");
    lines << QStringLiteral("CREATE OR REPLACE PACKAGE BODY ") + form.name + QStringLiteral(" IS")
          << QString();
    // The header is repeated in the body with the same indent, so both halves carry the author and
    // the creation date.
    lines << headerLines(form, in) << QString();
    lines << declarations(in, QStringLiteral("privadas"));
    lines << in + QStringLiteral("-- Implementación de funciones y procedimientos")
          << in + QStringLiteral("FUNCTION <NombreFuncion>(<Parametro> <TipoDatos>) RETURN <TipoDatos> IS")
          << in2 + QStringLiteral("<VariableLocal> <TipoDatos>;") << in + QStringLiteral("BEGIN")
          << in2 + QStringLiteral("<Sentencias>;") << in2 + QStringLiteral("RETURN(<Result>);")
          << in + QStringLiteral("END;") << QString();
    // The BEGIN block is the package's initialization section; PL/SQL runs it once per session,
    // when the package is first used.
    lines << QStringLiteral("BEGIN") << in + QStringLiteral("-- Inicialización")
          << in + QStringLiteral("<Sentencias>;") << QString();
    lines << end << QStringLiteral("/");
    return lines;
}

QString packageCreationTime(const QDateTime& now) {
    // QLocale::system() follows the operating system's settings, so the same moment can print
    // differently on different machines.
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}

}  // namespace orv::builders
