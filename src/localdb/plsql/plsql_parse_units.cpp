// The PL/SQL parser: stored units (procedure and function headers and bodies,
// package specifications and bodies, triggers, object types and type bodies).

#include "localdb/plsql/plsql_grammar.h"

namespace orv::localdb::plsql::grammar {

// Parses the headers and bodies of stored units: procedures and functions, package specifications
// and bodies, triggers, object types and type bodies. Only runnableUnit and subprogram return
// trees; trigger, objectType and typeBody validate the syntax and keep nothing. Functions raise
// functionDepth_ while their body is parsed, so returnStatement accepts RETURN with a value inside
// them. Top-level entry points accept a trailing ';' and then require the end of the tokens, or a
// lone '/' right before the end.
void Parser::isOrAs() {
    if (!acceptWord("IS") && !acceptWord("AS")) fail("is as");
}

bool Parser::authid() {
    bool currentUser = false;
    // AUTHID and ACCESSIBLE BY may repeat in any order. The result reflects only the last AUTHID,
    // and is false if there is none.
    while (word("AUTHID") || word("ACCESSIBLE")) {
        if (acceptWord("AUTHID")) {
            currentUser = acceptWord("CURRENT_USER");
            if (!currentUser && !acceptWord("DEFINER")) fail("current_user definer");
        } else {
            // ACCESSIBLE BY (...) is skipped as a balanced list and stores nothing.
            cursor_.skip();
            expectWord("BY");
            expectOp("(");
            skipBalanced();
        }
    }
    return currentUser;
}

void Parser::endName() {
    if (!acceptWord("END")) fail("end");
    // The optional name after END is skipped without being compared to the unit's name.
    if (isName(at())) cursor_.skip();
}

std::vector<Parameter> Parser::parameters() {
    std::vector<Parameter> params;
    // A subprogram without '(' has no parameters and yields an empty vector.
    if (!accept("(")) return params;
    do {
        Parameter p;
        p.token = cursor_.position();
        p.name = name();
        // "IN OUT" sets out, and "OUT" alone also clears in. A plain IN or no mode leaves the
        // defaults that Parameter already has.
        if (acceptWord("IN")) {
            p.out = acceptWord("OUT");
        } else if (acceptWord("OUT")) {
            p.in = false;
            p.out = true;
        }
        // NOCOPY is accepted and then ignored.
        acceptWord("NOCOPY");
        p.type = typeSpec(true);
        // A default value may be introduced by either ':=' or DEFAULT.
        if (accept(":=") || acceptWord("DEFAULT")) p.defaultValue = expression();
        params.push_back(std::move(p));
    } while (accept(","));
    expectOp(")", ", ) default :=");
    return params;
}

// PROCEDURE/FUNCTION name [(params)] [RETURN type] ...: a specification
// (ending with ';') when allowed, else a body.
std::shared_ptr<SubprogramDecl> Parser::subprogram(bool function, bool standalone, bool packageLevel,
                                                   bool* currentUser) {
    auto decl = std::make_shared<SubprogramDecl>();
    decl->function = function;
    decl->line = at().line;
    cursor_.skip();  // PROCEDURE / FUNCTION
    decl->token = cursor_.position();
    // A standalone unit may be schema-qualified. Only its last part becomes the declared name, so
    // "s.p" gives "p".
    if (standalone)
        decl->name = qualifiedName().back();
    else
        decl->name = name();
    decl->params = parameters();
    if (function) {
        if (!acceptWord("RETURN")) fail("( return");
        decl->returnType = typeSpec(true);
    }
    while (word("DETERMINISTIC") || word("PIPELINED") || word("PARALLEL_ENABLE") || word("RESULT_CACHE") ||
           word("AUTHID")) {
        // AUTHID on a subprogram updates *currentUser only when the caller passed a pointer.
        if (word("AUTHID")) {
            const bool invoker = authid();
            if (currentUser) *currentUser = invoker;
            continue;
        }
        // The other modifiers are skipped together with any parenthesised arguments. A RELIES_ON
        // list after them is skipped as well.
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
    // A non-standalone header followed by ';' is a specification: it is returned with no body.
    if (!standalone && op(";")) {
        cursor_.skip();
        (void)packageLevel;
        return decl;
    }
    if (!acceptWord("IS") && !acceptWord("AS")) fail(function ? "is as" : "( ; is with authid as");
    // A call specification skips to the ';' without consuming it when standalone, because the
    // unit-level code then takes the ';'.
    if (word("LANGUAGE") || word("EXTERNAL")) {  // a call specification
        if (!checkOnly_) restriction(cursor_.position(), "external subprograms (LANGUAGE) are");
        while (!atEnd() && !op(";"))
            cursor_.skip();
        if (!standalone) expectOp(";");
        return decl;
    }
    decl->body = std::make_unique<Block>();
    // The body starts right after IS or AS, so its declarations belong to the block.
    decl->body->begin = cursor_.position();
    declarations(*decl->body, false);
    if (!acceptWord("BEGIN")) fail("begin function pragma procedure subtype type <an identifier>");
    // The counter brackets only the executable part and its handlers, which is where a RETURN
    // value may appear.
    if (function) ++functionDepth_;
    blockBody(*decl->body);
    if (function) --functionDepth_;
    // Nested and package-level subprograms must close with ';' after END.
    if (!standalone) expectOp(";");
    return decl;
}

void Parser::packageSpec(Block& block) {
    declarations(block, true);
    // A package specification has no executable part, so BEGIN is an error there.
    if (word("BEGIN")) fail("end function pragma procedure subtype type <an identifier>");
}

void Parser::packageBody(Block& block) {
    declarations(block, true);
    // With an initialisation part, blockBody reads through END and its optional name and sets
    // endToken itself. Without one, endToken is set here, right before END.
    if (acceptWord("BEGIN")) {
        // The initialisation part: statements and handlers as a block's.
        blockBody(block);
        return;
    }
    block.endToken = cursor_.position();
    endName();
}

std::unique_ptr<UnitTree> Parser::runnableUnit() {
    auto unit = std::make_unique<UnitTree>();
    if (word("PROCEDURE") || word("FUNCTION")) {
        const bool function = word("FUNCTION");
        unit->kind = function ? UnitTree::Kind::Function : UnitTree::Kind::Procedure;
        // nameAt is the token after PROCEDURE or FUNCTION. After parsing, "PROCEDURE s.p" gives
        // the name {"s", "p"}; only two parts are ever read.
        const std::size_t nameAt = cursor_.position() + 1;
        unit->subprogram = subprogram(function, true, false, &unit->currentUser);
        std::size_t k = nameAt;
        unit->name.push_back(cursor_.at(k).value);
        if (cursor_.at(k + 1).isOp(".")) unit->name.push_back(cursor_.at(k + 2).value);
    } else if (acceptWord("PACKAGE")) {
        unit->package = std::make_unique<Block>();
        unit->package->begin = cursor_.position();
        if (acceptWord("BODY")) {
            unit->kind = UnitTree::Kind::PackageBody;
            unit->name = qualifiedName();
            isOrAs();
            packageBody(*unit->package);
        } else {
            unit->kind = UnitTree::Kind::PackageSpec;
            unit->name = qualifiedName();
            // For a package specification, AUTHID comes before IS or AS and decides currentUser.
            unit->currentUser = authid();
            isOrAs();
            packageSpec(*unit->package);
            unit->package->endToken = cursor_.position();
            endName();
        }
    } else {
        fail("procedure function package");
    }
    accept(";");
    // After an optional ';', only the end of the tokens or a single '/' right before the end may
    // remain.
    if (at().kind != Token::Kind::End && !(at().isOp("/") && cursor_.peek(1).kind == Token::Kind::End))
        fail();
    return unit;
}

void Parser::trigger() {
    cursor_.skip();  // TRIGGER
    qualifiedName();
    // The timing must be BEFORE, AFTER or INSTEAD OF; FOR and anything else fail with the same
    // message.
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
        // UPDATE OF takes a comma-separated column list. Any other name, or a DDL keyword, is
        // taken as a single-word database or DDL event.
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
    // "SCHEMA." begins a qualified object name and is not ON SCHEMA. That case, like any table or
    // view name, goes to qualifiedName.
    if (acceptWord("DATABASE") || (word("SCHEMA") && !peek().isOp("."))) {
        if (word("SCHEMA")) cursor_.skip();
    } else {
        qualifiedName();
    }
    if (acceptWord("REFERENCING")) {
        // REFERENCING takes OLD, NEW or PARENT, each with an optional AS, followed by a name.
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
    // The WHEN condition must be parenthesised; it is parsed and then discarded.
    if (acceptWord("WHEN")) {
        expectOp("(");
        expression();
        expectOp(")");
    }
    // A CALL body is just a routine name with its arguments skipped.
    if (acceptWord("CALL")) {
        qualifiedName();
        if (accept("(")) skipBalanced();
        return;
    }
    if (!word("DECLARE") && !word("BEGIN")) fail("begin call declare");
    std::string label;
    blockFrom(label);
}

void Parser::objectType() {
    qualifiedName();
    // Called after TYPE. FORCE and an OID string literal are optional and stored nowhere.
    if (acceptWord("FORCE")) {
    }
    if (acceptWord("OID")) {
        if (at().kind != Token::Kind::String) fail("<a string literal>");
        cursor_.skip();
    }
    authid();
    // A subtype (UNDER) skips IS/AS and goes straight to the attribute list. TABLE OF and VARRAY
    // types return without one.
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
        // Each element is either an attribute (a name and a type) or a method specification. A
        // continue jumps to the accept(",") test, so the next element is read only after a comma.
        while (word("NOT") || word("FINAL") || word("INSTANTIABLE") || word("OVERRIDING")) {
            cursor_.skip();
        }
        if (acceptWord("MEMBER") || acceptWord("STATIC") || word("MAP") || word("ORDER") ||
            word("CONSTRUCTOR")) {
            if (acceptWord("MAP") || acceptWord("ORDER")) expectWord("MEMBER");
            // A constructor specification must end with "RETURN SELF AS RESULT".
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

void Parser::typeBody() {
    // Members are read until END, which the caller consumes through endName().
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
            // A constructor body is parsed into a local Block and then discarded. It must close
            // with ';' after its END.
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
        // Member and static methods go through subprogram() as non-standalone, which requires the
        // ';' after END.
        subprogram(word("FUNCTION"), false);
    }
}

}  // namespace orv::localdb::plsql::grammar
