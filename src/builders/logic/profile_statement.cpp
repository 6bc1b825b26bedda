/*
 * Builds a CREATE PROFILE statement from sixteen lists, one per limit. A static table pairs each
 * list's control name with its keyword and with its one fixed non-default entry. profileStatement
 * walks the table and the form's limits by the same index and writes a padded keyword line for
 * each list not left at its default. The statement always starts with the CREATE line, so the
 * closing ";" goes on the last limit written, or on the CREATE line when no limit is written.
 */
#include "builders/logic/profile_statement.h"

#include "builders/logic/generated_lines.h"

namespace orv::builders {

namespace {

// The limit keywords are padded so that every value starts in one column.
constexpr int kKeywordColumn = 27;

}  // namespace

const std::array<ProfileLimit, kProfileLimitCount>& profileLimits() {
    // This function-local static is built on the first call and shared by every later call. Every
    // row except the last maps Ilimitado to UNLIMITED; the verify function's second entry is NULL,
    // which is written unchanged.
    static const std::array<ProfileLimit, kProfileLimitCount> limits = {{
        {"CmBxSesionesUsuario", "SESSIONS_PER_USER", "Ilimitado", "UNLIMITED"},
        {"CmBxCPUSesion", "CPU_PER_SESSION", "Ilimitado", "UNLIMITED"},
        {"CmBxCPULlamada", "CPU_PER_CALL", "Ilimitado", "UNLIMITED"},
        {"CmBxTConexion", "CONNECT_TIME", "Ilimitado", "UNLIMITED"},
        {"CmBxTInactividad", "IDLE_TIME", "Ilimitado", "UNLIMITED"},
        {"CmBxLecturasSesion", "LOGICAL_READS_PER_SESSION", "Ilimitado", "UNLIMITED"},
        {"CmBxLecturasLlamada", "LOGICAL_READS_PER_CALL", "Ilimitado", "UNLIMITED"},
        {"CmBxLimCombinados", "COMPOSITE_LIMIT", "Ilimitado", "UNLIMITED"},
        {"CmBxSGAPrivado", "PRIVATE_SGA", "Ilimitado", "UNLIMITED"},
        {"CmBxIniciosFallidos", "FAILED_LOGIN_ATTEMPTS", "Ilimitado", "UNLIMITED"},
        {"CmBxTVidaPass", "PASSWORD_LIFE_TIME", "Ilimitado", "UNLIMITED"},
        {"CmBxTUsoPass", "PASSWORD_REUSE_TIME", "Ilimitado", "UNLIMITED"},
        {"CmBxTUsoMaxPass", "PASSWORD_REUSE_MAX", "Ilimitado", "UNLIMITED"},
        {"CmBxTBloqPass", "PASSWORD_LOCK_TIME", "Ilimitado", "UNLIMITED"},
        {"CmBxTGraciaPass", "PASSWORD_GRACE_TIME", "Ilimitado", "UNLIMITED"},
        {"CmBxFVerifPass", "PASSWORD_VERIFY_FUNCTION", "NULL", "NULL"},
    }};
    return limits;
}

QString profileLimitValue(const ProfileLimit& limit, const QString& text) {
    // The null string returned here is what profileStatement tests with isNull, so both an empty
    // text and Defecto leave the limit out.
    if (text.isEmpty() || text == QLatin1String(kDefaultLimit)) return {};
    // For example, "Ilimitado" becomes "UNLIMITED"; any other text, such as a typed number, is
    // returned unchanged.
    if (text == QString::fromUtf8(limit.secondEntry)) return QString::fromUtf8(limit.secondValue);
    return text;
}

QString profileCheck(const ProfileForm& form) {
    // Only emptiness is tested, so a name made of blanks passes.
    if (form.name.isEmpty()) return QStringLiteral("Debe indicar el nombre");
    return {};
}

QStringList profileStatement(const ProfileForm& form, int tabWidth) {
    const QString in = indent(tabWidth);
    QStringList lines = {QStringLiteral("CREATE PROFILE ") + form.name + QStringLiteral(" LIMIT")};
    for (std::size_t i = 0; i < kProfileLimitCount; ++i) {
        const ProfileLimit& limit = profileLimits()[i];
        // form.limits shares its indices with the table, so limits[i] must hold the text of the
        // list described by row i.
        const QString value = profileLimitValue(limit, form.limits[i]);
        if (!value.isNull())
            lines << in + QString::fromUtf8(limit.keyword).leftJustified(kKeywordColumn) + value;
    }
    // lines is never empty here, because it starts with the CREATE line.
    lines.last() += QLatin1Char(';');
    return lines;
}

}  // namespace orv::builders
