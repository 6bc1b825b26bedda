// The PL/SQL compiler: statements, cursor use and procedure calls.

#include "localdb/plsql/plsql_block_compiler.h"
#include "localdb/plsql/plsql_exception.h"
#include "localdb/plsql/plsql_parser.h"
#include "localdb/session/session_state.h"

namespace orv::localdb::plsql::compiling {

void Compiler::compileStatement(const Stmt& s) {
    // The statement's first token is where every "Statement ignored" line points.
    const std::size_t st = s.begin;
    switch (s.kind) {
        case Stmt::Kind::Null:
            return;
        case Stmt::Kind::Return:
            if (s.value) {
                // compileError throws, so past this point a RETURN with a value is inside a
                // function and function_ is set.
                if (!function_)
                    compileError(s.begin,
                                 "PLS-00372: In a procedure, RETURN statement cannot contain an expression");
                compileExpr(*s.value, st);
                // A BOOLEAN function must return a BOOLEAN expression (or NULL or a bind); any
                // other function must not.
                if (function_->returnType.kind == TypeSpec::Kind::Boolean)
                    checkBooleanExpr(*s.value, st);
                else if (isBooleanExpr(*s.value))
                    statementError(s.value->begin, st, "PLS-00382: expression is of wrong type");
            } else if (function_) {
                compileError(s.begin,
                             "PLS-00503: RETURN <value> statement required for this return from function");
            }
            return;
        case Stmt::Kind::Assign:
            compileAssign(s);
            return;
        case Stmt::Kind::If:
            // conditions[k] guards branches[k]; each IF/ELSIF condition must be BOOLEAN, and the
            // ELSE branch is compiled last.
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
                // A simple CASE compares its selector with each WHEN value, so only a searched
                // CASE (no selector) requires BOOLEAN conditions.
                if (!s.value) checkBooleanExpr(*s.conditions[k], st);
                compileStatements(s.branches[k]);
            }
            compileStatements(s.elseBranch);
            return;
        case Stmt::Kind::Loop:
            // loopDepth_ counts the enclosing loops so that EXIT and CONTINUE can be checked.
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
        case Stmt::Kind::ForRange:
            compileForRange(s);
            return;
        case Stmt::Kind::ForCursor:
            compileForCursor(s);
            return;
        case Stmt::Kind::Exit:
        case Stmt::Kind::Continue:
            // An EXIT with a label is accepted even with no enclosing loop; CONTINUE and an
            // unlabelled EXIT need one. A WHEN condition must be BOOLEAN.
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
        case Stmt::Kind::Raise:
            compileRaise(s);
            return;
        case Stmt::Kind::Call:
            compileCall(s);
            return;
        case Stmt::Kind::SelectInto:
            compileSelectInto(s);
            return;
        case Stmt::Kind::Dml:
            // DML has no INTO clause, and query is false, so no FOR UPDATE scan is done.
            prepareStatement(&s, s.queryBegin, s.queryEnd, 0, 0, st, false);
            return;
        case Stmt::Kind::Commit:
        // Transaction control needs no compile-time checks.
        case Stmt::Kind::Rollback:
        case Stmt::Kind::Savepoint:
        case Stmt::Kind::SetTransaction:
            return;
        case Stmt::Kind::Open:
        case Stmt::Kind::Fetch:
        case Stmt::Kind::Close:
            compileCursorStatement(s);
            return;
    }
}

// target := value, with BOOLEAN kept apart from the other types.
void Compiler::compileAssign(const Stmt& s) {
    // The target is checked first; compileTarget throws for a name with no symbol unless it is a
    // package variable, so sym below is set whenever that branch runs. Bind targets get no type
    // check.
    compileTarget(*s.target, s.begin);
    compileExpr(*s.value, s.begin);
    if (program_.packageVariables.count(s.target.get())) {
        if (familyOf(*s.target) == 'B')
            checkBooleanExpr(*s.value, s.begin);
        else if (isBooleanExpr(*s.value))
            statementError(s.value->begin, s.begin, "PLS-00382: expression is of wrong type");
    } else if (s.target->kind == Expr::Kind::Name) {
        const CompileSymbol* sym = findSymbol(s.target->names[0]);
        if (sym->boolean)
            checkBooleanExpr(*s.value, s.begin);
        else if (isBooleanExpr(*s.value))
            statementError(s.value->begin, s.begin, "PLS-00382: expression is of wrong type");
    }
}

// FOR i IN low .. high LOOP: the index is a constant INTEGER inside the loop.
void Compiler::compileForRange(const Stmt& s) {
    // The bounds are compiled before the index exists, so the index name inside them means an
    // outer symbol.
    compileExpr(*s.low, s.begin);
    compileExpr(*s.high, s.begin);
    // The index lives in its own scope: it hides an outer variable of the same name and disappears
    // after the loop. Being constant, compileTarget rejects assigning to it.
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
}

// FOR r IN cursor|(query) LOOP: the record takes the cursor's columns.
void Compiler::compileForCursor(const Stmt& s) {
    CompileSymbol record;
    record.kind = CompileSymbol::Kind::Record;
    if (!s.cursor.empty()) {
        // statementError throws, so c is a cursor below; s.begin + 3 is the cursor name in FOR r
        // IN c.
        const CompileSymbol* c = findSymbol(s.cursor);
        if (!c || c->kind != CompileSymbol::Kind::Cursor)
            statementError(s.begin + 3, s.begin, "PLS-00201: identifier '" + s.cursor + "' must be declared");
        compileCursorArgs(*c->cursor, s.args, s.begin);
        record.fields = c->fields;
    } else {
        // With an inline query, the record's fields are the columns returned by preparing it, FOR
        // UPDATE handled.
        record.fields = prepareStatement(&s, s.queryBegin, s.queryEnd, 0, 0, s.begin, true).columns;
    }
    compileScopes_.emplace_back();
    compileScopes_.back().emplace(s.variable, record);
    ++loopDepth_;
    compileStatements(s.body);
    --loopDepth_;
    compileScopes_.pop_back();
}

// RAISE [name]: a bare RAISE only inside a handler; the name must be an exception.
void Compiler::compileRaise(const Stmt& s) {
    if (s.names.empty()) {
        // handlerDepth_ is raised by compileBlock while a handler body is compiled.
        if (handlerDepth_ == 0)
            compileError(s.begin,
                         "PLS-00367: a RAISE statement with no exception name must be inside "
                         "an exception handler");
        return;
    }
    std::string name = joinedName(s.names);
    const CompileSymbol* sym = findSymbol(name);
    // s.begin + 1 is the name after RAISE. A declared exception or a predefined name is accepted.
    if ((sym && sym->kind == CompileSymbol::Kind::Exception) || predefinedException(name)) return;
    statementError(s.begin + 1, s.begin, "PLS-00201: identifier '" + name + "' must be declared");
}

// SELECT ... INTO targets: as many targets as columns.
void Compiler::compileSelectInto(const Stmt& s) {
    // The query is prepared first so its column count is known. E.g. SELECT a, b INTO x FROM t
    // gives 2 columns for 1 target, hence ORA-00913.
    SqlText& text = prepareStatement(&s, s.queryBegin, s.queryEnd, s.intoBegin, s.intoEnd, s.begin, true);
    for (const ExprPtr& target : s.into)
        compileTarget(*target, s.begin);
    if (text.columns.size() != s.into.size()) {
        statementError(s.begin, s.begin,
                       text.columns.size() > s.into.size() ? "PL/SQL: ORA-00913: too many values"
                                                           : "PL/SQL: ORA-00947: not enough values",
                       true);
    }
}

// OPEN, FETCH, CLOSE of a declared cursor.
void Compiler::compileCursorStatement(const Stmt& s) {
    const CompileSymbol* c = findSymbol(s.cursor);
    // OPEN checks its arguments against the parameters, FETCH needs one assignable target per
    // cursor column, and CLOSE only needs the cursor to exist.
    if (!c || c->kind != CompileSymbol::Kind::Cursor)
        statementError(s.begin + 1, s.begin, "PLS-00201: identifier '" + s.cursor + "' must be declared");
    if (s.kind == Stmt::Kind::Open) compileCursorArgs(*c->cursor, s.args, s.begin);
    if (s.kind == Stmt::Kind::Fetch) {
        for (const ExprPtr& target : s.into)
            compileTarget(*target, s.begin);
        if (s.into.size() != c->fields.size())
            statementError(s.begin, s.begin,
                           "PLS-00394: wrong number of values in the INTO list of a FETCH statement");
    }
}

void Compiler::compileCursorArgs(const CursorDecl& c, const std::vector<ExprPtr>& args, std::size_t st) {
    // required is the 1-based position of the last parameter without a default, so defaults only
    // help at the end. E.g. (a, b DEFAULT 1, c) needs 3 arguments; (a, b DEFAULT 1) takes 1 or 2.
    // Only the number of arguments is checked.
    std::size_t required = 0;
    for (std::size_t k = 0; k < c.params.size(); ++k)
        if (!c.paramDefaults[k]) required = k + 1;
    if (args.size() > c.params.size() || args.size() < required)
        statementError(st, st, "PLS-00306: wrong number or types of arguments in call to '" + c.name + "'");
    for (const ExprPtr& a : args)
        compileExpr(*a, st);
}

void Compiler::compileCall(const Stmt& s) {
    // Candidates are tried in order: builtin, user subprogram, unknown member of a listed package,
    // a local non-procedure, an unsupported package or stored unit, then undeclared. Every
    // statementError throws, so only the first match reports.
    const std::string name = joinedName(s.names);
    const Builtin* builtin = findBuiltin(s.names);
    if (!builtin && compileSubprogramCall(&s, s.names, s.args, s.argNames, false, s.begin, s.begin)) return;
    if (!builtin) {
        if (s.names.size() == 2 &&
            (s.names[0] == "DBMS_OUTPUT" || s.names[0] == "DBMS_JOB" || s.names[0] == "DBMS_MVIEW")) {
            // s.begin + 2 is the member token in PACKAGE . member.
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
    // A SYS-only builtin is reported as undeclared to other users.
    if (builtin->sysOnly && host_.session().user != "SYS")
        statementError(s.begin, s.begin, "PLS-00201: identifier '" + name + "' must be declared");
    // Arguments come back in parameter order, with nullptr for a parameter left to its default;
    // OUT parameters must also be assignable targets, and BOOLEAN parameters must receive BOOLEAN
    // expressions.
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

// A two-part name is tried as owner.name, then by its first part alone (package.member). A lookup
// error counts as not found, and only the listed object types count.
bool Compiler::storedUnitExists(const std::vector<std::string>& names) {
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
std::vector<const Expr*> Compiler::bindArguments(const Builtin& b, const std::vector<ExprPtr>& args,
                                                 const std::vector<std::string>& argNames,
                                                 std::size_t st) const {
    // argumentsInOrder gives no result when the arguments do not fit the parameters;
    // statementError then throws, so *bound is only read when it is set.
    std::optional<std::vector<const Expr*>> bound = argumentsInOrder(b, args, argNames);
    if (!bound)
        statementError(st, st, "PLS-00306: wrong number or types of arguments in call to '" + b.name + "'");
    return *bound;
}

}  // namespace orv::localdb::plsql::compiling
