/*
 * Compiles a parsed PL/SQL block into a Program by walking it once and throwing on the first
 * error. The statement and expression compilers record what they work out for each node (prepared
 * SQL, declared variable types, cursor parameter types) in program_, which compile() moves out at
 * the end. Names are looked up through a stack of scopes, pushed for blocks, cursor parameters and
 * loop variables and searched from the innermost outward. Errors are raised in two forms:
 * compileError throws a bare PLS- error, and statementError throws ORA-06550 joining the error
 * with a "Statement ignored" line.
 */
#include "localdb/plsql/plsql_compiler.h"

#include <memory>

#include "localdb/plsql/plsql_block_compiler.h"
#include "localdb/plsql/plsql_exception.h"
#include "localdb/plsql/plsql_parser.h"
#include "localdb/session/session_state.h"

namespace orv::localdb::plsql {

namespace compiling {

// program_ is moved out, so the Compiler is left with a moved-from program afterwards.
Program Compiler::compile(const Block& block) {
    compileBlock(block);
    return std::move(program_);
}

// Always throws; it never returns.
void Compiler::compileError(std::size_t token, const std::string& pls) const {
    throw plsqlCompileError(t_[token], sql_, pls);
}

// A PLS- error followed by the "Statement ignored" pair, as Oracle reports
// an error inside a statement.
void Compiler::statementError(std::size_t token, std::size_t statementToken, const std::string& pls,
                              bool sqlStatement) const {
    // Both messages are formatted at their own tokens and joined into one ORA-06550 carrying the
    // inner token's line; sqlStatement picks "SQL Statement ignored".
    OracleError inner = plsqlCompileError(t_[token], sql_, pls);
    OracleError outer =
        plsqlCompileError(t_[statementToken], sql_,
                          sqlStatement ? "PL/SQL: SQL Statement ignored" : "PL/SQL: Statement ignored");
    throw OracleError(6550, inner.message() + "\n" + outer.message(), t_[token].line);
}

const CompileSymbol* Compiler::findSymbol(const std::string& name) const {
    // Scopes are searched innermost first, so an inner declaration hides an outer one of the same
    // name.
    for (auto it = compileScopes_.rbegin(); it != compileScopes_.rend(); ++it) {
        auto found = it->find(name);
        if (found != it->end()) return &found->second;
    }
    return nullptr;
}

void Compiler::declareSymbol(const std::string& name, CompileSymbol symbol, std::size_t token) {
    auto& scope = compileScopes_.back();
    // Duplicates are checked only in the current scope; hiding a name from an outer scope is
    // allowed.
    if (scope.count(name)) {
        compileError(token, "PLS-00371: at most one declaration for '" + name + "' is permitted");
    }
    scope.emplace(name, std::move(symbol));
}

TypeSpec Compiler::resolveType(const TypeSpec& spec, std::size_t token) {
    // Only %TYPE anchors are resolved; other types are returned unchanged.
    if (spec.kind != TypeSpec::Kind::Anchored) return spec;
    TypeSpec out;
    out.notNull = spec.notNull;
    const auto& a = spec.anchor;
    // var%TYPE copies the variable's type without its NOT NULL; the declaration's own NOT NULL is
    // added back by compileDeclaration.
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
    // table.column or owner.table.column; an anchor of more parts leaves object empty and reaches
    // the error below.
    if (a.size() == 2) {
        object = host_.resolve(std::nullopt, a[0]);
        column = a[1];
    } else if (a.size() == 3) {
        object = host_.resolve(a[0], a[1]);
        column = a[2];
    }
    const ColumnDesc* found = nullptr;
    if (object) {
        // If several columns share the name, the last one wins.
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
    // The numeric types all map to Number, keeping the column's precision and scale.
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
        // Every other column type (CLOB, LONG, ...) maps to Clob.
        out.kind = TypeSpec::Kind::Clob;
    }
    return out;
}

void Compiler::compileBlock(const Block& block) {
    // Declarations are compiled in order into the new scope, so each can see only those before it;
    // handlers compile in the same scope after the body.
    compileScopes_.emplace_back();
    for (const Declaration& d : block.declarations)
        compileDeclaration(d);
    compileStatements(block.body);
    for (const Handler& h : block.handlers) {
        for (std::size_t k = 0; k < h.exceptions.size(); ++k) {
            const std::string& name = h.exceptions[k];
            // OTHERS is accepted; any other handler name must be a declared or predefined
            // exception.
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

void Compiler::compileDeclaration(const Declaration& d) {
    switch (d.kind) {
        case Declaration::Kind::Variable: {
            // The initializer is compiled before the name is declared, so it cannot refer to the
            // variable itself.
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
            // The type is owned by program_.declaredTypes, so s.type points into the Program, not
            // into the symbol.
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
                compileError(d.token,
                             "PLS-00109: unknown exception name '" + d.name + "' in PRAGMA EXCEPTION_INIT");
            // Accepted codes run from -1000000 to 0, except -1403; any positive code is rejected.
            if (d.errorCode > 0 || d.errorCode < -1000000 || d.errorCode == -1403)
                compileError(d.token, "PLS-00701: illegal ORACLE error number " +
                                          std::to_string(d.errorCode) + " for PRAGMA EXCEPTION_INIT");
            break;
        }
        case Declaration::Kind::Cursor: {
            const CursorDecl& c = *d.cursor;
            // Parameters go into a temporary scope as constant variables so the query binds them;
            // each default is compiled with the earlier parameters visible.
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
            // The parameter scope is popped before the cursor name is declared, so the name goes
            // into the block's scope with the query's columns as its fields.
            compileScopes_.pop_back();
            CompileSymbol s;
            s.kind = CompileSymbol::Kind::Cursor;
            s.cursor = &c;
            s.fields = text.columns;
            declareSymbol(d.name, s, d.token);
            break;
        }
        case Declaration::Kind::Subprogram:
            compileSubprogramDeclaration(d);
            break;
    }
}

void Compiler::compileStatements(const StmtList& list) {
    for (const StmtPtr& s : list)
        compileStatement(*s);
}

// Checks that a target can be assigned.
void Compiler::compileTarget(const Expr& target, std::size_t statementToken) {
    // Host binds are always assignable. A package variable counts only when no local symbol hides
    // it, and a constant one is rejected.
    if (target.kind == Expr::Kind::Bind) return;
    if (target.kind == Expr::Kind::Name && !findSymbol(target.names[0]) &&
        (program_.packageVariables.count(&target) || compilePackageVariable(target, statementToken))) {
        if (packageVariableConstant(target))
            statementError(target.begin, statementToken,
                           "PLS-00363: expression '" + joinedName(target.names) +
                               "' cannot be used as an assignment target");
        return;
    }
    // Anything other than a name is rejected, quoting its first token's text.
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
    // Record fields are not assignable, nor are constants (such as loop indexes and cursor
    // parameters), cursors, exceptions or dotted names; each check throws.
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

}  // namespace compiling

// Builds a Compiler over the host, tokens and source text, and compiles one block with it.
Program compileBlock(Host& host, const std::vector<Token>& tokens, std::string_view sql, const Block& block) {
    return compiling::Compiler(host, tokens, sql).compile(block);
}

}  // namespace orv::localdb::plsql
