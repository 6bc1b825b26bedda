#include "builders/logic/sequence_statement.h"

#include "builders/logic/statement_text.h"

namespace orv::builders {

const std::vector<SequenceNumberField>& sequenceNumberFields() {
    static const std::vector<SequenceNumberField> fields = {
        {"SpnEdtMin", 0, true},  {"SpnEdtMax", kNotGiven, true},   {"SpnEdtIni", 0, false},
        {"SpnEdtInc", 1, false}, {"SpnEdtCache", kNotGiven, true},
    };
    return fields;
}

std::string emptyNumberFieldMessage() {
    return "No pueden haber campos vacíos.\rSe reemplazará por el valor por defecto";
}

std::optional<std::string> checkSequenceForm(const SequenceForm& form) {
    if (form.name.empty()) return "Debe indicar un nombre";
    if (form.minimum != kNotGiven && form.maximum != kNotGiven && form.start > form.maximum)
        return "El valor de comienzo debe ser MENOR O IGUAL que el valor de fin";
    return std::nullopt;
}

std::vector<std::string> sequenceStatement(const SequenceForm& form, int tabWidth) {
    const std::string in = indent(tabWidth);
    std::vector<std::string> lines;
    appendCommentLines(lines, form.comment);
    lines.push_back("CREATE SEQUENCE " + (form.owner.empty() ? "" : form.owner + ".") + form.name);
    lines.push_back(in +
                    (form.minimum == kNotGiven ? "NOMINVALUE" : "MINVALUE " + std::to_string(form.minimum)));
    lines.push_back(in +
                    (form.maximum == kNotGiven ? "NOMAXVALUE" : "MAXVALUE " + std::to_string(form.maximum)));
    if (form.start != kNotGiven) lines.push_back(in + "START WITH " + std::to_string(form.start));
    if (form.increment != kNotGiven) lines.push_back(in + "INCREMENT BY " + std::to_string(form.increment));
    if (form.cache != kNotGiven) lines.push_back(in + "CACHE " + std::to_string(form.cache));
    lines.push_back(in + (form.cycle ? "CYCLE" : "NOCYCLE"));
    if (form.ordered) lines.push_back(in + "ORDER");
    closeStatement(lines);
    return lines;
}

}  // namespace orv::builders
