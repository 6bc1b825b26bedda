// The PL/SQL parser: stored units (procedure and function headers and bodies,
// package specifications and bodies, triggers, object types and type bodies).

#include "localdb/plsql/plsql_grammar.h"

namespace orv::localdb::plsql::grammar {

void Parser::isOrAs() {
    if (!acceptWord("IS") && !acceptWord("AS")) fail("is as");
}

void Parser::authid() {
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

void Parser::endName() {
    if (!acceptWord("END")) fail("end");
    if (isName(at())) cursor_.skip();
}

void Parser::parameters() {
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
void Parser::subprogram(bool function, bool standalone, bool packageLevel) {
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
    while (word("DETERMINISTIC") || word("PIPELINED") || word("PARALLEL_ENABLE") || word("RESULT_CACHE") ||
           word("AUTHID")) {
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

void Parser::packageSpec() {
    Block block;
    declarations(block, true);
    if (word("BEGIN")) fail("end function pragma procedure subtype type <an identifier>");
}

void Parser::packageBody() {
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

void Parser::trigger() {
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

void Parser::objectType() {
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

void Parser::typeBody() {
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

}  // namespace orv::localdb::plsql::grammar
