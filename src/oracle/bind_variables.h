#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "oracle/connection.h"

namespace orv::oracle {

// The bind variables declared on a data set or query. Names are given with or
// without the leading colon, in any case; they are kept upper case without it.
// Executing passes them to the connection, which writes OUT values back.
class BindVariables {
  public:
    // Declares a variable (NULL until set). Declaring an existing name changes
    // its type and keeps its value.
    void declare(std::string_view name, BindVariable::Type type);
    // Sets the value of a declared variable; AccessError when it is not declared.
    void set(std::string_view name, std::optional<std::string> value);
    void set(std::string_view name, long long value);
    // The value (nullopt for NULL); AccessError when it is not declared.
    std::optional<std::string> get(std::string_view name) const;
    bool isDeclared(std::string_view name) const;
    void clear() { variables_.clear(); }

    std::vector<BindVariable>& list() { return variables_; }
    const std::vector<BindVariable>& list() const { return variables_; }

    static std::string normalizedName(std::string_view name);

  private:
    BindVariable* find(std::string_view name);
    const BindVariable* find(std::string_view name) const;
    std::vector<BindVariable> variables_;
};

}  // namespace orv::oracle
