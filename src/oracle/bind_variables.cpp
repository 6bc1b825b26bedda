/*
 * Keeps bind variables in a vector searched linearly by normalized name, so every call accepts a
 * name with or without the colon and in any case. declare adds a variable or retypes an existing
 * one, while set and get require a prior declare and throw AccessError otherwise.
 */
#include "oracle/bind_variables.h"

#include <cctype>

namespace orv::oracle {

std::string BindVariables::normalizedName(std::string_view name) {
    // Only one leading colon is removed. toupper is given an unsigned char, which avoids undefined
    // behavior for bytes above 127.
    if (!name.empty() && name.front() == ':') name.remove_prefix(1);
    std::string result(name);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

void BindVariables::declare(std::string_view name, BindVariable::Type type) {
    // Redeclaring changes only the type; the stored value and the entry's position are kept.
    if (BindVariable* existing = find(name)) {
        existing->type = type;
        return;
    }
    variables_.push_back({normalizedName(name), type, std::nullopt});
}

void BindVariables::set(std::string_view name, std::optional<std::string> value) {
    BindVariable* variable = find(name);
    if (!variable) throw AccessError("La variable :" + normalizedName(name) + " no está declarada");
    // The empty string is NULL for Oracle.
    if (value && value->empty()) value.reset();
    // Both an explicit NULL and "" end up as nullopt, so a value stored through set is never an
    // empty string.
    variable->value = std::move(value);
}

void BindVariables::set(std::string_view name, long long value) {
    set(name, std::to_string(value));
}

std::optional<std::string> BindVariables::get(std::string_view name) const {
    const BindVariable* variable = find(name);
    if (!variable) throw AccessError("La variable :" + normalizedName(name) + " no está declarada");
    return variable->value;
}

bool BindVariables::isDeclared(std::string_view name) const {
    return find(name) != nullptr;
}

BindVariable* BindVariables::find(std::string_view name) {
    std::string key = normalizedName(name);
    for (BindVariable& v : variables_) {
        if (v.name == key) return &v;
    }
    return nullptr;
}

const BindVariable* BindVariables::find(std::string_view name) const {
    // Reuses the non-const lookup, which only reads variables_.
    return const_cast<BindVariables*>(this)->find(name);
}

}  // namespace orv::oracle
