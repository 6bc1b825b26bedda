/*
 * Checks and writes a CREATE SEQUENCE statement. A number field equal to kNotGiven becomes its
 * NO-form for the minimum and maximum (NOMINVALUE, NOMAXVALUE) and is left out for START WITH,
 * INCREMENT BY and CACHE. The field table gives what an empty field becomes: 0 for the minimum and
 * the start, 1 for the increment, and kNotGiven for the maximum and the cache.
 */
#include "builders/logic/sequence_statement.h"

#include "builders/logic/generated_lines.h"

namespace orv::builders {

const std::array<SequenceNumberField, 5>& sequenceNumberFields() {
    static const std::array<SequenceNumberField, 5> fields = {{
        {"SpnEdtMin", 0, true},
        {"SpnEdtMax", kNotGiven, true},
        {"SpnEdtIni", 0, false},
        {"SpnEdtInc", 1, false},
        {"SpnEdtCache", kNotGiven, true},
    }};
    return fields;
}

QString sequenceCheck(const SequenceForm& form) {
    if (form.name.isEmpty()) return QStringLiteral("Debe indicar un nombre");
    // The start is compared with the maximum only when both limits are given, so a given maximum
    // together with NOMINVALUE skips this test. The start is never compared with the minimum.
    if (form.minimum != kNotGiven && form.maximum != kNotGiven && form.start > form.maximum)
        return QStringLiteral("El valor de comienzo debe ser MENOR O IGUAL que el valor de fin");
    return {};
}

QStringList sequenceStatement(const SequenceForm& form, int tabWidth) {
    const QString in = indent(tabWidth);
    auto clause = [&in](const char* keyword, long long value) {
        return in + QLatin1String(keyword) + QString::number(value);
    };
    QStringList lines = commentLines(form.comment);
    lines << QStringLiteral("CREATE SEQUENCE ") +
                 (form.owner.isEmpty() ? QString() : form.owner + QLatin1Char('.')) + form.name;
    lines << (form.minimum == kNotGiven ? in + QStringLiteral("NOMINVALUE")
                                        : clause("MINVALUE ", form.minimum));
    lines << (form.maximum == kNotGiven ? in + QStringLiteral("NOMAXVALUE")
                                        : clause("MAXVALUE ", form.maximum));
    if (form.start != kNotGiven) lines << clause("START WITH ", form.start);
    if (form.increment != kNotGiven) lines << clause("INCREMENT BY ", form.increment);
    if (form.cache != kNotGiven) lines << clause("CACHE ", form.cache);
    lines << in + (form.cycle ? QStringLiteral("CYCLE") : QStringLiteral("NOCYCLE"));
    if (form.ordered) lines << in + QStringLiteral("ORDER");
    // The CYCLE or NOCYCLE line is always present, so the ";" lands on that line or on ORDER.
    lines.last() += QLatin1Char(';');
    return lines;
}

}  // namespace orv::builders
