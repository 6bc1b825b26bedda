#pragma once

// The profile builder's form and the CREATE PROFILE statement it generates:
// one editable list per resource or password limit.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orv::builders {

struct ProfileLimit {
    const char* controlName;
    const char* caption;
    const char* keyword;
    const char* secondEntry;  // the list's entry after "Defecto"
    const char* secondValue;  // what that entry writes
};

inline constexpr std::size_t kProfileLimitCount = 16;
// The lists in the order of the form and of the statement; the first nine
// are resource limits, the rest password limits.
const std::array<ProfileLimit, kProfileLimitCount>& profileLimits();
inline constexpr std::size_t kFirstPasswordLimit = 9;

// The entry every list starts at; it leaves its limit out.
inline constexpr const char* kDefaultLimit = "Defecto";

struct ProfileForm {
    std::string name;
    std::array<std::string, kProfileLimitCount> limits;  // the lists' texts
    ProfileForm() { limits.fill(kDefaultLimit); }
};

// The value a list's text gives its limit: nothing for "Defecto", the keyword
// of the second entry for it, a typed text as typed.
std::optional<std::string> profileLimitValue(const ProfileLimit& limit, const std::string& text);

std::optional<std::string> checkProfileForm(const ProfileForm& form);
std::vector<std::string> profileStatement(const ProfileForm& form, int tabWidth);

}  // namespace orv::builders
