#include "builders/logic/view_statement.h"

#include <QRegularExpression>

#include "builders/logic/generated_lines.h"

namespace orv::builders {

namespace {

QString refreshClause(RefreshKind kind) {
    switch (kind) {
        case RefreshKind::Never:
            return QStringLiteral("NEVER REFRESH");
        case RefreshKind::Fast:
            return QStringLiteral("REFRESH FAST");
        case RefreshKind::Complete:
            return QStringLiteral("REFRESH COMPLETE");
        case RefreshKind::Force:
            return QStringLiteral("REFRESH FORCE");
    }
    return {};
}

// The query without its closing blank lines and without one final ";".
QStringList queryBody(QStringList query) {
    while (!query.isEmpty() && isBlank(query.last()))
        query.removeLast();
    if (!query.isEmpty()) {
        QString& last = query.last();
        while (!last.isEmpty() && last.back().isSpace())
            last.chop(1);
        if (last.endsWith(QLatin1Char(';'))) last.chop(1);
    }
    return query;
}

// The first table the query reads (after its first FROM), as written;
// "<Tabla>" for the user to fill in when there is none.
QString masterTable(const QStringList& query) {
    static const QRegularExpression from(
        QStringLiteral(R"(\bFROM\s+((?:"[^"]+"|[A-Za-z][\w$#]*)(?:\s*\.\s*(?:"[^"]+"|[A-Za-z][\w$#]*))?))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = from.match(query.join(QLatin1Char('\n')));
    if (!match.hasMatch()) return QStringLiteral("<Tabla>");
    // Blanks around the dot of OWNER . TABLE go; those of a quoted name stay.
    static const QRegularExpression dot(QStringLiteral(R"(\s*\.\s*(?=[^"]*(?:"[^"]*"[^"]*)*$))"));
    return match.captured(1).replace(dot, QStringLiteral("."));
}

}  // namespace

QString viewCheck(const ViewForm& form) {
    if (form.name.isEmpty()) return QStringLiteral("Debe introducir un nombre");
    if (form.materialized && form.refresh != RefreshKind::Never && form.period.isEmpty())
        return QStringLiteral("Debe indicar la periodicidad del refresco");
    if (isBlank(form.query.join(QString())))
        return QStringLiteral("Debe indicar la consulta asociada a la vista");
    return {};
}

QStringList viewStatement(const ViewForm& form, int tabWidth) {
    const QString in = indent(tabWidth);
    QStringList lines = commentLines(form.comment);
    // A fast refresh needs a log on the table the view reads, made first.
    if (form.materialized && form.refresh == RefreshKind::Fast) {
        lines << QString() << QStringLiteral("-- Vista materializada LOG para refresco RÁPIDO")
              << QStringLiteral("CREATE MATERIALIZED VIEW LOG ON ") + masterTable(form.query)
              << QStringLiteral("INCLUDING NEW VALUES;");
    }
    lines << QString();
    if (!form.materialized) {
        lines << QStringLiteral("CREATE OR REPLACE VIEW ") + form.name;
    } else {
        lines << QStringLiteral("CREATE MATERIALIZED VIEW ") + form.name << in + refreshClause(form.refresh);
        if (form.refresh != RefreshKind::Never) {
            lines << in + QStringLiteral("START WITH SYSDATE")
                  << in + QStringLiteral("NEXT SYSDATE + ") + form.period + refreshUnitTerm(form.unit);
        }
    }
    lines << in + QStringLiteral("AS");
    for (const QString& line : queryBody(form.query))
        lines << in + line;
    lines.last() += QLatin1Char(';');
    return lines;
}

QString viewErrorMessage() {
    return QStringLiteral(
        "Se ha producido un error al crear la vista. Consulte su sentencia en \"Ver SQL.\"");
}

}  // namespace orv::builders
