/*
 * Interprets a compiled PL/SQL tree. Runtime walks blocks and statements, keeping variables,
 * records, cursors and exceptions in a FrameStack. Every SQL statement, every SQL-only expression
 * and all non-integer arithmetic go to the Host as prepared token lists, with binds built from the
 * current frames. Control leaving a statement travels as a Flow value, and errors travel as a
 * PlsqlException carrying a Raised; a handler pushes that Raised onto handling_ for SQLCODE,
 * SQLERRM and a bare RAISE. A stored call builds a fresh Runtime over the callee's tokens and
 * program, with package state initialised once per session.
 */
#include "localdb/plsql/plsql_runtime.h"

#include <cmath>
#include <map>

#include "localdb/functions/date_format.h"
#include "localdb/lex/nesting_depth.h"
#include "localdb/plsql/dbms_output.h"
#include "localdb/plsql/plsql_builtins.h"
#include "localdb/plsql/plsql_exception.h"
#include "localdb/plsql/plsql_frames.h"
#include "localdb/plsql/plsql_interpreter.h"
#include "localdb/plsql/plsql_stored_units.h"
#include "localdb/plsql/plsql_value_ops.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb::plsql {

using oracle::BindVariable;
using oracle::OracleError;

namespace {

// Control flow out of a statement.
struct Flow {
    // Normal goes on to the next statement. Exit and Continue carry an optional loop label and are
    // consumed by the loop they name, or by the innermost loop when unlabelled. Return climbs up
    // to invoke.
    enum class Kind { Normal, Exit, Continue, Return };
    Kind kind = Kind::Normal;
    std::string label;
    std::optional<Value> value;  // RETURN expression of a function
};

// What a call of a subprogram gives back: a function's value and the values
// of its OUT parameters (by parameter).
struct Invocation {
    Value value;
    // outs is indexed by the callee's parameter position. Only OUT and IN OUT positions get a
    // value; the rest stay default-constructed.
    std::vector<Value> outs;
};

// One Runtime runs one unit's tokens. A stored call gets its own Runtime, so frames_, handling_
// and the SQL% attributes belong to each invocation and are not shared with the caller.
class Runtime {
  public:
    // unitName: "OWNER.NAME" of the stored unit the tokens are of; empty for
    // an anonymous block.
    Runtime(Host& host, const std::vector<Token>& tokens, const Program& program,
            std::vector<BindVariable>& binds, std::string unitName = {})
        : host_(host), t_(tokens), program_(program), binds_(binds), unitName_(std::move(unitName)) {}

    void run(const Block& block) {
        try {
            runBlock(block);
        } catch (PlsqlException& e) {
            const Raised& r = e.raised;
            // r.stack already holds an entry for each unit the exception left on its way up. The
            // line in this block is appended last.
            const std::string at = r.stack + "\nORA-06512: at line " + std::to_string(r.line);
            // Code 1 marks a user exception with no EXCEPTION_INIT code; left unhandled, it
            // surfaces as ORA-06510 instead of as code 1.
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

    // Reads a host bind used in the block (:X). A name the caller did not supply raises 1008.
    Value callerBind(const std::string& name) {
        const BindVariable* b = findCallerBind(name);
        if (!b) raiseError(1008);
        return valueOfBind(*b);
    }

    // Works in two passes: an exact name match first, then a match after dropping a leading ':'
    // and uppercasing. For example, a caller bind named ":x" is found for the name "X".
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

    // Writing to a bind the caller did not supply appends a new one, typed from the value. The
    // push may reallocate binds_, so b is taken from back() after the push.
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

    // A target is resolved in this order: host bind, then package variable named from outside,
    // then the innermost frame variable. The value is converted to the variable's declared type on
    // the way in.
    void assign(const Expr& target, const Value& v) {
        if (target.kind == Expr::Kind::Bind) {
            writeCallerBind(target.names[0], v);
            return;
        }
        auto packaged = program_.packageVariables.find(&target);
        if (packaged != program_.packageVariables.end()) {
            Variable& var = packageVariable(packaged->second);
            var.value = convert(v, var.type);
            return;
        }
        Variable* var = frames_.findVariable(target.names[0]);
        var->value = convert(v, var->type);
    }

    // Evaluates an expression the compiler turned into a query. Only the first column of the first
    // row is read, and no row or no column gives NULL. A condition comes back as text and is TRUE
    // only for "1"; any other non-NULL text is FALSE.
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
        // Every caller bind is passed along, so statements can still use :X directly. One bind is
        // then appended per reference the compiled text needs.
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

    // Yields NULL when no record of that name is in scope.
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
                // A name the compiler resolved to a call runs the call first. Then package
                // variables, frame variables, the SQLCODE/SQLERRM pseudo-functions and record
                // fields are tried, in that order.
                if (const CallTarget* call = program_.call(&e)) return callSubprogram(*call);
                auto packaged = program_.packageVariables.find(&e);
                if (packaged != program_.packageVariables.end())
                    return packageVariable(packaged->second).value;
                if (e.names.size() == 1) {
                    if (Variable* v = frames_.findVariable(e.names[0])) return v->value;
                    // Checked only after frame variables, so a local variable named SQLCODE or
                    // SQLERRM hides the pseudo-function.
                    if (e.names[0] == "SQLCODE") return Value::number(std::to_string(sqlCode()));
                    if (e.names[0] == "SQLERRM") return Value::textValue(sqlErrm());
                } else if (e.names.size() == 2 && frames_.findRecord(e.names[0])) {
                    return recordField(e.names[0], e.names[1]);
                }
                // Anything the runtime cannot resolve locally is evaluated by the engine through
                // its compiled SQL text.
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
                // The result is always a text value, even when every operand is NULL.
                std::string text;
                for (const ExprPtr& a : e.args)
                    text += textOf(eval(*a));
                return Value::textValue(text);
            }
            case Expr::Kind::Compare: {
                Value a = eval(*e.args[0]);
                Value b = eval(*e.args[1]);
                // Three-valued logic: a NULL on either side makes the comparison NULL, not FALSE.
                if (a.isNull() || b.isNull()) return Value::null();
                const int c = compareValues(a, b);
                const std::string& op = e.op;
                // Five operators are tested by name, and the last arm covers >=.
                bool r = op == "="    ? c == 0
                         : op == "<>" ? c != 0
                         : op == "<"  ? c < 0
                         : op == ">"  ? c > 0
                         : op == "<=" ? c <= 0
                                      : c >= 0;
                return Value::booleanValue(r);
            }
            case Expr::Kind::IsNull:
                // IS NOT NULL is IS NULL with negated set; the != flips the test.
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
                // Examples: TRUE OR NULL returns TRUE at the first operand. FALSE OR NULL sets
                // unknown and gives NULL. FALSE OR FALSE gives FALSE. Operands after the decisive
                // one are not evaluated.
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
                // args holds an optional selector (op SIMPLE), then WHEN/THEN pairs, then an ELSE
                // result when attribute is ELSE. For a simple CASE with two pairs and ELSE, args
                // has 6 entries and pairsEnd is 5. The pairs are then tested at k=1 and k=3, and
                // k=5 stops the loop.
                std::size_t k = 0;
                std::optional<Value> selector;
                if (e.op == "SIMPLE") selector = eval(*e.args[k++]);
                const std::size_t pairsEnd = e.attribute == "ELSE" ? e.args.size() - 1 : e.args.size();
                for (; k + 1 < pairsEnd + 1 && k < pairsEnd; k += 2) {
                    bool hit = false;
                    if (selector) {
                        Value v = eval(*e.args[k]);
                        // A NULL selector or a NULL WHEN value never matches, so CASE NULL WHEN
                        // NULL falls through to ELSE.
                        hit = !selector->isNull() && !v.isNull() && compareValues(*selector, v) == 0;
                    } else {
                        hit = condition(*e.args[k]);
                    }
                    if (hit) return eval(*e.args[k + 1]);
                }
                if (e.attribute == "ELSE") return eval(*e.args.back());
                // Unlike the CASE statement, a CASE expression with no match and no ELSE gives
                // NULL instead of raising 6592.
                return Value::null();
            }
            case Expr::Kind::Call:
                if (const CallTarget* call = program_.call(&e)) return callSubprogram(*call);
                if (e.names.size() == 1 && e.names[0] == "SQLERRM") {
                    if (e.args.empty()) return Value::textValue(sqlErrm());
                    // SQLERRM(n) formats the message for code n rather than for the exception
                    // being handled.
                    Value n = eval(*e.args[0]);
                    return Value::textValue(messageForCode(n));
                }
                if (e.names.size() == 1 && e.names[0] == "SQLCODE")
                    return Value::number(std::to_string(sqlCode()));
                // A call the compiler did not resolve, and that is neither SQLERRM nor SQLCODE, is
                // evaluated by the engine as SQL.
                return runSql(e);
            case Expr::Kind::Sql:
                return runSql(e);
        }
        return Value::null();
    }

    // a op b for the operator of e.
    Value arithmetic(const Expr& e, Value a, Value b) {
        // NULL on either side makes the result NULL before any operator is looked at.
        if (a.isNull() || b.isNull()) return Value::null();
        // Cases integerArithmetic can do locally never reach the engine.
        if (std::optional<Value> r = integerArithmetic(e.op, a, b)) return *r;
        // Booleans cannot take part in arithmetic and are rejected with valueError before any
        // query is built.
        if (a.type == Value::Type::Boolean || b.type == Value::Type::Boolean) valueError();
        // Decimals, dates and division: the engine's arithmetic.
        const Token& at = t_[std::min(e.begin, t_.size() - 1)];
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
        // The SQL text is the same for every use of an operator, so the cache key depends only on
        // the operator.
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
            // SQL%ISOPEN is always FALSE. The other SQL% attributes stay NULL until a DML
            // statement or SELECT INTO in this Runtime sets sqlFound_.
            if (a == "ISOPEN") return Value::booleanValue(false);
            if (!sqlFound_) return Value::null();
            if (a == "ROWCOUNT") return Value::number(std::to_string(sqlRowCount_));
            return Value::booleanValue(a == "FOUND" ? *sqlFound_ : !*sqlFound_);
        }
        CursorState* c = frames_.findCursor(e.names[0]);
        if (a == "ISOPEN") return Value::booleanValue(c && c->open);
        // %ISOPEN is the only attribute of a named cursor that may be read while the cursor is
        // closed or unknown; the others raise 1001.
        if (!c || !c->open) raiseError(1001);
        if (a == "ROWCOUNT") return Value::number(std::to_string(c->rowCount));
        // found is reset at OPEN, so %FOUND and %NOTFOUND are NULL until the first FETCH.
        if (!c->found) return Value::null();
        return Value::booleanValue(a == "FOUND" ? *c->found : !*c->found);
    }

    int sqlCode() const {
        // Reads the innermost exception being handled. The result is 0 outside a handler, +1 for a
        // user exception with code 1, and +100 for 1403. Any other code is negated, so 1476 gives
        // -1476.
        if (handling_.empty()) return 0;
        const Raised& r = handling_.back();
        if (r.user && r.code == 1) return 1;
        if (r.code == 1403) return 100;
        return -r.code;
    }

    std::string sqlErrm() const {
        // Outside a handler this gives the normal-completion text, and a code-1 user exception
        // gives a fixed text. Otherwise the Raised message is used as is.
        if (handling_.empty()) return "ORA-0000: normal, successful completion";
        const Raised& r = handling_.back();
        if (r.user && r.code == 1) return "User-Defined Exception";
        return r.message;
    }

    std::string messageForCode(const Value& n) {
        if (n.isNull()) return {};
        // The argument is rounded to an integer, converting text first, so SQLERRM(-1476.4) looks
        // up -1476.
        long long code = std::llround(numberOf(n.type == Value::Type::Number ? n : textToNumber(n)));
        if (code == 0) return "ORA-0000: normal, successful completion";
        if (code == 1) return "User-Defined Exception";
        // 100 is mapped to -1403, so it then gets the no-data-found text.
        if (code == 100) code = -1403;
        // Any positive code other than 1 gets the non-ORACLE text; only negative codes are looked
        // up.
        if (code > 0) return "-" + std::to_string(code) + ": non-ORACLE exception ";
        // When the code is that of the exception being handled, that exception's own message is
        // returned instead of the table text.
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
        // %05lld pads to five digits, so -1722 gives "ORA-01722: invalid number". A code missing
        // from the table, such as -9999, gives "ORA-09999: Message 9999 not found".
        std::snprintf(number, sizeof number, "ORA-%05lld", -code);
        if (found == texts.end())
            return std::string(number) + ": Message " + std::to_string(-code) + " not found";
        return std::string(number) + ": " + found->second;
    }

    // -----------------------------------------------------------------------
    // Run: blocks and statements

    Flow runBlock(const Block& block) {
        // The block's declarations go into a new frame that ScopedFrame holds while the block
        // runs.
        ScopedFrame frame(frames_);
        return runInTopFrame(block);
    }

    // A block's declarations made in the top frame, then its statements and handlers.
    Flow runInTopFrame(const Block& block) {
        // line starts at the block's first token and follows each declaration. An error raised
        // without a line then gets the line of the declaration that failed.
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
            // Only errors from the body reach this block's handlers; an error in a declaration
            // skips them, as the separate try above makes it.
            const Handler* handler = findHandler(block, e.raised);
            if (!handler) throw;
            // The Raised is pushed while the handler runs so SQLCODE, SQLERRM and a bare RAISE can
            // see it. PopHandling pops it whether the handler returns or throws.
            handling_.push_back(e.raised);
            struct PopHandling {
                std::vector<Raised>& stack;
                ~PopHandling() { stack.pop_back(); }
            } popHandling{handling_};
            return runStatements(handler->body);
        }
    }

    const Handler* findHandler(const Block& block, const Raised& r) {
        // Handlers are tried in order, and the first matching name wins; OTHERS matches anything.
        // A user exception matches by its declaration, or by its code when it has one other than
        // 1. A predefined name matches any raised exception with the same code, including a user
        // exception given that code.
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
        // Declarations run in order, each going into the frame as soon as it is processed. An
        // initialiser therefore sees only names declared before it, or names from outer frames.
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
                // A declared cursor starts closed with no rows; its query runs only at OPEN.
                c.decl = d.cursor.get();
                frame.cursors[d.name] = std::move(c);
                break;
            }
            case Declaration::Kind::Subprogram:
                frame.subprograms.push_back(d.subprogram.get());
                break;
        }
    }

    Flow runStatements(const StmtList& list) {
        for (const StmtPtr& s : list) {
            Flow flow;
            try {
                // Cancellation is checked before every statement, so a long loop stops between
                // statements.
                if (host_.cancelRequested()) throw oracle::cancelledError();
                flow = runStatement(*s);
            } catch (PlsqlException& e) {
                // An exception raised without a line takes the line of this statement. This is
                // also how a call's caller supplies the next stack line after leaveUnit resets it
                // to 0.
                if (e.raised.line == 0) e.raised.line = s->line;
                throw;
            } catch (const OracleError& error) {
                // Engine errors become Raised at the statement's line, so PL/SQL handlers can
                // catch them like any other exception.
                Raised r = fromOracleError(error);
                r.line = s->line;
                throw PlsqlException{r};
            }
            // Any flow other than Normal stops the rest of the list and is passed up to the
            // enclosing loop, block or invoke.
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
        // Example: an unlabelled inner loop in <<outer>> LOOP ... LOOP EXIT outer. The inner loop
        // sees a label that is not its own, ends, and passes Exit outer up. The outer loop matches
        // the label, clears the flow and returns Normal.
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
                        // As in the CASE expression, a NULL selector or a NULL WHEN value never
                        // matches.
                        hit = !selector->isNull() && !v.isNull() && compareValues(*selector, v) == 0;
                    } else {
                        hit = condition(*s.conditions[k]);
                    }
                    if (hit) return runStatements(s.branches[k]);
                }
                // With no match and no ELSE, the statement raises 6592.
                if (!s.hasElse) raiseError(6592);
                return runStatements(s.elseBranch);
            }
            case Stmt::Kind::Loop:
                // A bare LOOP leaves only through EXIT, RETURN or an exception.
                while (true) {
                    Flow flow = runStatements(s.body);
                    if (loopEnds(s, flow)) return flow;
                }
            case Stmt::Kind::While:
                // The condition is evaluated again before each pass, and a NULL condition ends the
                // loop.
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
                // EXIT WHEN or CONTINUE WHEN with a FALSE or NULL condition does nothing.
                if (s.value && !condition(*s.value)) return {};
                return {s.kind == Stmt::Kind::Exit ? Flow::Kind::Exit : Flow::Kind::Continue, s.label,
                        std::nullopt};
            case Stmt::Kind::Return:
                if (s.value) return {Flow::Kind::Return, {}, eval(*s.value)};
                return {Flow::Kind::Return, {}, std::nullopt};
            case Stmt::Kind::Block: {
                Flow flow = runBlock(*s.block);
                // A labelled block consumes an EXIT naming its own label. An unlabelled EXIT
                // passes through the block to the enclosing loop.
                if (flow.kind == Flow::Kind::Exit && !flow.label.empty() && flow.label == s.label) return {};
                return flow;
            }
            case Stmt::Kind::Raise:
                raise(s);
            case Stmt::Kind::Call:
                // A call the compiler resolved goes to a subprogram; anything else is looked up as
                // a builtin.
                if (const CallTarget* call = program_.call(&s))
                    callSubprogram(*call);
                else
                    callBuiltin(s);
                return {};
            case Stmt::Kind::SelectInto:
                selectInto(s);
                return {};
            case Stmt::Kind::Dml: {
                const SqlText& text = program_.sql(&s);
                std::vector<BindVariable> binds = bindsFor(text);
                // SQL%ROWCOUNT is the affected row count, and SQL%FOUND is whether it was above
                // zero.
                sqlRowCount_ = host_.dml(text.tokens, text.key, binds);
                sqlFound_ = sqlRowCount_ > 0;
                return {};
            }
            case Stmt::Kind::Commit:
            case Stmt::Kind::Rollback:
            case Stmt::Kind::Savepoint:
            case Stmt::Kind::SetTransaction: {
                // Transaction statements are passed as their own source tokens from queryBegin to
                // queryEnd, with an end token added at queryEnd's position.
                std::vector<Token> tokens(t_.begin() + static_cast<std::ptrdiff_t>(s.queryBegin),
                                          t_.begin() + static_cast<std::ptrdiff_t>(s.queryEnd));
                tokens.push_back(endToken(t_[s.queryEnd]));
                host_.transactionControl(tokens);
                return {};
            }
            case Stmt::Kind::Open: {
                CursorState* c = frames_.findCursor(s.cursor);
                // Opening a cursor that is already open raises 6511.
                if (c->open) raiseError(6511);
                openCursor(*c, s.args);
                return {};
            }
            case Stmt::Kind::Fetch: {
                CursorState* c = frames_.findCursor(s.cursor);
                if (!c->open) raiseError(1001);
                // All rows were read at OPEN, and FETCH only moves next forward. Past the last row
                // it sets %FOUND to FALSE and leaves the INTO targets unchanged.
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
                // Closing drops the buffered rows, and a later OPEN runs the query again.
                c->rows = {};
                return {};
            }
        }
        return {};
    }

    SessionState& session() { return host_.session(); }

    Flow forRange(const Stmt& s) {
        // Both bounds are evaluated once, before the first pass. For example, FOR i IN 1..3 runs i
        // = 1, 2, 3, and REVERSE runs 3, 2, 1. With low 5 and high 1 the body never runs, in
        // either direction.
        Value lowValue = eval(*s.low);
        Value highValue = eval(*s.high);
        if (lowValue.isNull() || highValue.isNull()) valueError();
        // The index is a PLS_INTEGER: bounds beyond its range overflow, and
        // counting in 64 bits between 32-bit bounds never wraps.
        auto integerOf = [&](const Value& v) {
            // Bounds are rounded to the nearest integer, with halves away from zero, so 2.5 gives
            // 3. A NaN fails the range test as well and raises 1426.
            const double d = std::round(numberOf(v.type == Value::Type::Number ? v : textToNumber(v)));
            if (!(d >= kPlsIntegerMin && d <= kPlsIntegerMax)) raiseError(1426);
            return static_cast<long long>(d);
        };
        const long long low = integerOf(lowValue);
        const long long high = integerOf(highValue);
        ScopedFrame frame(frames_);
        // The index lives in its own frame, so it hides any outer variable of the same name for
        // the length of the loop.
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
        // A parameter takes the passed argument if there is one, else its default, else NULL. The
        // value is converted to its compiled type, or to anyType_ when none was compiled.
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
        // The parameter frame is visible only while the binds are built and the query runs. After
        // OPEN returns, the rows no longer depend on it.
        ScopedFrame parameters(frames_, std::move(frame));
        const SqlText& text = program_.sql(&decl);
        std::vector<BindVariable> binds = bindsFor(text);
        // A FOR UPDATE query starts a write on the host before it runs.
        if (text.forUpdate) host_.beginWrite();
        // All rows are read here, so FETCH never goes back to the engine.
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
            // A declared cursor is opened as OPEN would open it, so an already open cursor raises
            // 6511 here too.
            declared = frames_.findCursor(s.cursor);
            if (declared->open) raiseError(6511);
            openCursor(*declared, s.args);
            rows = std::move(declared->rows);
            // The rows are moved out of the cursor state. The cursor holds none during the loop,
            // while %ROWCOUNT and %FOUND are still updated for each row.
            declared->rows = {};
        } else {
            const SqlText& text = program_.sql(&s);
            std::vector<BindVariable> binds = bindsFor(text);
            if (text.forUpdate) host_.beginWrite();
            // An inline query runs directly and has no cursor state, so no named %ROWCOUNT or
            // %FOUND exists for it.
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
        // The loop record lives in its own frame. Its field names are the query's columns, and
        // each pass moves one row's values into it.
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
            // A bare RAISE re-raises the exception being handled, at this statement's line. It
            // reads handling_.back(), so it must run inside a handler.
            Raised r = handling_.back();
            r.line = s.line;
            throw PlsqlException{r};
        }
        std::string name = joinedName(s.names);
        ExceptionRef ref = frames_.findException(name);
        Raised r;
        r.line = s.line;
        // A user exception carries its declaration so handlers can match it. Code 1 gets the fixed
        // user-defined text; any other code gets the message for that code.
        if (ref.user) {
            r.user = ref.user;
            r.userName = name;
            r.code = ref.code;
            r.message = ref.code == 1 ? "User-Defined Exception"
                                      : messageForCode(Value::number(std::to_string(-ref.code)));
        } else {
            r.code = ref.code;
            // Example: a predefined name with code 1403 passes -1403 to messageForCode and gets
            // "ORA-01403: no data found".
            r.message = messageForCode(Value::number(std::to_string(-ref.code)));
        }
        throw PlsqlException{r};
    }

    void selectInto(const Stmt& s) {
        const SqlText& text = program_.sql(&s);
        std::vector<BindVariable> binds = bindsFor(text);
        if (text.forUpdate) host_.beginWrite();
        SqlRows rows = host_.query(text.tokens, text.key, binds, 2);
        // No row sets SQL%FOUND to FALSE and SQL%ROWCOUNT to 0, then raises 1403.
        if (rows.rows.empty()) {
            sqlFound_ = false;
            sqlRowCount_ = 0;
            raiseError(1403);
        }
        // More than one row raises 1422 with SQL%ROWCOUNT reported as 2, whatever the real count
        // is.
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
        // Arguments are matched to the builtin's parameters. An omitted argument takes the
        // parameter's default, and a pure OUT argument is passed as NULL rather than evaluated.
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
        // These callbacks let a builtin format values, or run or compile block text it is given,
        // through this Runtime's host.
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
        // After the run, each given OUT argument is assigned the value the builtin left in
        // call.args[k].
        for (std::size_t k = 0; k < bound.size(); ++k)
            if (b->params[k].out && bound[k]) assign(*bound[k], call.args[k]);
    }

    // -----------------------------------------------------------------------
    // Calls of procedures and functions

    Value callSubprogram(const CallTarget& c) {
        const SubprogramDecl& heading = *c.subprogram;
        // IN values are evaluated in the caller before the callee starts. A null argument means
        // the default applies: given stays false, and invoke evaluates the default.
        std::vector<Value> in(heading.params.size());
        std::vector<bool> given(heading.params.size(), false);
        for (std::size_t k = 0; k < heading.params.size(); ++k) {
            if (!c.args[k]) continue;
            given[k] = true;
            if (heading.params[k].in) in[k] = eval(*c.args[k]);
        }
        UnitCache& units = unitCacheOf(session());
        // callDepth is held by NestingDepth for the whole call, stored or local.
        NestingDepth depth(units.callDepth, 0);
        Invocation result;
        // A call with no unit targets a subprogram of this block or unit. It runs in this Runtime
        // and is given the depth of the frame that declares its body.
        if (!c.unit) {
            const SubprogramDecl* body = program_.bodyOf(&heading);
            if (!body) raiseError(6508, "PL/SQL: could not find program unit being called");
            result = invoke(*body, heading, in, given, frames_.depthDeclaring(*body));
        } else {
            result = callStored(c, in, given);
        }
        // OUT values are assigned back to the argument expressions only after the callee has
        // returned.
        for (std::size_t k = 0; k < heading.params.size(); ++k)
            if (heading.params[k].out && c.args[k]) assign(*c.args[k], result.outs[k]);
        return result.value;
    }

    // The session's schema is the unit owner's while a unit with the
    // definer's rights runs.
    struct SchemaOf {
        // The destructor restores the saved schema, so the switch lasts exactly as long as the
        // object, however the call exits. rights keeps the handle from actAsDefiner for the same
        // span. A unit with current-user rights leaves both alone.
        SessionState& session;
        std::string saved;
        std::shared_ptr<void> rights;
        SchemaOf(Host& host, const StoredUnit& unit) : session(host.session()), saved(session.currentSchema) {
            if (unit.currentUser()) return;
            session.currentSchema = unit.owner;
            rights = host.actAsDefiner(unit.owner);
        }
        ~SchemaOf() { session.currentSchema = saved; }
        SchemaOf(const SchemaOf&) = delete;
        SchemaOf& operator=(const SchemaOf&) = delete;
    };

    Invocation callStored(const CallTarget& c, const std::vector<Value>& in, const std::vector<bool>& given) {
        StoredUnit& unit = *c.unit;
        // Example: a unit OWNER.NAME is quoted as "OWNER.NAME" in each message below.
        const std::string quoted = "\"" + unit.qualifiedName() + "\"";
        const std::string notFound =
            "\nORA-06508: PL/SQL: could not find program unit being called: " + quoted;
        if (unit.invalid || !unit.program)
            raiseError(6508, "PL/SQL: could not find program unit being called: " + quoted);
        SchemaOf schema(host_, unit);
        std::vector<BindVariable> noBinds;
        if (unit.kind != StoredUnit::Kind::Package) {
            // A stored procedure or function runs in a fresh Runtime over its own tokens and
            // program, with no caller binds, so it cannot read the caller's :X binds.
            Runtime callee(host_, unit.spec.tokens, *unit.program, noBinds, unit.qualifiedName());
            return callee.invoke(*c.subprogram, *c.subprogram, in, given, std::nullopt);
        }
        // A package needs a body that exists (4067) and compiled (4063) before any of its
        // subprograms can run.
        if (!unit.body)
            raiseError(4067, "not executed, package body " + quoted + " does not exist" + notFound);
        if (unit.bodyInvalid) raiseError(4063, "package body " + quoted + " has errors" + notFound);
        PackageState& state = packageReady(c.unit);
        Runtime callee(host_, unit.body->tokens, *unit.program, noBinds, unit.qualifiedName());
        // The package's spec and body frames are pushed first, so the subprogram sees the package
        // variables in their session state.
        ScopedFrame specFrame(callee.frames_, state.spec);
        ScopedFrame bodyFrame(callee.frames_, state.body);
        // The call matched the spec heading, and bodyOf maps it to the body's declaration of that
        // subprogram.
        const SubprogramDecl* body = unit.program->bodyOf(c.subprogram);
        return callee.invoke(*body, *c.subprogram, in, given, std::nullopt);
    }

    // The package's state, its initialisation run on first use in the session.
    PackageState& packageReady(const std::shared_ptr<StoredUnit>& unit) {
        // The state is kept per session in the unit cache. initializing makes a call that comes
        // back in during initialisation return the half-built state instead of starting it again.
        PackageState& state = unitCacheOf(session()).packageState(unit);
        if (state.initialized || state.initializing) return state;
        state.initializing = true;
        struct Done {
            PackageState& state;
            bool ok = false;
            ~Done() {
                state.initializing = false;
                // initialized stays false after a failure, so the next use runs the initialisation
                // again from empty frames.
                if (!ok) {  // a failed initialisation leaves no state behind
                    state.spec = Frame();
                    state.body = Frame();
                }
            }
        } done{state};
        SchemaOf schema(host_, *unit);
        std::vector<BindVariable> noBinds;
        // The spec block runs first, then the body's initialisation block. Each runs in its own
        // Runtime over its own tokens, but both work on the same shared frames.
        Runtime spec(host_, unit->spec.tokens, *unit->program, noBinds, unit->qualifiedName());
        {
            ScopedFrame frame(spec.frames_, state.spec);
            spec.runInUnit(*unit->specBlock());
        }
        if (unit->body && !unit->bodyInvalid) {
            Runtime body(host_, unit->body->tokens, *unit->program, noBinds, unit->qualifiedName());
            ScopedFrame specFrame(body.frames_, state.spec);
            ScopedFrame bodyFrame(body.frames_, state.body);
            body.runInUnit(*unit->body->tree->package);
        }
        state.initialized = true;
        done.ok = true;
        return state;
    }

    Variable& packageVariable(const PackageVariable& v) {
        PackageState& state = packageReady(v.unit);
        // Outside callers reach only variables declared in the package specification's frame.
        return state.spec.variables.at(v.name);
    }

    // Runs a block of this unit in the top frame; an error leaving it gets
    // this unit's line in its stack.
    void runInUnit(const Block& block) {
        try {
            runInTopFrame(block);
        } catch (PlsqlException& e) {
            // An error leaving a package initialisation gets this unit's line in its stack before
            // it propagates.
            leaveUnit(e.raised);
            throw;
        }
    }

    // An exception leaving a call: where it was raised joins its stack and
    // the caller's statement gives the next line.
    void leaveUnit(Raised& r) {
        r.stack += unitName_.empty()
                       ? "\nORA-06512: at line " + std::to_string(r.line)
                       : "\nORA-06512: at \"" + unitName_ + "\", line " + std::to_string(r.line);
        r.line = 0;
    }

    // Runs a subprogram's body with its parameters; defaults from the
    // heading the caller named when the body has none.
    Invocation invoke(const SubprogramDecl& s, const SubprogramDecl& heading, const std::vector<Value>& in,
                      const std::vector<bool>& given, std::optional<std::size_t> visibleBelow) {
        auto frame = std::make_unique<Frame>();
        try {
            for (std::size_t k = 0; k < s.params.size(); ++k) {
                const Parameter& p = s.params[k];
                Variable v;
                // A parameter takes the size of what is passed: %TYPE
                // gives its type, not its length or precision.
                v.type = *program_.parameterTypes.at(&p);
                v.type.length.reset();
                v.type.precision.reset();
                v.type.scale.reset();
                v.type.notNull = false;
                // IN parameters are constants, while OUT and IN OUT parameters are writable.
                v.constant = !p.out;
                const Expr* byDefault =
                    p.defaultValue ? p.defaultValue.get() : heading.params[k].defaultValue.get();
                // A pure OUT parameter starts as NULL even when an argument is given. A default is
                // evaluated before the parameter frame is pushed, so it cannot refer to earlier
                // parameters.
                Value value = given[k]    ? (p.in ? in[k] : Value::null())
                              : byDefault ? eval(*byDefault)
                                          : Value::null();
                v.value = convert(value, v.type);
                frame->variables[p.name] = std::move(v);
            }
        } catch (PlsqlException& e) {
            // A failure while setting up parameters is reported at the subprogram's heading line,
            // then gets this unit's stack entry.
            if (e.raised.line == 0) e.raised.line = s.line;
            leaveUnit(e.raised);
            throw;
        }
        ScopedFrame scope(frames_, std::move(frame), visibleBelow);
        Invocation result;
        try {
            Flow flow = runBlock(*s.body);
            if (s.function) {
                // A function that ends without a RETURN value, including by an EXIT that reached
                // the top, raises 6503 at the line of the body's END.
                if (flow.kind != Flow::Kind::Return || !flow.value) {
                    Raised r =
                        fromOracleError(OracleError::ora(6503, "PL/SQL: Function returned without value"));
                    r.line = t_[s.body->endToken].line;
                    throw PlsqlException{r};
                }
                // The returned value is converted to the function's declared return type.
                result.value = convert(*flow.value, *program_.returnTypes.at(&s));
            }
        } catch (PlsqlException& e) {
            leaveUnit(e.raised);
            throw;
        }
        result.outs.resize(s.params.size());
        for (std::size_t k = 0; k < s.params.size(); ++k)
            if (s.params[k].out) result.outs[k] = scope.frame().variables[s.params[k].name].value;
        return result;
    }

    Host& host_;
    // The source tokens of this unit; nodes' begin and endToken index into them to find lines.
    const std::vector<Token>& t_;
    const Program& program_;
    // The caller's binds, held by reference so writes to :X reach the caller. Stored calls get an
    // empty list.
    std::vector<BindVariable>& binds_;
    std::string unitName_;
    FrameStack frames_;
    // Exceptions being handled, innermost last; each handler pushes one and pops it when it
    // finishes.
    std::vector<Raised> handling_;
    // Unset until the first DML statement or SELECT INTO, which keeps SQL%FOUND and SQL%NOTFOUND
    // NULL until then.
    std::optional<bool> sqlFound_;
    long long sqlRowCount_ = 0;
    // The type given to every FOR loop index.
    TypeSpec integerType_{TypeSpec::Kind::Integer, {}, {}, {}, false, {}, 0};
    // The type used for cursor parameters with no compiled type.
    TypeSpec anyType_{TypeSpec::Kind::Anchored, {}, {}, {}, false, {}, 0};
};

}  // namespace

void runProgram(Host& host, const std::vector<Token>& tokens, const Program& program, const Block& block,
                std::vector<BindVariable>& binds) {
    // Runs a compiled anonymous block against the caller's binds, which receive any values the
    // block writes to them.
    Runtime(host, tokens, program, binds).run(block);
}

}  // namespace orv::localdb::plsql
