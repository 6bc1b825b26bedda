// The PL/SQL parser: statements (assignments, calls, IF, CASE, loops, cursor
// statements, SELECT INTO and the embedded SQL statements).

#include "localdb/plsql/plsql_grammar.h"

namespace orv::localdb::plsql::grammar {

// Turns the tokens of a PL/SQL statement list into Stmt nodes by recursive descent over cursor_.
// statements() keeps calling statement() until it meets a terminator word, and statement() picks a
// handler from the leading keyword. Each handler builds its node through make() and closes it
// through endStatement(), which records the end position and consumes the ';'. Embedded SQL (DML,
// transaction control, SELECT INTO, cursor FOR queries) is not parsed here: sqlEnd() finds its
// closing ';' and the node keeps only the token range queryBegin..queryEnd. Unless checkOnly_ is
// set, constructs that can only be checked throw through restriction(); when it is set, their
// tokens are skipped and a Null node stands in their place.
bool Parser::atStatementListEnd() const {
    return atEnd() || word("END") || word("EXCEPTION") || word("ELSIF") || word("ELSE") || word("WHEN");
}

// Stops before END, EXCEPTION, ELSIF, ELSE or WHEN without consuming it, so the construct that
// opened the list decides which terminator is legal. An empty list is returned as is; callers that
// need at least one statement go through nonEmptyStatements().
StmtList Parser::statements() {
    StmtList list;
    while (!atStatementListEnd())
        list.push_back(statement());
    return list;
}

// The line comes from the token at begin, not from the current token. A statement that starts with
// a label therefore reports the label's line.
StmtPtr Parser::make(Stmt::Kind kind, std::size_t begin) {
    auto s = std::make_unique<Stmt>();
    s->kind = kind;
    s->begin = begin;
    s->line = cursor_.at(begin).line;
    return s;
}

// end is taken before the ';' is consumed, so the range begin..end never includes the semicolon.
void Parser::endStatement(Stmt& s) {
    s.end = cursor_.position();
    expectOp(";");
}

StmtPtr Parser::statement() {
    Nesting level(*this);
    const std::size_t start = cursor_.position();
    std::string label = optionalLabel();
    // With "<<a>> <<b>> LOOP" the first label read is "a", the loop then reads "b", and "b" is the
    // label passed on.
    while (label.size() && op("<") && peek().isOp("<"))  // several labels: the last one counts
        label = optionalLabel();
    // blockFrom consumes everything through END and its optional name; the ';' after it is taken
    // here.
    if (word("BEGIN") || word("DECLARE")) {
        auto s = make(Stmt::Kind::Block, start);
        s->block = blockFrom(label);
        s->label = label;
        endStatement(*s);
        return s;
    }
    if (word("LOOP") || word("WHILE") || word("FOR")) return loop(start, label);
    // A label directly before END, ELSE, WHEN and the like has no statement to attach to. For
    // statements other than blocks and loops, the label is read but not stored.
    if (!label.empty() && atStatementListEnd()) fail(kStatementStart);
    if (acceptWord("NULL")) {
        auto s = make(Stmt::Kind::Null, start);
        endStatement(*s);
        return s;
    }
    if (acceptWord("IF")) return ifStatement(start);
    if (word("CASE")) return caseStatement(start);
    if (word("EXIT") || word("CONTINUE")) return exitOrContinue(start);
    if (acceptWord("RETURN")) return returnStatement(start);
    if (acceptWord("RAISE")) {
        auto s = make(Stmt::Kind::Raise, start);
        // A bare "RAISE;" leaves names empty, which is the re-raise form.
        if (!op(";")) s->names = qualifiedName();
        endStatement(*s);
        return s;
    }
    // EXECUTE counts here only when IMMEDIATE follows it; otherwise it falls through to the later
    // checks.
    if (word("GOTO") || (word("EXECUTE") && peek().isWord("IMMEDIATE")) || word("FORALL") || word("PIPE"))
        return checkedOnlyStatement(start);
    if (word("OPEN") || word("FETCH") || word("CLOSE")) return cursorStatement(start);
    // A query opened by "(SELECT" is routed to selectInto as well, like SELECT and WITH.
    if (word("SELECT") || word("WITH") || (op("(") && peek().isWord("SELECT"))) return selectInto(start);
    if (word("INSERT") || word("UPDATE") || word("DELETE") || word("MERGE")) return dmlStatement(start);
    if (word("COMMIT") || word("ROLLBACK") || word("SAVEPOINT") ||
        (word("SET") && peek().isWord("TRANSACTION")) || (word("LOCK") && peek().isWord("TABLE")))
        return transactionStatement(start);
    if (word("CREATE") || word("ALTER") || word("DROP") || word("TRUNCATE") || word("GRANT") ||
        word("REVOKE") || word("COMMENT") || word("RENAME")) {
        // DDL keywords are refused with the ordinary PLS-00103 message, listing the words a
        // statement may start with, rather than with a restriction.
        fail(
            "begin case declare exit for goto if loop mod null pragma raise return select update "
            "while with");
    }
    // fail throws, so control never leaves the end of this function normally.
    if (at().kind == Token::Kind::BindVariable || isName(at()) || word("SQL")) return assignmentOrCall(start);
    fail(kStatementStart);
}

// EXIT|CONTINUE [label] [WHEN condition];
StmtPtr Parser::exitOrContinue(std::size_t start) {
    // The kind is read from the current keyword before skip() consumes it. The optional label and
    // the WHEN condition are then stored in label and value.
    auto s = make(word("EXIT") ? Stmt::Kind::Exit : Stmt::Kind::Continue, start);
    cursor_.skip();
    if (isName(at())) s->label = cursor_.next().value;
    if (acceptWord("WHEN")) s->value = expression();
    endStatement(*s);
    return s;
}

// RETURN (already read) [expression]; a value only in stored units.
StmtPtr Parser::returnStatement(std::size_t start) {
    auto s = make(Stmt::Kind::Return, start);
    if (!op(";")) {
        // A value is accepted only inside a stored unit or while functionDepth_ is above zero. In
        // an anonymous block, "RETURN 1;" fails at "1" with ';' as the expected symbol.
        if (!unit_ && functionDepth_ == 0) fail(";");
        s->value = expression();
    }
    endStatement(*s);
    return s;
}

// GOTO, EXECUTE IMMEDIATE, FORALL and PIPE ROW: checked for their syntax in
// stored units, refused in anonymous blocks, which cannot run them.
StmtPtr Parser::checkedOnlyStatement(std::size_t start) {
    if (word("GOTO")) {
        // restriction throws, so the skip below runs only in check-only mode. A GOTO then leaves a
        // Null node after its target name.
        if (!checkOnly_) restriction(cursor_.position(), "GOTO is");
        cursor_.skip();
        name();
        expectOp(";");
        return make(Stmt::Kind::Null, start);
    }
    if (!checkOnly_) {
        if (word("EXECUTE")) restriction(cursor_.position(), "dynamic SQL (EXECUTE IMMEDIATE) is");
        // Reached only for FORALL and PIPE, because the EXECUTE case has already thrown; the
        // message names the offending keyword from at().value.
        restriction(cursor_.position(), "collections (" + at().value + ") are");
    }
    skipToSemicolon();
    return make(Stmt::Kind::Null, start);
}

// INSERT, UPDATE, DELETE or MERGE up to its ';', run as SQL.
StmtPtr Parser::dmlStatement(std::size_t start) {
    auto s = make(Stmt::Kind::Dml, start);
    s->queryBegin = cursor_.position();
    // sqlEnd does not move the cursor; the seek jumps to the ';' so that endStatement finds it.
    s->queryEnd = sqlEnd();
    cursor_.seek(s->queryEnd);
    if (!checkOnly_) {
        // Rejects RETURNING or RETURN INTO and WHERE CURRENT OF anywhere in the statement. at(k +
        // 1) stays in range because queryEnd itself is the ';' token.
        for (std::size_t k = s->queryBegin; k < s->queryEnd; ++k) {
            if (cursor_.at(k).isWord("RETURNING") || cursor_.at(k).isWord("RETURN"))
                restriction(k, "RETURNING INTO is");
            if (cursor_.at(k).isWord("CURRENT") && cursor_.at(k + 1).isWord("OF"))
                restriction(k, "WHERE CURRENT OF is");
        }
    }
    endStatement(*s);
    return s;
}

// COMMIT, ROLLBACK, SAVEPOINT, SET TRANSACTION and LOCK TABLE up to the ';'.
StmtPtr Parser::transactionStatement(std::size_t start) {
    // SET TRANSACTION is the default of this chain. LOCK TABLE also lands on that default before
    // the next line changes it to Dml.
    Stmt::Kind kind = word("COMMIT")      ? Stmt::Kind::Commit
                      : word("ROLLBACK")  ? Stmt::Kind::Rollback
                      : word("SAVEPOINT") ? Stmt::Kind::Savepoint
                                          : Stmt::Kind::SetTransaction;
    if (word("LOCK")) kind = Stmt::Kind::Dml;
    auto s = make(kind, start);
    s->queryBegin = cursor_.position();
    s->queryEnd = sqlEnd();
    cursor_.seek(s->queryEnd);
    endStatement(*s);
    return s;
}

// target := expression; or a procedure call.
StmtPtr Parser::assignmentOrCall(std::size_t start) {
    // The first token is kept so that the error message can quote the source text of the target.
    const Token& first = at();
    ExprPtr target = primary();
    if (accept(":=")) {
        // Names and bind variables may always be targets. A call-shaped target such as x(1) is
        // allowed only while parsing a stored unit.
        if (target->kind != Expr::Kind::Name && target->kind != Expr::Kind::Bind &&
            !(unit_ && target->kind == Expr::Kind::Call))
            throw SyntaxError(start, "PLS-00363: expression '" + std::string(first.text) +
                                         "' cannot be used as an assignment target");
        auto s = make(Stmt::Kind::Assign, start);
        s->target = std::move(target);
        s->value = expression();
        endStatement(*s);
        return s;
    }
    // Without ':=', a bare name or call becomes a procedure call. Its names and arguments are
    // moved out of the parsed primary into the statement.
    if (target->kind == Expr::Kind::Name || target->kind == Expr::Kind::Call) {
        auto s = make(Stmt::Kind::Call, start);
        s->names = target->names;
        s->args = std::move(target->args);
        s->argNames = std::move(target->argNames);
        // Anything other than ';' after the call, such as a trailing operator, fails with the
        // symbols that could have followed.
        if (!op(";")) fail(":= . ( @ % ;");
        endStatement(*s);
        return s;
    }
    fail(":= . ( @ % ;");
}

StmtPtr Parser::ifStatement(std::size_t start) {
    // IF was consumed by statement(). conditions[i] pairs with branches[i], and each ELSIF appends
    // to both lists.
    auto s = make(Stmt::Kind::If, start);
    s->conditions.push_back(expression());
    expectWord("THEN");
    s->branches.push_back(nonEmptyStatements());
    while (acceptWord("ELSIF")) {
        s->conditions.push_back(expression());
        expectWord("THEN");
        s->branches.push_back(nonEmptyStatements());
    }
    if (acceptWord("ELSE")) {
        s->hasElse = true;
        s->elseBranch = nonEmptyStatements();
    }
    // END and IF are checked separately so that each failure names the word that was missing.
    if (!acceptWord("END")) fail("else elsif end");
    if (!acceptWord("IF")) fail("if");
    endStatement(*s);
    return s;
}

StmtPtr Parser::caseStatement(std::size_t start) {
    auto s = make(Stmt::Kind::Case, start);
    cursor_.skip();  // CASE
    // If WHEN follows CASE directly, value stays empty and each condition is tested as a boolean
    // (a searched CASE). Otherwise the expression read here is the selector.
    if (!word("WHEN")) s->value = expression();
    if (!word("WHEN")) fail("when");
    while (acceptWord("WHEN")) {
        s->conditions.push_back(expression());
        expectWord("THEN");
        s->branches.push_back(nonEmptyStatements());
    }
    if (acceptWord("ELSE")) {
        s->hasElse = true;
        s->elseBranch = nonEmptyStatements();
    }
    if (!acceptWord("END")) fail("else end when");
    if (!acceptWord("CASE")) fail("case");
    // An optional label after END CASE is skipped without being compared to anything.
    if (isName(at())) cursor_.skip();
    endStatement(*s);
    return s;
}

StmtList Parser::nonEmptyStatements() {
    StmtList list = statements();
    if (list.empty()) fail(kStatementStart);
    return list;
}

StmtPtr Parser::loop(std::size_t start, const std::string& label) {
    StmtPtr s;
    if (acceptWord("WHILE")) {
        s = make(Stmt::Kind::While, start);
        s->value = expression();
    } else if (acceptWord("FOR")) {
        const std::size_t varToken = cursor_.position();
        std::string var = name();
        expectWord("IN");
        bool reverse = acceptWord("REVERSE");
        // For "FOR r IN (SELECT a, (b) FROM t)", the depth goes 1→2→1 over "(b)". It reaches 0 at
        // the final ')', where the loop stops without consuming it, so the range holds only the
        // query text. Running out of tokens instead makes expectOp(")") fail.
        if (op("(") && (peek().isWord("SELECT") || peek().isWord("WITH"))) {
            s = make(Stmt::Kind::ForCursor, start);
            cursor_.skip();
            s->queryBegin = cursor_.position();
            int depth = 1;
            while (!atEnd()) {
                if (op("(")) ++depth;
                if (op(")") && --depth == 0) break;
                cursor_.skip();
            }
            s->queryEnd = cursor_.position();
            expectOp(")");
        } else if (isName(at()) && !peek().isOp("..") && !peek().isOp(".") && !peek().isOp("%")) {
            // FOR r IN cursor [(args)]: a declared cursor (a name alone is
            // no numeric range).
            s = make(Stmt::Kind::ForCursor, start);
            s->cursor = name();
            if (accept("(")) {
                if (!op(")")) {
                    do {
                        s->args.push_back(expression());
                    } while (accept(","));
                }
                expectOp(")");
            }
        } else {
            // REVERSE is stored only for numeric ranges. The low and high bounds must be separated
            // by "..".
            s = make(Stmt::Kind::ForRange, start);
            s->reverse = reverse;
            s->low = expression();
            if (!accept("..")) fail("..");
            s->high = expression();
        }
        s->variable = var;
        (void)varToken;
    } else {
        s = make(Stmt::Kind::Loop, start);
    }
    s->label = label;
    // All four loop forms share the same tail: LOOP, a non-empty body, END LOOP, and an optional
    // name that is skipped unchecked.
    expectWord("LOOP");
    s->body = nonEmptyStatements();
    if (!acceptWord("END")) fail("end");
    if (!acceptWord("LOOP")) fail("loop");
    if (isName(at())) cursor_.skip();
    endStatement(*s);
    return s;
}

StmtPtr Parser::cursorStatement(std::size_t start) {
    // OPEN, FETCH or CLOSE is chosen from the keyword and consumed before make(). The node's line
    // still comes from start.
    Stmt::Kind kind = word("OPEN") ? Stmt::Kind::Open : word("FETCH") ? Stmt::Kind::Fetch : Stmt::Kind::Close;
    cursor_.skip();
    auto s = make(kind, start);
    s->cursor = name();
    if (kind == Stmt::Kind::Open) {
        // OPEN ... FOR is a cursor variable: it is refused when running, and skipped to the ';'
        // when only checking.
        if (word("FOR")) {
            if (!checkOnly_) restriction(cursor_.position(), "cursor variables (OPEN FOR) are");
            skipToSemicolon();
            return s;
        }
        if (accept("(")) {
            if (!op(")")) {
                do {
                    s->args.push_back(expression());
                } while (accept(","));
            }
            expectOp(")");
        }
    } else if (kind == Stmt::Kind::Fetch) {
        // FETCH ... BULK COLLECT gets the same treatment: a restriction when running, a skip when
        // only checking.
        if (word("BULK")) {
            if (!checkOnly_) restriction(cursor_.position(), "collections (BULK COLLECT) are");
            skipToSemicolon();
            return s;
        }
        expectWord("INTO");
        do {
            // Each FETCH target is parsed as a primary expression and kept in order in into.
            s->into.push_back(primary());
        } while (accept(","));
    }
    endStatement(*s);
    return s;
}

StmtPtr Parser::selectInto(std::size_t start) {
    auto s = make(Stmt::Kind::SelectInto, start);
    s->queryBegin = cursor_.position();
    // Only the token range is taken here. The cursor has not moved yet, so the scan below starts
    // at the query's first token.
    s->queryEnd = sqlEnd();
    // INTO belongs to the outermost query block: the first INTO at depth 0
    // before FROM.
    int depth = 0;
    std::size_t into = s->queryEnd;
    // An INTO inside a subquery sits at depth > 0 and is ignored. A FROM at depth 0 ends the
    // search, because any INTO must come before it.
    for (std::size_t k = cursor_.position(); k < s->queryEnd; ++k) {
        if (cursor_.at(k).isOp("("))
            ++depth;
        else if (cursor_.at(k).isOp(")"))
            --depth;
        else if (depth == 0 && cursor_.at(k).isWord("INTO")) {
            into = k;
            break;
        } else if (depth == 0 && cursor_.at(k).isWord("FROM")) {
            break;
        }
    }
    if (into == s->queryEnd) {
        throw SyntaxError(start, "PLS-00428: an INTO clause is expected in this SELECT statement");
    }
    // For "BULK COLLECT INTO", the token before INTO is COLLECT, and into - 2 points at BULK for
    // the error position.
    if (cursor_.at(into - 1).isWord("COLLECT")) {
        if (!checkOnly_) restriction(into - 2, "collections (BULK COLLECT) are");
        cursor_.seek(s->queryEnd);
        endStatement(*s);
        return s;
    }
    // The targets are parsed from the token after INTO. intoBegin and intoEnd bound the clause
    // from INTO through the last target.
    cursor_.seek(into + 1);
    s->intoBegin = into;
    do {
        if (at().kind != Token::Kind::BindVariable && !isName(at())) fail(kExpressionStart);
        s->into.push_back(primary());
    } while (accept(","));
    s->intoEnd = cursor_.position();
    // After the last target, FROM must follow; a missing comma or a stray token fails here.
    if (!word("FROM")) fail(". ( , from");
    cursor_.seek(s->queryEnd);
    endStatement(*s);
    return s;
}

// The ';' that ends a SQL statement starting at the current token; CASE
// ... END and parentheses inside it are skipped.
std::size_t Parser::sqlEnd() const {
    // The scan reads ahead without moving the cursor. In "UPDATE t SET a = CASE WHEN b THEN 1 ELSE
    // 2 END;", caseDepth goes to 1 at CASE and back to 0 at END, so the ';' that follows is
    // returned.
    int depth = 0;
    int caseDepth = 0;
    std::size_t k = cursor_.position();
    for (; cursor_.at(k).kind != Token::Kind::End; ++k) {
        const Token& t = cursor_.at(k);
        if (t.isOp("("))
            ++depth;
        else if (t.isOp(")"))
            --depth;
        else if (t.isWord("CASE"))
            ++caseDepth;
        else if (t.isWord("END") && caseDepth > 0)
            --caseDepth;
        else if (t.isOp(";") && depth <= 0 && caseDepth == 0)
            return k;
        else if (depth <= 0 && caseDepth == 0 &&
                 (t.isWord("END") || t.isWord("BEGIN") || t.isWord("EXCEPTION")))
            break;
    }
    // Reached when the scan meets the end of the tokens, or a top-level END, BEGIN or EXCEPTION,
    // before any ';'. The error is reported at that token.
    std::size_t saved = k;
    (void)saved;
    throw SyntaxError(k, "PLS-00103: Encountered the symbol \"" + shownSymbol(cursor_.at(k)) +
                             "\" when expecting one of the following: ;");
}

// after '(' up to and including its ')'
void Parser::skipBalanced() {
    // Precondition: the opening '(' has already been consumed. Nested pairs raise the depth, and
    // input that ends before the match fails expecting ')'.
    int depth = 1;
    while (!atEnd()) {
        if (op("(")) ++depth;
        if (op(")") && --depth == 0) {
            cursor_.skip();
            return;
        }
        cursor_.skip();
    }
    fail(")");
}

}  // namespace orv::localdb::plsql::grammar
