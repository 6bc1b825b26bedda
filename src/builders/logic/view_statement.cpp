#include "builders/logic/view_statement.h"

#include "builders/logic/statement_text.h"

namespace orv::builders {

namespace {

std::string refreshClause(RefreshKind kind) {
    switch (kind) {
        case RefreshKind::Never:
            return "NEVER REFRESH";
        case RefreshKind::Fast:
            return "REFRESH FAST";
        case RefreshKind::Complete:
            return "REFRESH COMPLETE";
        case RefreshKind::Force:
            return "REFRESH FORCE";
    }
    return "";
}

// The query without its closing blank lines and without one final ";".
std::vector<std::string> queryBody(std::vector<std::string> query) {
    while (!query.empty() && allBlank({query.back()}))
        query.pop_back();
    if (!query.empty()) {
        std::string& last = query.back();
        std::size_t end = last.find_last_not_of(" \t\r");
        if (end != std::string::npos && last[end] == ';') last.erase(end);
    }
    return query;
}

}  // namespace

std::optional<std::string> checkViewForm(const ViewForm& form) {
    if (form.name.empty()) return "Debe introducir un nombre";
    if (form.materialized && form.refresh != RefreshKind::Never && form.period.empty())
        return "Debe indicar la periodicidad del refresco";
    if (allBlank(form.query)) return "Debe indicar la consulta asociada a la vista";
    return std::nullopt;
}

std::vector<std::string> viewStatement(const ViewForm& form, int tabWidth) {
    const std::string in = indent(tabWidth);
    std::vector<std::string> lines;
    appendCommentLines(lines, form.comment);
    if (form.refresh == RefreshKind::Fast) {
        lines.insert(lines.end(), {"", "-- Vista materializada LOG para refresco RÁPIDO",
                                   "CREATE MATERIALIZED VIEW <LOG> ON <Tabla>", "INCLUDING NEW VALUES;"});
    }
    lines.emplace_back();
    if (!form.materialized) {
        lines.push_back("CREATE OR REPLACE VIEW " + form.name);
    } else {
        lines.push_back("CREATE MATERIALIZED VIEW " + form.name);
        lines.push_back(in + refreshClause(form.refresh));
        if (form.refresh != RefreshKind::Never) {
            lines.push_back(in + "START WITH SYSDATE");
            lines.push_back(in + "NEXT SYSDATE + " + form.period + refreshUnitTerm(form.unit));
        }
    }
    lines.push_back(in + "AS");
    for (const std::string& line : queryBody(form.query))
        lines.push_back(in + line);
    closeStatement(lines);
    return lines;
}

std::string viewErrorMessage() {
    return "Se ha producido un error al crear la vista. Consulte su sentencia en \"Ver SQL.\"";
}

}  // namespace orv::builders
