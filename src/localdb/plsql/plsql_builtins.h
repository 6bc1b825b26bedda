#pragma once

// The built-in procedures a block may call: DBMS_OUTPUT, DBMS_JOB,
// DBMS_MVIEW.REFRESH and RAISE_APPLICATION_ERROR.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "localdb/plsql/plsql_interpreter.h"
#include "localdb/plsql/plsql_tree.h"
#include "localdb/plsql/plsql_value.h"

namespace orv::localdb::plsql {

struct BuiltinParam {
    enum class Default { None, Null, SysDate, Text, Number, False };
    const char* name;
    bool in = true;
    bool out = false;
    bool boolean = false;
    Default fallback = Default::None;  // None: the argument is required
    const char* defaultText = "";

    bool required() const { return fallback == Default::None; }
    Value defaultValue() const;
};

// One call: the arguments in parameter order (OUT values are written back
// into args), and what a built-in needs from the interpreter.
struct BuiltinCall {
    Host* host = nullptr;
    std::vector<Value> args;
    std::vector<bool> given;
    std::function<std::string(const Value&)> textOf;
    // Runs or compiles a block of text in the same session.
    std::function<void(const std::string&, std::vector<oracle::BindVariable>&)> runBlock;
    std::function<void(const std::string&)> compileBlock;
};

struct Builtin {
    std::string package;  // "DBMS_OUTPUT", or empty for RAISE_APPLICATION_ERROR
    std::string name;
    std::vector<BuiltinParam> params;
    void (*run)(BuiltinCall&) = nullptr;
    bool sysOnly = false;  // callable by SYS only
};

// The built-in procedure a call names ([SYS.]package.procedure or
// procedure), or nullptr.
const Builtin* findBuiltin(const std::vector<std::string>& names);

// DBMS_JOB and DBMS_IJOB (plsql_dbms_job.cpp).
std::vector<Builtin> jobBuiltins();

// The arguments of a call of a built-in in its parameters' order, positional
// then named (nullptr where the default is taken); nullopt when they do not
// fit its parameters.
std::optional<std::vector<const Expr*>> argumentsInOrder(const Builtin& b, const std::vector<ExprPtr>& args,
                                                         const std::vector<std::string>& argNames);

}  // namespace orv::localdb::plsql
