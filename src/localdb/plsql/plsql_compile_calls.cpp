// The PL/SQL compiler: procedures and functions declared in blocks and
// packages, calls of them and of stored units, and stored units compiled.

#include "localdb/catalog/privileges.h"
#include "localdb/plsql/plsql_block_compiler.h"
#include "localdb/plsql/plsql_exception.h"
#include "localdb/plsql/plsql_parser.h"
#include "localdb/session/session_state.h"

namespace orv::localdb::plsql {

namespace compiling {

namespace {

// Do a heading and a body declare the same subprogram?
bool sameHeading(const SubprogramDecl& a, const SubprogramDecl& b) {
    // Compares name, function or procedure kind, parameter count, and each parameter's name and
    // IN/OUT mode. Parameter types and the return type are not compared.
    if (a.name != b.name || a.function != b.function || a.params.size() != b.params.size()) return false;
    for (std::size_t k = 0; k < a.params.size(); ++k) {
        const Parameter& p = a.params[k];
        const Parameter& q = b.params[k];
        if (p.name != q.name || p.in != q.in || p.out != q.out) return false;
    }
    return true;
}

// The arguments of a call in parameter order (null where the default
// applies): positional ones first, then named ones. nullopt when they do
// not fit the parameters.
std::optional<std::vector<const Expr*>> bindToParameters(const SubprogramDecl& s,
                                                         const std::vector<ExprPtr>& args,
                                                         const std::vector<std::string>& argNames) {
    // given is tracked separately from bound, so a second argument for the same slot is refused. A
    // named argument takes the last parameter with that name, because the search does not stop at
    // the first match.
    std::vector<const Expr*> bound(s.params.size(), nullptr);
    std::vector<bool> given(s.params.size(), false);
    bool named = false;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string name = k < argNames.size() ? argNames[k] : std::string();
        std::size_t slot = k;
        if (name.empty()) {
            if (named || slot >= s.params.size()) return std::nullopt;
        } else {
            named = true;
            slot = s.params.size();
            for (std::size_t p = 0; p < s.params.size(); ++p)
                if (s.params[p].name == name) slot = p;
            if (slot == s.params.size()) return std::nullopt;
        }
        if (given[slot]) return std::nullopt;
        given[slot] = true;
        bound[slot] = args[k].get();
    }
    // A parameter with neither an argument nor a default expression makes this candidate unfit.
    // compileSubprogramCall can then still pick another overload.
    for (std::size_t k = 0; k < s.params.size(); ++k)
        if (!given[k] && !s.params[k].defaultValue) return std::nullopt;
    return bound;
}

}  // namespace

// Collapses a type into a family letter used to tell overloads apart: N numeric, C character, D
// date, B boolean. Anchored types give 0, which the caller treats as compatible with anything.
char Compiler::familyOf(const TypeSpec& t) const {
    switch (t.kind) {
        case TypeSpec::Kind::Number:
        case TypeSpec::Kind::Integer:
            return 'N';
        case TypeSpec::Kind::Text:
        case TypeSpec::Kind::Char:
        case TypeSpec::Kind::Clob:
            return 'C';
        case TypeSpec::Kind::Date:
        case TypeSpec::Kind::Timestamp:
            return 'D';
        case TypeSpec::Kind::Boolean:
            return 'B';
        case TypeSpec::Kind::Anchored:
            return 0;
    }
    return 0;
}

// A null literal gives 0, because it fits any family.
char Compiler::familyOf(const Expr& e) const {
    switch (e.kind) {
        case Expr::Kind::Literal:
            switch (e.literal.type) {
                case Value::Type::Number:
                    return 'N';
                case Value::Type::Text:
                    return 'C';
                case Value::Type::Date:
                    return 'D';
                case Value::Type::Boolean:
                    return 'B';
                case Value::Type::Null:
                    return 0;
            }
            return 0;
        case Expr::Kind::Concat:
            return 'C';
        case Expr::Kind::Negate:
        case Expr::Kind::Arithmetic:
            return 'N';
        case Expr::Kind::Compare:
        case Expr::Kind::IsNull:
        case Expr::Kind::Not:
        case Expr::Kind::And:
        case Expr::Kind::Or:
            return 'B';
        case Expr::Kind::Name:
        // These lookups only succeed after the expression has been compiled, since they read the
        // call targets and package variables that compilation records. A function call takes its
        // return type's family, while a procedure call gives 0. A package variable takes the type
        // from its spec declaration. A one-part local variable takes its declared type. Anything
        // else gives 0.
        case Expr::Kind::Call: {
            if (const CallTarget* call = program_.call(&e))
                return call->subprogram->function ? familyOf(call->subprogram->returnType) : 0;
            auto variable = program_.packageVariables.find(&e);
            if (variable != program_.packageVariables.end()) {
                for (const Declaration& d : variable->second.unit->specBlock()->declarations)
                    if (d.kind == Declaration::Kind::Variable && d.name == variable->second.name)
                        return familyOf(d.type);
                return 0;
            }
            const CompileSymbol* s = e.kind == Expr::Kind::Name ? findSymbol(e.names[0]) : nullptr;
            if (s && s->kind == CompileSymbol::Kind::Variable && s->type && e.names.size() == 1)
                return familyOf(*s->type);
            return 0;
        }
        default:
            return 0;
    }
}

// Resolved types are keyed by the Parameter's and the declaration's addresses in program_. Default
// expressions are compiled here so that both headings and bodies get them.
void Compiler::declareSubprogramTypes(const SubprogramDecl& s) {
    for (const Parameter& p : s.params) {
        program_.parameterTypes[&p] = std::make_unique<TypeSpec>(resolveType(p.type, p.type.token));
        if (p.defaultValue) compileExpr(*p.defaultValue, p.token);
    }
    if (s.function) program_.returnTypes[&s] = std::make_unique<TypeSpec>(resolveType(s.returnType, s.token));
}

// A body that matches an earlier body-less heading (same sameHeading result, no body recorded yet)
// is stored as that heading's body instead of becoming a new overload.
void Compiler::compileSubprogramDeclaration(const Declaration& d) {
    const SubprogramDecl& s = *d.subprogram;
    const CompileSymbol* existing = findSymbol(s.name);
    const SubprogramDecl* heading = nullptr;
    if (existing && existing->kind == CompileSymbol::Kind::Subprogram) {
        for (const SubprogramDecl* o : existing->overloads)
            if (!o->body && !program_.bodies.count(o) && sameHeading(*o, s)) heading = o;
    }
    if (heading && s.body) {
        program_.bodies[heading] = &s;
    } else {
        auto& scope = compileScopes_.back();
        auto here = scope.find(s.name);
        // A subprogram with the same name as a non-subprogram in the innermost scope raises
        // PLS-00371. Otherwise it joins that name's overloads.
        if (here != scope.end()) {
            if (here->second.kind != CompileSymbol::Kind::Subprogram)
                compileError(d.token, "PLS-00371: at most one declaration for '" + s.name + "' is permitted");
            here->second.overloads.push_back(&s);
        } else {
            CompileSymbol symbol;
            symbol.kind = CompileSymbol::Kind::Subprogram;
            // A new entry in an inner scope copies the outer overloads, so inner declarations add
            // to the visible overload set instead of hiding it.
            if (existing && existing->kind == CompileSymbol::Kind::Subprogram)
                symbol.overloads = existing->overloads;
            symbol.overloads.push_back(&s);
            scope.emplace(s.name, std::move(symbol));
        }
    }
    // A body is compiled at once. A heading only gets its types resolved, and its body may come
    // later.
    if (s.body)
        compileSubprogram(s);
    else
        declareSubprogramTypes(s);
}

// Parameters become variables in a new scope. constant = !p.out, so only IN parameters are
// read-only, while OUT and IN OUT parameters are assignable. The enclosing function or procedure
// and the loop and handler depths are saved and zeroed, so the nested body starts outside any loop
// or handler. They are restored afterwards.
void Compiler::compileSubprogram(const SubprogramDecl& s) {
    declareSubprogramTypes(s);
    compileScopes_.emplace_back();
    for (const Parameter& p : s.params) {
        CompileSymbol v;
        v.kind = CompileSymbol::Kind::Variable;
        v.constant = !p.out;
        v.type = program_.parameterTypes.at(&p).get();
        v.boolean = v.type->kind == TypeSpec::Kind::Boolean;
        declareSymbol(p.name, v, p.token);
    }
    const SubprogramDecl* savedFunction = function_;
    const SubprogramDecl* savedProcedure = procedure_;
    const int savedLoops = loopDepth_;
    const int savedHandlers = handlerDepth_;
    function_ = s.function ? &s : nullptr;
    procedure_ = s.function ? nullptr : &s;
    loopDepth_ = 0;
    handlerDepth_ = 0;
    compileBlock(*s.body);
    function_ = savedFunction;
    procedure_ = savedProcedure;
    loopDepth_ = savedLoops;
    handlerDepth_ = savedHandlers;
    compileScopes_.pop_back();
}

// An OracleError from resolve becomes nullopt, so callers can try another reading of a dotted name
// instead of failing.
std::optional<ObjectRef> Compiler::resolveQuietly(const std::optional<std::string>& owner,
                                                  const std::string& name) {
    try {
        return host_.resolve(owner, name);
    } catch (const OracleError&) {
        return std::nullopt;
    }
}

std::shared_ptr<StoredUnit> Compiler::storedUnit(const ObjectRef& object, const std::string& shownName,
                                                 std::size_t at, std::size_t statementToken) {
    // Another user's unit needs EXECUTE on it; Oracle does not tell such a
    // unit from one that does not exist.
    const SessionState& session = host_.session();
    // The check runs only when the current privilege set has been checked. Passing requires one
    // of: the caller owns the unit, holds EXECUTE ANY PROCEDURE, or holds EXECUTE on the object.
    if (session.privileges && session.privileges->current.checked()) {
        const PrivilegeSet& held = session.privileges->current;
        const PrivilegeSet::ObjectGrants* grants = held.grantsOn(object.owner, object.name);
        if (object.owner != held.user && !held.has("EXECUTE ANY PROCEDURE") &&
            !(grants && grants->privileges.count("EXECUTE")))
            statementError(at, statementToken, "PLS-00201: identifier '" + shownName + "' must be declared");
    }
    std::shared_ptr<StoredUnit> unit =
        unitCacheOf(host_.session()).unit(host_, object.owner, object.name, object.objectType);
    if (!unit)
        statementError(at, statementToken, "PLS-00201: identifier '" + object.name + "' must be declared");
    // Compilation happens on first use. A unit whose compiling flag is set is returned without a
    // program, which stops recursion when units refer to one another during compilation.
    if (!unit->program && !unit->compiling && !unit->invalid) compileStoredUnit(host_, *unit);
    if (unit->invalid)
        statementError(at, statementToken, "PLS-00905: object " + unit->qualifiedName() + " is invalid");
    return unit;
}

// Returns false when the names do not denote a subprogram, so the caller can read them another
// way. On true it fills candidates, and for stored code it also fills unit. A local symbol of one
// part hides stored objects, and a local first part rules out stored lookups entirely. For a
// two-part name A.B, A is tried first as a package containing B, then as the owner of a standalone
// B. Three parts are read as owner.package.subprogram.
bool Compiler::findSubprograms(const std::vector<std::string>& names, std::size_t at,
                               std::size_t statementToken, std::vector<const SubprogramDecl*>& candidates,
                               std::shared_ptr<StoredUnit>& unit, std::string& shownName) {
    shownName = names.back();
    auto isSubprogram = [](const std::optional<ObjectRef>& o) {
        return o && (o->objectType == "PROCEDURE" || o->objectType == "FUNCTION");
    };
    if (names.size() == 1) {
        if (const CompileSymbol* s = findSymbol(names[0])) {
            if (s->kind != CompileSymbol::Kind::Subprogram) return false;
            candidates = s->overloads;
            return true;
        }
        std::optional<ObjectRef> object = resolveQuietly(std::nullopt, names[0]);
        if (!isSubprogram(object)) return false;
        unit = storedUnit(*object, names[0], at, statementToken);
        candidates = unit->subprogramsNamed(object->name);
        return true;
    }
    if (names.size() > 3 || findSymbol(names[0])) return false;
    std::optional<ObjectRef> package =
        names.size() == 2 ? resolveQuietly(std::nullopt, names[0]) : resolveQuietly(names[0], names[1]);
    if (package && package->objectType == "PACKAGE") {
        unit = storedUnit(*package, joinedName({names.begin(), names.end() - 1}), at, statementToken);
        candidates = unit->subprogramsNamed(names.back());
        return true;
    }
    if (names.size() != 2) return false;
    std::optional<ObjectRef> object = resolveQuietly(names[0], names[1]);
    if (!isSubprogram(object)) return false;
    unit = storedUnit(*object, joinedName(names), at, statementToken);
    candidates = unit->subprogramsNamed(object->name);
    return true;
}

// Candidates are filtered first by kind, then by argument binding, then by type family if more
// than one remains. For example, with f(n NUMBER) and f(s VARCHAR2), the call f('x') keeps only
// the second, because the literal's family C differs from N.
bool Compiler::compileSubprogramCall(const void* node, const std::vector<std::string>& names,
                                     const std::vector<ExprPtr>& args,
                                     const std::vector<std::string>& argNames, bool function, std::size_t at,
                                     std::size_t statementToken) {
    std::vector<const SubprogramDecl*> candidates;
    std::shared_ptr<StoredUnit> unit;
    std::string shown;
    if (!findSubprograms(names, at, statementToken, candidates, unit, shown)) return false;
    if (candidates.empty())
        statementError(at, statementToken, "PLS-00302: component '" + shown + "' must be declared");
    struct Match {
        const SubprogramDecl* subprogram;
        std::vector<const Expr*> bound;
    };
    std::vector<Match> matches;
    bool kindFound = false;
    for (const SubprogramDecl* c : candidates) {
        if (c->function != function) continue;
        kindFound = true;
        if (std::optional<std::vector<const Expr*>> bound = bindToParameters(*c, args, argNames))
            matches.push_back({c, std::move(*bound)});
    }
    // Having no candidate of the wanted kind gives PLS-00222 or PLS-00221, which is kept apart
    // from the argument mismatch error PLS-00306.
    if (!kindFound) {
        statementError(at, statementToken,
                       function ? "PLS-00222: no function with name '" + shown + "' exists in this scope"
                                : "PLS-00221: '" + shown + "' is not a procedure or is undefined");
    }
    // Arguments are compiled before the type filtering below, because familyOf relies on call
    // targets and package variables recorded during this compilation.
    for (const ExprPtr& a : args)
        compileExpr(*a, statementToken);
    if (matches.size() > 1) {
        // Overloads: those whose parameters take the arguments' types.
        std::vector<Match> typed;
        for (Match& m : matches) {
            bool fits = true;
            for (std::size_t k = 0; k < m.bound.size(); ++k) {
                if (!m.bound[k]) continue;
                const char want = familyOf(m.subprogram->params[k].type);
                const char have = familyOf(*m.bound[k]);
                if (want && have && want != have) fits = false;
            }
            if (fits) typed.push_back(std::move(m));
        }
        matches = std::move(typed);
    }
    // When no candidate remains the error is PLS-00306; when several remain it is PLS-00307.
    if (matches.empty())
        statementError(at, statementToken,
                       "PLS-00306: wrong number or types of arguments in call to '" + shown + "'");
    if (matches.size() > 1)
        statementError(at, statementToken,
                       "PLS-00307: too many declarations of '" + shown + "' match this call");
    const Match& m = matches.front();
    // A default-filled slot is nullptr and is skipped. An OUT parameter needs an assignable
    // target. A Boolean parameter needs a boolean argument, and a boolean argument passed to a
    // non-Boolean parameter is an error.
    for (std::size_t k = 0; k < m.bound.size(); ++k) {
        const Expr* arg = m.bound[k];
        if (!arg) continue;
        const Parameter& p = m.subprogram->params[k];
        if (p.out) compileTarget(*arg, statementToken);
        if (p.type.kind == TypeSpec::Kind::Boolean)
            checkBooleanExpr(*arg, statementToken);
        else if (isBooleanExpr(*arg))
            statementError(at, statementToken,
                           "PLS-00306: wrong number or types of arguments in call to '" + shown + "'");
    }
    // The call is recorded under the node's address with its bound arguments in parameter order,
    // where nullptr means the default applies.
    program_.calls[node] = CallTarget{m.subprogram, unit, m.bound};
    return true;
}

// Accepts [owner.]package.variable only when the first part is not a local symbol. Only spec
// declarations are searched, so variables private to the body are not found. A declaration of kind
// Variable with its constant flag set, which packageVariableConstant reads, is matched the same
// way.
bool Compiler::compilePackageVariable(const Expr& e, std::size_t statementToken) {
    if (e.names.size() < 2 || e.names.size() > 3 || findSymbol(e.names[0])) return false;
    std::optional<ObjectRef> package = e.names.size() == 2 ? resolveQuietly(std::nullopt, e.names[0])
                                                           : resolveQuietly(e.names[0], e.names[1]);
    if (!package || package->objectType != "PACKAGE") return false;
    std::shared_ptr<StoredUnit> unit =
        storedUnit(*package, joinedName({e.names.begin(), e.names.end() - 1}), e.begin, statementToken);
    for (const Declaration& d : unit->specBlock()->declarations) {
        if (d.kind == Declaration::Kind::Variable && d.name == e.names.back()) {
            program_.packageVariables[&e] = PackageVariable{unit, d.name};
            return true;
        }
    }
    return false;
}

// e must already be recorded by compilePackageVariable, because found is used without comparing it
// with end().
bool Compiler::packageVariableConstant(const Expr& e) const {
    auto found = program_.packageVariables.find(&e);
    for (const Declaration& d : found->second.unit->specBlock()->declarations)
        if (d.kind == Declaration::Kind::Variable && d.name == found->second.name) return d.constant;
    return false;
}

// For a package, spec declarations are compiled before the body so the body can see them. The body
// is compiled using its own tokens and source. A body that fails to compile, or that leaves a spec
// subprogram undefined, sets only bodyInvalid and leaves the spec compiled.
void Compiler::compileUnit(StoredUnit& unit) {
    compileScopes_.emplace_back();
    if (unit.kind != StoredUnit::Kind::Package) {
        compileSubprogram(*unit.spec.tree->subprogram);
    } else {
        for (const Declaration& d : unit.specBlock()->declarations)
            compileDeclaration(d);
        if (unit.body && unit.body->tree) {
            t_ = TokenList{&unit.body->tokens};
            sql_ = unit.body->source;
            try {
                compileBlock(*unit.body->tree->package);
                for (const Declaration& d : unit.specBlock()->declarations)
                    if (d.kind == Declaration::Kind::Subprogram && !program_.bodyOf(d.subprogram.get()))
                        unit.bodyInvalid = true;  // PLS-00323: declared but not defined in the body
            } catch (const OracleError&) {
                unit.bodyInvalid = true;
            }
        }
    }
    compileScopes_.pop_back();
    // program_ is moved into the unit, so this compiler's program is left moved-from afterwards.
    unit.program = std::make_unique<Program>(std::move(program_));
}

}  // namespace compiling

// Restore resets the schema and the compiling flag on every exit, including an exception. The unit
// is compiled with its owner as current schema, and the handle from actAsDefiner is held until
// return. An OracleError marks the unit invalid instead of propagating, while other exceptions
// pass through.
void compileStoredUnit(Host& host, StoredUnit& unit) {
    SessionState& session = host.session();
    const std::string schema = session.currentSchema;
    struct Restore {
        SessionState& session;
        const std::string& schema;
        StoredUnit& unit;
        ~Restore() {
            session.currentSchema = schema;
            unit.compiling = false;
        }
    } restore{session, schema, unit};
    unit.compiling = true;
    session.currentSchema = unit.owner;
    std::shared_ptr<void> rights = host.actAsDefiner(unit.owner);
    try {
        compiling::Compiler(host, unit.spec.tokens, unit.spec.source).compileUnit(unit);
    } catch (const oracle::OracleError&) {
        unit.invalid = true;
    }
}

}  // namespace orv::localdb::plsql
