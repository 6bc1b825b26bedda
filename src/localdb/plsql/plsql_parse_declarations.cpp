// The PL/SQL parser: the declaration section (variables, constants, cursors,
// exceptions, pragmas) and type specifications and declarations.

#include <cstdlib>

#include "localdb/plsql/plsql_grammar.h"

namespace orv::localdb::plsql::grammar {

// Stops at BEGIN or END (package specs).
void Parser::declarations(Block& block, bool packageLevel) {
    while (!atEnd() && !word("BEGIN") && !word("END")) {
        const std::size_t start = cursor_.position();
        if (word("PROCEDURE") || word("FUNCTION")) {
            Declaration d;
            d.kind = Declaration::Kind::Subprogram;
            d.line = at().line;
            // The first argument is true for a FUNCTION, so the subprogram parser knows whether to
            // expect a RETURN clause.
            d.subprogram = subprogram(word("FUNCTION"), false, packageLevel);
            d.token = d.subprogram->token;
            d.name = d.subprogram->name;
            block.declarations.push_back(std::move(d));
            continue;
        }
        if (word("TYPE") || word("SUBTYPE")) {
            // Outside check-only mode, the restriction is reported at the TYPE or SUBTYPE token.
            // In either mode, typeDeclaration consumes the whole declaration and no Declaration is
            // recorded.
            if (!checkOnly_)
                restriction(cursor_.position(), "records, collections and type declarations are");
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
                // params, paramTypes and paramDefaults grow together, with nullptr standing for a
                // missing default, so index i of each describes the same parameter.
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
                if (!checkOnly_) restriction(cursor_.position(), "cursor RETURN clauses are");
                typeSpec();
            }
            // In a package specification, CURSOR c(...); with no IS is consumed but adds no
            // declaration.
            if (packageLevel && op(";")) {  // a cursor specification
                cursor_.skip();
                continue;
            }
            if (!acceptWord("IS")) fail("is return");
            // queryBegin is the first token of the query, which must be SELECT, WITH or an opening
            // parenthesis. Parsing then resumes one token past the queryEnd that sqlEnd returns.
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
        // The long string is the list of expected tokens used in the error when no name is found
        // here.
        d.name = name(
            "begin function pragma procedure subtype type <an identifier> "
            "<a double-quoted delimited-identifier> current cursor delete exists prior");
        // The form name EXCEPTION; declares a user exception and takes no type.
        if (acceptWord("EXCEPTION")) {
            d.kind = Declaration::Kind::Exception;
            expectOp(";");
            block.declarations.push_back(std::move(d));
            continue;
        }
        // The CONSTANT check comes before the NOT NULL check. So x CONSTANT NUMBER NOT NULL; with
        // no initializer fails as a missing := or DEFAULT, not with PLS-00218.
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
            // typeSpec also sets notNull for NATURALN, POSITIVEN and SIMPLE_INTEGER, so n
            // NATURALN; with no initializer reaches this error too.
            throw SyntaxError(cursor_.position(),
                              "PLS-00218: a variable declared NOT NULL must have an initialization "
                              "assignment");
        }
        expectOp(";");
        block.declarations.push_back(std::move(d));
    }
}

TypeSpec Parser::typeSpec(bool unconstrained) {
    TypeSpec spec;
    spec.token = cursor_.position();
    // TABLE is accepted as a first word even though it is not a name.
    if (!isName(at()) && !word("TABLE")) fail("<an identifier> <a double-quoted delimited-identifier>");
    std::vector<std::string> parts{cursor_.next().value};
    // A dotted name is collected part by part: emp.sal%TYPE gives parts {emp, sal}, which become
    // the anchor.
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
            // Position minus one points the restriction at the % token. Whether or not a
            // restriction is reported, the spec returned keeps its default kind.
            if (!checkOnly_) restriction(cursor_.position() - 1, "records (%ROWTYPE) are");
            cursor_.skip();
            return spec;
        }
        fail("rowtype type");
    }
    // Only the last part of the name is matched against the built-in types. Any name with more
    // than one part, other than a %TYPE anchor, is restricted as a whole.
    const std::string base = parts.back();
    if (parts.size() == 1) {
        if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL" || base == "DEC" || base == "FLOAT" ||
            base == "REAL" || base == "DOUBLE" || base == "BINARY_DOUBLE" || base == "BINARY_FLOAT") {
            spec.kind = TypeSpec::Kind::Number;
            if (base == "DOUBLE") acceptWord("PRECISION");
        } else if (base == "INTEGER" || base == "INT" || base == "SMALLINT" || base == "PLS_INTEGER" ||
                   base == "BINARY_INTEGER" || base == "NATURAL" || base == "NATURALN" ||
                   base == "POSITIVE" || base == "POSITIVEN" || base == "SIMPLE_INTEGER" ||
                   base == "SIGNTYPE") {
            spec.kind = TypeSpec::Kind::Integer;
            // binaryInteger is false only for INTEGER, INT and SMALLINT. PLS_INTEGER, NATURAL,
            // SIGNTYPE and the rest of this group set it.
            spec.binaryInteger = base != "INTEGER" && base != "INT" && base != "SMALLINT";
        } else if (base == "VARCHAR2" || base == "VARCHAR" || base == "NVARCHAR2" || base == "STRING" ||
                   base == "RAW") {
            spec.kind = TypeSpec::Kind::Text;
        } else if (base == "CHAR" || base == "NCHAR" || base == "CHARACTER") {
            spec.kind = TypeSpec::Kind::Char;
            // A CHAR with no length gets length 1. CHAR VARYING becomes Text instead.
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
        } else if (!checkOnly_) {
            restriction(spec.token, "the type " + base + " is");
        }
    } else if (!checkOnly_) {
        restriction(spec.token, "the type " + parts.front() + "." + base + " is");
    }
    if (accept("(")) {
        if (at().kind != Token::Kind::Number && !op("*")) fail("<an integer literal>");
        // An asterisk stands for precision 38, so NUMBER(*,2) gives precision 38 and scale 2.
        // NUMBER(10,-2) gives precision 10 and scale -2, the minus being read as its own token.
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
            // For non-numeric kinds the first number is a length, and TIMESTAMP(6) lands here too,
            // with length 6. One optional CHAR or BYTE qualifier is then consumed.
            spec.length = first;
            if (!acceptWord("CHAR")) acceptWord("BYTE");
        }
        expectOp(")");
    } else if (spec.kind == TypeSpec::Kind::Text && !unconstrained && !checkOnly_ && base != "STRING" &&
               base != "RAW") {
        // VARCHAR2, VARCHAR, NVARCHAR2 and CHAR VARYING need a length unless the caller passed
        // unconstrained or the parser is check-only. STRING and RAW are exempt.
        throw SyntaxError(cursor_.position(),
                          "PLS-00215: String length constraints must be in range (1 .. 32767)");
    }
    if (spec.kind == TypeSpec::Kind::Timestamp) {
        // WITH [LOCAL] TIME ZONE is consumed but leaves no mark on the spec.
        if (acceptWord("WITH")) {
            acceptWord("LOCAL");
            expectWord("TIME");
            expectWord("ZONE");
        }
    }
    if (spec.kind == TypeSpec::Kind::Text || spec.kind == TypeSpec::Kind::Char ||
        spec.kind == TypeSpec::Kind::Clob) {
        // A CHARACTER SET clause is consumed and its name ignored.
        if (acceptWord("CHARACTER")) {
            expectWord("SET");
            name();
        }
    }
    if (base == "NATURALN" || base == "POSITIVEN" || base == "SIMPLE_INTEGER") spec.notNull = true;
    return spec;
}

// TYPE name ... (inside declarations; TYPE or SUBTYPE is the current token)
void Parser::typeDeclaration() {
    // Every TYPE and SUBTYPE form is parsed only for syntax and discarded; nothing is returned or
    // stored.
    const bool subtype = word("SUBTYPE");
    cursor_.skip();
    name();
    isOrAs();
    if (subtype) {
        typeSpec();
        if (accept("(")) skipBalanced();
        // For a subtype range such as RANGE 1 .. 10, both bounds are parsed as expressions.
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
        // The VARRAY size limit is skipped as a balanced group without being checked.
        expectOp("(");
        skipBalanced();
        expectWord("OF");
        typeSpec();
        if (acceptWord("NOT")) expectWord("NULL");
    } else if (acceptWord("REF")) {
        // A REF CURSOR may carry an optional RETURN type, which is parsed and dropped like the
        // other type forms.
        expectWord("CURSOR");
        if (acceptWord("RETURN")) typeSpec();
    } else {
        fail("record table varray ref");
    }
    expectOp(";");
}

}  // namespace orv::localdb::plsql::grammar
