#include "localdb/plsql/plsql_interpreter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "localdb/functions/date_format.h"
#include "localdb/functions/number_format.h"
#include "localdb/plsql/dbms_output.h"
#include "localdb/plsql/plsql_builtins.h"
#include "localdb/plsql/plsql_parser.h"
#include "localdb/session/session_state.h"

namespace orv::localdb::plsql {

using oracle::BindVariable;
using oracle::OracleError;

namespace {

// The predefined exceptions of package STANDARD and the errors they stand for.
const std::pair<const char*, int> kPredefinedExceptions[] = {
    {"NO_DATA_FOUND", 1403},      {"TOO_MANY_ROWS", 1422},          {"ZERO_DIVIDE", 1476},
    {"VALUE_ERROR", 6502},        {"DUP_VAL_ON_INDEX", 1},          {"INVALID_NUMBER", 1722},
    {"INVALID_CURSOR", 1001},     {"CURSOR_ALREADY_OPEN", 6511},    {"LOGIN_DENIED", 1017},
    {"NOT_LOGGED_ON", 1012},      {"PROGRAM_ERROR", 6501},          {"STORAGE_ERROR", 6500},
    {"TIMEOUT_ON_RESOURCE", 51},  {"ROWTYPE_MISMATCH", 6504},       {"CASE_NOT_FOUND", 6592},
    {"COLLECTION_IS_NULL", 6531}, {"SUBSCRIPT_BEYOND_COUNT", 6533}, {"SUBSCRIPT_OUTSIDE_LIMIT", 6532},
    {"SELF_IS_NULL", 30625},      {"SYS_INVALID_ROWID", 1410},      {"ACCESS_INTO_NULL", 6530}};

std::optional<int> predefinedException(const std::string& name) {
    std::string n = name.rfind("STANDARD.", 0) == 0 ? name.substr(9) : name;
    for (const auto& [word, code] : kPredefinedExceptions)
        if (n == word) return code;
    return std::nullopt;
}

// Names SQL knows without parentheses.
bool isSqlPseudoFunction(const std::string& name) {
    static const char* const names[] = {
        "SYSDATE",        "SYSTIMESTAMP",    "USER",      "UID", "CURRENT_DATE", "CURRENT_TIMESTAMP",
        "LOCALTIMESTAMP", "SESSIONTIMEZONE", "DBTIMEZONE"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// A PL/SQL exception in flight.
struct Raised {
    int code = 0;                // Oracle error number, positive; 1 for a user-defined exception
    std::string message;         // "ORA-01403: no data found" (the full stack text)
    const void* user = nullptr;  // the declaration of a user-defined exception
    std::string userName;
    int line = 0;  // where it was raised
};

struct PlsqlException {
    Raised raised;
};

Raised fromOracleError(const OracleError& e) {
    Raised r;
    r.code = e.code();
    r.message = e.message();
    return r;
}

[[noreturn]] void raiseError(int code, const std::string& text) {
    throw PlsqlException{fromOracleError(OracleError::ora(code, text))};
}

[[noreturn]] void valueError(const std::string& detail = {}) {
    raiseError(6502, "PL/SQL: numeric or value error" + (detail.empty() ? std::string() : ": " + detail));
}

bool isIntegerText(const std::string& text, long long& out) {
    if (text.empty() || text.size() > 18) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// The canonical text of a number rounded to scale decimals (half away from
// zero, on the decimal digits); nullopt for texts in scientific notation.
std::optional<std::string> roundDecimal(const std::string& text, int scale) {
    if (scale < 0 || text.find_first_of("eE") != std::string::npos) return std::nullopt;
    const bool negative = !text.empty() && text[0] == '-';
    std::string body = negative ? text.substr(1) : text;
    std::size_t point = body.find('.');
    std::string whole = point == std::string::npos ? body : body.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
    if (fraction.size() <= static_cast<std::size_t>(scale)) return text;
    const bool up = fraction[static_cast<std::size_t>(scale)] >= '5';
    std::string digits = whole + fraction.substr(0, static_cast<std::size_t>(scale));
    if (up) {
        int k = static_cast<int>(digits.size()) - 1;
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9')
            digits[static_cast<std::size_t>(k--)] = '0';
        if (k < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<std::size_t>(k)];
    }
    std::string intPart = digits.substr(0, digits.size() - static_cast<std::size_t>(scale));
    std::string fracPart = digits.substr(digits.size() - static_cast<std::size_t>(scale));
    while (!fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size()));
    if (intPart.empty() && fracPart.empty()) return std::string("0");
    std::string out = (negative ? "-" : "") + intPart;
    if (!fracPart.empty()) out += "." + fracPart;
    return out;
}

double numberOf(const Value& v) {
    std::optional<double> d = parseNumberText(v.text);
    if (!d) valueError("character to number conversion error");
    return *d;
}

Token makeToken(Token::Kind kind, std::string value, const Token& at) {
    Token t;
    t.kind = kind;
    t.value = std::move(value);
    t.offset = at.offset;
    t.line = at.line;
    return t;
}

Token word(const char* w, const Token& at) {
    Token t = makeToken(Token::Kind::Identifier, w, at);
    t.text = w;
    return t;
}

Token opToken(const char* o, const Token& at) {
    Token t = makeToken(Token::Kind::Operator, o, at);
    t.text = o;
    return t;
}

// ---------------------------------------------------------------------------
// Runtime symbols

struct Variable {
    TypeSpec type;
    Value value;
    bool constant = false;
};

struct Record {
    std::vector<std::string> fields;
    std::vector<Value> values;
};

struct CursorState {
    const CursorDecl* decl = nullptr;
    bool open = false;
    SqlRows rows;
    std::size_t next = 0;
    long long rowCount = 0;
    std::optional<bool> found;  // nullopt before the first fetch
};

struct Frame {
    std::unordered_map<std::string, Variable> variables;
    std::unordered_map<std::string, Record> records;
    std::unordered_map<std::string, const Declaration*> exceptions;
    std::unordered_map<std::string, int> exceptionCodes;  // PRAGMA EXCEPTION_INIT
    std::unordered_map<std::string, CursorState> cursors;
};

// ---------------------------------------------------------------------------
// Compile-time scope

struct CompileSymbol {
    enum class Kind { Variable, Record, Exception, Cursor };
    Kind kind = Kind::Variable;
    bool constant = false;
    bool boolean = false;
    bool loopIndex = false;
    std::vector<std::string> fields;  // Record
    const CursorDecl* cursor = nullptr;
    const TypeSpec* type = nullptr;
};

// A SQL text ready to run: tokens with PL/SQL names replaced by binds.
struct BindRef {
    std::string bindName;            // as the statement names it
    std::vector<std::string> names;  // the variable (1 part) or record field (2 parts)
    const Expr* expr = nullptr;      // or an expression evaluated here
};

struct SqlText {
    std::vector<Token> tokens;
    std::string key;
    std::vector<BindRef> binds;
    std::vector<std::string> columns;
    bool forUpdate = false;
};

// Control flow out of a statement.
struct Flow {
    enum class Kind { Normal, Exit, Continue, Return };
    Kind kind = Kind::Normal;
    std::string label;
};

class Interpreter {
  public:
    Interpreter(Host& host, const std::vector<Token>& tokens, std::string_view sql,
                std::vector<BindVariable>& binds)
        : host_(host), t_(tokens), sql_(sql), binds_(binds) {}

    void compile(const Block& block) {
        compileScopes_.clear();
        compileBlock(block);
    }

    void run(const Block& block) {
        try {
            Flow flow = runBlock(block);
            (void)flow;
        } catch (PlsqlException& e) {
            const Raised& r = e.raised;
            const std::string at = "\nORA-06512: at line " + std::to_string(r.line);
            if (r.user && r.code == 1) {
                throw OracleError(6510, "ORA-06510: PL/SQL: unhandled user-defined exception" + at, r.line);
            }
            throw OracleError(r.code, r.message + at, r.line);
        }
    }

  private:
    // -----------------------------------------------------------------------
    // Compile errors

    [[noreturn]] void compileError(std::size_t token, const std::string& pls) const {
        throw plsqlCompileError(t_[token], sql_, pls);
    }

    // A PLS- error followed by the "Statement ignored" pair, as Oracle reports
    // an error inside a statement.
    [[noreturn]] void statementError(std::size_t token, std::size_t statementToken, const std::string& pls,
                                     bool sqlStatement = false) const {
        OracleError inner = plsqlCompileError(t_[token], sql_, pls);
        OracleError outer =
            plsqlCompileError(t_[statementToken], sql_,
                              sqlStatement ? "PL/SQL: SQL Statement ignored" : "PL/SQL: Statement ignored");
        throw OracleError(6550, inner.message() + "\n" + outer.message(), t_[token].line);
    }

    static std::string joined(const std::vector<std::string>& names) {
        std::string out;
        for (const auto& n : names)
            out += (out.empty() ? "" : ".") + n;
        return out;
    }

    // -----------------------------------------------------------------------
    // Compile: names and SQL

    const CompileSymbol* findSymbol(const std::string& name) const {
        for (auto it = compileScopes_.rbegin(); it != compileScopes_.rend(); ++it) {
            auto found = it->find(name);
            if (found != it->end()) return &found->second;
        }
        return nullptr;
    }

    void declareSymbol(const std::string& name, CompileSymbol symbol, std::size_t token) {
        auto& scope = compileScopes_.back();
        if (scope.count(name)) {
            compileError(token, "PLS-00371: at most one declaration for '" + name + "' is permitted");
        }
        scope.emplace(name, std::move(symbol));
    }

    TypeSpec resolveType(const TypeSpec& spec, std::size_t token) {
        if (spec.kind != TypeSpec::Kind::Anchored) return spec;
        TypeSpec out;
        out.notNull = spec.notNull;
        const auto& a = spec.anchor;
        if (a.size() == 1) {
            const CompileSymbol* s = findSymbol(a[0]);
            if (!s || s->kind != CompileSymbol::Kind::Variable || !s->type)
                compileError(token, "PLS-00201: identifier '" + a[0] + "' must be declared");
            out = *s->type;
            out.notNull = false;
            return out;
        }
        std::optional<ObjectRef> object;
        std::string column;
        if (a.size() == 2) {
            object = host_.resolve(std::nullopt, a[0]);
            column = a[1];
        } else if (a.size() == 3) {
            object = host_.resolve(a[0], a[1]);
            column = a[2];
        }
        const ColumnDesc* found = nullptr;
        if (object) {
            for (const ColumnDesc& c : object->columns)
                if (c.name == column) found = &c;
        }
        if (!found) {
            if (a.size() == 2 && findSymbol(a[0]) && findSymbol(a[0])->kind == CompileSymbol::Kind::Record) {
                // r.field%TYPE of a cursor record: taken as text or number at run time.
                out.kind = TypeSpec::Kind::Clob;
                return out;
            }
            compileError(token, "PLS-00201: identifier '" + joined(a) + "' must be declared");
        }
        const std::string& type = found->dataType;
        if (type == "NUMBER" || type == "FLOAT" || type == "BINARY_DOUBLE" || type == "BINARY_FLOAT") {
            out.kind = TypeSpec::Kind::Number;
            out.precision = found->precision;
            out.scale = found->scale;
            if (out.scale && *out.scale == 0 && out.precision) out.kind = TypeSpec::Kind::Number;
        } else if (type == "DATE") {
            out.kind = TypeSpec::Kind::Date;
        } else if (type.rfind("TIMESTAMP", 0) == 0) {
            out.kind = TypeSpec::Kind::Timestamp;
        } else if (type == "CHAR" || type == "NCHAR") {
            out.kind = TypeSpec::Kind::Char;
            out.length = found->dataLength;
        } else if (type == "VARCHAR2" || type == "NVARCHAR2" || type == "RAW") {
            out.kind = TypeSpec::Kind::Text;
            out.length = found->dataLength;
        } else {
            out.kind = TypeSpec::Kind::Clob;
        }
        return out;
    }

    void compileBlock(const Block& block) {
        compileScopes_.emplace_back();
        for (const Declaration& d : block.declarations)
            compileDeclaration(d);
        compileStatements(block.body);
        for (const Handler& h : block.handlers) {
            for (std::size_t k = 0; k < h.exceptions.size(); ++k) {
                const std::string& name = h.exceptions[k];
                if (name == "OTHERS") continue;
                const CompileSymbol* s = findSymbol(name);
                if ((s && s->kind == CompileSymbol::Kind::Exception) || predefinedException(name)) continue;
                compileError(h.tokens[k], "PLS-00201: identifier '" + name + "' must be declared");
            }
            ++handlerDepth_;
            compileStatements(h.body);
            --handlerDepth_;
        }
        compileScopes_.pop_back();
    }

    void compileDeclaration(const Declaration& d) {
        switch (d.kind) {
            case Declaration::Kind::Variable: {
                TypeSpec type = resolveType(d.type, d.type.token);
                if (d.type.notNull) type.notNull = true;
                auto stored = std::make_unique<TypeSpec>(type);
                if (d.init) {
                    compileExpr(*d.init, d.token);
                    if (type.kind == TypeSpec::Kind::Boolean) checkBooleanExpr(*d.init, d.token);
                }
                CompileSymbol s;
                s.kind = CompileSymbol::Kind::Variable;
                s.constant = d.constant;
                s.boolean = type.kind == TypeSpec::Kind::Boolean;
                s.type = stored.get();
                resolvedTypes_[&d] = std::move(stored);
                declareSymbol(d.name, s, d.token);
                break;
            }
            case Declaration::Kind::Exception: {
                CompileSymbol s;
                s.kind = CompileSymbol::Kind::Exception;
                declareSymbol(d.name, s, d.token);
                break;
            }
            case Declaration::Kind::ExceptionInit: {
                const CompileSymbol* s = findSymbol(d.name);
                if (!s || s->kind != CompileSymbol::Kind::Exception)
                    compileError(d.token, "PLS-00109: unknown exception name '" + d.name +
                                              "' in PRAGMA EXCEPTION_INIT");
                if (d.errorCode > 0 || d.errorCode < -1000000 || d.errorCode == -1403)
                    compileError(d.token, "PLS-00701: illegal ORACLE error number " +
                                              std::to_string(d.errorCode) + " for PRAGMA EXCEPTION_INIT");
                break;
            }
            case Declaration::Kind::Cursor: {
                const CursorDecl& c = *d.cursor;
                compileScopes_.emplace_back();
                for (std::size_t k = 0; k < c.params.size(); ++k) {
                    CompileSymbol p;
                    p.kind = CompileSymbol::Kind::Variable;
                    p.constant = true;
                    auto stored = std::make_unique<TypeSpec>(resolveType(c.paramTypes[k], d.token));
                    p.type = stored.get();
                    p.boolean = stored->kind == TypeSpec::Kind::Boolean;
                    cursorParamTypes_[&c].push_back(stored.get());
                    paramTypes_.push_back(std::move(stored));
                    compileScopes_.back().emplace(c.params[k], p);
                    if (c.paramDefaults[k]) compileExpr(*c.paramDefaults[k], d.token);
                }
                SqlText& text = prepareStatement(&c, c.queryBegin, c.queryEnd, 0, 0, c.queryBegin, true);
                compileScopes_.pop_back();
                CompileSymbol s;
                s.kind = CompileSymbol::Kind::Cursor;
                s.cursor = &c;
                s.fields = text.columns;
                declareSymbol(d.name, s, d.token);
                break;
            }
        }
    }

    void compileStatements(const StmtList& list) {
        for (const StmtPtr& s : list)
            compileStatement(*s);
    }

    // Checks that a target can be assigned.
    void compileTarget(const Expr& target, std::size_t statementToken) {
        if (target.kind == Expr::Kind::Bind) return;
        if (target.kind != Expr::Kind::Name) {
            statementError(target.begin, statementToken,
                           "PLS-00363: expression '" + std::string(t_[target.begin].text) +
                               "' cannot be used as an assignment target");
        }
        const CompileSymbol* s = findSymbol(target.names[0]);
        if (!s) {
            statementError(target.begin, statementToken,
                           "PLS-00201: identifier '" + target.names[0] + "' must be declared");
        }
        if (s->kind == CompileSymbol::Kind::Record && target.names.size() == 2) {
            statementError(target.begin, statementToken,
                           "PLS-00363: expression '" + joined(target.names) +
                               "' cannot be used as an assignment target");
        }
        if (s->kind != CompileSymbol::Kind::Variable || target.names.size() != 1 || s->constant) {
            statementError(target.begin, statementToken,
                           "PLS-00363: expression '" + joined(target.names) +
                               "' cannot be used as an assignment target");
        }
    }

    bool isBooleanExpr(const Expr& e) const {
        switch (e.kind) {
            case Expr::Kind::Literal:
                return e.literal.type == Value::Type::Boolean;
            case Expr::Kind::Compare:
            case Expr::Kind::IsNull:
            case Expr::Kind::Not:
            case Expr::Kind::And:
            case Expr::Kind::Or:
                return true;
            case Expr::Kind::Sql:
                return e.condition;
            case Expr::Kind::CursorAttribute:
                return e.attribute != "ROWCOUNT";
            case Expr::Kind::Case:
                return e.args.size() >= 2 && isBooleanExpr(*e.args.back());
            case Expr::Kind::Name: {
                const CompileSymbol* s = findSymbol(e.names[0]);
                return s && s->kind == CompileSymbol::Kind::Variable && s->boolean && e.names.size() == 1;
            }
            default:
                return false;
        }
    }

    void checkBooleanExpr(const Expr& e, std::size_t statementToken) {
        if (e.kind == Expr::Kind::Literal && e.literal.isNull()) return;
        if (e.kind == Expr::Kind::Bind) return;
        if (!isBooleanExpr(e))
            statementError(e.begin, statementToken, "PLS-00382: expression is of wrong type");
    }

    void compileExpr(const Expr& e, std::size_t statementToken) {
        switch (e.kind) {
            case Expr::Kind::Literal:
            case Expr::Kind::Bind:
                return;
            case Expr::Kind::Name: {
                const std::string& first = e.names[0];
                const CompileSymbol* s = findSymbol(first);
                if (s) {
                    if (s->kind == CompileSymbol::Kind::Record) {
                        if (e.names.size() != 2 ||
                            std::find(s->fields.begin(), s->fields.end(), e.names[1]) == s->fields.end()) {
                            statementError(e.begin, statementToken,
                                           "PLS-00302: component '" +
                                               (e.names.size() > 1 ? e.names[1] : first) +
                                               "' must be declared");
                        }
                        return;
                    }
                    if (s->kind != CompileSymbol::Kind::Variable || e.names.size() != 1) {
                        statementError(e.begin, statementToken,
                                       "PLS-00201: identifier '" + joined(e.names) + "' must be declared");
                    }
                    return;
                }
                if (e.names.size() == 1) {
                    if (first == "SQLCODE" || first == "SQLERRM") return;
                    if (isSqlPseudoFunction(first)) {
                        prepareExpression(e, statementToken);
                        return;
                    }
                    statementError(e.begin, statementToken,
                                   "PLS-00201: identifier '" + first + "' must be declared");
                }
                // owner.sequence.NEXTVAL, sequence.CURRVAL and the like: SQL.
                prepareExpression(e, statementToken);
                return;
            }
            case Expr::Kind::CursorAttribute: {
                if (e.names.size() == 1 && e.names[0] == "SQL") return;
                const CompileSymbol* s = findSymbol(joined(e.names));
                if (!s || s->kind != CompileSymbol::Kind::Cursor)
                    statementError(e.begin, statementToken,
                                   "PLS-00201: identifier '" + joined(e.names) + "' must be declared");
                return;
            }
            case Expr::Kind::Call: {
                if (e.names.size() == 1 && (e.names[0] == "SQLERRM" || e.names[0] == "SQLCODE")) {
                    for (const ExprPtr& a : e.args)
                        compileExpr(*a, statementToken);
                    return;
                }
                const CompileSymbol* s = findSymbol(e.names[0]);
                if (s && s->kind != CompileSymbol::Kind::Record) {
                    statementError(
                        e.begin, statementToken,
                        "PLS-00222: no function with name '" + e.names[0] + "' exists in this scope");
                }
                for (const ExprPtr& a : e.args)
                    compileExpr(*a, statementToken);
                if (!s && storedUnitExists(e.names)) {
                    statementError(e.begin, statementToken,
                                   "PLS-00999: implementation restriction (may be temporary) calls of stored "
                                   "subprograms (" +
                                       joined(e.names) + ") are not supported by the local database");
                }
                prepareExpression(e, statementToken);
                return;
            }
            case Expr::Kind::Sql:
                for (const ExprPtr& a : e.args)
                    compileExpr(*a, statementToken);
                prepareExpression(e, statementToken);
                return;
            case Expr::Kind::Case: {
                std::size_t k = e.op == "SIMPLE" ? 1 : 0;
                const std::size_t pairsEnd = e.attribute == "ELSE" ? e.args.size() - 1 : e.args.size();
                for (const ExprPtr& a : e.args)
                    compileExpr(*a, statementToken);
                if (e.op == "SEARCHED")
                    for (; k < pairsEnd; k += 2)
                        checkBooleanExpr(*e.args[k], statementToken);
                return;
            }
            case Expr::Kind::And:
            case Expr::Kind::Or:
            case Expr::Kind::Not:
                for (const ExprPtr& a : e.args) {
                    compileExpr(*a, statementToken);
                    checkBooleanExpr(*a, statementToken);
                }
                return;
            default:
                for (const ExprPtr& a : e.args) {
                    compileExpr(*a, statementToken);
                    if (e.kind != Expr::Kind::IsNull && e.kind != Expr::Kind::Compare && isBooleanExpr(*a) &&
                        !(a->kind == Expr::Kind::Literal))
                        statementError(a->begin, statementToken, "PLS-00382: expression is of wrong type");
                }
                return;
        }
    }

    // Does the expression need the engine (a function, CASE, LIKE, ...)?
    // Names and attributes inside it that only PL/SQL knows become binds.
    void collectPlsqlLeaves(const Expr& e, std::vector<const Expr*>& leaves,
                            std::size_t statementToken) const {
        switch (e.kind) {
            case Expr::Kind::Bind:
            case Expr::Kind::CursorAttribute:
                leaves.push_back(&e);
                return;
            case Expr::Kind::Name: {
                const CompileSymbol* s = findSymbol(e.names[0]);
                if (s || (e.names.size() == 1 && (e.names[0] == "SQLCODE" || e.names[0] == "SQLERRM"))) {
                    if (s && s->kind == CompileSymbol::Kind::Variable && s->boolean)
                        statementError(e.begin, statementToken, "PLS-00382: expression is of wrong type");
                    leaves.push_back(&e);
                }
                return;
            }
            case Expr::Kind::Call:
                if (e.names.size() == 1 && (e.names[0] == "SQLERRM" || e.names[0] == "SQLCODE")) {
                    leaves.push_back(&e);
                    return;
                }
                break;
            case Expr::Kind::Case:  // evaluated here: its conditions may be BOOLEAN
                leaves.push_back(&e);
                return;
            case Expr::Kind::Literal:
                if (e.literal.type == Value::Type::Boolean)
                    statementError(e.begin, statementToken, "PLS-00382: expression is of wrong type");
                return;
            default:
                break;
        }
        for (const ExprPtr& a : e.args)
            collectPlsqlLeaves(*a, leaves, statementToken);
    }

    void prepareExpression(const Expr& e, std::size_t statementToken) {
        std::vector<const Expr*> leaves;
        collectPlsqlLeaves(e, leaves, statementToken);
        std::sort(leaves.begin(), leaves.end(),
                  [](const Expr* a, const Expr* b) { return a->begin < b->begin; });
        auto text = std::make_unique<SqlText>();
        const Token& at = t_[e.begin];
        std::vector<Token> body;
        std::size_t leaf = 0;
        for (std::size_t k = e.begin; k < e.end; ++k) {
            if (leaf < leaves.size() && leaves[leaf]->begin == k) {
                const Expr* l = leaves[leaf++];
                std::string name = l->kind == Expr::Kind::Bind ? l->names[0] : "#E" + std::to_string(leaf);
                body.push_back(makeToken(Token::Kind::BindVariable, name, t_[k]));
                BindRef ref;
                ref.bindName = name;
                if (l->kind != Expr::Kind::Bind) ref.expr = l;
                text->binds.push_back(ref);
                k = l->end - 1;
                continue;
            }
            body.push_back(t_[k]);
        }
        std::vector<Token>& out = text->tokens;
        out.push_back(word("SELECT", at));
        if (e.condition) {
            out.push_back(word("CASE", at));
            out.push_back(word("WHEN", at));
            out.push_back(opToken("(", at));
            out.insert(out.end(), body.begin(), body.end());
            out.push_back(opToken(")", at));
            out.push_back(word("THEN", at));
            out.push_back(makeToken(Token::Kind::Number, "1", at));
            out.push_back(word("WHEN", at));
            out.push_back(word("NOT", at));
            out.push_back(opToken("(", at));
            out.insert(out.end(), body.begin(), body.end());
            out.push_back(opToken(")", at));
            out.push_back(word("THEN", at));
            out.push_back(makeToken(Token::Kind::Number, "0", at));
            out.push_back(word("END", at));
        } else {
            out.insert(out.end(), body.begin(), body.end());
        }
        out.push_back(word("FROM", at));
        out.push_back(word("DUAL", at));
        Token end;
        end.kind = Token::Kind::End;
        end.offset = t_[e.end > 0 ? e.end - 1 : 0].offset;
        end.line = t_[e.end > 0 ? e.end - 1 : 0].line;
        out.push_back(end);
        text->key = keyOf(out);
        try {
            text->columns = host_.prepare(text->tokens, text->key);
        } catch (const OracleError& error) {
            sqlError(error, e.begin, e.end, statementToken, false);
        }
        sqlTexts_[&e] = std::move(text);
    }

    static std::string keyOf(const std::vector<Token>& tokens) {
        std::string key = "PLSQL\x1e";
        for (const Token& t : tokens) {
            key += static_cast<char>('A' + static_cast<int>(t.kind));
            key += t.value;
            key += '\x1f';
        }
        return key;
    }

    // Turns an error of the engine at compile time into ORA-06550.
    [[noreturn]] void sqlError(const OracleError& error, std::size_t begin, std::size_t end,
                               std::size_t statementToken, bool sqlStatement) const {
        if (error.code() == 6550) throw error;
        std::string message = error.message();
        // ORA-00904 on a name: PL/SQL reports it as an undeclared identifier.
        if (!sqlStatement && error.code() == 904) {
            std::size_t q1 = message.find('"');
            std::size_t q2 = message.find('"', q1 + 1);
            std::string name =
                q1 != std::string::npos && q2 != std::string::npos ? message.substr(q1 + 1, q2 - q1 - 1) : "";
            std::size_t at = begin;
            for (std::size_t k = begin; k < end; ++k)
                if (t_[k].value == name) at = k;
            statementError(at, statementToken, "PLS-00201: identifier '" + name + "' must be declared");
        }
        const int line = error.line() > 0 ? error.line() : t_[begin].line;
        std::size_t at = begin;
        for (std::size_t k = begin; k < end; ++k) {
            if (t_[k].line == line) {
                at = k;
                break;
            }
        }
        if (sqlStatement) statementError(at, statementToken, "PL/SQL: " + message, true);
        statementError(at, statementToken, "PL/SQL: " + message);
    }

    // The columns of the tables and views a statement names: such a name in
    // the statement is the column, not a PL/SQL variable of the same name.
    std::unordered_set<std::string> columnsNamedIn(std::size_t begin, std::size_t end) {
        std::unordered_set<std::string> columns;
        std::unordered_set<std::string> tried;
        for (std::size_t k = begin; k < end; ++k) {
            const Token& t = t_[k];
            if (t.kind != Token::Kind::Identifier && t.kind != Token::Kind::QuotedIdentifier) continue;
            if (k > begin && t_[k - 1].isOp(".")) continue;
            std::optional<std::string> owner;
            std::string name = t.value;
            if (t_[k + 1].isOp(".") && k + 2 < end &&
                (t_[k + 2].kind == Token::Kind::Identifier ||
                 t_[k + 2].kind == Token::Kind::QuotedIdentifier)) {
                owner = t.value;
                name = t_[k + 2].value;
            }
            std::string key = (owner ? *owner + "." : "") + name;
            if (!tried.insert(key).second) continue;
            if (findSymbol(t.value) && !owner) {
                // A variable's own name is looked up as a table too: a table
                // of that name makes its columns hide variables.
            }
            std::optional<ObjectRef> object;
            try {
                object = host_.resolve(owner, name);
                if (!object && owner) object = host_.resolve(std::nullopt, t.value);
            } catch (const OracleError&) {
                object.reset();
            }
            if (object)
                for (const ColumnDesc& c : object->columns)
                    columns.insert(c.name);
        }
        return columns;
    }

    // Prepares a SQL statement of the block: the tokens [begin, end) less the
    // INTO clause [intoBegin, intoEnd), with PL/SQL names turned into binds.
    SqlText& prepareStatement(const void* node, std::size_t begin, std::size_t end, std::size_t intoBegin,
                              std::size_t intoEnd, std::size_t statementToken, bool query) {
        auto text = std::make_unique<SqlText>();
        if (query) {
            // SELECT ... FOR UPDATE: the rows are locked by taking the write
            // lock when the query runs; the clause itself is left out.
            int depth = 0;
            for (std::size_t k = begin; k + 1 < end; ++k) {
                if (t_[k].isOp("("))
                    ++depth;
                else if (t_[k].isOp(")"))
                    --depth;
                else if (depth == 0 && t_[k].isWord("FOR") && t_[k + 1].isWord("UPDATE")) {
                    text->forUpdate = true;
                    end = k;
                    break;
                }
            }
        }
        const std::unordered_set<std::string> columns = columnsNamedIn(begin, end);
        std::vector<Token>& out = text->tokens;
        // Inside INSERT ... VALUES (...) no column is in scope: a name there
        // is the variable even when a column has the same name.
        const bool insert = t_[begin].isWord("INSERT");
        int valuesDepth = -1;
        int depth = 0;
        for (std::size_t k = begin; k < end; ++k) {
            if (k == intoBegin && intoEnd > intoBegin) {
                k = intoEnd - 1;
                continue;
            }
            const Token& t = t_[k];
            if (t.isOp("(")) {
                ++depth;
            } else if (t.isOp(")")) {
                if (depth == valuesDepth) valuesDepth = -1;
                --depth;
            } else if (insert && t.isWord("VALUES") && t_[k + 1].isOp("(")) {
                valuesDepth = depth + 1;
            }
            const bool inValues = valuesDepth != -1 && depth >= valuesDepth;
            const bool nameToken =
                t.kind == Token::Kind::Identifier || t.kind == Token::Kind::QuotedIdentifier;
            if (nameToken && !(k > begin && t_[k - 1].isOp(".")) && !t_[k + 1].isOp("(") &&
                !t_[k + 1].isOp("=>")) {
                const CompileSymbol* s = findSymbol(t.value);
                if (s && s->kind == CompileSymbol::Kind::Record && t_[k + 1].isOp(".") && k + 2 < end) {
                    const std::string& field = t_[k + 2].value;
                    if (std::find(s->fields.begin(), s->fields.end(), field) == s->fields.end())
                        statementError(k + 2, statementToken,
                                       "PLS-00302: component '" + field + "' must be declared");
                    std::string name = "#R" + t.value + "." + field;
                    out.push_back(makeToken(Token::Kind::BindVariable, name, t));
                    text->binds.push_back({name, {t.value, field}, nullptr});
                    k += 2;
                    continue;
                }
                if (s && s->kind == CompileSymbol::Kind::Variable && !t_[k + 1].isOp(".") &&
                    (inValues || !columns.count(t.value))) {
                    if (s->boolean)
                        statementError(k, statementToken,
                                       "PL/SQL: ORA-00904: \"" + t.value + "\": invalid identifier", true);
                    std::string name = "#V" + t.value;
                    out.push_back(makeToken(Token::Kind::BindVariable, name, t));
                    if (std::none_of(text->binds.begin(), text->binds.end(),
                                     [&](const BindRef& b) { return b.bindName == name; }))
                        text->binds.push_back({name, {t.value}, nullptr});
                    continue;
                }
            }
            if (t.kind == Token::Kind::BindVariable) text->binds.push_back({t.value, {}, nullptr});
            out.push_back(t);
        }
        Token endToken;
        endToken.kind = Token::Kind::End;
        endToken.offset = t_[end].offset;
        endToken.line = t_[end].line;
        out.push_back(endToken);
        text->key = keyOf(out);
        try {
            text->columns = host_.prepare(text->tokens, text->key);
        } catch (const OracleError& error) {
            sqlError(error, begin, end, statementToken, true);
        }
        SqlText& result = *text;
        sqlTexts_[node] = std::move(text);
        return result;
    }

    void compileStatement(const Stmt& s) {
        const std::size_t st = s.begin;
        switch (s.kind) {
            case Stmt::Kind::Null:
            case Stmt::Kind::Return:
                return;
            case Stmt::Kind::Assign: {
                compileTarget(*s.target, st);
                compileExpr(*s.value, st);
                if (s.target->kind == Expr::Kind::Name) {
                    const CompileSymbol* sym = findSymbol(s.target->names[0]);
                    if (sym->boolean)
                        checkBooleanExpr(*s.value, st);
                    else if (isBooleanExpr(*s.value))
                        statementError(s.value->begin, st, "PLS-00382: expression is of wrong type");
                }
                return;
            }
            case Stmt::Kind::If:
                for (std::size_t k = 0; k < s.conditions.size(); ++k) {
                    compileExpr(*s.conditions[k], st);
                    checkBooleanExpr(*s.conditions[k], st);
                    compileStatements(s.branches[k]);
                }
                compileStatements(s.elseBranch);
                return;
            case Stmt::Kind::Case:
                if (s.value) compileExpr(*s.value, st);
                for (std::size_t k = 0; k < s.conditions.size(); ++k) {
                    compileExpr(*s.conditions[k], st);
                    if (!s.value) checkBooleanExpr(*s.conditions[k], st);
                    compileStatements(s.branches[k]);
                }
                compileStatements(s.elseBranch);
                return;
            case Stmt::Kind::Loop:
                ++loopDepth_;
                compileStatements(s.body);
                --loopDepth_;
                return;
            case Stmt::Kind::While:
                compileExpr(*s.value, st);
                checkBooleanExpr(*s.value, st);
                ++loopDepth_;
                compileStatements(s.body);
                --loopDepth_;
                return;
            case Stmt::Kind::ForRange: {
                compileExpr(*s.low, st);
                compileExpr(*s.high, st);
                compileScopes_.emplace_back();
                CompileSymbol index;
                index.kind = CompileSymbol::Kind::Variable;
                index.constant = true;
                index.loopIndex = true;
                index.type = &integerType_;
                compileScopes_.back().emplace(s.variable, index);
                ++loopDepth_;
                compileStatements(s.body);
                --loopDepth_;
                compileScopes_.pop_back();
                return;
            }
            case Stmt::Kind::ForCursor: {
                CompileSymbol record;
                record.kind = CompileSymbol::Kind::Record;
                if (!s.cursor.empty()) {
                    const CompileSymbol* c = findSymbol(s.cursor);
                    if (!c || c->kind != CompileSymbol::Kind::Cursor)
                        statementError(s.begin + 3, st,
                                       "PLS-00201: identifier '" + s.cursor + "' must be declared");
                    compileCursorArgs(*c->cursor, s.args, st);
                    record.fields = c->fields;
                } else {
                    record.fields = prepareStatement(&s, s.queryBegin, s.queryEnd, 0, 0, st, true).columns;
                }
                compileScopes_.emplace_back();
                compileScopes_.back().emplace(s.variable, record);
                ++loopDepth_;
                compileStatements(s.body);
                --loopDepth_;
                compileScopes_.pop_back();
                return;
            }
            case Stmt::Kind::Exit:
            case Stmt::Kind::Continue:
                if (loopDepth_ == 0 && (s.kind == Stmt::Kind::Continue || s.label.empty())) {
                    compileError(s.begin,
                                 "PLS-00376: illegal EXIT/CONTINUE statement; it must appear inside a loop");
                }
                if (s.value) {
                    compileExpr(*s.value, st);
                    checkBooleanExpr(*s.value, st);
                }
                return;
            case Stmt::Kind::Block:
                compileBlock(*s.block);
                return;
            case Stmt::Kind::Raise: {
                if (s.names.empty()) {
                    if (handlerDepth_ == 0)
                        compileError(s.begin,
                                     "PLS-00367: a RAISE statement with no exception name must be inside "
                                     "an exception handler");
                    return;
                }
                std::string name = joined(s.names);
                const CompileSymbol* sym = findSymbol(name);
                if ((sym && sym->kind == CompileSymbol::Kind::Exception) || predefinedException(name)) return;
                statementError(s.begin + 1, st, "PLS-00201: identifier '" + name + "' must be declared");
            }
            case Stmt::Kind::Call:
                compileCall(s);
                return;
            case Stmt::Kind::SelectInto: {
                SqlText& text =
                    prepareStatement(&s, s.queryBegin, s.queryEnd, s.intoBegin, s.intoEnd, st, true);
                for (const ExprPtr& target : s.into)
                    compileTarget(*target, st);
                if (text.columns.size() != s.into.size()) {
                    statementError(s.begin, st,
                                   text.columns.size() > s.into.size()
                                       ? "PL/SQL: ORA-00913: too many values"
                                       : "PL/SQL: ORA-00947: not enough values",
                                   true);
                }
                return;
            }
            case Stmt::Kind::Dml:
                prepareStatement(&s, s.queryBegin, s.queryEnd, 0, 0, st, false);
                return;
            case Stmt::Kind::Commit:
            case Stmt::Kind::Rollback:
            case Stmt::Kind::Savepoint:
            case Stmt::Kind::SetTransaction:
                return;
            case Stmt::Kind::Open:
            case Stmt::Kind::Fetch:
            case Stmt::Kind::Close: {
                const CompileSymbol* c = findSymbol(s.cursor);
                if (!c || c->kind != CompileSymbol::Kind::Cursor)
                    statementError(s.begin + 1, st,
                                   "PLS-00201: identifier '" + s.cursor + "' must be declared");
                if (s.kind == Stmt::Kind::Open) compileCursorArgs(*c->cursor, s.args, st);
                if (s.kind == Stmt::Kind::Fetch) {
                    for (const ExprPtr& target : s.into)
                        compileTarget(*target, st);
                    if (s.into.size() != c->fields.size())
                        statementError(
                            s.begin, st,
                            "PLS-00394: wrong number of values in the INTO list of a FETCH statement");
                }
                return;
            }
        }
    }

    void compileCursorArgs(const CursorDecl& c, const std::vector<ExprPtr>& args, std::size_t st) {
        std::size_t required = 0;
        for (std::size_t k = 0; k < c.params.size(); ++k)
            if (!c.paramDefaults[k]) required = k + 1;
        if (args.size() > c.params.size() || args.size() < required)
            statementError(st, st,
                           "PLS-00306: wrong number or types of arguments in call to '" + c.name + "'");
        for (const ExprPtr& a : args)
            compileExpr(*a, st);
    }

    void compileCall(const Stmt& s) {
        const std::string name = joined(s.names);
        const Builtin* builtin = findBuiltin(s.names);
        if (!builtin) {
            if (s.names.size() == 2 &&
                (s.names[0] == "DBMS_OUTPUT" || s.names[0] == "DBMS_JOB" || s.names[0] == "DBMS_MVIEW")) {
                statementError(s.begin + 2, s.begin,
                               "PLS-00302: component '" + s.names[1] + "' must be declared");
            }
            const CompileSymbol* sym = findSymbol(s.names[0]);
            if (sym) {
                statementError(s.begin, s.begin,
                               "PLS-00221: '" + s.names[0] + "' is not a procedure or is undefined");
            }
            if (s.names[0] == "DBMS_SQL" || s.names[0] == "DBMS_LOB" || s.names[0] == "UTL_FILE" ||
                s.names[0] == "DBMS_UTILITY" || s.names[0] == "DBMS_LOCK" || s.names[0] == "DBMS_SCHEDULER" ||
                s.names[0] == "DBMS_STATS" || storedUnitExists(s.names)) {
                statementError(s.begin, s.begin,
                               "PLS-00999: implementation restriction (may be temporary) calls of stored "
                               "subprograms (" +
                                   name + ") are not supported by the local database");
            }
            statementError(s.begin, s.begin, "PLS-00201: identifier '" + name + "' must be declared");
        }
        if (builtin->sysOnly && host_.session().user != "SYS")
            statementError(s.begin, s.begin, "PLS-00201: identifier '" + name + "' must be declared");
        std::vector<const Expr*> bound = bindArguments(*builtin, s.args, s.argNames, s.begin);
        for (std::size_t k = 0; k < bound.size(); ++k) {
            if (!bound[k]) continue;
            compileExpr(*bound[k], s.begin);
            if (builtin->params[k].out) compileTarget(*bound[k], s.begin);
            const bool wantBoolean = builtin->params[k].boolean;
            if (wantBoolean)
                checkBooleanExpr(*bound[k], s.begin);
            else if (isBooleanExpr(*bound[k]))
                statementError(
                    s.begin, s.begin,
                    "PLS-00306: wrong number or types of arguments in call to '" + s.names.back() + "'");
        }
    }

    bool storedUnitExists(const std::vector<std::string>& names) {
        try {
            std::optional<ObjectRef> object =
                names.size() >= 2 ? host_.resolve(names[0], names[1]) : host_.resolve(std::nullopt, names[0]);
            if (!object && names.size() >= 2) object = host_.resolve(std::nullopt, names[0]);
            return object && (object->objectType == "PROCEDURE" || object->objectType == "FUNCTION" ||
                              object->objectType == "PACKAGE" || object->objectType == "PACKAGE BODY" ||
                              object->objectType == "TYPE" || object->objectType == "SYNONYM");
        } catch (const OracleError&) {
            return false;
        }
    }

    // The arguments of a call in parameter order (nullptr for a default).
    std::vector<const Expr*> bindArguments(const Builtin& b, const std::vector<ExprPtr>& args,
                                           const std::vector<std::string>& argNames, std::size_t st) const {
        std::vector<const Expr*> bound(b.params.size(), nullptr);
        auto wrong = [&] {
            statementError(st, st,
                           "PLS-00306: wrong number or types of arguments in call to '" + b.name + "'");
        };
        bool named = false;
        for (std::size_t k = 0; k < args.size(); ++k) {
            const std::string argName = k < argNames.size() ? argNames[k] : std::string();
            if (argName.empty()) {
                if (named || k >= b.params.size()) wrong();
                bound[k] = args[k].get();
                continue;
            }
            named = true;
            std::size_t p = 0;
            while (p < b.params.size() && argName != b.params[p].name)
                ++p;
            if (p == b.params.size() || bound[p]) wrong();
            bound[p] = args[k].get();
        }
        for (std::size_t p = 0; p < b.params.size(); ++p)
            if (!bound[p] && b.params[p].required()) wrong();
        return bound;
    }

    // -----------------------------------------------------------------------
    // Run: symbols

    Variable* findVariable(const std::string& name) {
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
            auto found = (*it)->variables.find(name);
            if (found != (*it)->variables.end()) return &found->second;
        }
        return nullptr;
    }

    Record* findRecord(const std::string& name) {
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
            auto found = (*it)->records.find(name);
            if (found != (*it)->records.end()) return &found->second;
        }
        return nullptr;
    }

    CursorState* findCursor(const std::string& name) {
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
            auto found = (*it)->cursors.find(name);
            if (found != (*it)->cursors.end()) return &found->second;
        }
        return nullptr;
    }

    // The identity and code of an exception name.
    struct ExceptionRef {
        const void* user = nullptr;
        int code = 0;
        std::string name;
    };

    ExceptionRef findException(const std::string& name) {
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
            auto found = (*it)->exceptions.find(name);
            if (found != (*it)->exceptions.end()) {
                ExceptionRef ref{found->second, 1, name};
                for (auto f = frames_.rbegin(); f != frames_.rend(); ++f) {
                    auto code = (*f)->exceptionCodes.find(name);
                    if (code != (*f)->exceptionCodes.end()) {
                        ref.code = code->second;
                        break;
                    }
                }
                return ref;
            }
        }
        ExceptionRef ref;
        ref.code = predefinedException(name).value_or(0);
        ref.name = name;
        return ref;
    }

    // -----------------------------------------------------------------------
    // Run: values

    Value convert(const Value& v, const TypeSpec& type) {
        if (v.isNull()) {
            if (type.notNull) valueError();
            return v;
        }
        const NlsSettings& nls = host_.session().nls;
        switch (type.kind) {
            case TypeSpec::Kind::Boolean:
                if (v.type != Value::Type::Boolean) valueError();
                return v;
            case TypeSpec::Kind::Number:
            case TypeSpec::Kind::Integer: {
                if (v.type == Value::Type::Boolean || v.type == Value::Type::Date) valueError();
                Value n = v.type == Value::Type::Number ? v : textToNumber(v);
                const bool integer = type.kind == TypeSpec::Kind::Integer;
                std::optional<int> scale = integer ? std::optional<int>(0) : type.scale;
                if (!scale && type.precision) scale = 0;
                if (!scale && !type.precision) return n;
                long long whole = 0;
                if (isIntegerText(n.text, whole)) {
                    if (type.precision && !integer) {
                        int digits = static_cast<int>(std::to_string(whole < 0 ? -whole : whole).size());
                        if (whole != 0 && digits > *type.precision - *scale)
                            valueError("number precision too large");
                    }
                    return n;
                }
                double d = numberOf(n);
                const double factor = std::pow(10.0, *scale);
                double rounded = std::round(d * factor) / factor;
                std::optional<std::string> decimal = roundDecimal(n.text, *scale);
                if (decimal) rounded = *parseNumberText(*decimal);
                if (type.precision && !integer) {
                    double limit = std::pow(10.0, *type.precision - *scale);
                    if (std::fabs(rounded) >= limit) valueError("number precision too large");
                }
                if (decimal) return Value::number(*decimal);
                if (*scale <= 0)
                    return Value::number(numberToText(static_cast<long long>(std::llround(rounded))));
                return Value::number(numberToText(rounded));
            }
            case TypeSpec::Kind::Text:
            case TypeSpec::Kind::Char:
            case TypeSpec::Kind::Clob: {
                if (v.type == Value::Type::Boolean) valueError();
                std::string text = textOf(v);
                if (type.length && text.size() > static_cast<std::size_t>(*type.length))
                    valueError("character string buffer too small");
                if (type.kind == TypeSpec::Kind::Char && type.length)
                    text.append(static_cast<std::size_t>(*type.length) - text.size(), ' ');
                return Value::textValue(std::move(text));
            }
            case TypeSpec::Kind::Date:
            case TypeSpec::Kind::Timestamp: {
                if (v.type == Value::Type::Date) return v;
                if (v.type != Value::Type::Text) valueError();
                if (type.kind == TypeSpec::Kind::Timestamp)
                    return Value::date(parseTimestamp(v.text, nls.timestampFormat, nls));
                try {
                    return Value::date(parseDate(v.text, nls.dateFormat, nls));
                } catch (const OracleError& e) {
                    throw PlsqlException{fromOracleError(e)};
                }
            }
            case TypeSpec::Kind::Anchored:
                return v;
        }
        return v;
    }

    static Value textToNumber(const Value& v) {
        std::optional<double> d = parseNumberText(v.text);
        if (!d) valueError("character to number conversion error");
        long long whole = 0;
        std::string trimmed = v.text;
        trimmed.erase(0, trimmed.find_first_not_of(' '));
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        if (isIntegerText(trimmed, whole)) return Value::number(std::to_string(whole));
        return Value::number(numberToText(*d));
    }

    std::string textOf(const Value& v) {
        switch (v.type) {
            case Value::Type::Null:
                return {};
            case Value::Type::Date: {
                const NlsSettings& nls = host_.session().nls;
                return formatDate(v.text, v.text.size() > 19 ? nls.timestampFormat : nls.dateFormat, nls);
            }
            case Value::Type::Boolean:
                valueError();
            default:
                return v.text;
        }
    }

    BindVariable bindOf(const std::string& name, const Value& v) {
        BindVariable b;
        b.name = name;
        switch (v.type) {
            case Value::Type::Null:
                b.type = BindVariable::Type::String;
                break;
            case Value::Type::Number:
                b.type = BindVariable::Type::Float;
                b.value = v.text;
                break;
            case Value::Type::Text:
                b.type = BindVariable::Type::String;
                b.value = v.text;
                break;
            case Value::Type::Date:
                b.type = BindVariable::Type::Date;
                b.value = v.text;
                break;
            case Value::Type::Boolean:
                valueError();
        }
        return b;
    }

    Value callerBind(const std::string& name) {
        const BindVariable* b = findCallerBind(name);
        if (!b) throw PlsqlException{fromOracleError(OracleError::ora(1008, "not all variables bound"))};
        if (!b->value || b->value->empty()) return Value::null();
        switch (b->type) {
            case BindVariable::Type::Integer:
            case BindVariable::Type::Float: {
                Value v = Value::textValue(*b->value);
                return textToNumber(v);
            }
            case BindVariable::Type::Date:
                return Value::date(*b->value);
            case BindVariable::Type::String:
                return Value::textValue(*b->value);
        }
        return Value::null();
    }

    BindVariable* findCallerBind(const std::string& name) {
        for (BindVariable& b : binds_)
            if (b.name == name) return &b;
        for (BindVariable& b : binds_) {
            std::string n = b.name;
            if (!n.empty() && n.front() == ':') n.erase(0, 1);
            for (char& c : n)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (n == name) return &b;
        }
        return nullptr;
    }

    void writeCallerBind(const std::string& name, const Value& v) {
        BindVariable* b = findCallerBind(name);
        if (!b) {
            BindVariable added;
            added.name = name;
            added.type = v.type == Value::Type::Number ? BindVariable::Type::Float
                         : v.type == Value::Type::Date ? BindVariable::Type::Date
                                                       : BindVariable::Type::String;
            if (v.type == Value::Type::Number) {
                long long whole = 0;
                if (isIntegerText(v.text, whole)) added.type = BindVariable::Type::Integer;
            }
            binds_.push_back(std::move(added));
            b = &binds_.back();
        }
        if (v.isNull()) {
            b->value.reset();
        } else if (v.type == Value::Type::Boolean) {
            valueError();
        } else if (v.type == Value::Type::Date && b->type != BindVariable::Type::Date) {
            b->value = textOf(v);
        } else {
            b->value = v.text;
        }
    }

    void assign(const Expr& target, const Value& v) {
        if (target.kind == Expr::Kind::Bind) {
            writeCallerBind(target.names[0], v);
            return;
        }
        Variable* var = findVariable(target.names[0]);
        var->value = convert(v, var->type);
    }

    Value runSql(const Expr& e) {
        SqlText& text = *sqlTexts_.at(&e);
        std::vector<BindVariable> binds = bindsFor(text);
        SqlRows rows = host_.query(text.tokens, text.key, binds, 1);
        if (rows.rows.empty() || rows.rows[0].empty()) return Value::null();
        Value v = rows.rows[0][0];
        if (e.condition) {
            if (v.isNull()) return Value::null();
            return Value::booleanValue(v.text == "1");
        }
        return v;
    }

    std::vector<BindVariable> bindsFor(const SqlText& text) {
        std::vector<BindVariable> binds = binds_;
        for (const BindRef& ref : text.binds) {
            if (ref.expr) {
                binds.push_back(bindOf(ref.bindName, eval(*ref.expr)));
            } else if (ref.names.size() == 1) {
                Variable* v = findVariable(ref.names[0]);
                binds.push_back(bindOf(ref.bindName, v ? v->value : Value::null()));
            } else if (ref.names.size() == 2) {
                binds.push_back(bindOf(ref.bindName, recordField(ref.names[0], ref.names[1])));
            } else if (!findCallerBind(ref.bindName)) {
                raiseError(1008, "not all variables bound");
            }
        }
        return binds;
    }

    Value recordField(const std::string& record, const std::string& field) {
        Record* r = findRecord(record);
        if (!r) return Value::null();
        for (std::size_t k = 0; k < r->fields.size(); ++k)
            if (r->fields[k] == field) return r->values[k];
        return Value::null();
    }

    static std::optional<bool> truth(const Value& v) {
        if (v.isNull()) return std::nullopt;
        return v.boolean;
    }

    int compareValues(const Value& a, const Value& b) {
        auto sign = [](double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; };
        if (a.type == Value::Type::Number || b.type == Value::Type::Number) {
            long long x = 0, y = 0;
            const Value na = a.type == Value::Type::Number ? a : textToNumber(a);
            const Value nb = b.type == Value::Type::Number ? b : textToNumber(b);
            if (isIntegerText(na.text, x) && isIntegerText(nb.text, y)) return x < y ? -1 : x > y ? 1 : 0;
            return sign(numberOf(na) - numberOf(nb));
        }
        if (a.type == Value::Type::Date || b.type == Value::Type::Date) {
            TypeSpec date;
            date.kind = TypeSpec::Kind::Date;
            const Value da = convert(a, date);
            const Value db = convert(b, date);
            return da.text < db.text ? -1 : da.text > db.text ? 1 : 0;
        }
        if (a.type == Value::Type::Boolean || b.type == Value::Type::Boolean) {
            return a.boolean == b.boolean ? 0 : a.boolean ? 1 : -1;
        }
        return a.text < b.text ? -1 : a.text > b.text ? 1 : 0;
    }

    Value eval(const Expr& e) {
        switch (e.kind) {
            case Expr::Kind::Literal:
                return e.literal;
            case Expr::Kind::Bind:
                return callerBind(e.names[0]);
            case Expr::Kind::Name: {
                if (e.names.size() == 1) {
                    if (Variable* v = findVariable(e.names[0])) return v->value;
                    if (e.names[0] == "SQLCODE") return Value::number(std::to_string(sqlCode()));
                    if (e.names[0] == "SQLERRM") return Value::textValue(sqlErrm());
                } else if (e.names.size() == 2 && findRecord(e.names[0])) {
                    return recordField(e.names[0], e.names[1]);
                }
                return runSql(e);
            }
            case Expr::Kind::CursorAttribute:
                return cursorAttribute(e);
            case Expr::Kind::Negate: {
                Value v = eval(*e.args[0]);
                if (v.isNull()) return v;
                if (v.type == Value::Type::Number) {
                    if (v.text == "0") return v;
                    return Value::number(v.text[0] == '-' ? v.text.substr(1) : "-" + v.text);
                }
                if (v.type == Value::Type::Text) {
                    Value n = textToNumber(v);
                    return Value::number(n.text == "0"      ? n.text
                                         : n.text[0] == '-' ? n.text.substr(1)
                                                            : "-" + n.text);
                }
                valueError();
            }
            case Expr::Kind::Arithmetic:
                return arithmetic(e);
            case Expr::Kind::Concat:
                return Value::textValue(textOf(eval(*e.args[0])) + textOf(eval(*e.args[1])));
            case Expr::Kind::Compare: {
                Value a = eval(*e.args[0]);
                Value b = eval(*e.args[1]);
                if (a.isNull() || b.isNull()) return Value::null();
                const int c = compareValues(a, b);
                const std::string& op = e.op;
                bool r = op == "="    ? c == 0
                         : op == "<>" ? c != 0
                         : op == "<"  ? c < 0
                         : op == ">"  ? c > 0
                         : op == "<=" ? c <= 0
                                      : c >= 0;
                return Value::booleanValue(r);
            }
            case Expr::Kind::IsNull:
                return Value::booleanValue(eval(*e.args[0]).isNull() != e.negated);
            case Expr::Kind::Not: {
                std::optional<bool> v = truth(eval(*e.args[0]));
                return v ? Value::booleanValue(!*v) : Value::null();
            }
            case Expr::Kind::And: {
                std::optional<bool> a = truth(eval(*e.args[0]));
                if (a && !*a) return Value::booleanValue(false);
                std::optional<bool> b = truth(eval(*e.args[1]));
                if (b && !*b) return Value::booleanValue(false);
                if (a && b) return Value::booleanValue(true);
                return Value::null();
            }
            case Expr::Kind::Or: {
                std::optional<bool> a = truth(eval(*e.args[0]));
                if (a && *a) return Value::booleanValue(true);
                std::optional<bool> b = truth(eval(*e.args[1]));
                if (b && *b) return Value::booleanValue(true);
                if (a && b) return Value::booleanValue(false);
                return Value::null();
            }
            case Expr::Kind::Case: {
                std::size_t k = 0;
                std::optional<Value> selector;
                if (e.op == "SIMPLE") selector = eval(*e.args[k++]);
                const std::size_t pairsEnd = e.attribute == "ELSE" ? e.args.size() - 1 : e.args.size();
                for (; k + 1 < pairsEnd + 1 && k < pairsEnd; k += 2) {
                    bool hit = false;
                    if (selector) {
                        Value v = eval(*e.args[k]);
                        hit = !selector->isNull() && !v.isNull() && compareValues(*selector, v) == 0;
                    } else {
                        hit = condition(*e.args[k]);
                    }
                    if (hit) return eval(*e.args[k + 1]);
                }
                if (e.attribute == "ELSE") return eval(*e.args.back());
                return Value::null();
            }
            case Expr::Kind::Call:
                if (e.names.size() == 1 && e.names[0] == "SQLERRM") {
                    if (e.args.empty()) return Value::textValue(sqlErrm());
                    Value n = eval(*e.args[0]);
                    return Value::textValue(messageForCode(n));
                }
                if (e.names.size() == 1 && e.names[0] == "SQLCODE")
                    return Value::number(std::to_string(sqlCode()));
                return runSql(e);
            case Expr::Kind::Sql:
                return runSql(e);
        }
        return Value::null();
    }

    Value arithmetic(const Expr& e) {
        Value a = eval(*e.args[0]);
        Value b = eval(*e.args[1]);
        if (a.isNull() || b.isNull()) return Value::null();
        long long x = 0, y = 0, r = 0;
        if (a.type == Value::Type::Number && b.type == Value::Type::Number && isIntegerText(a.text, x) &&
            isIntegerText(b.text, y)) {
            bool overflow = true;
            if (e.op == "+") overflow = __builtin_add_overflow(x, y, &r);
            if (e.op == "-") overflow = __builtin_sub_overflow(x, y, &r);
            if (e.op == "*") overflow = __builtin_mul_overflow(x, y, &r);
            if (!overflow) return Value::number(std::to_string(r));
        }
        if (a.type == Value::Type::Boolean || b.type == Value::Type::Boolean) valueError();
        // Decimals, dates and division: the engine's arithmetic.
        const Token& at = t_[e.begin];
        std::vector<Token> tokens = {word("SELECT", at),
                                     makeToken(Token::Kind::BindVariable, "#A", at),
                                     opToken(e.op == "+"   ? "+"
                                             : e.op == "-" ? "-"
                                             : e.op == "*" ? "*"
                                                           : "/",
                                             at),
                                     makeToken(Token::Kind::BindVariable, "#B", at),
                                     word("FROM", at),
                                     word("DUAL", at)};
        Token end;
        end.kind = Token::Kind::End;
        end.line = at.line;
        tokens.push_back(end);
        std::vector<BindVariable> binds = {bindOf("#A", a), bindOf("#B", b)};
        SqlRows rows = host_.query(tokens,
                                   "PLSQL\x1e"
                                   "ARITH" +
                                       e.op,
                                   binds, 1);
        return rows.rows.empty() ? Value::null() : rows.rows[0][0];
    }

    Value cursorAttribute(const Expr& e) {
        const std::string& a = e.attribute;
        if (e.names.size() == 1 && e.names[0] == "SQL") {
            if (a == "ISOPEN") return Value::booleanValue(false);
            if (!sqlFound_) return Value::null();
            if (a == "ROWCOUNT") return Value::number(std::to_string(sqlRowCount_));
            return Value::booleanValue(a == "FOUND" ? *sqlFound_ : !*sqlFound_);
        }
        CursorState* c = findCursor(e.names[0]);
        if (a == "ISOPEN") return Value::booleanValue(c && c->open);
        if (!c || !c->open) raiseError(1001, "invalid cursor");
        if (a == "ROWCOUNT") return Value::number(std::to_string(c->rowCount));
        if (!c->found) return Value::null();
        return Value::booleanValue(a == "FOUND" ? *c->found : !*c->found);
    }

    int sqlCode() const {
        if (handling_.empty()) return 0;
        const Raised& r = handling_.back();
        if (r.user && r.code == 1) return 1;
        if (r.code == 1403) return 100;
        return -r.code;
    }

    std::string sqlErrm() const {
        if (handling_.empty()) return "ORA-0000: normal, successful completion";
        const Raised& r = handling_.back();
        if (r.user && r.code == 1) return "User-Defined Exception";
        return r.message;
    }

    std::string messageForCode(const Value& n) {
        if (n.isNull()) return {};
        long long code = std::llround(numberOf(n.type == Value::Type::Number ? n : textToNumber(n)));
        if (code == 0) return "ORA-0000: normal, successful completion";
        if (code == 1) return "User-Defined Exception";
        if (code == 100) code = -1403;
        if (code > 0) return "-" + std::to_string(code) + ": non-ORACLE exception ";
        if (!handling_.empty() && -code == handling_.back().code) return handling_.back().message;
        static const std::map<long long, const char*> texts = {
            {1, "unique constraint (.) violated"},
            {1403, "no data found"},
            {1422, "exact fetch returns more than requested number of rows"},
            {1476, "divisor is equal to zero"},
            {1722, "invalid number"},
            {6502, "PL/SQL: numeric or value error"},
            {1001, "invalid cursor"},
            {6511, "PL/SQL: cursor already open"},
            {6592, "CASE not found while executing CASE statement"}};
        auto found = texts.find(-code);
        char number[32];
        std::snprintf(number, sizeof number, "ORA-%05lld", -code);
        if (found == texts.end())
            return std::string(number) + ": Message " + std::to_string(-code) + " not found";
        return std::string(number) + ": " + found->second;
    }

    // -----------------------------------------------------------------------
    // Run: blocks and statements

    Flow runBlock(const Block& block) {
        frames_.push_back(std::make_unique<Frame>());
        struct Pop {
            std::vector<std::unique_ptr<Frame>>& frames;
            ~Pop() { frames.pop_back(); }
        } pop{frames_};
        int line = t_[block.begin].line;
        try {
            for (const Declaration& d : block.declarations) {
                line = d.line;
                declare(d);
            }
        } catch (PlsqlException& e) {
            // An error while declaring is raised to the enclosing block.
            if (e.raised.line == 0) e.raised.line = line;
            throw;
        }
        try {
            return runStatements(block.body);
        } catch (PlsqlException& e) {
            const Handler* handler = findHandler(block, e.raised);
            if (!handler) throw;
            handling_.push_back(e.raised);
            struct PopHandling {
                std::vector<Raised>& stack;
                ~PopHandling() { stack.pop_back(); }
            } popHandling{handling_};
            return runStatements(handler->body);
        }
    }

    const Handler* findHandler(const Block& block, const Raised& r) {
        for (const Handler& h : block.handlers) {
            for (const std::string& name : h.exceptions) {
                if (name == "OTHERS") return &h;
                ExceptionRef ref = findException(name);
                if (ref.user) {
                    if (r.user == ref.user) return &h;
                    if (ref.code != 1 && !r.user && r.code == ref.code) return &h;
                    if (ref.code != 1 && r.user && r.code == ref.code) return &h;
                } else if (!r.user && ref.code != 0 && r.code == ref.code) {
                    return &h;
                } else if (r.user && r.code != 1 && ref.code == r.code) {
                    return &h;
                }
            }
        }
        return nullptr;
    }

    void declare(const Declaration& d) {
        Frame& frame = *frames_.back();
        switch (d.kind) {
            case Declaration::Kind::Variable: {
                Variable v;
                v.type = *resolvedTypes_.at(&d);
                v.constant = d.constant;
                if (d.init) {
                    v.value = convert(eval(*d.init), v.type);
                } else if (v.type.kind == TypeSpec::Kind::Char && v.type.length) {
                    v.value = Value::null();
                }
                frame.variables[d.name] = std::move(v);
                break;
            }
            case Declaration::Kind::Exception:
                frame.exceptions[d.name] = &d;
                break;
            case Declaration::Kind::ExceptionInit:
                frame.exceptionCodes[d.name] = -d.errorCode;
                break;
            case Declaration::Kind::Cursor: {
                CursorState c;
                c.decl = d.cursor.get();
                frame.cursors[d.name] = std::move(c);
                break;
            }
        }
    }

    Flow runStatements(const StmtList& list) {
        for (const StmtPtr& s : list) {
            Flow flow;
            try {
                if (host_.cancelRequested()) throw oracle::cancelledError();
                flow = runStatement(*s);
            } catch (PlsqlException& e) {
                if (e.raised.line == 0) e.raised.line = s->line;
                throw;
            } catch (const OracleError& error) {
                Raised r = fromOracleError(error);
                r.line = s->line;
                throw PlsqlException{r};
            }
            if (flow.kind != Flow::Kind::Normal) return flow;
        }
        return {};
    }

    bool condition(const Expr& e) {
        std::optional<bool> v = truth(eval(e));
        return v && *v;
    }

    // A loop body's flow: true when the loop ends (flow is then what the
    // loop passes on).
    static bool loopEnds(const Stmt& loop, Flow& flow) {
        if (flow.kind == Flow::Kind::Normal) return false;
        if (flow.kind == Flow::Kind::Return) return true;
        const bool mine = flow.label.empty() || flow.label == loop.label;
        if (flow.kind == Flow::Kind::Continue) {
            if (mine) {
                flow = {};
                return false;
            }
            return true;
        }
        if (mine) flow = {};
        return true;
    }

    Flow runStatement(const Stmt& s) {
        // Every statement sees its own SYSDATE, as each runs as its own SQL call.
        session().statementTime = canonicalTimestamp(currentDateTime());
        switch (s.kind) {
            case Stmt::Kind::Null:
                return {};
            case Stmt::Kind::Assign:
                assign(*s.target, eval(*s.value));
                return {};
            case Stmt::Kind::If:
                for (std::size_t k = 0; k < s.conditions.size(); ++k)
                    if (condition(*s.conditions[k])) return runStatements(s.branches[k]);
                return runStatements(s.elseBranch);
            case Stmt::Kind::Case: {
                std::optional<Value> selector;
                if (s.value) selector = eval(*s.value);
                for (std::size_t k = 0; k < s.conditions.size(); ++k) {
                    bool hit = false;
                    if (selector) {
                        Value v = eval(*s.conditions[k]);
                        hit = !selector->isNull() && !v.isNull() && compareValues(*selector, v) == 0;
                    } else {
                        hit = condition(*s.conditions[k]);
                    }
                    if (hit) return runStatements(s.branches[k]);
                }
                if (!s.hasElse) raiseError(6592, "CASE not found while executing CASE statement");
                return runStatements(s.elseBranch);
            }
            case Stmt::Kind::Loop:
                while (true) {
                    Flow flow = runStatements(s.body);
                    if (loopEnds(s, flow)) return flow;
                }
            case Stmt::Kind::While:
                while (condition(*s.value)) {
                    Flow flow = runStatements(s.body);
                    if (loopEnds(s, flow)) return flow;
                }
                return {};
            case Stmt::Kind::ForRange:
                return forRange(s);
            case Stmt::Kind::ForCursor:
                return forCursor(s);
            case Stmt::Kind::Exit:
            case Stmt::Kind::Continue:
                if (s.value && !condition(*s.value)) return {};
                return {s.kind == Stmt::Kind::Exit ? Flow::Kind::Exit : Flow::Kind::Continue, s.label};
            case Stmt::Kind::Return:
                return {Flow::Kind::Return, {}};
            case Stmt::Kind::Block: {
                Flow flow = runBlock(*s.block);
                if (flow.kind == Flow::Kind::Exit && !flow.label.empty() && flow.label == s.label) return {};
                return flow;
            }
            case Stmt::Kind::Raise:
                raise(s);
            case Stmt::Kind::Call:
                callBuiltin(s);
                return {};
            case Stmt::Kind::SelectInto:
                selectInto(s);
                return {};
            case Stmt::Kind::Dml: {
                SqlText& text = *sqlTexts_.at(&s);
                std::vector<BindVariable> binds = bindsFor(text);
                sqlRowCount_ = host_.dml(text.tokens, text.key, binds);
                sqlFound_ = sqlRowCount_ > 0;
                return {};
            }
            case Stmt::Kind::Commit:
            case Stmt::Kind::Rollback:
            case Stmt::Kind::Savepoint:
            case Stmt::Kind::SetTransaction: {
                std::vector<Token> tokens(t_.begin() + static_cast<std::ptrdiff_t>(s.queryBegin),
                                          t_.begin() + static_cast<std::ptrdiff_t>(s.queryEnd));
                Token end;
                end.kind = Token::Kind::End;
                end.offset = t_[s.queryEnd].offset;
                end.line = t_[s.queryEnd].line;
                tokens.push_back(end);
                host_.transactionControl(tokens);
                return {};
            }
            case Stmt::Kind::Open: {
                CursorState* c = findCursor(s.cursor);
                if (c->open) raiseError(6511, "PL/SQL: cursor already open");
                openCursor(*c, s.args);
                return {};
            }
            case Stmt::Kind::Fetch: {
                CursorState* c = findCursor(s.cursor);
                if (!c->open) raiseError(1001, "invalid cursor");
                if (c->next < c->rows.rows.size()) {
                    const auto& row = c->rows.rows[c->next++];
                    for (std::size_t k = 0; k < s.into.size(); ++k)
                        assign(*s.into[k], row[k]);
                    ++c->rowCount;
                    c->found = true;
                } else {
                    c->found = false;
                }
                return {};
            }
            case Stmt::Kind::Close: {
                CursorState* c = findCursor(s.cursor);
                if (!c->open) raiseError(1001, "invalid cursor");
                c->open = false;
                c->rows = {};
                return {};
            }
        }
        return {};
    }

    SessionState& session() { return host_.session(); }

    Flow forRange(const Stmt& s) {
        Value lowValue = eval(*s.low);
        Value highValue = eval(*s.high);
        if (lowValue.isNull() || highValue.isNull()) valueError();
        auto integerOf = [&](const Value& v) {
            double d = numberOf(v.type == Value::Type::Number ? v : textToNumber(v));
            return std::llround(d);
        };
        const long long low = integerOf(lowValue);
        const long long high = integerOf(highValue);
        frames_.push_back(std::make_unique<Frame>());
        struct Pop {
            std::vector<std::unique_ptr<Frame>>& frames;
            ~Pop() { frames.pop_back(); }
        } pop{frames_};
        Variable& index = frames_.back()->variables[s.variable];
        index.type = integerType_;
        index.constant = true;
        for (long long i = s.reverse ? high : low; s.reverse ? i >= low : i <= high; s.reverse ? --i : ++i) {
            index.value = Value::number(std::to_string(i));
            Flow flow = runStatements(s.body);
            if (loopEnds(s, flow)) return flow;
        }
        return {};
    }

    void openCursor(CursorState& c, const std::vector<ExprPtr>& args) {
        const CursorDecl& decl = *c.decl;
        auto frame = std::make_unique<Frame>();
        for (std::size_t k = 0; k < decl.params.size(); ++k) {
            Variable p;
            p.type = *paramTypeOf(decl, k);
            p.constant = true;
            Value v = k < args.size()         ? eval(*args[k])
                      : decl.paramDefaults[k] ? eval(*decl.paramDefaults[k])
                                              : Value::null();
            p.value = convert(v, p.type);
            frame->variables[decl.params[k]] = std::move(p);
        }
        frames_.push_back(std::move(frame));
        struct Pop {
            std::vector<std::unique_ptr<Frame>>& frames;
            ~Pop() { frames.pop_back(); }
        } pop{frames_};
        SqlText& text = *sqlTexts_.at(&decl);
        std::vector<BindVariable> binds = bindsFor(text);
        if (text.forUpdate) host_.beginWrite();
        c.rows = host_.query(text.tokens, text.key, binds, 0);
        c.open = true;
        c.next = 0;
        c.rowCount = 0;
        c.found.reset();
    }

    const TypeSpec* paramTypeOf(const CursorDecl& decl, std::size_t k) {
        auto found = cursorParamTypes_.find(&decl);
        if (found == cursorParamTypes_.end() || k >= found->second.size()) return &anyType_;
        return found->second[k];
    }

    Flow forCursor(const Stmt& s) {
        SqlRows rows;
        CursorState* declared = nullptr;
        if (!s.cursor.empty()) {
            declared = findCursor(s.cursor);
            if (declared->open) raiseError(6511, "PL/SQL: cursor already open");
            openCursor(*declared, s.args);
            rows = std::move(declared->rows);
            declared->rows = {};
        } else {
            SqlText& text = *sqlTexts_.at(&s);
            std::vector<BindVariable> binds = bindsFor(text);
            if (text.forUpdate) host_.beginWrite();
            rows = host_.query(text.tokens, text.key, binds, 0);
        }
        frames_.push_back(std::make_unique<Frame>());
        struct Pop {
            std::vector<std::unique_ptr<Frame>>& frames;
            CursorState* cursor;
            ~Pop() {
                frames.pop_back();
                if (cursor) cursor->open = false;
            }
        } pop{frames_, declared};
        Record& record = frames_.back()->records[s.variable];
        record.fields = rows.columns;
        for (auto& row : rows.rows) {
            record.values = std::move(row);
            if (declared) {
                ++declared->rowCount;
                declared->found = true;
            }
            Flow flow = runStatements(s.body);
            if (loopEnds(s, flow)) return flow;
        }
        return {};
    }

    [[noreturn]] void raise(const Stmt& s) {
        if (s.names.empty()) {
            Raised r = handling_.back();
            r.line = s.line;
            throw PlsqlException{r};
        }
        std::string name = joined(s.names);
        ExceptionRef ref = findException(name);
        Raised r;
        r.line = s.line;
        if (ref.user) {
            r.user = ref.user;
            r.userName = name;
            r.code = ref.code;
            r.message = ref.code == 1 ? "User-Defined Exception"
                                      : messageForCode(Value::number(std::to_string(-ref.code)));
        } else {
            r.code = ref.code;
            r.message = messageForCode(Value::number(std::to_string(-ref.code)));
        }
        throw PlsqlException{r};
    }

    void selectInto(const Stmt& s) {
        SqlText& text = *sqlTexts_.at(&s);
        std::vector<BindVariable> binds = bindsFor(text);
        if (text.forUpdate) host_.beginWrite();
        SqlRows rows = host_.query(text.tokens, text.key, binds, 2);
        if (rows.rows.empty()) {
            sqlFound_ = false;
            sqlRowCount_ = 0;
            raiseError(1403, "no data found");
        }
        if (rows.rows.size() > 1) {
            sqlFound_ = true;
            sqlRowCount_ = 2;
            raiseError(1422, "exact fetch returns more than requested number of rows");
        }
        sqlFound_ = true;
        sqlRowCount_ = 1;
        for (std::size_t k = 0; k < s.into.size(); ++k)
            assign(*s.into[k], rows.rows[0][k]);
    }

    void callBuiltin(const Stmt& s) {
        const Builtin* b = findBuiltin(s.names);
        std::vector<const Expr*> bound = bindArguments(*b, s.args, s.argNames, s.begin);
        BuiltinCall call;
        call.host = &host_;
        for (std::size_t k = 0; k < bound.size(); ++k) {
            if (!bound[k]) {
                call.args.push_back(b->params[k].defaultValue());
                call.given.push_back(false);
            } else {
                call.args.push_back(b->params[k].out && !b->params[k].in ? Value::null() : eval(*bound[k]));
                call.given.push_back(true);
            }
        }
        call.textOf = [this](const Value& v) { return textOf(v); };
        call.runBlock = [this](const std::string& text, std::vector<BindVariable>& binds) {
            std::vector<Token> tokens = tokenize(text);
            runAnonymousBlock(host_, tokens, text, binds);
        };
        call.compileBlock = [this](const std::string& text) {
            std::vector<Token> tokens = tokenize(text);
            compileAnonymousBlock(host_, tokens, text);
        };
        b->run(call);
        for (std::size_t k = 0; k < bound.size(); ++k)
            if (b->params[k].out && bound[k]) assign(*bound[k], call.args[k]);
    }

    Host& host_;
    const std::vector<Token>& t_;
    std::string_view sql_;
    std::vector<BindVariable>& binds_;
    std::vector<std::unordered_map<std::string, CompileSymbol>> compileScopes_;
    std::unordered_map<const void*, std::unique_ptr<SqlText>> sqlTexts_;
    std::unordered_map<const Declaration*, std::unique_ptr<TypeSpec>> resolvedTypes_;
    std::vector<std::unique_ptr<TypeSpec>> paramTypes_;
    std::unordered_map<const CursorDecl*, std::vector<const TypeSpec*>> cursorParamTypes_;
    std::vector<std::unique_ptr<Frame>> frames_;
    std::vector<Raised> handling_;
    std::optional<bool> sqlFound_;
    long long sqlRowCount_ = 0;
    int handlerDepth_ = 0;
    int loopDepth_ = 0;
    TypeSpec integerType_{TypeSpec::Kind::Integer, {}, {}, {}, false, {}, 0};
    TypeSpec anyType_{TypeSpec::Kind::Anchored, {}, {}, {}, false, {}, 0};
};

std::unique_ptr<Block> parse(const std::vector<Token>& tokens, std::string_view sql) {
    try {
        return parseAnonymousBlock(tokens);
    } catch (const SyntaxError& e) {
        throw plsqlCompileError(tokens[std::min(e.token, tokens.size() - 1)], sql, e.message);
    }
}

}  // namespace

void runAnonymousBlock(Host& host, const std::vector<Token>& tokens, std::string_view sql,
                       std::vector<BindVariable>& binds) {
    std::unique_ptr<Block> block = parse(tokens, sql);
    Interpreter interpreter(host, tokens, sql, binds);
    interpreter.compile(*block);
    interpreter.run(*block);
}

void compileAnonymousBlock(Host& host, const std::vector<Token>& tokens, std::string_view sql) {
    std::unique_ptr<Block> block = parse(tokens, sql);
    std::vector<BindVariable> binds;
    Interpreter interpreter(host, tokens, sql, binds);
    interpreter.compile(*block);
}

}  // namespace orv::localdb::plsql
