#pragma once

// The user builder's form and the CREATE USER statement it generates.

#include <optional>
#include <string>
#include <vector>

namespace orv::builders {

// What an editable list shows until a value is chosen or typed.
inline constexpr const char* kChoosePlaceholder = "Seleccionar...";

struct UserForm {
    std::string name;
    std::string password;
    std::string repeatedPassword;
    bool identifiedExternally = false;
    std::string defaultTablespace = kChoosePlaceholder;
    std::string temporaryTablespace = kChoosePlaceholder;
    bool defaultQuotaOn = false;
    std::string defaultQuota;  // an amount with its unit, copied as typed
    bool temporaryQuotaOn = false;
    std::string temporaryQuota;
    std::string profile;  // optional
    bool passwordExpired = false;
    bool locked = false;
};

std::optional<std::string> checkUserForm(const UserForm& form);
// The password is written as typed: the statement needs it, and the SQL view
// shows it.
std::vector<std::string> userStatement(const UserForm& form, int tabWidth);

}  // namespace orv::builders
