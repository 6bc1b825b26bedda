#include "builders/logic/profile_statement.h"

#include <algorithm>

#include "builders/logic/statement_text.h"

namespace orv::builders {

namespace {

// The limit keywords are padded so that every value starts in one column.
constexpr std::size_t kKeywordColumn = 27;

}  // namespace

const std::array<ProfileLimit, kProfileLimitCount>& profileLimits() {
    static const std::array<ProfileLimit, kProfileLimitCount> limits = {{
        {"CmBxSesionesUsuario", "Sesiones / usuario", "SESSIONS_PER_USER", "Ilimitado", "UNLIMITED"},
        {"CmBxCPUSesion", "CPU / sesión (0.01 seg)", "CPU_PER_SESSION", "Ilimitado", "UNLIMITED"},
        {"CmBxCPULlamada", "CPU / llamada (0.01 seg)", "CPU_PER_CALL", "Ilimitado", "UNLIMITED"},
        {"CmBxTConexion", "Tiempo de conexión (min)", "CONNECT_TIME", "Ilimitado", "UNLIMITED"},
        {"CmBxTInactividad", "Tiempo de inactividad (min)", "IDLE_TIME", "Ilimitado", "UNLIMITED"},
        {"CmBxLecturasSesion", "Lecturas lógicas / sesión", "LOGICAL_READS_PER_SESSION", "Ilimitado",
         "UNLIMITED"},
        {"CmBxLecturasLlamada", "Lecturas lógicas / llamada", "LOGICAL_READS_PER_CALL", "Ilimitado",
         "UNLIMITED"},
        {"CmBxLimCombinados", "Límites combinados", "COMPOSITE_LIMIT", "Ilimitado", "UNLIMITED"},
        {"CmBxSGAPrivado", "SGA privado (bytes)", "PRIVATE_SGA", "Ilimitado", "UNLIMITED"},
        {"CmBxIniciosFallidos", "Inicios de sesión fallidos", "FAILED_LOGIN_ATTEMPTS", "Ilimitado",
         "UNLIMITED"},
        {"CmBxTVidaPass", "Tiempo de vida del password (días)", "PASSWORD_LIFE_TIME", "Ilimitado",
         "UNLIMITED"},
        {"CmBxTUsoPass", "Tiempo de uso del password (días)", "PASSWORD_REUSE_TIME", "Ilimitado",
         "UNLIMITED"},
        {"CmBxTUsoMaxPass", "Tiempo de uso máx. del passw. (días)", "PASSWORD_REUSE_MAX", "Ilimitado",
         "UNLIMITED"},
        {"CmBxTBloqPass", "Tiempo de bloqueo del password (días)", "PASSWORD_LOCK_TIME", "Ilimitado",
         "UNLIMITED"},
        {"CmBxTGraciaPass", "Tiempo de gracia de passw (días)", "PASSWORD_GRACE_TIME", "Ilimitado",
         "UNLIMITED"},
        {"CmBxFVerifPass", "Función de verificación del password", "PASSWORD_VERIFY_FUNCTION", "NULL",
         "NULL"},
    }};
    return limits;
}

std::optional<std::string> profileLimitValue(const ProfileLimit& limit, const std::string& text) {
    if (text.empty() || text == kDefaultLimit) return std::nullopt;
    if (text == limit.secondEntry) return std::string(limit.secondValue);
    return text;
}

std::optional<std::string> checkProfileForm(const ProfileForm& form) {
    if (form.name.empty()) return "Debe indicar el nombre";
    return std::nullopt;
}

std::vector<std::string> profileStatement(const ProfileForm& form, int tabWidth) {
    const std::string in = indent(tabWidth);
    std::vector<std::string> lines = {"CREATE PROFILE " + form.name + " LIMIT"};
    for (std::size_t i = 0; i < kProfileLimitCount; ++i) {
        const ProfileLimit& limit = profileLimits()[i];
        if (std::optional<std::string> value = profileLimitValue(limit, form.limits[i])) {
            std::string keyword = limit.keyword;
            keyword.resize(std::max(keyword.size(), kKeywordColumn), ' ');
            lines.push_back(in + keyword + *value);
        }
    }
    closeStatement(lines);
    return lines;
}

}  // namespace orv::builders
