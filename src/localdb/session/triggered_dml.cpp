// DML on a table with enabled triggers runs row by row under the engine's
// control, in Oracle's order: the BEFORE statement triggers; then for each
// row the statement chose its BEFORE row triggers (which may change :NEW),
// the change itself with the values :NEW holds then, its AFTER row triggers;
// then the AFTER statement triggers. The rows, and their new values, are
// chosen before the first change, as Oracle's statement-level consistency
// has it. DML on a view runs the view's INSTEAD OF triggers for each row.
//
// Tables without triggers never come here: their statements run as one
// SQLite statement, as before.

#include <sqlite3.h>

#include <algorithm>

#include "base/scope_guard.h"
#include "localdb/plsql/plsql_trigger_body.h"
#include "localdb/plsql/plsql_value_ops.h"
#include "localdb/session/block_host.h"
#include "localdb/session/table_triggers.h"
#include "localdb/sql/sql_parser.h"

namespace orv::localdb {

using oracle::BindVariable;
using oracle::OracleError;
using oracle::oraError;
using oracle::StatementResult;
using plsql::TriggerEvent;
using plsql::Value;

namespace {

// Oracle's bound on recursive SQL: triggers firing triggers stop here.
constexpr int kMaxTriggerDepth = 50;
// One quoted name serves every nesting level; SQLite savepoints stack, and ROLLBACK TO or RELEASE
// of a repeated name acts on the most recent one.
const char* const kTriggeredSavepoint = "\"ORV$TRIGGERED\"";
// The bind that carries a chosen row's ROWID into the UPDATE or DELETE issued for it.
const char* const kRowidBind = "ORV$ROWID";

Token makeToken(Token::Kind kind, std::string value) {
    Token t;
    t.kind = kind;
    t.value = std::move(value);
    return t;
}

// A statement built from pieces of the user's statement and our own words.
class TokenText {
  public:
    // Our own keywords go in as identifiers, catalog names as quoted identifiers so they are
    // matched as stored, without case folding.
    TokenText& word(const char* w) { return add(Token::Kind::Identifier, w); }
    TokenText& op(const char* o) { return add(Token::Kind::Operator, o); }
    TokenText& name(const std::string& n) { return add(Token::Kind::QuotedIdentifier, n); }
    TokenText& bind(const std::string& n) { return add(Token::Kind::BindVariable, n); }
    TokenText& object(const ObjectRef& o) { return name(o.owner).op(".").name(o.name); }
    // tokens[begin, end), or the text's tokens without their End.
    TokenText& copy(const std::vector<Token>& from, std::size_t begin, std::size_t end) {
        tokens_.insert(tokens_.end(), from.begin() + static_cast<std::ptrdiff_t>(begin),
                       from.begin() + static_cast<std::ptrdiff_t>(end));
        return *this;
    }
    // Appends the End the parser needs and moves the tokens out, so each builder yields one
    // statement.
    std::vector<Token> finish() {
        tokens_.push_back(makeToken(Token::Kind::End, {}));
        return std::move(tokens_);
    }

  private:
    TokenText& add(Token::Kind kind, std::string value) {
        tokens_.push_back(makeToken(kind, std::move(value)));
        return *this;
    }
    std::vector<Token> tokens_;
};

// DATE gives Date; a type starting NUMBER, FLOAT, INTEGER or BINARY_ (such as NUMBER(7,2) or
// BINARY_DOUBLE) gives Float; every other type gives String.
BindVariable::Type bindTypeOf(const ColumnDesc& column) {
    const std::string& type = column.dataType;
    if (type == "DATE") return BindVariable::Type::Date;
    for (const char* numeric : {"NUMBER", "FLOAT", "INTEGER", "BINARY_"})
        if (type.starts_with(numeric)) return BindVariable::Type::Float;
    return BindVariable::Type::String;
}

// A column's value as the bind its correlation name stands for; a NULL keeps
// the column's type, so that what the body assigns is read back as that type.
BindVariable columnBind(std::string name, const Value& value, const ColumnDesc& column) {
    // Only a NULL needs this path: the bind gets a name and the column's type but no value.
    if (!value.isNull()) return plsql::bindOf(name, value);
    BindVariable b;
    b.name = std::move(name);
    b.type = bindTypeOf(column);
    return b;
}

const char* commandOf(TriggerEvent event) {
    return event == TriggerEvent::Insert ? "INSERT" : event == TriggerEvent::Update ? "UPDATE" : "DELETE";
}

}  // namespace

// What a trigger body's SQL runs through: the session, inside the firing
// statement's transaction, refusing to end it and to touch a mutating table.
class LocalConnection::TriggerHost final : public BlockHost {
  public:
    TriggerHost(LocalConnection& connection, StatementScope& scope) : BlockHost(connection, scope) {}

    plsql::SqlRows query(const std::vector<Token>& tokens, const std::string& key,
                         std::vector<BindVariable>& binds, std::size_t maxRows) override {
        refuseMutating(tokens);
        return BlockHost::query(tokens, key, binds, maxRows);
    }
    long long dml(const std::vector<Token>& tokens, const std::string& key,
                  std::vector<BindVariable>& binds) override {
        refuseMutating(tokens);
        return BlockHost::dml(tokens, key, binds);
    }
    // Any transaction control in a trigger body raises ORA-04092 naming the command, with
    // SAVEPOINT shown as SET SAVEPOINT.
    void transactionControl(const std::vector<Token>& tokens) override {
        const Token& first = tokens.front();
        throw oraError(4092, {first.isWord("SAVEPOINT") ? "SET SAVEPOINT"
                              : first.isWord("SET")     ? "SET TRANSACTION"
                                                        : first.value});
    }
    void commit() override { throw oraError(4092, {"COMMIT"}); }
    void rollback() override { throw oraError(4092, {"ROLLBACK"}); }

  private:
    // ORA-04091 for a statement that names a table whose row triggers are running.
    void refuseMutating(const std::vector<Token>& tokens) {
        // A name token counts only when it resolves, with the owner written before a dot if there
        // is one, to the very object being changed; a same-named table in another schema passes.
        if (c_.mutating_.empty()) return;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (!tokens[i].isName()) continue;
            for (const MutatingTable& m : c_.mutating_) {
                if (tokens[i].value != m.name) continue;
                std::optional<std::string> owner;
                if (i >= 2 && tokens[i - 1].isOp(".") && tokens[i - 2].isName()) owner = tokens[i - 2].value;
                std::optional<ObjectRef> named = resolve(owner, tokens[i].value);
                if (named && named->objectId == m.objectId) throw oraError(4091, {m.owner + "." + m.name});
            }
        }
    }
};

class LocalConnection::TriggeredDml {
  public:
    TriggeredDml(LocalConnection& c, const std::vector<Token>& tokens, std::string_view key,
                 std::vector<BindVariable>& binds, StatementScope& scope)
        : c_(c), tokens_(tokens), key_(key), binds_(binds), scope_(scope) {}

    StatementResult run(const OracleError* viewError) {
        // The last token is End and is left out of the parse.
        SqlParser parser(tokens_, 0, tokens_.size() - 1);
        dml_ = parser.parseDmlStatement();
        // Any kind other than Insert or Update is handled as a DELETE.
        event_ = dml_->kind == DmlStatement::Kind::Insert   ? TriggerEvent::Insert
                 : dml_->kind == DmlStatement::Kind::Update ? TriggerEvent::Update
                                                            : TriggerEvent::Delete;
        std::optional<std::string> owner;
        if (dml_->table.size() == 2) owner = dml_->table.front().value;
        // The cached resolver is used, so the target is looked up as the session's statements see
        // it.
        std::optional<ObjectRef> target = c_.statements_->resolver().resolve(owner, dml_->table.back().value);
        if (target) triggers_ = c_.statements_->triggersOn(target->objectId);
        view_ = viewError != nullptr;
        // When the caller passes the error it got for a view, only a view with an INSTEAD OF
        // trigger for this event and these SET columns goes on; anything else rethrows that error.
        if (view_ && (!target || target->objectType != "VIEW" || !hasInsteadOf())) throw *viewError;
        // No target, or a target without enabled triggers, is reported as ORA-00942 at the table
        // name's line.
        if (!target || !triggers_) throw oraError(942, {}, tokens_[dml_->table.front().token].line);
        target_ = std::move(*target);
        // Every column of every SET assignment counts, for UPDATE OF matching and for the firing's
        // updated columns.
        for (const Assignment& a : dml_->assignments)
            for (const NamePart& p : a.columns)
                setColumns_.push_back(p.value);

        // Checked before the increment: at depth 50 the next nesting fails with ORA-00036, and the
        // guard lowers the depth again on any exit.
        if (c_.triggerDepth_ >= kMaxTriggerDepth) throw oraError(36, {std::to_string(kMaxTriggerDepth)});
        ++c_.triggerDepth_;
        base::ScopeGuard leave([this] { --c_.triggerDepth_; });
        c_.beginWrite(scope_);
        // The savepoint covers every trigger and change of this statement, so a failure undoes
        // just this statement and keeps earlier work of the transaction.
        c_.exec((std::string("SAVEPOINT ") + kTriggeredSavepoint).c_str());
        long long rows = 0;
        try {
            rows = view_ ? runInsteadOf() : runOnTable();
        } catch (...) {
            const std::string undo =
                std::string("ROLLBACK TO ") + kTriggeredSavepoint + "; RELEASE " + kTriggeredSavepoint;
            // The result is ignored so the original exception is the one that propagates.
            sqlite3_exec(c_.db_, undo.c_str(), nullptr, nullptr, nullptr);
            throw;
        }
        // On success the statement's work joins the enclosing transaction.
        c_.exec((std::string("RELEASE ") + kTriggeredSavepoint).c_str());
        StatementResult result;
        result.kind = StatementResult::Kind::Dml;
        result.command = commandOf(event_);
        result.rowsProcessed = rows;
        return result;
    }

  private:
    // One row the statement touches: its ROWID, old values and new values in
    // column order (NULLs for the row an INSERT has not got or a DELETE leaves).
    struct Row {
        std::optional<std::string> rowid;
        std::vector<Value> oldValues, newValues;
    };

    bool hasInsteadOf() const {
        return triggers_ && std::any_of(triggers_->triggers.begin(), triggers_->triggers.end(),
                                        [&](const LoadedTrigger& t) {
                                            return t.timing == LoadedTrigger::Timing::InsteadOf &&
                                                   t.firesOn(event_, setColumns_);
                                        });
    }

    // Rows are chosen after the BEFORE statement triggers have run but before the first change.
    long long runOnTable() {
        fireStatementTriggers(LoadedTrigger::Timing::Before);
        std::vector<Row> rows = chooseRows();
        // A single-row INSERT ... VALUES leaves its table readable to its row triggers.
        const bool mutating = !(event_ == TriggerEvent::Insert && !dml_->query);
        for (const Row& row : rows) {
            std::vector<BindVariable> binds = rowBinds(row);
            // The values as chosen, kept so that applyChange can tell which :NEW values the BEFORE
            // row triggers changed.
            const std::vector<BindVariable> chosen = binds;
            fireRowTriggers(LoadedTrigger::Timing::Before, binds, mutating);
            applyChange(binds, chosen);
            // AFTER row triggers see :NEW as the BEFORE row triggers left it.
            fireRowTriggers(LoadedTrigger::Timing::After, binds, mutating);
        }
        fireStatementTriggers(LoadedTrigger::Timing::After);
        return static_cast<long long>(rows.size());
    }

    // On a view no statement triggers run and nothing is changed directly; the count is the number
    // of rows chosen.
    long long runInsteadOf() {
        std::vector<Row> rows = chooseRows();
        for (const Row& row : rows) {
            std::vector<BindVariable> binds = rowBinds(row);
            fireRowTriggers(LoadedTrigger::Timing::InsteadOf, binds, false);
        }
        return static_cast<long long>(rows.size());
    }

    // ---------------------------------------------------------------------
    // The rows

    std::vector<Row> chooseRows() {
        // For INSERT, old values are all NULL and each fetched value goes to the column it
        // targets; columns the INSERT leaves out are filled from their defaults.
        const std::vector<ColumnDesc>& columns = target_.columns;
        std::vector<Row> rows;
        if (event_ == TriggerEvent::Insert) {
            std::vector<std::size_t> targets = insertTargets();
            std::vector<std::size_t> defaulted;
            for (std::size_t c = 0; c < columns.size(); ++c)
                if (std::find(targets.begin(), targets.end(), c) == targets.end()) defaulted.push_back(c);
            for (std::vector<Value>& values : fetch(insertedValues(targets), "INSERTED")) {
                Row row;
                row.oldValues.assign(columns.size(), Value::null());
                row.newValues.assign(columns.size(), Value::null());
                // Bounded by both sizes, so a query that returns fewer columns than the targets
                // leaves the rest NULL.
                for (std::size_t i = 0; i < targets.size() && i < values.size(); ++i)
                    row.newValues[targets[i]] = std::move(values[i]);
                fillDefaults(row, defaulted);
                rows.push_back(std::move(row));
            }
            return rows;
        }
        // UPDATE and DELETE select [ROWID,] every column, then each SET expression or default:
        // UPDATE EMP SET SAL = SAL * 2 WHERE DEPTNO = 10 on EMPNO, SAL gives SELECT ROWID,
        // "EMPNO", "SAL", (SAL * 2) FROM EMP WHERE DEPTNO = 10.
        TokenText select;
        select.word("SELECT");
        if (!view_) select.word("ROWID").op(",");
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c) select.op(",");
            select.name(columns[c].name);
        }
        for (const Assignment& a : dml_->assignments) {
            // A SET of a column list, (A, B) = (...), is refused with ORA-03001.
            if (a.columns.size() != 1) throw oraError(3001, {}, tokens_[a.columns.front().token].line);
            select.op(",").op("(");
            if (a.value)
                select.copy(tokens_, a.value->first, a.value->last);
            else
                defaultOf(select, columnIndex(a.columns.front()));
            select.op(")");
        }
        const NamePart& last = dml_->table.back();
        // Copies the table name and, when aliased, one more token, the alias, so the WHERE clause
        // can still use it.
        select.word("FROM").copy(tokens_, dml_->table.front().token, last.token + (dml_->hasAlias ? 2 : 1));
        if (dml_->where) select.word("WHERE").copy(tokens_, dml_->where->first, dml_->where->last);
        // Views have no ROWID, so their columns start at 0.
        const std::size_t firstColumn = view_ ? 0 : 1;
        for (std::vector<Value>& values : fetch(select.finish(), "CHOSEN")) {
            Row row;
            if (!view_) row.rowid = values[0].text;
            row.oldValues.assign(values.begin() + static_cast<std::ptrdiff_t>(firstColumn),
                                 values.begin() + static_cast<std::ptrdiff_t>(firstColumn + columns.size()));
            // A DELETE has all :NEW values NULL; otherwise :NEW starts as the old row and the SET
            // values follow the table's columns: with two columns and a ROWID, assignment a is
            // values[3 + a].
            row.newValues = event_ == TriggerEvent::Delete ? std::vector<Value>(columns.size(), Value::null())
                                                           : row.oldValues;
            for (std::size_t a = 0; a < dml_->assignments.size(); ++a)
                row.newValues[columnIndex(dml_->assignments[a].columns.front())] =
                    values[firstColumn + columns.size() + a];
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // The columns an INSERT names, in its order, as indexes of the target's columns.
    std::vector<std::size_t> insertTargets() {
        std::vector<std::size_t> targets;
        for (const NamePart& p : dml_->columns)
            targets.push_back(columnIndex(p));
        if (dml_->columns.empty())
            for (std::size_t c = 0; c < target_.columns.size(); ++c)
                targets.push_back(c);
        if (!dml_->query) {
            if (dml_->values.size() > targets.size()) throw oraError(913, {}, tokens_[dml_->token].line);
            if (dml_->values.size() < targets.size()) throw oraError(947, {}, tokens_[dml_->token].line);
        }
        return targets;
    }

    // The query whose rows an INSERT adds: its own, or its VALUES from DUAL.
    std::vector<Token> insertedValues(const std::vector<std::size_t>& targets) {
        TokenText select;
        // The query runs from its first token up to, not including, the statement's End.
        if (dml_->query) return select.copy(tokens_, dml_->query->token, tokens_.size() - 1).finish();
        select.word("SELECT");
        for (std::size_t i = 0; i < dml_->values.size(); ++i) {
            if (i) select.op(",");
            select.op("(");
            // An entry without an expression takes the column's default, or NULL when it has none.
            if (dml_->values[i])
                select.copy(tokens_, dml_->values[i]->first, dml_->values[i]->last);
            else
                defaultOf(select, targets[i]);
            select.op(")");
        }
        return select.word("FROM").word("DUAL").finish();
    }

    // The columns an INSERT leaves out take their defaults, evaluated for each row.
    void fillDefaults(Row& row, const std::vector<std::size_t>& defaulted) {
        // Defaults are evaluated by one SELECT ... FROM DUAL per row; columns without a default
        // stay NULL and no query is run when none has one.
        TokenText select;
        select.word("SELECT");
        std::vector<std::size_t> withDefault;
        for (std::size_t c : defaulted) {
            if (!hasDefault(target_.columns[c])) continue;
            if (!withDefault.empty()) select.op(",");
            select.op("(");
            defaultOf(select, c);
            select.op(")");
            withDefault.push_back(c);
        }
        if (withDefault.empty()) return;
        std::vector<std::vector<Value>> values = fetch(select.word("FROM").word("DUAL").finish(), "DEFAULTS");
        for (std::size_t i = 0; i < withDefault.size(); ++i)
            row.newValues[withDefault[i]] = values.front()[i];
    }

    // A default that is only whitespace counts as none.
    static bool hasDefault(const ColumnDesc& column) {
        return column.defaultText && column.defaultText->find_first_not_of(" \t\r\n") != std::string::npos;
    }

    void defaultOf(TokenText& out, std::size_t column) {
        const ColumnDesc& c = target_.columns[column];
        if (!hasDefault(c)) {
            out.word("NULL");
            return;
        }
        std::vector<Token> tokens = tokenize(*c.defaultText);  // views into the column's text, which stays
        out.copy(tokens, 0, tokens.size() - 1);
    }

    // Exact match against the catalog's column names; an unknown name gives ORA-00904 with the
    // name in quotes.
    std::size_t columnIndex(const NamePart& name) const {
        for (std::size_t c = 0; c < target_.columns.size(); ++c)
            if (target_.columns[c].name == name.value) return c;
        throw oraError(904, {"\"" + name.value + "\""}, tokens_[name.token].line);
    }

    std::vector<std::vector<Value>> fetch(const std::vector<Token>& tokens, const char* purpose) {
        // The key joins a purpose and the user's statement key, so each helper query is prepared
        // once per statement text and reused for later runs.
        std::string key = "\x01TRIGGERED ";
        key += purpose;
        key += '\x1f';
        key += key_;
        PreparedStatement& prepared = c_.statements_->prepare(tokens, key);
        // The user's binds are bound again on every fetch, since helper queries copy the user's
        // expressions.
        bindVariables(prepared, binds_);
        return fetchValues(c_.db_, *c_.catalog_, prepared, 0).rows;
    }

    // Old then new for each column, so column c has :OLD at 2c and :NEW at 2c + 1; applyChange
    // relies on that layout, and the ROWID bind, when there is one, comes last.
    std::vector<BindVariable> rowBinds(const Row& row) const {
        std::vector<BindVariable> binds;
        binds.reserve(2 * row.newValues.size() + 1);
        for (std::size_t c = 0; c < target_.columns.size(); ++c) {
            const ColumnDesc& column = target_.columns[c];
            binds.push_back(columnBind(plsql::correlationBind(false, column.name), row.oldValues[c], column));
            binds.push_back(columnBind(plsql::correlationBind(true, column.name), row.newValues[c], column));
        }
        if (row.rowid) binds.push_back(BindVariable{kRowidBind, BindVariable::Type::String, row.rowid});
        return binds;
    }

    // ---------------------------------------------------------------------
    // The change

    // The row as :NEW holds it after the BEFORE row triggers; an UPDATE sets
    // its SET columns and those the triggers changed.
    void applyChange(std::vector<BindVariable>& binds, const std::vector<BindVariable>& chosen) {
        TokenText change;
        // The key names the table, the command and, for UPDATE, every column written, since the
        // generated text differs with each of them.
        std::string key = "\x01TRIGGERED CHANGE\x1f" + target_.owner + "." + target_.name + "\x1f";
        key += commandOf(event_);
        if (event_ == TriggerEvent::Insert) {
            change.word("INSERT").word("INTO").object(target_).op("(");
            for (std::size_t c = 0; c < target_.columns.size(); ++c) {
                if (c) change.op(",");
                change.name(target_.columns[c].name);
            }
            change.op(")").word("VALUES").op("(");
            for (std::size_t c = 0; c < target_.columns.size(); ++c) {
                if (c) change.op(",");
                change.bind(plsql::correlationBind(true, target_.columns[c].name));
            }
            change.op(")");
        } else if (event_ == TriggerEvent::Update) {
            change.word("UPDATE").object(target_).word("SET");
            bool first = true;
            for (std::size_t c = 0; c < target_.columns.size(); ++c) {
                const std::string& name = target_.columns[c].name;
                const std::size_t newBind = 2 * c + 1;
                const bool set = std::find(setColumns_.begin(), setColumns_.end(), name) != setColumns_.end();
                // A column is written when the statement sets it or when a BEFORE row trigger
                // changed its :NEW; SET SAL with a trigger changing COMM writes "SAL" and "COMM".
                if (!set && binds[newBind].value == chosen[newBind].value) continue;
                if (!first) change.op(",");
                first = false;
                change.name(name).op("=").bind(plsql::correlationBind(true, name));
                key += '\x1f';
                key += name;
            }
            change.word("WHERE").word("ROWID").op("=").bind(kRowidBind);
        } else {
            change.word("DELETE").word("FROM").object(target_).word("WHERE").word("ROWID").op("=").bind(
                kRowidBind);
        }
        PreparedStatement& prepared = c_.statements_->prepare(change.finish(), key);
        // Binds the row's own :NEW and ROWID binds, not the user's.
        bindVariables(prepared, binds);
        c_.stepDml(prepared);
    }

    // ---------------------------------------------------------------------
    // Firing

    void fireStatementTriggers(LoadedTrigger::Timing timing) {
        // Statement triggers get no binds, since no row is current.
        for (const LoadedTrigger& t : triggers_->triggers) {
            if (t.timing != timing || t.forEachRow || !t.firesOn(event_, setColumns_)) continue;
            std::vector<BindVariable> none;
            runBody(t, none);
        }
    }

    // Only a BEFORE row trigger's assignments to :NEW reach the row.
    void fireRowTriggers(LoadedTrigger::Timing timing, std::vector<BindVariable>& binds, bool mutating) {
        for (const LoadedTrigger& t : triggers_->triggers) {
            if (t.timing != timing || !t.forEachRow || !t.firesOn(event_, setColumns_)) continue;
            // The WHEN condition is checked before the table is marked mutating.
            if (!t.when.empty() && !whenHolds(t, binds)) continue;
            // The mark lasts only for this trigger's body and is removed by the guard even when
            // the body throws.
            if (mutating) c_.mutating_.push_back({target_.objectId, target_.owner, target_.name});
            base::ScopeGuard unmark([&] {
                if (mutating) c_.mutating_.pop_back();
            });
            if (timing == LoadedTrigger::Timing::Before) {
                // A BEFORE body works on the row's binds directly, so its :NEW assignments reach
                // the change; an AFTER body gets a copy.
                runBody(t, binds);
            } else {
                std::vector<BindVariable> seen = binds;
                runBody(t, seen);
            }
        }
    }

    bool whenHolds(const LoadedTrigger& t, std::vector<BindVariable>& binds) {
        // Cached per trigger name and WHEN text; the condition holds when the query returns a row,
        // and at most one is fetched.
        PreparedStatement& prepared = c_.statements_->prepare(
            t.when, "\x01TRIGGER WHEN\x1f" + t.firing.qualifiedName + "\x1f" + t.whenSql);
        bindVariables(prepared, binds);
        return !fetchValues(c_.db_, *c_.catalog_, prepared, 1).rows.empty();
    }

    // The body runs in its owner's schema, inside this statement's transaction.
    void runBody(const LoadedTrigger& t, std::vector<BindVariable>& binds) {
        // A trigger marked invalid in the dictionary fails with ORA-04098 instead of running.
        if (!t.stored.valid) throw oraError(4098, {t.firing.qualifiedName});
        plsql::TriggerFiring firing = t.firing;
        firing.event = event_;
        // Points at this object's member, which outlives every firing of the statement.
        firing.updatedColumns = &setColumns_;
        StatementScope inside{true, false, true};  // the firing statement's savepoint covers it
        TriggerHost host(c_, inside);
        const std::string schema = c_.session_.currentSchema;
        // The schema is switched to the trigger's owner and restored by the guard even when the
        // body throws.
        c_.session_.currentSchema = t.stored.owner;
        base::ScopeGuard restore([&] { c_.session_.currentSchema = schema; });
        t.compiledBody(host, firing).run(host, firing, binds);
    }

    LocalConnection& c_;
    const std::vector<Token>& tokens_;
    std::string_view key_;
    std::vector<BindVariable>& binds_;
    StatementScope& scope_;
    std::unique_ptr<DmlStatement> dml_;
    // Set in run only after the target resolved and has triggers.
    ObjectRef target_;
    std::shared_ptr<const TableTriggers> triggers_;
    TriggerEvent event_ = TriggerEvent::Insert;
    std::vector<std::string> setColumns_;
    bool view_ = false;
};

StatementResult LocalConnection::runTriggeredDml(const std::vector<Token>& tokens, std::string_view key,
                                                 std::vector<BindVariable>& binds, StatementScope& scope,
                                                 const OracleError* viewError) {
    // One TriggeredDml per statement run; it keeps references to the tokens and binds only for
    // this call.
    return TriggeredDml(*this, tokens, key, binds, scope).run(viewError);
}

}  // namespace orv::localdb
