/*
 * Implements the built-in procedures a PL/SQL block can call, plus the lookup and argument binding
 * the interpreter uses to reach them. makeBuiltins builds a table in which each entry pairs a
 * package and procedure name with its parameter list and a run function. findBuiltin builds that
 * table once, in a function-local static, and searches it. argumentsInOrder maps a call's
 * arguments onto an entry's parameters. Each run function then reads its values from
 * BuiltinCall::args and writes OUT values back into the same vector. The DBMS_OUTPUT entries go
 * through the host's output buffer, REFRESH goes through the host's DDL context, and
 * RAISE_APPLICATION_ERROR ends by throwing.
 */
#include "localdb/plsql/plsql_builtins.h"

#include <cmath>

#include "localdb/ddl/materialized_views.h"
#include "localdb/functions/date_format.h"
#include "localdb/functions/number_format.h"
#include "localdb/plsql/dbms_output.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"
#include "oracle/oracle_error.h"

namespace orv::localdb::plsql {

using oracle::OracleError;

// None and Null both yield null, since None only marks a parameter as required. SysDate is read at
// each call, not once. Number builds the value from defaultText, for example "20000" for ENABLE's
// BUFFER_SIZE.
Value BuiltinParam::defaultValue() const {
    switch (fallback) {
        case Default::None:
        case Default::Null:
            return Value::null();
        case Default::SysDate:
            return Value::date(canonicalDate(currentDateTime()));
        case Default::Text:
            return Value::textValue(defaultText);
        case Default::Number:
            return Value::number(defaultText);
        case Default::False:
            return Value::booleanValue(false);
    }
    // Reached only by an enum value outside the listed cases.
    return Value::null();
}

namespace {

using P = BuiltinParam;
using D = BuiltinParam::Default;

// A null argument counts as 0. Otherwise the text is parsed and rounded half away from zero, so
// "2.5" gives 3 and "-2.5" gives -3. Text that does not parse raises ORA-06502.
long long integerArg(const Value& v) {
    if (v.isNull()) return 0;
    std::optional<double> d = parseNumberText(v.text);
    if (!d) throw oracle::oraError(6502, {": character to number conversion error"});
    return std::llround(*d);
}

void outputEnable(BuiltinCall& c) {
    std::optional<long long> size;
    // A null BUFFER_SIZE passes nullopt to enable; any other value passes the rounded integer.
    if (!c.args[0].isNull()) size = integerArg(c.args[0]);
    c.host->output().enable(size);
}

void outputDisable(BuiltinCall& c) {
    c.host->output().disable();
}

void outputPut(BuiltinCall& c) {
    c.host->output().put(c.textOf(c.args[0]));
}

void outputPutLine(BuiltinCall& c) {
    c.host->output().putLine(c.textOf(c.args[0]));
}

void outputNewLine(BuiltinCall& c) {
    c.host->output().newLine();
}

void outputGetLine(BuiltinCall& c) {
    // A status of 0 comes with the line read; when no line is available, LINE becomes null and
    // STATUS becomes 1.
    std::optional<std::string> line = c.host->output().getLine();
    c.args[0] = line ? Value::textValue(*line) : Value::null();
    c.args[1] = Value::number(line ? "0" : "1");
}

// GET_LINES into a bind variable: the lines joined with line feeds (a
// scalar bind cannot hold an array).
void outputGetLines(BuiltinCall& c) {
    // A null, zero or negative count is passed to getLines as 0.
    long long wanted = c.args[1].isNull() ? 0 : integerArg(c.args[1]);
    std::vector<std::string> lines =
        c.host->output().getLines(wanted > 0 ? static_cast<std::size_t>(wanted) : 0);
    std::string joined;
    for (std::size_t k = 0; k < lines.size(); ++k)
        joined += (k ? "\n" : "") + lines[k];
    c.args[0] = Value::textValue(joined);
    c.args[1] = Value::number(std::to_string(lines.size()));
}

void raiseApplicationError(BuiltinCall& c) {
    long long code = integerArg(c.args[0]);
    // Only -20999 through -20000 are accepted. For example, -20001 raises ORA-20001 because the
    // sign is flipped when the error is thrown.
    if (code < -20999 || code > -20000) {
        throw OracleError::ora(21000, "error number argument to raise_application_error of " +
                                          std::to_string(code) + " is out of range");
    }
    std::string message = c.textOf(c.args[1]);
    // The message is cut to its first 2048 bytes.
    if (message.size() > 2048) message.resize(2048);
    throw OracleError::ora(static_cast<int>(-code), message);
}

// A string of only whitespace comes back empty. find_first_not_of yields npos, which erases
// everything, and npos + 1 wraps to 0, which erases nothing more.
std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(" \t\r\n"));
    s.erase(s.find_last_not_of(" \t\r\n") + 1);
    return s;
}

// A name in double quotes keeps its case with the quotes removed; any other name is uppercased.
// For example, " scott " becomes SCOTT and "\"Mixed\"" becomes Mixed.
std::string unquotedName(const std::string& part) {
    std::string p = trimmed(part);
    if (p.size() >= 2 && p.front() == '"' && p.back() == '"') return p.substr(1, p.size() - 2);
    for (char& ch : p)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return p;
}

// DBMS_MVIEW.REFRESH('[owner.]name[, ...]', 'methods'): one method letter
// per view (C complete, F fast, ? force, A always = complete); a missing
// letter is force.
void mviewRefresh(BuiltinCall& c) {
    const std::string list = c.textOf(c.args[0]);
    const std::string methods = c.textOf(c.args[1]);
    std::vector<std::string> names;
    std::size_t start = 0;
    // Splits on commas and skips blank items, so "a, ,b" yields a and b. The <= test lets an empty
    // list run once and yield nothing.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        std::string item =
            trimmed(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!item.empty()) names.push_back(item);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // An empty or all-blank list raises ORA-12003 before anything is written.
    if (names.empty()) throw OracleError::ora(12003, "materialized view \"\" does not exist");
    // beginWrite comes before the DDL context is taken and before any view is refreshed.
    c.host->beginWrite();
    DdlContext context = c.host->ddlContext();
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::string owner = c.host->session().currentSchema;
        std::string name = names[k];
        // Only the first dot splits owner from name. For example, "s.v" refreshes view V owned by
        // S, while an unqualified name uses the session's current schema.
        std::size_t dot = name.find('.');
        if (dot != std::string::npos) {
            owner = unquotedName(name.substr(0, dot));
            name = name.substr(dot + 1);
        }
        name = unquotedName(name);
        // Method letters are matched to views by position. With methods "cf" and three views, the
        // views get C, F and then '?'.
        char method = k < methods.size()
                          ? static_cast<char>(std::toupper(static_cast<unsigned char>(methods[k])))
                          : '?';
        if (method == 'A') method = 'C';
        // Any letter other than C, F or ? falls back to force.
        if (method != 'C' && method != 'F' && method != '?') method = '?';
        refreshMaterializedView(context, owner, name, method);
    }
}

// The P fields are, in order, name, in, out, boolean, fallback and defaultText. For example,
// P{"LINE", false, true} is OUT-only and required, and NUMLINES is IN OUT with a null default.
std::vector<Builtin> makeBuiltins() {
    std::vector<Builtin> b;
    b.push_back(
        {"DBMS_OUTPUT", "ENABLE", {P{"BUFFER_SIZE", true, false, false, D::Number, "20000"}}, outputEnable});
    b.push_back({"DBMS_OUTPUT", "DISABLE", {}, outputDisable});
    b.push_back({"DBMS_OUTPUT", "PUT", {P{"A"}}, outputPut});
    b.push_back({"DBMS_OUTPUT", "PUT_LINE", {P{"A"}}, outputPutLine});
    b.push_back({"DBMS_OUTPUT", "NEW_LINE", {}, outputNewLine});
    b.push_back(
        {"DBMS_OUTPUT", "GET_LINE", {P{"LINE", false, true}, P{"STATUS", false, true}}, outputGetLine});
    b.push_back(
        {"DBMS_OUTPUT", "GET_LINES", {P{"LINES", false, true}, P{"NUMLINES", true, true}}, outputGetLines});
    b.push_back({"",
                 "RAISE_APPLICATION_ERROR",
                 {P{"NUM"}, P{"MSG"}, P{"KEEPERRORSTACK", true, false, true, D::False}},
                 raiseApplicationError});
    b.push_back(
        {"DBMS_MVIEW",
         "REFRESH",
         {P{"LIST"}, P{"METHOD", true, false, false, D::Null}, P{"ROLLBACK_SEG", true, false, false, D::Null},
          P{"PUSH_DEFERRED_RPC", true, false, true, D::False},
          P{"REFRESH_AFTER_ERRORS", true, false, true, D::False},
          P{"PURGE_OPTION", true, false, false, D::Number, "1"},
          P{"PARALLELISM", true, false, false, D::Number, "0"},
          P{"HEAP_SIZE", true, false, false, D::Number, "0"},
          P{"ATOMIC_REFRESH", true, false, true, D::False}, P{"NESTED", true, false, true, D::False}},
         mviewRefresh});
    // DBMS_JOB entries are appended after these, so on a duplicate name findBuiltin returns the
    // earlier entry.
    for (Builtin& job : jobBuiltins())
        b.push_back(std::move(job));
    return b;
}

}  // namespace

// A leading SYS is dropped only from three-part names, so {"SYS","DBMS_OUTPUT","PUT_LINE"} looks
// up DBMS_OUTPUT.PUT_LINE. A one-part name matches entries with an empty package. Names are
// compared exactly, as stored in uppercase. Empty or over-long lists return nullptr.
const Builtin* findBuiltin(const std::vector<std::string>& names) {
    static const std::vector<Builtin> builtins = makeBuiltins();
    std::size_t first = 0;
    if (names.size() == 3 && names[0] == "SYS") first = 1;
    const std::size_t count = names.size() - first;
    if (count == 0 || count > 2) return nullptr;
    const std::string package = count == 2 ? names[first] : std::string();
    const std::string& name = names.back();
    for (const Builtin& b : builtins)
        if (b.package == package && b.name == name) return &b;
    return nullptr;
}

// Positional argument k binds parameter k, and any positional argument after a named one is
// rejected. A named argument that is unknown, or that repeats an already bound slot, gives
// nullopt. So does a missing required parameter. For example, REFRESH('V', ATOMIC_REFRESH =>
// FALSE) binds slots 0 and 8, and every other slot stays nullptr.
std::optional<std::vector<const Expr*>> argumentsInOrder(const Builtin& b, const std::vector<ExprPtr>& args,
                                                         const std::vector<std::string>& argNames) {
    std::vector<const Expr*> bound(b.params.size(), nullptr);
    bool named = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string argName = k < argNames.size() ? argNames[k] : std::string();
        if (argName.empty()) {
            if (named || k >= b.params.size()) return std::nullopt;
            bound[k] = args[k].get();
            continue;
        }
        named = true;
        std::size_t p = 0;
        while (p < b.params.size() && argName != b.params[p].name)
            ++p;
        if (p == b.params.size() || bound[p]) return std::nullopt;
        bound[p] = args[k].get();
    }
    for (std::size_t p = 0; p < b.params.size(); ++p)
        if (!bound[p] && b.params[p].required()) return std::nullopt;
    return bound;
}

}  // namespace orv::localdb::plsql
