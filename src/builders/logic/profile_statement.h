#pragma once

// The profile builder's checks and the CREATE PROFILE statement it generates:
// one editable list per resource or password limit.

#include <QString>
#include <QStringList>
#include <array>

namespace orv::builders {

struct ProfileLimit {
    const char* controlName;
    const char* keyword;
    const char* secondEntry;  // the list's entry after "Defecto"
    const char* secondValue;  // what that entry writes
};

inline constexpr std::size_t kProfileLimitCount = 16;
// The lists in the order of the form and of the statement; the first nine
// are resource limits, the rest password limits.
const std::array<ProfileLimit, kProfileLimitCount>& profileLimits();

// The entry every list starts at; it leaves its limit out.
inline constexpr const char* kDefaultLimit = "Defecto";

struct ProfileForm {
    QString name;
    std::array<QString, kProfileLimitCount> limits;  // the lists' texts
    ProfileForm() { limits.fill(QLatin1String(kDefaultLimit)); }
};

// The value a list's text gives its limit: nothing (a null string) for
// "Defecto" or an empty text, the keyword of the second entry for it, a
// typed text as typed.
QString profileLimitValue(const ProfileLimit& limit, const QString& text);

QString profileCheck(const ProfileForm& form);
QStringList profileStatement(const ProfileForm& form, int tabWidth);

}  // namespace orv::builders
