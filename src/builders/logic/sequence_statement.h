#pragma once

// The sequence builder's form and the CREATE SEQUENCE statement it generates.
// In its five number fields -1 stands for a value not given.

#include <optional>
#include <string>
#include <vector>

namespace orv::builders {

inline constexpr long long kNotGiven = -1;

struct SequenceForm {
    std::string owner;  // optional
    std::string name;
    std::vector<std::string> comment;
    long long minimum = kNotGiven;
    long long maximum = kNotGiven;
    long long start = kNotGiven;
    long long increment = kNotGiven;
    long long cache = kNotGiven;
    bool cycle = false;
    bool ordered = false;
};

// The five number fields with the value a field left empty takes, in the
// order of the form. The flag tells the fields that never go below -1.
struct SequenceNumberField {
    const char* controlName;
    long long emptyDefault;
    bool floorAtNotGiven;
};
const std::vector<SequenceNumberField>& sequenceNumberFields();

// The message shown when a number field is left empty.
std::string emptyNumberFieldMessage();

std::optional<std::string> checkSequenceForm(const SequenceForm& form);
std::vector<std::string> sequenceStatement(const SequenceForm& form, int tabWidth);

}  // namespace orv::builders
