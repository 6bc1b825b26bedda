#pragma once

// The sequence builder's checks and the CREATE SEQUENCE statement it
// generates. In its five number fields -1 stands for a value not given.

#include <QString>
#include <QStringList>
#include <array>

namespace orv::builders {

inline constexpr long long kNotGiven = -1;

struct SequenceForm {
    QString owner;  // optional
    QString name;
    QStringList comment;
    long long minimum = kNotGiven;
    long long maximum = kNotGiven;
    long long start = kNotGiven;
    long long increment = kNotGiven;
    long long cache = kNotGiven;
    bool cycle = false;
    bool ordered = false;
};

// The five number fields, in the order of the form, with the value a field
// left empty takes and whether it never goes below -1 while edited.
struct SequenceNumberField {
    const char* controlName;
    long long emptyDefault;
    bool floorAtNotGiven;
};
const std::array<SequenceNumberField, 5>& sequenceNumberFields();

QString sequenceCheck(const SequenceForm& form);
QStringList sequenceStatement(const SequenceForm& form, int tabWidth);

}  // namespace orv::builders
