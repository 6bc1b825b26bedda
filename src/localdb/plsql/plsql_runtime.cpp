#include "localdb/plsql/plsql_runtime.h"

#include <cmath>
#include <map>

#include "localdb/functions/date_format.h"
#include "localdb/plsql/dbms_output.h"
#include "localdb/plsql/plsql_builtins.h"
#include "localdb/plsql/plsql_exception.h"
#include "localdb/plsql/plsql_frames.h"
#include "localdb/plsql/plsql_interpreter.h"
#include "localdb/plsql/plsql_value_ops.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb::plsql {

using oracle::BindVariable;
using oracle::OracleError;

namespace {

// Control flow out of a statement.
struct Flow {
    enum class Kind { Normal, Exit, Continue, Return };
    Kind kind = Kind::Normal;
    std::string label;
};

class Runtime {
  public:
    Runtime(Host& host, const std::vector<Token>& tokens, const Program& program,
            std::vector<BindVariable>& binds)
        : host_(host), t_(tokens), program_(program), binds_(binds) {}

    void run(const Block& block) {
        try {
            runBlock(block);
        } catch (PlsqlException& e) {
            const Raised& r = e.raised;
            const std::string at = "\nORA-06512: at line " + std::to_string(r.line);
            if (r.user && r.code == 1) {
                throw OracleError(6510, oracle::oraError(6510).message() + at, r.line);
            }
            throw OracleError(r.code, r.message + at, r.line);
        }
    }

  private:
    // -----------------------------------------------------------------------
    // Values and binds

    const NlsSettings& nls() { return host_.session().nls; }
    Value convert(const Value& v, const TypeSpec& type) { return convertValue(v, type, nls()); }
    std::string textOf(const Value& v) { return plsql::textOf(v, nls()); }
    int compareValues(const Value& a, const Value& b) { return plsql::compareValues(a, b, nls()); }

    Value callerBind(const std::string& name) {
        const BindVariable* b = findCallerBind(name);
        if (!b) raiseError(1008);
        return valueOfBind(*b);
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
            added.type = bindTypeFor(v);
            binds_.push_back(std::move(added));
            b = &binds_.back();
        }
        storeInBind(*b, v, nls());
    }

    void assign(const Expr& target, const Value& v) {
        if (target.kind == Expr::Kind::Bind) {
            writeCallerBind(target.names[0], v);
            return;
        }
        Variable* var = frames_.findVariable(target.names[0]);
        var->value = convert(v, var->type);
    }

    Value runSql(const Expr& e) {
        const SqlText& text = program_.sql(&e);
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
                Variable* v = frames_.findVariable(ref.names[0]);
                binds.push_back(bindOf(ref.bindName, v ? v->value : Value::null()));
            } else if (ref.names.size() == 2) {
                binds.push_back(bindOf(ref.bindName, recordField(ref.names[0], ref.names[1])));
            } else if (!findCallerBind(ref.bindName)) {
                raiseError(1008);
            }
        }
        return binds;
    }

    Value recordField(const std::string& record, const std::string& field) {
        Record* r = frames_.findRecord(record);
        return r ? r->field(field) : Value::null();
    }

    Value eval(const Expr& e) {
        switch (e.kind) {
            case Expr::Kind::Literal:
                return e.literal;
            case Expr::Kind::Bind:
                return callerBind(e.names[0]);
            case Expr::Kind::Name: {
                if (e.names.size() == 1) {
                    if (Variable* v = frames_.findVariable(e.names[0])) return v->value;
                    if (e.names[0] == "SQLCODE") return Value::number(std::to_string(sqlCode()));
                    if (e.names[0] == "SQLERRM") return Value::textValue(sqlErrm());
                } else if (e.names.size() == 2 && frames_.findRecord(e.names[0])) {
                    return recordField(e.names[0], e.names[1]);
                }
                return runSql(e);
            }
            case Expr::Kind::CursorAttribute:
                return cursorAttribute(e);
            case Expr::Kind::Negate:
                return negate(eval(*e.args[0]));
            case Expr::Kind::Arithmetic: {
                // a op b op c ... from left to right
                Value result = eval(*e.args[0]);
                for (std::size_t i = 1; i < e.args.size(); ++i)
                    result = arithmetic(e, std::move(result), eval(*e.args[i]));
                return result;
            }
            case Expr::Kind::Concat: {
                std::string text;
                for (const ExprPtr& a : e.args)
                    text += textOf(eval(*a));
                return Value::textValue(text);
            }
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
            case Expr::Kind::And:
            case Expr::Kind::Or: {
                // AND stops at the first FALSE, OR at the first TRUE; an
                // unknown operand otherwise makes the result unknown.
                const bool decisive = e.kind == Expr::Kind::Or;
                bool unknown = false;
                for (const ExprPtr& a : e.args) {
                    std::optional<bool> v = truth(eval(*a));
                    if (!v) {
                        unknown = true;
                    } else if (*v == decisive) {
                        return Value::booleanValue(decisive);
                    }
                }
                return unknown ? Value::null() : Value::booleanValue(!decisive);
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

    // a op b for the operator of e.
    Value arithmetic(const Expr& e, Value a, Value b) {
        if (a.isNull() || b.isNull()) return Value::null();
        if (std::optional<Value> r = integerArithmetic(e.op, a, b)) return *r;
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
        Token end = endToken(at);
        end.offset = 0;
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
        CursorState* c = frames_.findCursor(e.names[0]);
        if (a == "ISOPEN") return Value::booleanValue(c && c->open);
        if (!c || !c->open) raiseError(1001);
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
        ScopedFrame frame(frames_);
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
                ExceptionRef ref = frames_.findException(name);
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
        Frame& frame = frames_.top();
        switch (d.kind) {
            case Declaration::Kind::Variable: {
                Variable v;
                v.type = program_.typeOf(d);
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
                if (!s.hasElse) raiseError(6592);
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
                const SqlText& text = program_.sql(&s);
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
                tokens.push_back(endToken(t_[s.queryEnd]));
                host_.transactionControl(tokens);
                return {};
            }
            case Stmt::Kind::Open: {
                CursorState* c = frames_.findCursor(s.cursor);
                if (c->open) raiseError(6511);
                openCursor(*c, s.args);
                return {};
            }
            case Stmt::Kind::Fetch: {
                CursorState* c = frames_.findCursor(s.cursor);
                if (!c->open) raiseError(1001);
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
                CursorState* c = frames_.findCursor(s.cursor);
                if (!c->open) raiseError(1001);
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
        // The index is a PLS_INTEGER: bounds beyond its range overflow, and
        // counting in 64 bits between 32-bit bounds never wraps.
        auto integerOf = [&](const Value& v) {
            const double d = std::round(numberOf(v.type == Value::Type::Number ? v : textToNumber(v)));
            if (!(d >= kPlsIntegerMin && d <= kPlsIntegerMax)) raiseError(1426);
            return static_cast<long long>(d);
        };
        const long long low = integerOf(lowValue);
        const long long high = integerOf(highValue);
        ScopedFrame frame(frames_);
        Variable& index = frame.frame().variables[s.variable];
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
            const TypeSpec* type = program_.cursorParamType(decl, k);
            p.type = type ? *type : anyType_;
            p.constant = true;
            Value v = k < args.size()         ? eval(*args[k])
                      : decl.paramDefaults[k] ? eval(*decl.paramDefaults[k])
                                              : Value::null();
            p.value = convert(v, p.type);
            frame->variables[decl.params[k]] = std::move(p);
        }
        ScopedFrame parameters(frames_, std::move(frame));
        const SqlText& text = program_.sql(&decl);
        std::vector<BindVariable> binds = bindsFor(text);
        if (text.forUpdate) host_.beginWrite();
        c.rows = host_.query(text.tokens, text.key, binds, 0);
        c.open = true;
        c.next = 0;
        c.rowCount = 0;
        c.found.reset();
    }

    Flow forCursor(const Stmt& s) {
        SqlRows rows;
        CursorState* declared = nullptr;
        if (!s.cursor.empty()) {
            declared = frames_.findCursor(s.cursor);
            if (declared->open) raiseError(6511);
            openCursor(*declared, s.args);
            rows = std::move(declared->rows);
            declared->rows = {};
        } else {
            const SqlText& text = program_.sql(&s);
            std::vector<BindVariable> binds = bindsFor(text);
            if (text.forUpdate) host_.beginWrite();
            rows = host_.query(text.tokens, text.key, binds, 0);
        }
        // The declared cursor is closed once the loop ends, however it ends.
        struct CloseCursor {
            CursorState* cursor;
            ~CloseCursor() {
                if (cursor) cursor->open = false;
            }
        } close{declared};
        ScopedFrame frame(frames_);
        Record& record = frame.frame().records[s.variable];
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
        std::string name = joinedName(s.names);
        ExceptionRef ref = frames_.findException(name);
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
        const SqlText& text = program_.sql(&s);
        std::vector<BindVariable> binds = bindsFor(text);
        if (text.forUpdate) host_.beginWrite();
        SqlRows rows = host_.query(text.tokens, text.key, binds, 2);
        if (rows.rows.empty()) {
            sqlFound_ = false;
            sqlRowCount_ = 0;
            raiseError(1403);
        }
        if (rows.rows.size() > 1) {
            sqlFound_ = true;
            sqlRowCount_ = 2;
            raiseError(1422);
        }
        sqlFound_ = true;
        sqlRowCount_ = 1;
        for (std::size_t k = 0; k < s.into.size(); ++k)
            assign(*s.into[k], rows.rows[0][k]);
    }

    void callBuiltin(const Stmt& s) {
        const Builtin* b = findBuiltin(s.names);
        std::vector<const Expr*> bound = *argumentsInOrder(*b, s.args, s.argNames);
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
    const Program& program_;
    std::vector<BindVariable>& binds_;
    FrameStack frames_;
    std::vector<Raised> handling_;
    std::optional<bool> sqlFound_;
    long long sqlRowCount_ = 0;
    TypeSpec integerType_{TypeSpec::Kind::Integer, {}, {}, {}, false, {}, 0};
    TypeSpec anyType_{TypeSpec::Kind::Anchored, {}, {}, {}, false, {}, 0};
};

}  // namespace

void runProgram(Host& host, const std::vector<Token>& tokens, const Program& program, const Block& block,
                std::vector<BindVariable>& binds) {
    Runtime(host, tokens, program, binds).run(block);
}

}  // namespace orv::localdb::plsql
