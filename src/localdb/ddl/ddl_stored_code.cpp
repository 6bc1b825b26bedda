// Stored program units (procedures, functions, packages, triggers, types and
// their bodies), libraries and Java sources: CREATE [OR REPLACE], ALTER ...
// COMPILE and DROP, with the source kept line by line and the compilation's
// status and errors. The rows go to the StoredCodeStore, the units' object
// rows to the ObjectStore.

#include <sqlite3.h>

#include <map>

#include "localdb/catalog/trigger_store.h"
#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/object_store.h"
#include "localdb/catalog/stored_code_store.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/plsql/stored_code_unit.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::OracleError;

namespace {

// Namespaces of the kinds that do not share the tables' one.
constexpr int kBodyNamespace = 2;
// Triggers get their own namespace, so createUnit checks a trigger's name only against other
// triggers.
constexpr int kTriggerNamespace = 3;
constexpr int kJavaSourceNamespace = 24;

// ahead is counted from the cursor's position; PACKAGE and TYPE also cover their BODY forms, since
// BODY is read later by createUnit.
bool isUnitKeyword(const DdlCursor& c, std::size_t ahead) {
    return c.isWord("PROCEDURE", ahead) || c.isWord("FUNCTION", ahead) || c.isWord("PACKAGE", ahead) ||
           c.isWord("TRIGGER", ahead) || c.isWord("TYPE", ahead);
}

// Skips CREATE [OR REPLACE] [EDITIONABLE | NONEDITIONABLE]; the position of
// the word after.
std::size_t afterCreate(const DdlCursor& c, std::size_t at) {
    // at is an offset from the cursor, which sits just after CREATE; each optional prefix is
    // skipped only when all its words are present.
    if (c.isWord("OR", at) && c.isWord("REPLACE", at + 1)) at += 2;
    if (c.isWord("EDITIONABLE", at) || c.isWord("NONEDITIONABLE", at)) ++at;
    return at;
}

// Recognises [AND RESOLVE | AND COMPILE] [NOFORCE] JAVA starting at offset at.
bool isJavaStart(const DdlCursor& c, std::size_t at) {
    if (c.isWord("AND", at) && (c.isWord("RESOLVE", at + 1) || c.isWord("COMPILE", at + 1))) at += 2;
    if (c.isWord("NOFORCE", at)) ++at;
    return c.isWord("JAVA", at);
}

// Shows the name with its schema only when the statement wrote one; no quotes are added.
std::string quotedName(const DdlExecutor::QualifiedName& name, bool qualified) {
    return qualified ? name.owner + "." + name.name : name.name;
}

// Needs a five-character field at 4..8 between '-' at 3 and ':' at 9, so "PLS-00103: ..." gives
// 103; "PL/SQL: ..." fails the test, and a field stoi cannot read gives 0.
int messageNumber(const std::string& text) {
    // "PLS-00103: ..." -> 103, "ORA-00942: ..." -> 942, "PL/SQL: ..." -> 0
    if (text.size() > 9 && text[3] == '-' && text[9] == ':') {
        try {
            return std::stoi(text.substr(4, 5));
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

std::optional<long long> objectIdOf(Catalog& catalog, const std::string& owner, const std::string& name,
                                    const std::string& type) {
    return ObjectStore(catalog).find(owner, name, type);
}

void storeSource(sqlite3* db, long long id, const std::string& text) {
    StoredCodeStore(db).setSource(id, sourceLines(text));
}

void dropObjectRows(Catalog& catalog, long long id) {
    catalog_internal::deleteObjectRows(catalog, id);
}

}  // namespace

namespace {

// Another type that names this one (an attribute, a collection of it, a
// subtype): DROP TYPE without FORCE leaves it alone.
bool typeHasDependents(Catalog& catalog, long long id, const std::string& owner, const std::string& name) {
    // Scans the source tokens of every other TYPE for an identifier equal to name whose owner,
    // taken from a preceding "owner." or else the referencing type's own schema, matches owner.
    // The match is textual, so any mention counts as a dependency; a source that fails to tokenize
    // is skipped.
    StoredCodeStore code(catalog.db());
    for (const ObjectRow& other : ObjectStore(catalog).allOfType("TYPE")) {
        if (other.id == id) continue;
        const std::string& otherOwner = other.owner;
        std::vector<Token> tokens;
        try {
            tokens = tokenize(code.source(other.id));
        } catch (const OracleError&) {
            continue;
        }
        // Skip "TYPE name" itself: references come after the unit's name.
        for (std::size_t i = 2; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if ((t.kind != Token::Kind::Identifier && t.kind != Token::Kind::QuotedIdentifier) ||
                t.value != name)
                continue;
            bool qualified = tokens[i - 1].isOp(".");
            std::string refOwner = qualified ? tokens[i - 2].value : otherOwner;
            if (refOwner == owner) return true;
        }
    }
    return false;
}

// CREATE [OR REPLACE] LIBRARY name AS 'file' [AGENT 'agent'].
struct LibraryStatement {
    DdlExecutor::QualifiedName name;
    // The string literal after AS or IS; an AGENT string is checked but not stored.
    std::string fileSpec;
    bool orReplace = false;
};

// DROP PROCEDURE | FUNCTION | PACKAGE [BODY] | TYPE [BODY] [FORCE] |
// TRIGGER | LIBRARY | JAVA SOURCE | CLASS | RESOURCE name.
struct UnitDropStatement {
    std::string kind;  // the object type: "PACKAGE BODY", "JAVA SOURCE", ...
    DdlExecutor::QualifiedName name;
    bool qualified = false;  // written with its schema
    bool force = false;
};

// ALTER <kind> name COMPILE [DEBUG] [BODY | SPECIFICATION] [REUSE SETTINGS].
struct UnitCompileStatement {
    std::string kind;
    DdlExecutor::QualifiedName name;
    bool qualified = false;
    std::vector<std::string> parts;  // the object types compiled; the first must exist
};

// Any existing object of that name raises 955 unless it is a LIBRARY and OR REPLACE was written; a
// replaced library keeps its object id and gets its new file.
DdlResult applyLibrary(Catalog& catalog, const LibraryStatement& s) {
    ObjectStore objects(catalog);
    StoredCodeStore code(catalog.db());
    if (auto existing = catalog.findObject(s.name.owner, s.name.name)) {
        if (existing->objectType != "LIBRARY" || !s.orReplace) throw oracle::oraError(955, {}, s.name.line);
        objects.touch(existing->objectId, true);
        code.setLibraryFile(existing->objectId, s.fileSpec, false);
    } else {
        long long id =
            objects.insert(s.name.owner, s.name.name, "LIBRARY", catalog_internal::kTableNamespace);
        code.setLibraryFile(id, s.fileSpec, true);
    }
    return {"CREATE LIBRARY", std::nullopt};
}

// A missing object raises 4080 for triggers and 4043 otherwise, naming it as written. TYPE without
// FORCE is refused with 2303 while another type mentions it. Dropping a PACKAGE or TYPE also drops
// its body, and every Java kind reports "DROP JAVA".
DdlResult applyUnitDrop(Catalog& catalog, const UnitDropStatement& s) {
    const DdlExecutor::QualifiedName& name = s.name;
    auto id = objectIdOf(catalog, name.owner, name.name, s.kind);
    if (!id) {
        if (s.kind == "TRIGGER")
            throw OracleError::ora(4080, "trigger '" + quotedName(name, s.qualified) + "' does not exist",
                                   name.line);
        throw OracleError::ora(4043, "object " + quotedName(name, s.qualified) + " does not exist",
                               name.line);
    }
    if (s.kind == "TYPE" && !s.force && typeHasDependents(catalog, *id, name.owner, name.name))
        throw oracle::oraError(2303, {}, name.line);
    if (s.kind == "PACKAGE" || s.kind == "TYPE") {
        if (auto body = objectIdOf(catalog, name.owner, name.name, s.kind + " BODY"))
            dropObjectRows(catalog, *body);
    }
    // A Java source takes the classes it declares with it.
    if (s.kind == "JAVA SOURCE") {
        // The class names come from the source, so they are read before the source's own rows are
        // deleted below.
        for (const std::string& className : javaClassNames(StoredCodeStore(catalog.db()).source(*id)))
            if (auto classId = objectIdOf(catalog, name.owner, className, "JAVA CLASS"))
                dropObjectRows(catalog, *classId);
    }
    dropObjectRows(catalog, *id);
    // Dropping a trigger is announced to the TriggerStore.
    if (s.kind == "TRIGGER") TriggerStore(catalog.db()).announceChange();
    return {s.kind.rfind("JAVA", 0) == 0 ? "DROP JAVA" : "DROP " + s.kind, std::nullopt};
}

}  // namespace

// Replaces the unit's error rows with these, sets the status from whether any error exists, and
// returns ORA-24344 as a warning for the caller's DdlResult rather than throwing.
std::optional<oracle::OracleError> recordCompilation(sqlite3* db, long long objectId,
                                                     const std::vector<PlsqlUnitError>& errors) {
    std::vector<SourceErrorRow> rows;
    for (const PlsqlUnitError& error : errors)
        rows.push_back({error.line, error.position, error.text, messageNumber(error.text)});
    StoredCodeStore(db).setErrors(objectId, rows);
    Catalog catalog(db);
    ObjectStore(catalog).setStatus(objectId, errors.empty() ? "VALID" : "INVALID");
    if (errors.empty()) return std::nullopt;
    return oracle::oraError(24344);
}

StoredCodeDdl::StoredCodeDdl(DdlExecutor& executor) : x_(executor), c_(executor.cursor_) {}

// Dispatches on the leading verb; an empty result means the statement is not one of these kinds,
// and the cursor is put back where it started so another handler can read it.
std::optional<DdlResult> StoredCodeDdl::run() {
    std::size_t start = c_.position();
    std::optional<DdlResult> result;
    if (c_.acceptWord("CREATE"))
        result = runCreate();
    else if (c_.acceptWord("ALTER"))
        result = runAlter();
    else if (c_.acceptWord("DROP"))
        result = runDrop();
    if (!result) c_.seek(start);
    return result;
}

std::optional<DdlResult> StoredCodeDdl::runCreate() {
    // at is an offset from the cursor, which sits just after CREATE; OR REPLACE is tested
    // separately because afterCreate reports only where the prefix ends.
    std::size_t at = afterCreate(c_, 0);
    bool orReplace = c_.isWord("OR") && c_.isWord("REPLACE", 1);
    if (isUnitKeyword(c_, at)) {
        // The absolute index of the unit keyword marks where the stored source begins, so CREATE
        // [OR REPLACE] is left out of it.
        std::size_t keyword = c_.position() + at;
        c_.seek(keyword);
        return createUnit(orReplace, keyword);
    }
    if (c_.isWord("LIBRARY", at)) {
        c_.seek(c_.position() + at + 1);
        return createLibrary(orReplace);
    }
    if (isJavaStart(c_, at)) {
        c_.seek(c_.position() + at);
        // Both AND RESOLVE and AND COMPILE set compile; next() skips the second word.
        bool compile = c_.acceptWord("AND");
        if (compile) c_.next();
        c_.acceptWord("NOFORCE");
        c_.expectWord("JAVA");
        return createJava(orReplace, compile);
    }
    bool cluster = c_.isWord("CLUSTER", at);
    bool mview = (c_.isWord("MATERIALIZED", at) && c_.isWord("VIEW", at + 1)) || c_.isWord("SNAPSHOT", at);
    if (!cluster && !mview) return std::nullopt;
    // OR REPLACE is refused for clusters and materialized views with 922, raised at the token
    // after OR REPLACE.
    if (orReplace) {
        c_.seek(c_.position() + 2);
        throw c_.error(922);
    }
    if (cluster) {
        c_.next();
        return createCluster();
    }
    // SNAPSHOT and MATERIALIZED VIEW lead to the same handlers; a following LOG selects the log
    // form.
    if (!c_.acceptWord("SNAPSHOT")) c_.acceptWords({"MATERIALIZED", "VIEW"});
    if (c_.acceptWord("LOG")) return createMaterializedViewLog();
    return createMaterializedView();
}

std::optional<DdlResult> StoredCodeDdl::runAlter() {
    // LIBRARY takes the ALTER ... COMPILE path too, where it is only touched.
    for (const char* kind : {"PROCEDURE", "FUNCTION", "PACKAGE", "TYPE", "LIBRARY"}) {
        if (c_.acceptWord(kind)) return alterUnit(kind);
    }
    if (c_.acceptWord("TRIGGER")) return alterTrigger();
    if (c_.acceptWord("CLUSTER")) return alterCluster();
    return std::nullopt;
}

std::optional<DdlResult> StoredCodeDdl::runDrop() {
    if (c_.acceptWord("PROCEDURE")) return dropUnit("PROCEDURE");
    if (c_.acceptWord("FUNCTION")) return dropUnit("FUNCTION");
    // A BODY right after PACKAGE or TYPE selects the body object type.
    if (c_.acceptWord("PACKAGE")) return dropUnit(c_.acceptWord("BODY") ? "PACKAGE BODY" : "PACKAGE");
    if (c_.acceptWord("TYPE")) return dropUnit(c_.acceptWord("BODY") ? "TYPE BODY" : "TYPE");
    if (c_.acceptWord("TRIGGER")) return dropUnit("TRIGGER");
    if (c_.acceptWord("LIBRARY")) return dropUnit("LIBRARY");
    if (c_.acceptWord("JAVA")) return dropJava();
    if (c_.acceptWord("CLUSTER")) return dropCluster();
    if (c_.acceptWords({"MATERIALIZED", "VIEW"}) || c_.acceptWord("SNAPSHOT")) {
        if (c_.acceptWord("LOG")) return dropMaterializedViewLog();
        return dropMaterializedView();
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Unit text

std::size_t StoredCodeDdl::unitEnd(std::size_t from) const {
    // A unit's text may hold semicolons, so it ends at the first End token or slash line at or
    // after from, else at the last token.
    const auto& tokens = c_.tokens();
    for (std::size_t i = from; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::End || isSlashLine(tokens[i], x_.sql_)) return i;
    }
    return tokens.size() - 1;
}

// The text runs from the first token to the start of the line holding the slash, so the slash line
// is excluded; when end is the End token it runs to the end of the SQL. The clamp keeps the length
// from going negative.
std::string StoredCodeDdl::unitText(std::size_t from, std::size_t end) const {
    const auto& tokens = c_.tokens();
    std::size_t begin = tokens[from].offset;
    std::size_t stop = x_.sql_.size();
    if (tokens[end].kind != Token::Kind::End) {
        std::size_t lineStart = x_.sql_.rfind('\n', tokens[end].offset);
        stop = lineStart == std::string_view::npos ? tokens[end].offset : lineStart + 1;
    }
    if (stop < begin) stop = begin;
    return trimUnitText(x_.sql_.substr(begin, stop - begin));
}

// Nothing follows when the unit ended at End; otherwise parsing resumes one character past the
// slash.
void StoredCodeDdl::continueAfterUnit(std::size_t slash, DdlResult& result) {
    const auto& tokens = c_.tokens();
    if (tokens[slash].kind == Token::Kind::End) return;
    continueAfter(tokens[slash].offset + 1, tokens[slash].line, result);
}

void StoredCodeDdl::continueAfter(std::size_t offset, int line, DdlResult& result) {
    if (offset >= x_.sql_.size()) return;
    std::string rest(x_.sql_.substr(offset));
    std::vector<Token> restTokens = tokenizeStatement(rest);
    // Only whitespace or comments after the slash leave the result as it is.
    if (restTokens.front().kind == Token::Kind::End) return;
    int lineOffset = line - 1;
    try {
        // Only DDL may follow in the same text; anything else raises 900.
        if (!isDdlStatement(restTokens)) throw oracle::oraError(900, {}, restTokens[0].line);
        DdlExecutor next(restTokens, rest, x_.context_);
        DdlResult more = next.run();
        result.command = more.command;
        if (more.warning) result.warning = more.warning;
    } catch (const OracleError& e) {
        throw e.withLine(e.line() > 0 ? e.line() + lineOffset : 0);
    }
}

// ---------------------------------------------------------------------------
// CREATE of a PL/SQL unit

DdlResult StoredCodeDdl::createUnit(bool orReplace, std::size_t keyword) {
    Unit unit;
    unit.orReplace = orReplace;
    unit.keyword = keyword;
    std::string kind = c_.next().value;
    if ((kind == "PACKAGE" || kind == "TYPE") && c_.acceptWord("BODY")) kind += " BODY";
    unit.type = kind;
    // Bodies get their own namespace so a package body does not clash with its specification of
    // the same name.
    unit.nameSpace = kind == "TRIGGER"                         ? kTriggerNamespace
                     : kind.find(" BODY") != std::string::npos ? kBodyNamespace
                                                               : catalog_internal::kTableNamespace;
    if (kind == "TRIGGER")
        unit.name = x_.parseQualifiedName(4070, "invalid trigger name");
    else
        unit.name = x_.parseQualifiedName(4050, "invalid or missing procedure, function, or package name");
    unit.nameToken = c_.position() - 1;
    // The unit runs from its keyword to the slash line, so "PACKAGE BODY name ..." is stored
    // without CREATE OR REPLACE.
    unit.end = unitEnd(keyword);
    unit.source = unitText(keyword, unit.end);
    // A trigger's header is read whole before its name and owner are checked.
    if (kind == "TRIGGER") describeTrigger(unit);
    x_.requireUser(unit.name.owner, unit.name.line);

    // A trigger repeated without OR REPLACE raises 4081; any other clash of kind, or a repeat
    // without OR REPLACE, raises 955; OR REPLACE of the same kind reuses the object id.
    if (auto existing =
            ObjectStore(x_.catalog_).findInNamespace(unit.name.owner, unit.name.name, unit.nameSpace)) {
        bool sameKind = existing->type == kind;
        if (kind == "TRIGGER" && sameKind && !orReplace)
            throw OracleError::ora(4081, "trigger '" + unit.name.name + "' already exists", unit.name.line);
        if (!sameKind || !orReplace) throw oracle::oraError(955, {}, unit.name.line);
        unit.objectId = existing->id;
    }
    storeUnit(unit);
    DdlResult result{"CREATE " + kind, unit.warning};
    // Any statements after the slash run now and may replace the command and warning.
    continueAfterUnit(unit.end, result);
    return result;
}

// For a replaced unit the old source is compared before the new one is stored, so specChanged is
// true only when the text differs; a new unit always counts as changed. Descriptions are forgotten
// because describeSubprograms, describeType and the trigger rows are written again from the new
// source.
void StoredCodeDdl::storeUnit(Unit& unit) {
    sqlite3* db = x_.db_;
    ObjectStore objects(x_.catalog_);
    StoredCodeStore code(db);
    bool specChanged = true;
    if (unit.objectId) {
        specChanged = code.source(unit.objectId) != unit.source;
        objects.touch(unit.objectId, specChanged);
        code.forgetDescription(unit.objectId);
    } else {
        unit.objectId = objects.insert(unit.name.owner, unit.name.name, unit.type, unit.nameSpace);
    }
    storeSource(db, unit.objectId, unit.source);
    unit.warning = recordCompilation(
        db, unit.objectId,
        compileUnit(unit.objectId, unit.name.owner, unit.name.name, unit.type, unit.source));
    if (unit.type == "TRIGGER") {
        unit.trigger.objectId = unit.objectId;
        TriggerStore(db).insert(unit.trigger);
        code.addTriggerSubprogram(unit.objectId);
    } else {
        describeSubprograms(unit.objectId, unit.type, unit.source);
        if (unit.type == "TYPE") describeType(unit.objectId, unit.source);
    }
    // A new specification leaves the body to be compiled again.
    if (specChanged && (unit.type == "PACKAGE" || unit.type == "TYPE"))
        objects.invalidate(unit.name.owner, unit.name.name, unit.type + " BODY");
}

// A PACKAGE BODY or TYPE BODY whose specification is absent yields two errors at the name's
// position, PLS-00201 and the termination line; otherwise the trigger or PL/SQL checker decides.
// objectId is not used.
std::vector<PlsqlUnitError> StoredCodeDdl::compileUnit(long long objectId, const std::string& owner,
                                                       const std::string& name, const std::string& type,
                                                       const std::string& source) {
    (void)objectId;
    if (type == "PACKAGE BODY" || type == "TYPE BODY") {
        // Removes the five characters " BODY", so "TYPE BODY" becomes "TYPE".
        std::string spec = type.substr(0, type.size() - 5);
        if (!objectIdOf(x_.catalog_, owner, name, spec)) {
            PlsqlUnitError missing;
            UnitPosition at = namePosition(source, name);
            missing.line = at.line;
            missing.position = at.column;
            missing.text = "PLS-00201: identifier '" + name + "' must be declared";
            PlsqlUnitError terminated = missing;
            terminated.text = "PL/SQL: Compilation unit analysis terminated";
            return {missing, terminated};
        }
    }
    if (type == "TRIGGER") return checkTriggerUnit(source);
    return checkPlsqlUnit(source);
}

// Bodies add no rows. A procedure or function gets one row with id 1 and its header flags; a
// package or type gets row 0 for the unit, and a package then one row per header subprogram
// numbered from 1. Overloaded names are counted in order: p, q, p gives ids 1, 2, 3 with overloads
// "1", none, "2".
void StoredCodeDdl::describeSubprograms(long long objectId, const std::string& type,
                                        const std::string& source) {
    if (type == "PACKAGE BODY" || type == "TYPE BODY") return;
    UnitHeader header = readUnitHeader(source);
    std::vector<SubprogramRow> rows;
    auto add = [&](int id, const std::optional<std::string>& name, const std::optional<std::string>& overload,
                   const SubprogramFlags& flags) {
        rows.push_back(
            {id, name, overload, flags.aggregate, flags.pipelined, flags.parallel, flags.deterministic});
    };
    if (type == "PROCEDURE" || type == "FUNCTION") {
        add(1, std::nullopt, std::nullopt, header.flags);
    } else {
        add(0, std::nullopt, std::nullopt, SubprogramFlags{});
        if (type == "PACKAGE") {
            std::map<std::string, int> count, seen;
            for (const Subprogram& s : header.subprograms)
                ++count[s.name];
            int id = 0;
            for (const Subprogram& s : header.subprograms) {
                std::optional<std::string> overload;
                if (count[s.name] > 1) overload = std::to_string(++seen[s.name]);
                add(++id, s.name, overload, s.flags);
            }
        }
    }
    StoredCodeStore(x_.db_).addSubprograms(objectId, header.authid, rows);
}

// For a subtype, the totals include the parent's attribute and method counts when typeSize finds
// the parent, the local counts are kept apart, and an unqualified parent is looked up in the
// session's current schema. Without a found parent the totals equal the local counts.
void StoredCodeDdl::describeType(long long objectId, const std::string& source) {
    TypeShape shape = readTypeShape(source);
    StoredCodeStore code(x_.db_);
    TypeRow row;
    row.collection = shape.collection;
    row.attributes = shape.attributes;
    row.methods = shape.methods;
    row.incomplete = shape.incomplete;
    row.final = shape.final;
    row.instantiable = shape.instantiable;
    if (!shape.supertype.empty()) {
        row.supertypeName = shape.supertype;
        row.supertypeOwner =
            shape.supertypeOwner.empty() ? x_.context_.session->currentSchema : shape.supertypeOwner;
        row.localAttributes = shape.attributes;
        row.localMethods = shape.methods;
        if (auto parent = code.typeSize(*row.supertypeOwner, *row.supertypeName)) {
            row.attributes += parent->first;
            row.methods += parent->second;
        }
    }
    code.addType(objectId, row);
}

// ---------------------------------------------------------------------------
// Libraries and Java sources

DdlResult StoredCodeDdl::createLibrary(bool orReplace) {
    // The name is parsed before requireUser checks the owner; either AS or IS introduces the file
    // string, and a missing string raises 1780.
    LibraryStatement s;
    s.orReplace = orReplace;
    s.name = x_.parseQualifiedName(4050, "invalid or missing procedure, function, or package name");
    if (!c_.acceptWord("AS")) c_.expectWord("IS");
    if (c_.peek().kind != Token::Kind::String) throw c_.error(1780);
    s.fileSpec = c_.next().value;
    if (c_.acceptWord("AGENT")) {
        if (c_.peek().kind != Token::Kind::String) throw c_.error(1780);
        c_.next();
    }
    c_.expectEnd();
    x_.requireUser(s.name.owner, s.name.line);
    return applyLibrary(x_.catalog_, s);
}

// Only JAVA SOURCE is handled; options before AS are skipped but USING raises 922. On replace, the
// old source's class names are read before the new source is stored and their classes dropped,
// then with compile each new class name must be free in the tables' namespace (955). Classes are
// created only with AND RESOLVE or AND COMPILE and take the source's status.
DdlResult StoredCodeDdl::createJava(bool orReplace, bool compile) {
    if (!c_.acceptWord("SOURCE")) {
        throw c_.error(922);
    }
    c_.expectWord("NAMED");
    DdlExecutor::QualifiedName name =
        x_.parseQualifiedName(4050, "invalid or missing procedure, function, or package name");
    while (!c_.atEnd() && !c_.isWord("AS") && !c_.isWord("IS")) {
        if (c_.acceptWord("USING")) throw c_.error(922);
        c_.next();  // RESOLVER (...), SHARING, ...: recorded nowhere
    }
    if (!c_.acceptWord("AS")) c_.expectWord("IS");
    // The Java text is not SQL: the statement's tokens end at AS and the
    // source is read from the text that follows.
    std::size_t begin = c_.tokens()[c_.position() - 1].offset + 2;
    JavaText java = splitJavaText(x_.sql_, begin);
    if (java.source.empty()) throw c_.error(922);
    const std::string& source = java.source;
    x_.requireUser(name.owner, name.line);
    sqlite3* db = x_.db_;
    ObjectStore objects(x_.catalog_);
    std::vector<std::string> oldClasses;
    long long id = 0;
    if (auto existing = objects.find(name.owner, name.name, "JAVA SOURCE")) {
        if (!orReplace) throw oracle::oraError(955, {}, name.line);
        id = *existing;
        oldClasses = javaClassNames(StoredCodeStore(db).source(id));
        objects.touch(id, true);
    }
    std::vector<std::string> classes = javaClassNames(source);
    for (const std::string& className : oldClasses)
        if (auto old = objects.find(name.owner, className, "JAVA CLASS")) dropObjectRows(x_.catalog_, *old);
    if (compile) {
        for (const std::string& className : classes) {
            if (objects.nameTaken(name.owner, className, catalog_internal::kTableNamespace))
                throw oracle::oraError(955, {}, name.line);
        }
    }
    if (!id) id = objects.insert(name.owner, name.name, "JAVA SOURCE", kJavaSourceNamespace);
    storeSource(db, id, source);
    std::vector<PlsqlUnitError> errors = checkJavaBraces(source, name.name);
    std::optional<OracleError> warning = recordCompilation(db, id, errors);
    if (compile) {
        for (const std::string& className : classes) {
            long long classId =
                objects.insert(name.owner, className, "JAVA CLASS", catalog_internal::kTableNamespace);
            objects.setStatus(classId, errors.empty() ? "VALID" : "INVALID");
        }
    }
    DdlResult result{"CREATE JAVA", warning};
    // Parsing resumes after the Java text at the point splitJavaText found.
    continueAfter(java.restOffset, java.restLine, result);
    return result;
}

DdlResult StoredCodeDdl::dropJava() {
    UnitDropStatement s;
    if (c_.acceptWord("SOURCE"))
        s.kind = "JAVA SOURCE";
    else if (c_.acceptWord("CLASS"))
        s.kind = "JAVA CLASS";
    else if (c_.acceptWord("RESOURCE"))
        s.kind = "JAVA RESOURCE";
    else
        throw c_.error(950);
    // The dot is looked for before the name is parsed, to know whether the schema was written.
    s.qualified = c_.isOp(".", 1);
    s.name = x_.parseQualifiedName(4050, "invalid or missing procedure, function, or package name");
    c_.expectEnd();
    return applyUnitDrop(x_.catalog_, s);
}

// ---------------------------------------------------------------------------
// ALTER ... COMPILE and DROP

DdlResult StoredCodeDdl::alterUnit(const std::string& kind) {
    // BODY compiles only the body and is refused for kinds without one; SPECIFICATION or no choice
    // compiles the specification, and no choice also compiles the body of a PACKAGE or TYPE. The
    // first part must exist (4043), later missing parts are skipped, a LIBRARY is only touched,
    // and the warning comes from the last part that failed.
    UnitCompileStatement s;
    s.kind = kind;
    s.qualified = c_.isOp(".", 1);
    s.name = x_.parseQualifiedName(4050, "invalid or missing procedure, function, or package name");
    if (!c_.acceptWord("COMPILE")) throw c_.error(922);
    c_.acceptWord("DEBUG");
    if (c_.acceptWord("BODY")) {
        if (kind != "PACKAGE" && kind != "TYPE") throw c_.error(922);
        s.parts = {kind + " BODY"};
    } else if (c_.acceptWord("SPECIFICATION")) {
        s.parts = {kind};
    } else {
        // An optional PACKAGE word after COMPILE is accepted and ignored.
        c_.acceptWord("PACKAGE");
        s.parts = {kind};
        if (kind == "PACKAGE" || kind == "TYPE") s.parts.push_back(kind + " BODY");
    }
    c_.acceptWords({"REUSE", "SETTINGS"});
    while (!c_.atEnd()) {
        // compiler settings: PLSQL_OPTIMIZE_LEVEL = 2 and the like
        c_.next();
    }

    ObjectStore objects(x_.catalog_);
    if (!objects.find(s.name.owner, s.name.name, s.parts.front()))
        throw OracleError::ora(4043, "object " + quotedName(s.name, s.qualified) + " does not exist",
                               s.name.line);
    std::optional<OracleError> warning;
    for (const std::string& part : s.parts) {
        auto id = objects.find(s.name.owner, s.name.name, part);
        if (!id) continue;
        objects.touch(*id);
        if (part == "LIBRARY") continue;
        std::string source = StoredCodeStore(x_.db_).source(*id);
        auto result =
            recordCompilation(x_.db_, *id, compileUnit(*id, s.name.owner, s.name.name, part, source));
        if (result) warning = result;
    }
    return {"ALTER " + kind, warning};
}

// FORCE is read only for TYPE; without it an optional VALIDATE is accepted and ignored.
DdlResult StoredCodeDdl::dropUnit(const std::string& kind) {
    UnitDropStatement s;
    s.kind = kind;
    s.qualified = c_.isOp(".", 1);
    s.name = kind == "TRIGGER"
                 ? x_.parseQualifiedName(4070, "invalid trigger name")
                 : x_.parseQualifiedName(4050, "invalid or missing procedure, function, or package name");
    s.force = kind == "TYPE" && c_.acceptWord("FORCE");
    if (kind == "TYPE" && !s.force) c_.acceptWord("VALIDATE");
    c_.expectEnd();
    return applyUnitDrop(x_.catalog_, s);
}

// ---------------------------------------------------------------------------

std::optional<DdlResult> runStoredCodeDdl(DdlExecutor& executor) {
    StoredCodeDdl ddl(executor);
    return ddl.run();
}

// Tells from the leading words alone whether StoredCodeDdl::run would handle the statement; the
// word lists follow runCreate, runAlter and runDrop and must change with them.
bool isStoredCodeDdl(const std::vector<Token>& tokens) {
    DdlCursor c(tokens);
    if (c.acceptWord("CREATE")) {
        std::size_t at = afterCreate(c, 0);
        return isUnitKeyword(c, at) || c.isWord("LIBRARY", at) || isJavaStart(c, at) ||
               c.isWord("CLUSTER", at) || (c.isWord("MATERIALIZED", at) && c.isWord("VIEW", at + 1)) ||
               c.isWord("SNAPSHOT", at);
    }
    if (c.acceptWord("ALTER"))
        return c.isWord("PROCEDURE") || c.isWord("FUNCTION") || c.isWord("PACKAGE") || c.isWord("TYPE") ||
               c.isWord("LIBRARY") || c.isWord("TRIGGER") || c.isWord("CLUSTER");
    if (c.acceptWord("DROP"))
        return isUnitKeyword(c, 0) || c.isWord("LIBRARY") || c.isWord("JAVA") || c.isWord("CLUSTER") ||
               (c.isWord("MATERIALIZED") && c.isWord("VIEW", 1)) || c.isWord("SNAPSHOT");
    return false;
}

}  // namespace orv::localdb
