#pragma once

// One PL/SQL scalar value as the interpreter holds it.

#include <string>

namespace orv::localdb::plsql {

struct Value {
    enum class Type { Null, Number, Text, Date, Boolean };
    Type type = Type::Null;
    // Number: Oracle's canonical text ("12", "-.5"); Text: the characters;
    // Date: canonical "YYYY-MM-DD HH24:MI:SS".
    std::string text;
    bool boolean = false;

    bool isNull() const { return type == Type::Null; }

    static Value null() { return {}; }
    static Value number(std::string canonical) { return {Type::Number, std::move(canonical), false}; }
    // Oracle has no empty string: '' is NULL.
    static Value textValue(std::string characters) {
        if (characters.empty()) return {};
        return {Type::Text, std::move(characters), false};
    }
    static Value date(std::string canonical) { return {Type::Date, std::move(canonical), false}; }
    static Value booleanValue(bool b) { return {Type::Boolean, {}, b}; }
};

}  // namespace orv::localdb::plsql
