#include "localdb/plsql/plsql_parser.h"

#include <algorithm>

#include "localdb/lex/reserved_words.h"
#include "localdb/lex/token_cursor.h"

namespace orv::localdb::plsql {

using oracle::OracleError;

namespace {

const char* const kStatementStart =
    "( begin case declare exit for goto if loop mod null pragma raise return select update while with "
    "<an identifier> <a double-quoted delimited-identifier> <a bind variable> << continue close "
    "current delete fetch lock insert open rollback savepoint set sql execute commit forall merge pipe purge";

const char* const kExpressionStart =
    "( - + case mod new not null <an identifier> <a double-quoted delimited-identifier> <a bind variable> "
    "continue avg count current exists max min prior sql stddev sum variance execute forall merge time "
    "timestamp interval date <a string literal with character set specification> <a number> "
    "<a single-quoted SQL string> pipe <an alternatively-quoted string literal with character set "
    "specification> <an alternatively-quoted SQL string>";

bool isReserved(const Token& t) {
    return isReservedToken(t, ReservedIn::Plsql);
}

bool isName(const Token& t) {
    return t.kind == Token::Kind::QuotedIdentifier || (t.kind == Token::Kind::Identifier && !isReserved(t));
}

class Parser {
  public:
    Parser(const std::vector<Token>& tokens, bool storedUnit) : cursor_(tokens), unit_(storedUnit) {}

    std::unique_ptr<Block> anonymousBlock() {
        std::string label = optionalLabel();
        auto block = blockFrom(label);
        accept(";");
        if (!atEnd()) fail();
        return block;
    }

    void storedUnit() {
        if (word("PROCEDURE")) {
            subprogram(false, true);
        } else if (word("FUNCTION")) {
            subprogram(true, true);
        } else if (word("PACKAGE")) {
            cursor_.skip();
            if (acceptWord("BODY")) {
                qualifiedName();
                isOrAs();
                packageBody();
            } else {
                qualifiedName();
                authid();
                isOrAs();
                packageSpec();
            }
            endName();
        } else if (word("TRIGGER")) {
            trigger();
        } else if (word("TYPE")) {
            cursor_.skip();
            if (acceptWord("BODY")) {
                qualifiedName();
                isOrAs();
                typeBody();
                endName();
            } else {
                objectType();
            }
        } else {
            fail("procedure function package type trigger");
        }
        accept(";");
        if (at().kind != Token::Kind::End) {
            // A stray "/" after the unit is the client's end-of-unit mark.
            if (!(at().isOp("/") && cursor_.peek(1).kind == Token::Kind::End)) fail();
        }
    }

  private:
    // Token access ----------------------------------------------------------
    const Token& at() const { return cursor_.peek(); }
    const Token& peek(std::size_t n = 1) const { return cursor_.peek(n); }
    bool word(std::string_view w) const { return cursor_.isWord(w); }
    bool op(std::string_view o) const { return cursor_.isOp(o); }
    bool acceptWord(std::string_view w) { return cursor_.acceptWord(w); }
    bool accept(std::string_view o) { return cursor_.acceptOp(o); }
    bool atEnd() const { return cursor_.atEnd(); }

    [[noreturn]] void fail(const std::string& expecting = ";") const {
        throw SyntaxError(cursor_.position(), "PLS-00103: Encountered the symbol \"" + shownSymbol(at()) +
                                                  "\" when expecting one of the following: " + expecting);
    }
    [[noreturn]] void restriction(std::size_t token, const std::string& what) const {
        throw SyntaxError(token, "PLS-00999: implementation restriction (may be temporary) " + what +
                                     " not supported by the local database");
    }
    void expectWord(std::string_view w) {
        if (!acceptWord(w)) fail(lower(w));
    }
    void expectOp(std::string_view o, const std::string& expecting = {}) {
        if (!accept(o)) fail(expecting.empty() ? std::string(o) : expecting);
    }
    static std::string lower(std::string_view w) {
        std::string out(w);
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }
    std::string name(const std::string& expecting = "<an identifier>") {
        if (!isName(at())) fail(expecting);
        return cursor_.next().value;
    }
    std::vector<std::string> qualifiedName() {
        std::vector<std::string> parts{name()};
        while (op(".") && isName(peek())) {
            cursor_.skip();
            parts.push_back(name());
        }
        return parts;
    }

    // Blocks ----------------------------------------------------------------
    std::string optionalLabel() {
        if (op("<") && peek().isOp("<")) {
            cursor_.skip(2);
            std::string label = name();
            expectOp(">");
            expectOp(">");
            return label;
        }
        return {};
    }

    std::unique_ptr<Block> blockFrom(const std::string& label) {
        auto block = std::make_unique<Block>();
        block->label = label;
        block->begin = cursor_.position();
        if (acceptWord("DECLARE")) {
            declarations(*block, false);
            if (!word("BEGIN"))
                fail(
                    "begin function pragma procedure subtype type <an identifier> "
                    "<a double-quoted delimited-identifier> current cursor delete exists prior");
        }
        if (!acceptWord("BEGIN")) fail("begin declare");
        blockBody(*block);
        return block;
    }

    // BEGIN (already read) statements [EXCEPTION handlers] END [label]
    void blockBody(Block& block) {
        block.body = statements();
        if (block.body.empty()) fail(kStatementStart);
        if (acceptWord("EXCEPTION")) {
            if (!word("WHEN")) fail("pragma when");
            while (acceptWord("WHEN")) {
                Handler h;
                do {
                    h.tokens.push_back(cursor_.position());
                    if (acceptWord("OTHERS")) {
                        h.exceptions.push_back("OTHERS");
                    } else {
                        std::vector<std::string> parts = qualifiedName();
                        std::string joined;
                        for (const auto& p : parts)
                            joined += (joined.empty() ? "" : ".") + p;
                        h.exceptions.push_back(joined);
                    }
                } while (acceptWord("OR"));
                expectWord("THEN");
                h.body = statements();
                if (h.body.empty()) fail(kStatementStart);
                block.handlers.push_back(std::move(h));
            }
        }
        block.endToken = cursor_.position();
        if (!acceptWord("END")) fail(std::string("end ") + kStatementStart);
        if (isName(at())) cursor_.skip();
    }

    // Declarations ----------------------------------------------------------
    // Stops at BEGIN or END (package specs).
    void declarations(Block& block, bool packageLevel) {
        while (!atEnd() && !word("BEGIN") && !word("END")) {
            const std::size_t start = cursor_.position();
            if (word("PROCEDURE") || word("FUNCTION")) {
                if (!unit_) restriction(cursor_.position(), "local subprograms are");
                subprogram(word("FUNCTION"), false, packageLevel);
                continue;
            }
            if (word("TYPE") || word("SUBTYPE")) {
                if (!unit_) restriction(cursor_.position(), "records, collections and type declarations are");
                typeDeclaration();
                continue;
            }
            if (acceptWord("PRAGMA")) {
                if (acceptWord("EXCEPTION_INIT")) {
                    expectOp("(");
                    Declaration d;
                    d.kind = Declaration::Kind::ExceptionInit;
                    d.token = cursor_.position();
                    d.line = cursor_.at(start).line;
                    d.name = name();
                    expectOp(",");
                    bool negative = accept("-");
                    if (at().kind != Token::Kind::Number) fail("<a number>");
                    d.errorCode = std::atoi(at().value.c_str());
                    if (negative) d.errorCode = -d.errorCode;
                    cursor_.skip();
                    expectOp(")");
                    expectOp(";");
                    block.declarations.push_back(std::move(d));
                    continue;
                }
                // Other pragmas (AUTONOMOUS_TRANSACTION, SERIALLY_REUSABLE, RESTRICT_REFERENCES):
                // taken as written.
                name();
                if (accept("(")) skipBalanced();
                expectOp(";");
                continue;
            }
            if (acceptWord("CURSOR")) {
                Declaration d;
                d.kind = Declaration::Kind::Cursor;
                d.line = cursor_.at(start).line;
                d.token = cursor_.position();
                d.name = name();
                d.cursor = std::make_shared<CursorDecl>();
                d.cursor->name = d.name;
                if (accept("(")) {
                    do {
                        d.cursor->params.push_back(name());
                        acceptWord("IN");
                        d.cursor->paramTypes.push_back(typeSpec());
                        if (accept(":=") || acceptWord("DEFAULT"))
                            d.cursor->paramDefaults.push_back(expression());
                        else
                            d.cursor->paramDefaults.push_back(nullptr);
                    } while (accept(","));
                    expectOp(")");
                }
                if (acceptWord("RETURN")) {
                    if (!unit_) restriction(cursor_.position(), "cursor RETURN clauses are");
                    typeSpec();
                }
                if (packageLevel && op(";")) {  // a cursor specification
                    cursor_.skip();
                    continue;
                }
                if (!acceptWord("IS")) fail("is return");
                d.cursor->queryBegin = cursor_.position();
                if (!word("SELECT") && !word("WITH") && !op("(")) fail("( select with");
                d.cursor->queryEnd = sqlEnd();
                cursor_.seek(d.cursor->queryEnd + 1);
                block.declarations.push_back(std::move(d));
                continue;
            }
            Declaration d;
            d.line = cursor_.at(start).line;
            d.token = cursor_.position();
            d.name = name(
                "begin function pragma procedure subtype type <an identifier> "
                "<a double-quoted delimited-identifier> current cursor delete exists prior");
            if (acceptWord("EXCEPTION")) {
                d.kind = Declaration::Kind::Exception;
                expectOp(";");
                block.declarations.push_back(std::move(d));
                continue;
            }
            d.constant = acceptWord("CONSTANT");
            d.type = typeSpec();
            if (acceptWord("NOT")) {
                expectWord("NULL");
                d.type.notNull = true;
            }
            if (accept(":=") || acceptWord("DEFAULT")) {
                d.init = expression();
            } else if (d.constant) {
                fail(":= default");
            } else if (d.type.notNull) {
                throw SyntaxError(cursor_.position(),
                                  "PLS-00218: a variable declared NOT NULL must have an initialization "
                                  "assignment");
            }
            expectOp(";");
            block.declarations.push_back(std::move(d));
        }
    }

    TypeSpec typeSpec() {
        TypeSpec spec;
        spec.token = cursor_.position();
        if (!isName(at()) && !word("TABLE")) fail("<an identifier> <a double-quoted delimited-identifier>");
        std::vector<std::string> parts{cursor_.next().value};
        while (op(".") && isName(peek())) {
            cursor_.skip();
            parts.push_back(cursor_.next().value);
        }
        if (accept("%")) {
            if (acceptWord("TYPE")) {
                spec.kind = TypeSpec::Kind::Anchored;
                spec.anchor = parts;
                return spec;
            }
            if (word("ROWTYPE")) {
                if (!unit_) restriction(cursor_.position() - 1, "records (%ROWTYPE) are");
                cursor_.skip();
                return spec;
            }
            fail("rowtype type");
        }
        const std::string base = parts.back();
        if (parts.size() == 1) {
            if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "DEC" ||
                base == "FLOAT" || base == "REAL" || base == "DOUBLE" || base == "BINARY_DOUBLE" ||
                base == "BINARY_FLOAT") {
                spec.kind = TypeSpec::Kind::Number;
                if (base == "DOUBLE") acceptWord("PRECISION");
            } else if (base == "INTEGER" || base == "INT" || base == "SMALLINT" || base == "PLS_INTEGER" ||
                       base == "BINARY_INTEGER" || base == "NATURAL" || base == "NATURALN" ||
                       base == "POSITIVE" || base == "POSITIVEN" || base == "SIMPLE_INTEGER" ||
                       base == "SIGNTYPE") {
                spec.kind = TypeSpec::Kind::Integer;
            } else if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2" || base == "STRING" ||
                       base == "RAW") {
                spec.kind = TypeSpec::Kind::Text;
            } else if (base == "CHAR" || base == "NCHAR" || base == "CHARACTER") {
                spec.kind = TypeSpec::Kind::Char;
                spec.length = 1;
                if (acceptWord("VARYING")) spec.kind = TypeSpec::Kind::Text;
            } else if (base == "DATE") {
                spec.kind = TypeSpec::Kind::Date;
            } else if (base == "TIMESTAMP") {
                spec.kind = TypeSpec::Kind::Timestamp;
            } else if (base == "BOOLEAN") {
                spec.kind = TypeSpec::Kind::Boolean;
            } else if (base == "CLOB" || base == "NCLOB" || base == "LONG" || base == "BLOB") {
                spec.kind = TypeSpec::Kind::Clob;
                if (base == "LONG") acceptWord("RAW");
            } else if (!unit_) {
                restriction(spec.token, "the type " + base + " is");
            }
        } else if (!unit_) {
            restriction(spec.token, "the type " + parts.front() + "." + base + " is");
        }
        if (accept("(")) {
            if (at().kind != Token::Kind::Number && !op("*")) fail("<an integer literal>");
            int first = op("*") ? 38 : std::atoi(at().value.c_str());
            cursor_.skip();
            if (spec.kind == TypeSpec::Kind::Number || spec.kind == TypeSpec::Kind::Integer) {
                spec.precision = first;
                if (accept(",")) {
                    bool negative = accept("-");
                    if (at().kind != Token::Kind::Number) fail("<an integer literal>");
                    spec.scale = std::atoi(at().value.c_str()) * (negative ? -1 : 1);
                    cursor_.skip();
                }
            } else {
                spec.length = first;
                if (!acceptWord("CHAR")) acceptWord("BYTE");
            }
            expectOp(")");
        } else if (spec.kind == TypeSpec::Kind::Text && !unit_ && base != "STRING" && base != "RAW") {
            throw SyntaxError(cursor_.position(),
                              "PLS-00215: String length constraints must be in range (1 .. 32767)");
        }
        if (spec.kind == TypeSpec::Kind::Timestamp) {
            if (acceptWord("WITH")) {
                acceptWord("LOCAL");
                expectWord("TIME");
                expectWord("ZONE");
            }
        }
        if (spec.kind == TypeSpec::Kind::Text || spec.kind == TypeSpec::Kind::Char ||
            spec.kind == TypeSpec::Kind::Clob) {
            if (acceptWord("CHARACTER")) {
                expectWord("SET");
                name();
            }
        }
        if (base == "NATURALN" || base == "POSITIVEN" || base == "SIMPLE_INTEGER") spec.notNull = true;
        return spec;
    }

    // Statements ------------------------------------------------------------
    bool atStatementListEnd() const {
        return atEnd() || word("END") || word("EXCEPTION") || word("ELSIF") || word("ELSE") || word("WHEN");
    }

    StmtList statements() {
        StmtList list;
        while (!atStatementListEnd())
            list.push_back(statement());
        return list;
    }

    StmtPtr make(Stmt::Kind kind, std::size_t begin) {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->begin = begin;
        s->line = cursor_.at(begin).line;
        return s;
    }

    void endStatement(Stmt& s) {
        s.end = cursor_.position();
        expectOp(";");
    }

    StmtPtr statement() {
        const std::size_t start = cursor_.position();
        std::string label = optionalLabel();
        while (label.size() && op("<") && peek().isOp("<"))  // several labels: the last one counts
            label = optionalLabel();
        const Token& first = at();
        if (word("BEGIN") || word("DECLARE")) {
            auto s = make(Stmt::Kind::Block, start);
            s->block = blockFrom(label);
            s->label = label;
            endStatement(*s);
            return s;
        }
        if (word("LOOP") || word("WHILE") || word("FOR")) return loop(start, label);
        if (!label.empty() && atStatementListEnd()) fail(kStatementStart);
        if (acceptWord("NULL")) {
            auto s = make(Stmt::Kind::Null, start);
            endStatement(*s);
            return s;
        }
        if (acceptWord("IF")) return ifStatement(start);
        if (word("CASE")) return caseStatement(start);
        if (word("EXIT") || word("CONTINUE")) {
            auto s = make(word("EXIT") ? Stmt::Kind::Exit : Stmt::Kind::Continue, start);
            cursor_.skip();
            if (isName(at())) s->label = cursor_.next().value;
            if (acceptWord("WHEN")) s->value = expression();
            endStatement(*s);
            return s;
        }
        if (acceptWord("RETURN")) {
            auto s = make(Stmt::Kind::Return, start);
            if (!op(";")) {
                if (!unit_) fail(";");
                s->value = expression();
            }
            endStatement(*s);
            return s;
        }
        if (acceptWord("RAISE")) {
            auto s = make(Stmt::Kind::Raise, start);
            if (!op(";")) s->names = qualifiedName();
            endStatement(*s);
            return s;
        }
        if (word("GOTO")) {
            if (!unit_) restriction(cursor_.position(), "GOTO is");
            cursor_.skip();
            name();
            expectOp(";");
            return make(Stmt::Kind::Null, start);
        }
        if (word("EXECUTE") && peek().isWord("IMMEDIATE")) {
            if (!unit_) restriction(cursor_.position(), "dynamic SQL (EXECUTE IMMEDIATE) is");
            skipToSemicolon();
            return make(Stmt::Kind::Null, start);
        }
        if (word("FORALL") || word("PIPE")) {
            if (!unit_) restriction(cursor_.position(), "collections (" + at().value + ") are");
            skipToSemicolon();
            return make(Stmt::Kind::Null, start);
        }
        if (word("OPEN") || word("FETCH") || word("CLOSE")) return cursorStatement(start);
        if (word("SELECT") || word("WITH") || (op("(") && peek().isWord("SELECT"))) return selectInto(start);
        if (word("INSERT") || word("UPDATE") || word("DELETE") || word("MERGE")) {
            auto s = make(Stmt::Kind::Dml, start);
            s->queryBegin = cursor_.position();
            s->queryEnd = sqlEnd();
            cursor_.seek(s->queryEnd);
            if (!unit_) {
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
        if (word("COMMIT") || word("ROLLBACK") || word("SAVEPOINT") ||
            (word("SET") && peek().isWord("TRANSACTION")) || (word("LOCK") && peek().isWord("TABLE"))) {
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
        if (word("CREATE") || word("ALTER") || word("DROP") || word("TRUNCATE") || word("GRANT") ||
            word("REVOKE") || word("COMMENT") || word("RENAME")) {
            fail(
                "begin case declare exit for goto if loop mod null pragma raise return select update "
                "while with");
        }
        if (at().kind == Token::Kind::BindVariable || isName(at()) || word("SQL")) {
            ExprPtr target = primary();
            if (accept(":=")) {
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
            if (target->kind == Expr::Kind::Name || target->kind == Expr::Kind::Call) {
                auto s = make(Stmt::Kind::Call, start);
                s->names = target->names;
                s->args = std::move(target->args);
                s->argNames = std::move(target->argNames);
                if (!op(";")) fail(":= . ( @ % ;");
                endStatement(*s);
                return s;
            }
            fail(":= . ( @ % ;");
        }
        fail(kStatementStart);
    }

    StmtPtr ifStatement(std::size_t start) {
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
        if (!acceptWord("END")) fail("else elsif end");
        if (!acceptWord("IF")) fail("if");
        endStatement(*s);
        return s;
    }

    StmtPtr caseStatement(std::size_t start) {
        auto s = make(Stmt::Kind::Case, start);
        cursor_.skip();  // CASE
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
        if (isName(at())) cursor_.skip();
        endStatement(*s);
        return s;
    }

    StmtList nonEmptyStatements() {
        StmtList list = statements();
        if (list.empty()) fail(kStatementStart);
        return list;
    }

    StmtPtr loop(std::size_t start, const std::string& label) {
        StmtPtr s;
        if (acceptWord("WHILE")) {
            s = make(Stmt::Kind::While, start);
            s->value = expression();
        } else if (acceptWord("FOR")) {
            const std::size_t varToken = cursor_.position();
            std::string var = name();
            expectWord("IN");
            bool reverse = acceptWord("REVERSE");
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
        expectWord("LOOP");
        s->body = nonEmptyStatements();
        if (!acceptWord("END")) fail("end");
        if (!acceptWord("LOOP")) fail("loop");
        if (isName(at())) cursor_.skip();
        endStatement(*s);
        return s;
    }

    StmtPtr cursorStatement(std::size_t start) {
        Stmt::Kind kind = word("OPEN")    ? Stmt::Kind::Open
                          : word("FETCH") ? Stmt::Kind::Fetch
                                          : Stmt::Kind::Close;
        cursor_.skip();
        auto s = make(kind, start);
        s->cursor = name();
        if (kind == Stmt::Kind::Open) {
            if (word("FOR")) {
                if (!unit_) restriction(cursor_.position(), "cursor variables (OPEN FOR) are");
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
            if (word("BULK")) {
                if (!unit_) restriction(cursor_.position(), "collections (BULK COLLECT) are");
                skipToSemicolon();
                return s;
            }
            expectWord("INTO");
            do {
                s->into.push_back(primary());
            } while (accept(","));
        }
        endStatement(*s);
        return s;
    }

    StmtPtr selectInto(std::size_t start) {
        auto s = make(Stmt::Kind::SelectInto, start);
        s->queryBegin = cursor_.position();
        s->queryEnd = sqlEnd();
        // INTO belongs to the outermost query block: the first INTO at depth 0
        // before FROM.
        int depth = 0;
        std::size_t into = s->queryEnd;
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
        if (cursor_.at(into - 1).isWord("COLLECT")) {
            if (!unit_) restriction(into - 2, "collections (BULK COLLECT) are");
            cursor_.seek(s->queryEnd);
            endStatement(*s);
            return s;
        }
        cursor_.seek(into + 1);
        s->intoBegin = into;
        do {
            if (at().kind != Token::Kind::BindVariable && !isName(at())) fail(kExpressionStart);
            s->into.push_back(primary());
        } while (accept(","));
        s->intoEnd = cursor_.position();
        if (!word("FROM")) fail(". ( , from");
        cursor_.seek(s->queryEnd);
        endStatement(*s);
        return s;
    }

    // The ';' that ends a SQL statement starting at the current token; CASE
    // ... END and parentheses inside it are skipped.
    std::size_t sqlEnd() const {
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
        std::size_t saved = k;
        (void)saved;
        throw SyntaxError(k, "PLS-00103: Encountered the symbol \"" + shownSymbol(cursor_.at(k)) +
                                 "\" when expecting one of the following: ;");
    }

    void skipToSemicolon() { cursor_.seek(sqlEnd() + 1); }

    void skipBalanced() {  // after '(' up to and including its ')'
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

    // Expressions -----------------------------------------------------------
    ExprPtr node(Expr::Kind kind, std::size_t begin) {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->begin = begin;
        return e;
    }

  public:
    ExprPtr expression() { return orExpr(); }

  private:
    ExprPtr orExpr() {
        const std::size_t begin = cursor_.position();
        ExprPtr left = andExpr();
        while (acceptWord("OR")) {
            auto e = node(Expr::Kind::Or, begin);
            e->args.push_back(std::move(left));
            e->args.push_back(andExpr());
            e->end = cursor_.position();
            left = std::move(e);
        }
        return left;
    }

    ExprPtr andExpr() {
        const std::size_t begin = cursor_.position();
        ExprPtr left = notExpr();
        while (acceptWord("AND")) {
            auto e = node(Expr::Kind::And, begin);
            e->args.push_back(std::move(left));
            e->args.push_back(notExpr());
            e->end = cursor_.position();
            left = std::move(e);
        }
        return left;
    }

    ExprPtr notExpr() {
        const std::size_t begin = cursor_.position();
        if (acceptWord("NOT")) {
            auto e = node(Expr::Kind::Not, begin);
            e->args.push_back(notExpr());
            e->end = cursor_.position();
            return e;
        }
        return comparison();
    }

    ExprPtr comparison() {
        const std::size_t begin = cursor_.position();
        if (word("EXISTS")) {
            if (!unit_) restriction(cursor_.position(), "EXISTS outside SQL is");
            cursor_.skip();
            expectOp("(");
            skipBalanced();
            auto e = node(Expr::Kind::Sql, begin);
            e->condition = true;
            e->end = cursor_.position();
            return e;
        }
        ExprPtr left = additive();
        static const char* const ops[] = {"=", "<>", "!=", "^=", "~=", "<", ">", "<=", ">="};
        for (const char* o : ops) {
            if (op(o)) {
                cursor_.skip();
                auto e = node(Expr::Kind::Compare, begin);
                std::string normal = o;
                if (normal == "!=" || normal == "^=" || normal == "~=") normal = "<>";
                e->op = normal;
                e->args.push_back(std::move(left));
                e->args.push_back(additive());
                e->end = cursor_.position();
                return e;
            }
        }
        if (acceptWord("IS")) {
            auto e = node(Expr::Kind::IsNull, begin);
            e->negated = acceptWord("NOT");
            if (!acceptWord("NULL")) fail("null");
            e->args.push_back(std::move(left));
            e->end = cursor_.position();
            return e;
        }
        bool negated = false;
        if (word("NOT") && (peek().isWord("LIKE") || peek().isWord("BETWEEN") || peek().isWord("IN"))) {
            negated = true;
            cursor_.skip();
        }
        if (acceptWord("LIKE")) {
            auto e = node(Expr::Kind::Sql, begin);
            e->condition = true;
            e->op = "LIKE";
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->args.push_back(additive());
            if (acceptWord("ESCAPE")) e->args.push_back(additive());
            e->end = cursor_.position();
            return e;
        }
        if (acceptWord("BETWEEN")) {
            auto e = node(Expr::Kind::Sql, begin);
            e->condition = true;
            e->op = "BETWEEN";
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->args.push_back(additive());
            expectWord("AND");
            e->args.push_back(additive());
            e->end = cursor_.position();
            return e;
        }
        if (acceptWord("IN")) {
            auto e = node(Expr::Kind::Sql, begin);
            e->condition = true;
            e->op = "IN";
            e->negated = negated;
            e->args.push_back(std::move(left));
            expectOp("(");
            if (word("SELECT")) {
                if (!unit_) restriction(cursor_.position(), "subqueries outside SQL are");
                skipBalanced();
            } else {
                do {
                    e->args.push_back(additive());
                } while (accept(","));
                expectOp(")");
            }
            e->end = cursor_.position();
            return e;
        }
        return left;
    }

    ExprPtr additive() {
        const std::size_t begin = cursor_.position();
        ExprPtr left = multiplicative();
        while (op("+") || op("-") || op("||")) {
            const std::string o = at().value;
            cursor_.skip();
            auto e = node(o == "||" ? Expr::Kind::Concat : Expr::Kind::Arithmetic, begin);
            e->op = o;
            e->args.push_back(std::move(left));
            e->args.push_back(multiplicative());
            e->end = cursor_.position();
            left = std::move(e);
        }
        return left;
    }

    ExprPtr multiplicative() {
        const std::size_t begin = cursor_.position();
        ExprPtr left = unary();
        while (op("*") || op("/") || word("MOD")) {
            if (word("MOD")) {
                // x MOD y: the engine's MOD function.
                cursor_.skip();
                auto e = node(Expr::Kind::Call, begin);
                e->names = {"MOD"};
                e->args.push_back(std::move(left));
                e->args.push_back(unary());
                e->argNames = {"", ""};
                e->op = "MOD";
                e->end = cursor_.position();
                left = std::move(e);
                continue;
            }
            const std::string o = at().value;
            cursor_.skip();
            if (o == "*" && op("*")) fail(kExpressionStart);  // ** is not supported
            auto e = node(Expr::Kind::Arithmetic, begin);
            e->op = o;
            e->args.push_back(std::move(left));
            e->args.push_back(unary());
            e->end = cursor_.position();
            left = std::move(e);
        }
        return left;
    }

    ExprPtr unary() {
        const std::size_t begin = cursor_.position();
        if (accept("-")) {
            auto e = node(Expr::Kind::Negate, begin);
            e->args.push_back(unary());
            e->end = cursor_.position();
            return e;
        }
        if (accept("+")) return unary();
        return primary();
    }

    ExprPtr primary() {
        const std::size_t begin = cursor_.position();
        const Token& t = at();
        if (t.kind == Token::Kind::Number) {
            auto e = node(Expr::Kind::Literal, begin);
            e->literal = Value::number(t.value);
            cursor_.skip();
            e->end = cursor_.position();
            return e;
        }
        if (t.kind == Token::Kind::String) {
            auto e = node(Expr::Kind::Literal, begin);
            e->literal = Value::textValue(t.value);
            cursor_.skip();
            e->end = cursor_.position();
            return e;
        }
        if (t.kind == Token::Kind::BindVariable) {
            auto e = node(Expr::Kind::Bind, begin);
            e->names = {t.value};
            cursor_.skip();
            // :NEW.column and :OLD.column in a trigger's body.
            while (unit_ && op(".") && isName(peek())) {
                cursor_.skip();
                e->names.push_back(cursor_.next().value);
            }
            e->end = cursor_.position();
            return e;
        }
        if (accept("(")) {
            ExprPtr inner = expression();
            expectOp(")", ". ( ) , * @ % & - + / at mod remainder rem <an exponent (**)> and or ||");
            return inner;
        }
        if (word("NULL") || word("TRUE") || word("FALSE")) {
            auto e = node(Expr::Kind::Literal, begin);
            if (!word("NULL")) e->literal = Value::booleanValue(word("TRUE"));
            cursor_.skip();
            e->end = cursor_.position();
            return e;
        }
        if ((word("DATE") || word("TIMESTAMP")) && peek().kind == Token::Kind::String) {
            cursor_.skip(2);
            auto e = node(Expr::Kind::Sql, begin);
            e->end = cursor_.position();
            return e;
        }
        if (word("CASE")) {
            auto e = node(Expr::Kind::Case, begin);
            cursor_.skip();
            e->op = "SEARCHED";
            if (!word("WHEN")) {
                e->op = "SIMPLE";
                e->args.push_back(expression());
            }
            if (!word("WHEN")) fail("when");
            while (acceptWord("WHEN")) {
                e->args.push_back(expression());
                expectWord("THEN");
                e->args.push_back(expression());
            }
            if (acceptWord("ELSE")) {
                e->attribute = "ELSE";
                e->args.push_back(expression());
            }
            if (!acceptWord("END")) fail("else end when");
            e->end = cursor_.position();
            return e;
        }
        if (isName(t) || word("SQL") || word("SQLCODE") || word("SQLERRM") || word("USER")) {
            auto e = node(Expr::Kind::Name, begin);
            e->names.push_back(cursor_.next().value);
            while (op(".") && (isName(peek()) || peek().kind == Token::Kind::Identifier)) {
                cursor_.skip();
                e->names.push_back(cursor_.next().value);
            }
            if (accept("%")) {
                if (!(word("FOUND") || word("NOTFOUND") || word("ROWCOUNT") || word("ISOPEN") ||
                      word("BULK_ROWCOUNT")))
                    fail("found notfound rowcount isopen");
                e->kind = Expr::Kind::CursorAttribute;
                e->attribute = cursor_.next().value;
                e->end = cursor_.position();
                return e;
            }
            if (accept("(")) {
                e->kind = Expr::Kind::Call;
                if (!op(")")) {
                    do {
                        if (isName(at()) && peek().isOp("=>")) {
                            e->argNames.push_back(at().value);
                            cursor_.skip(2);
                        } else {
                            e->argNames.emplace_back();
                        }
                        if (op("*") && peek().isOp(")")) {  // COUNT(*) and the like
                            auto star = node(Expr::Kind::Sql, cursor_.position());
                            cursor_.skip();
                            star->end = cursor_.position();
                            e->args.push_back(std::move(star));
                            continue;
                        }
                        if (word("DISTINCT")) cursor_.skip();
                        e->args.push_back(expression());
                    } while (accept(","));
                }
                expectOp(
                    ")",
                    ", ) * & = - + < / > at in is mod remainder not rem => <an exponent (**)> <> or != "
                    "or ~= >= <= <> and or like like2 like4 likec between || multiset member submultiset");
                // A collection element or a function result's field: t(i).f
                if (op(".") && !unit_) restriction(cursor_.position(), "records and collections are");
                while (op(".") && isName(peek()))
                    cursor_.skip(2);
            }
            e->end = cursor_.position();
            return e;
        }
        fail(kExpressionStart);
    }

    // Stored units ----------------------------------------------------------
    void isOrAs() {
        if (!acceptWord("IS") && !acceptWord("AS")) fail("is as");
    }

    void authid() {
        while (word("AUTHID") || word("ACCESSIBLE")) {
            if (acceptWord("AUTHID")) {
                if (!acceptWord("CURRENT_USER") && !acceptWord("DEFINER")) fail("current_user definer");
            } else {
                cursor_.skip();
                expectWord("BY");
                expectOp("(");
                skipBalanced();
            }
        }
    }

    void endName() {
        if (!acceptWord("END")) fail("end");
        if (isName(at())) cursor_.skip();
    }

    void parameters() {
        if (!accept("(")) return;
        do {
            name();
            if (acceptWord("IN")) {
                acceptWord("OUT");
            } else {
                acceptWord("OUT");
            }
            acceptWord("NOCOPY");
            typeSpec();
            if (accept(":=") || acceptWord("DEFAULT")) expression();
        } while (accept(","));
        expectOp(")", ", ) default :=");
    }

    // PROCEDURE/FUNCTION name [(params)] [RETURN type] ...: a specification
    // (ending with ';') when allowed, else a body.
    void subprogram(bool function, bool standalone, bool packageLevel = false) {
        cursor_.skip();  // PROCEDURE / FUNCTION
        if (standalone)
            qualifiedName();
        else
            name();
        parameters();
        if (function) {
            if (!acceptWord("RETURN")) fail("( return");
            typeSpec();
        }
        while (word("DETERMINISTIC") || word("PIPELINED") || word("PARALLEL_ENABLE") ||
               word("RESULT_CACHE") || word("AUTHID")) {
            if (word("AUTHID")) {
                authid();
                continue;
            }
            cursor_.skip();
            if (op("(")) {
                cursor_.skip();
                skipBalanced();
            }
            if (acceptWord("RELIES_ON")) {
                expectOp("(");
                skipBalanced();
            }
        }
        if (!standalone && op(";")) {
            cursor_.skip();
            (void)packageLevel;
            return;
        }
        if (!acceptWord("IS") && !acceptWord("AS")) fail(function ? "is as" : "( ; is with authid as");
        if (word("LANGUAGE") || word("EXTERNAL")) {  // a call specification
            while (!atEnd() && !op(";"))
                cursor_.skip();
            if (!standalone) expectOp(";");
            return;
        }
        Block block;
        declarations(block, false);
        if (!acceptWord("BEGIN")) fail("begin function pragma procedure subtype type <an identifier>");
        blockBody(block);
        if (!standalone) expectOp(";");
    }

    void packageSpec() {
        Block block;
        declarations(block, true);
        if (word("BEGIN")) fail("end function pragma procedure subtype type <an identifier>");
    }

    void packageBody() {
        Block block;
        declarations(block, true);
        if (acceptWord("BEGIN")) {
            Block init;
            init.body = statements();
            if (init.body.empty()) fail(kStatementStart);
            if (acceptWord("EXCEPTION")) {  // handlers of the initialisation part
                while (acceptWord("WHEN")) {
                    do {
                        if (!acceptWord("OTHERS")) qualifiedName();
                    } while (acceptWord("OR"));
                    expectWord("THEN");
                    if (statements().empty()) fail(kStatementStart);
                }
            }
        }
    }

    // TYPE name ... (inside declarations; TYPE or SUBTYPE is the current token)
    void typeDeclaration() {
        const bool subtype = word("SUBTYPE");
        cursor_.skip();
        name();
        isOrAs();
        if (subtype) {
            typeSpec();
            if (accept("(")) skipBalanced();
            if (acceptWord("RANGE")) {
                expression();
                expectOp("..");
                expression();
            }
            if (acceptWord("NOT")) expectWord("NULL");
            expectOp(";");
            return;
        }
        if (acceptWord("RECORD")) {
            expectOp("(");
            do {
                name();
                typeSpec();
                if (acceptWord("NOT")) expectWord("NULL");
                if (accept(":=") || acceptWord("DEFAULT")) expression();
            } while (accept(","));
            expectOp(")");
        } else if (acceptWord("TABLE")) {
            expectWord("OF");
            typeSpec();
            if (acceptWord("NOT")) expectWord("NULL");
            if (acceptWord("INDEX")) {
                expectWord("BY");
                typeSpec();
            }
        } else if (acceptWord("VARRAY") || (acceptWord("VARYING") && acceptWord("ARRAY"))) {
            expectOp("(");
            skipBalanced();
            expectWord("OF");
            typeSpec();
            if (acceptWord("NOT")) expectWord("NULL");
        } else if (acceptWord("REF")) {
            expectWord("CURSOR");
            if (acceptWord("RETURN")) typeSpec();
        } else {
            fail("record table varray ref");
        }
        expectOp(";");
    }

    void trigger() {
        cursor_.skip();  // TRIGGER
        qualifiedName();
        if (acceptWord("BEFORE") || acceptWord("AFTER")) {
        } else if (acceptWord("INSTEAD")) {
            expectWord("OF");
        } else if (word("FOR")) {
            fail("before after instead");
        } else {
            fail("before after instead");
        }
        // Events: INSERT | DELETE | UPDATE [OF col, ...] joined by OR, or DDL/database events.
        do {
            if (acceptWord("UPDATE")) {
                if (acceptWord("OF")) {
                    do {
                        name();
                    } while (accept(","));
                }
            } else if (acceptWord("INSERT") || acceptWord("DELETE")) {
            } else if (isName(at()) || word("CREATE") || word("ALTER") || word("DROP") || word("GRANT") ||
                       word("REVOKE")) {
                cursor_.skip();  // LOGON, STARTUP, DDL, ...
            } else {
                fail("delete insert update");
            }
        } while (acceptWord("OR"));
        if (!acceptWord("ON")) fail("or on");
        if (acceptWord("DATABASE") || (word("SCHEMA") && !peek().isOp("."))) {
            if (word("SCHEMA")) cursor_.skip();
        } else {
            qualifiedName();
        }
        if (acceptWord("REFERENCING")) {
            while (word("OLD") || word("NEW") || word("PARENT")) {
                cursor_.skip();
                acceptWord("AS");
                name();
            }
        }
        if (acceptWord("FOR")) {
            expectWord("EACH");
            expectWord("ROW");
        }
        while (acceptWord("ENABLE") || acceptWord("DISABLE")) {
        }
        if (acceptWord("FOLLOWS") || acceptWord("PRECEDES")) qualifiedName();
        if (acceptWord("WHEN")) {
            expectOp("(");
            expression();
            expectOp(")");
        }
        if (acceptWord("CALL")) {
            qualifiedName();
            if (accept("(")) skipBalanced();
            return;
        }
        if (!word("DECLARE") && !word("BEGIN")) fail("begin call declare");
        std::string label;
        blockFrom(label);
    }

    void objectType() {
        qualifiedName();
        if (acceptWord("FORCE")) {
        }
        if (acceptWord("OID")) {
            if (at().kind != Token::Kind::String) fail("<a string literal>");
            cursor_.skip();
        }
        authid();
        if (acceptWord("UNDER")) {
            qualifiedName();
        } else {
            isOrAs();
            if (acceptWord("OBJECT")) {
            } else if (acceptWord("TABLE")) {
                expectWord("OF");
                typeSpec();
                if (acceptWord("NOT")) expectWord("NULL");
                return;
            } else if (acceptWord("VARRAY") || (acceptWord("VARYING") && acceptWord("ARRAY"))) {
                expectOp("(");
                skipBalanced();
                expectWord("OF");
                typeSpec();
                if (acceptWord("NOT")) expectWord("NULL");
                return;
            } else {
                fail("object table varray");
            }
        }
        expectOp("(");
        do {
            while (word("NOT") || word("FINAL") || word("INSTANTIABLE") || word("OVERRIDING")) {
                cursor_.skip();
            }
            if (acceptWord("MEMBER") || acceptWord("STATIC") || word("MAP") || word("ORDER") ||
                word("CONSTRUCTOR")) {
                if (acceptWord("MAP") || acceptWord("ORDER")) expectWord("MEMBER");
                if (acceptWord("CONSTRUCTOR")) {
                    expectWord("FUNCTION");
                    name();
                    parameters();
                    expectWord("RETURN");
                    expectWord("SELF");
                    expectWord("AS");
                    expectWord("RESULT");
                    continue;
                }
                bool function = word("FUNCTION");
                if (!acceptWord("FUNCTION") && !acceptWord("PROCEDURE")) fail("function procedure");
                name();
                parameters();
                if (function) {
                    expectWord("RETURN");
                    typeSpec();
                }
                continue;
            }
            name();
            typeSpec();
        } while (accept(","));
        expectOp(")");
        while (word("NOT") || word("FINAL") || word("INSTANTIABLE")) {
            cursor_.skip();
        }
    }

    void typeBody() {
        while (!atEnd() && !word("END")) {
            while (word("OVERRIDING") || word("FINAL") || word("NOT") || word("INSTANTIABLE")) {
                cursor_.skip();
            }
            if (acceptWord("MAP") || acceptWord("ORDER")) {
                expectWord("MEMBER");
            } else if (acceptWord("CONSTRUCTOR")) {
                expectWord("FUNCTION");
                name();
                parameters();
                expectWord("RETURN");
                expectWord("SELF");
                expectWord("AS");
                expectWord("RESULT");
                isOrAs();
                Block block;
                declarations(block, false);
                expectWord("BEGIN");
                blockBody(block);
                expectOp(";");
                continue;
            } else if (!acceptWord("MEMBER") && !acceptWord("STATIC")) {
                fail("end member static map order constructor");
            }
            if (!word("FUNCTION") && !word("PROCEDURE")) fail("function procedure");
            subprogram(word("FUNCTION"), false);
        }
    }

    TokenCursor cursor_;
    bool unit_;
};

}  // namespace

std::string shownSymbol(const Token& t) {
    if (t.kind == Token::Kind::End) return "end-of-file";
    if (t.kind == Token::Kind::Identifier) return t.value;
    return std::string(t.text.empty() ? std::string_view(t.value) : t.text);
}

int columnOf(const Token& token, std::string_view sql) {
    std::size_t offset = std::min(token.offset, sql.size());
    std::size_t lineStart = sql.rfind('\n', offset == 0 ? 0 : offset - 1);
    if (offset == 0 || lineStart == std::string_view::npos) return static_cast<int>(offset) + 1;
    return static_cast<int>(offset - lineStart);
}

OracleError plsqlCompileError(const Token& at, std::string_view sql, const std::string& plsMessage) {
    return OracleError::ora(6550,
                            "line " + std::to_string(at.line) + ", column " +
                                std::to_string(columnOf(at, sql)) + ":\n" + plsMessage,
                            at.line);
}

bool isAnonymousBlock(const std::vector<Token>& tokens) {
    if (tokens.empty()) return false;
    if (tokens.front().isWord("BEGIN") || tokens.front().isWord("DECLARE")) return true;
    return tokens.size() > 2 && tokens[0].isOp("<") && tokens[1].isOp("<");
}

std::unique_ptr<Block> parseAnonymousBlock(const std::vector<Token>& tokens) {
    Parser parser(tokens, false);
    return parser.anonymousBlock();
}

void parseStoredUnit(const std::vector<Token>& tokens) {
    Parser parser(tokens, true);
    parser.storedUnit();
}

}  // namespace orv::localdb::plsql
