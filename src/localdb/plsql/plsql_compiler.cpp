#include "localdb/plsql/plsql_compiler.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "localdb/plsql/plsql_builtins.h"
#include "localdb/plsql/plsql_exception.h"
#include "localdb/plsql/plsql_parser.h"
#include "localdb/session/session_state.h"

namespace orv::localdb::plsql {

using oracle::OracleError;

namespace {

// Names SQL knows without parentheses.
bool isSqlPseudoFunction(const std::string& name) {
    static const char* const names[] = {
        "SYSDATE",        "SYSTIMESTAMP",    "USER",      "UID", "CURRENT_DATE", "CURRENT_TIMESTAMP",
        "LOCALTIMESTAMP", "SESSIONTIMEZONE", "DBTIMEZONE"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// What the compiler knows of a name in scope.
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

class Compiler {
  public:
    Compiler(Host& host, const std::vector<Token>& tokens, std::string_view sql)
        : host_(host), t_(tokens), sql_(sql) {}

    Program compile(const Block& block) {
        compileBlock(block);
        return std::move(program_);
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
            compileError(token, "PLS-00201: identifier '" + joinedName(a) + "' must be declared");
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
                program_.declaredTypes[&d] = std::move(stored);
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
                    program_.cursorParamTypes[&c].push_back(std::move(stored));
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
                           "PLS-00363: expression '" + joinedName(target.names) +
                               "' cannot be used as an assignment target");
        }
        if (s->kind != CompileSymbol::Kind::Variable || target.names.size() != 1 || s->constant) {
            statementError(target.begin, statementToken,
                           "PLS-00363: expression '" + joinedName(target.names) +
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
                        statementError(
                            e.begin, statementToken,
                            "PLS-00201: identifier '" + joinedName(e.names) + "' must be declared");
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
                const CompileSymbol* s = findSymbol(joinedName(e.names));
                if (!s || s->kind != CompileSymbol::Kind::Cursor)
                    statementError(e.begin, statementToken,
                                   "PLS-00201: identifier '" + joinedName(e.names) + "' must be declared");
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
                                       joinedName(e.names) + ") are not supported by the local database");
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
        out.push_back(endToken(t_[e.end > 0 ? e.end - 1 : 0]));
        text->key = sqlKeyOf(out);
        try {
            text->columns = host_.prepare(text->tokens, text->key);
        } catch (const OracleError& error) {
            sqlError(error, e.begin, e.end, statementToken, false);
        }
        program_.sqlTexts[&e] = std::move(text);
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
        out.push_back(endToken(t_[end]));
        text->key = sqlKeyOf(out);
        try {
            text->columns = host_.prepare(text->tokens, text->key);
        } catch (const OracleError& error) {
            sqlError(error, begin, end, statementToken, true);
        }
        SqlText& result = *text;
        program_.sqlTexts[node] = std::move(text);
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
                std::string name = joinedName(s.names);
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
        const std::string name = joinedName(s.names);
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
        std::optional<std::vector<const Expr*>> bound = argumentsInOrder(b, args, argNames);
        if (!bound)
            statementError(st, st,
                           "PLS-00306: wrong number or types of arguments in call to '" + b.name + "'");
        return *bound;
    }

    Host& host_;
    const std::vector<Token>& t_;
    std::string_view sql_;
    Program program_;
    std::vector<std::unordered_map<std::string, CompileSymbol>> compileScopes_;
    int handlerDepth_ = 0;
    int loopDepth_ = 0;
    TypeSpec integerType_{TypeSpec::Kind::Integer, {}, {}, {}, false, {}, 0};
};

}  // namespace

Program compileBlock(Host& host, const std::vector<Token>& tokens, std::string_view sql, const Block& block) {
    return Compiler(host, tokens, sql).compile(block);
}

}  // namespace orv::localdb::plsql
