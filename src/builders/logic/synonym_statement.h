#pragma once

// The synonym builder's form and the CREATE SYNONYM statement it generates.

#include <optional>
#include <string>
#include <vector>

namespace orv::builders {

struct SynonymForm {
    std::string owner;  // "PUBLIC" while isPublic
    bool isPublic = false;
    std::string name;
    std::string objectOwner;  // optional
    std::string object;
    std::string databaseLink;  // optional
};

// The owner field while "Publico" is checked.
inline constexpr const char* kPublicOwner = "PUBLIC";

std::optional<std::string> checkSynonymForm(const SynonymForm& form);
std::vector<std::string> synonymStatement(const SynonymForm& form, int tabWidth);

}  // namespace orv::builders
