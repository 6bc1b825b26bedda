#include "builders/logic/user_statement.h"

#include "builders/logic/statement_text.h"

namespace orv::builders {

std::optional<std::string> checkUserForm(const UserForm& form) {
    if (form.name.empty()) return "Debe indicar un nombre";
    if (form.defaultTablespace == kChoosePlaceholder) return "Debe seleccionar un tablespace por defecto";
    if (form.temporaryTablespace == kChoosePlaceholder) return "Debe seleccionar un tablespace temporal";
    if (form.defaultQuotaOn && form.defaultQuota.empty()) return "Debe indicar la cuota para el tablespace";
    if (form.temporaryQuotaOn && form.temporaryQuota.empty())
        return "Debe indicar la cuota para el tablespace temporal";
    if (!form.identifiedExternally && form.password != form.repeatedPassword)
        return "ERROR: Las contraseñas no coinciden";
    return std::nullopt;
}

std::vector<std::string> userStatement(const UserForm& form, int tabWidth) {
    const std::string in = indent(tabWidth);
    std::vector<std::string> lines = {
        "CREATE USER " + form.name,
        in + (form.identifiedExternally ? "IDENTIFIED EXTERNALLY" : "IDENTIFIED BY " + form.password),
        in + "DEFAULT TABLESPACE " + form.defaultTablespace,
        in + "TEMPORARY TABLESPACE " + form.temporaryTablespace,
    };
    if (form.defaultQuotaOn)
        lines.push_back(in + "QUOTA " + form.defaultQuota + " ON " + form.defaultTablespace);
    if (form.temporaryQuotaOn)
        lines.push_back(in + "QUOTA " + form.temporaryQuota + " ON " + form.temporaryTablespace);
    if (!form.profile.empty()) lines.push_back(in + "PROFILE " + form.profile);
    if (form.passwordExpired) lines.push_back(in + "PASSWORD EXPIRE");
    if (form.locked) lines.push_back(in + "ACCOUNT LOCK");
    closeStatement(lines);
    return lines;
}

}  // namespace orv::builders
