#include "builders/logic/synonym_statement.h"

#include "builders/logic/statement_text.h"

namespace orv::builders {

std::optional<std::string> checkSynonymForm(const SynonymForm& form) {
    if (form.owner.empty()) return "Debe indicar el propietario del sinónimo";
    if (form.name.empty()) return "Debe indicar el nombre del sinónimo";
    if (form.object.empty()) return "Debe indicar el nombre del objeto";
    return std::nullopt;
}

std::vector<std::string> synonymStatement(const SynonymForm& form, int tabWidth) {
    std::vector<std::string> lines = {
        form.isPublic ? "CREATE " + form.owner + " SYNONYM " + form.name
                      : "CREATE SYNONYM " + form.owner + "." + form.name,
        indent(tabWidth) + "FOR " + (form.objectOwner.empty() ? "" : form.objectOwner + ".") + form.object +
            (form.databaseLink.empty() ? "" : "@" + form.databaseLink)};
    closeStatement(lines);
    return lines;
}

}  // namespace orv::builders
