// Stored program units (procedures, functions, packages, triggers, types and
// their bodies), libraries and Java sources: CREATE [OR REPLACE], ALTER ...
// COMPILE and DROP, with the source kept line by line and the compilation's
// status and errors.

#include <sqlite3.h>

#include <map>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/plsql/stored_code_unit.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using catalog_sql::Statement;
using oracle::OracleError;

namespace {

// Namespaces of the kinds that do not share the tables' one.
constexpr int kBodyNamespace = 2;
constexpr int kTriggerNamespace = 3;
constexpr int kJavaSourceNamespace = 24;

bool isUnitKeyword(const DdlCursor& c, std::size_t ahead) {
    return c.isWord("PROCEDURE", ahead) || c.isWord("FUNCTION", ahead) || c.isWord("PACKAGE", ahead) ||
           c.isWord("TRIGGER", ahead) || c.isWord("TYPE", ahead);
}

// Skips CREATE [OR REPLACE] [EDITIONABLE | NONEDITIONABLE]; the position of
// the word after.
std::size_t afterCreate(const DdlCursor& c, std::size_t at) {
    if (c.isWord("OR", at) && c.isWord("REPLACE", at + 1)) at += 2;
    if (c.isWord("EDITIONABLE", at) || c.isWord("NONEDITIONABLE", at)) ++at;
    return at;
}

bool isJavaStart(const DdlCursor& c, std::size_t at) {
    if (c.isWord("AND", at) && (c.isWord("RESOLVE", at + 1) || c.isWord("COMPILE", at + 1))) at += 2;
    if (c.isWord("NOFORCE", at)) ++at;
    return c.isWord("JAVA", at);
}

std::string quotedName(const DdlExecutor::QualifiedName& name, bool qualified) {
    return qualified ? name.owner + "." + name.name : name.name;
}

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

void touchUnit(sqlite3* db, long long id, bool specChanged) {
    std::string now = catalog_internal::nowText();
    Statement update(db, specChanged
                             ? "UPDATE \"SYS.OBJ$\" SET LAST_DDL_TIME = ?2, SPEC_TIME = ?2 WHERE OBJ_ID = ?1"
                             : "UPDATE \"SYS.OBJ$\" SET LAST_DDL_TIME = ?2 WHERE OBJ_ID = ?1");
    update.bind(1, id).bind(2, now).run();
}

std::optional<long long> objectIdOf(sqlite3* db, const std::string& owner, const std::string& name,
                                    const std::string& type) {
    Statement query(db, "SELECT OBJ_ID FROM \"SYS.OBJ$\" WHERE OWNER = ?1 AND NAME = ?2 AND TYPE = ?3");
    query.bind(1, owner).bind(2, name).bind(3, type);
    if (!query.step()) return std::nullopt;
    return query.integer(0);
}

std::string sourceOf(sqlite3* db, long long id) {
    Statement query(db, "SELECT TEXT FROM \"SYS.SOURCE$\" WHERE OBJ_ID = ?1 ORDER BY LINE");
    query.bind(1, id);
    std::string text;
    while (query.step())
        text += query.text(0);
    return text;
}

void storeSource(sqlite3* db, long long id, const std::string& text) {
    Statement remove(db, "DELETE FROM \"SYS.SOURCE$\" WHERE OBJ_ID = ?1");
    remove.bind(1, id).run();
    Statement insert(db, "INSERT INTO \"SYS.SOURCE$\" (OBJ_ID, LINE, TEXT) VALUES (?1, ?2, ?3)");
    int line = 0;
    for (const std::string& row : sourceLines(text)) {
        insert.bind(1, id).bind(2, ++line).bind(3, row).run();
        insert.reset();
    }
}

void dropObjectRows(Catalog& catalog, long long id) {
    catalog_internal::deleteObjectRows(catalog, id);
}

}  // namespace

namespace {

// Another type that names this one (an attribute, a collection of it, a
// subtype): DROP TYPE without FORCE leaves it alone.
bool typeHasDependents(sqlite3* db, long long id, const std::string& owner, const std::string& name) {
    Statement types(db, "SELECT OBJ_ID, OWNER FROM \"SYS.OBJ$\" WHERE TYPE = 'TYPE' AND OBJ_ID <> ?1");
    types.bind(1, id);
    std::vector<std::pair<long long, std::string>> others;
    while (types.step())
        others.emplace_back(types.integer(0), types.text(1));
    for (const auto& [other, otherOwner] : others) {
        std::vector<Token> tokens;
        try {
            tokens = tokenize(sourceOf(db, other));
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

}  // namespace

std::optional<oracle::OracleError> recordCompilation(sqlite3* db, long long objectId,
                                                     const std::vector<PlsqlUnitError>& errors) {
    Statement remove(db, "DELETE FROM \"SYS.ERROR$\" WHERE OBJ_ID = ?1");
    remove.bind(1, objectId).run();
    Statement status(db, "UPDATE \"SYS.OBJ$\" SET STATUS = ?2 WHERE OBJ_ID = ?1");
    status.bind(1, objectId).bind(2, errors.empty() ? "VALID" : "INVALID").run();
    if (errors.empty()) return std::nullopt;
    Statement insert(
        db,
        "INSERT INTO \"SYS.ERROR$\" (OBJ_ID, SEQUENCE, LINE, POSITION, TEXT, ATTRIBUTE, MESSAGE_NUMBER)"
        " VALUES (?1, ?2, ?3, ?4, ?5, 'ERROR', ?6)");
    int sequence = 0;
    for (const PlsqlUnitError& error : errors) {
        insert.bind(1, objectId)
            .bind(2, ++sequence)
            .bind(3, error.line)
            .bind(4, error.position)
            .bind(5, error.text)
            .bind(6, messageNumber(error.text))
            .run();
        insert.reset();
    }
    return oracle::oraError(24344);
}

StoredCodeDdl::StoredCodeDdl(DdlExecutor& executor) : x_(executor), c_(executor.cursor_) {}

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
    std::size_t at = afterCreate(c_, 0);
    bool orReplace = c_.isWord("OR") && c_.isWord("REPLACE", 1);
    if (isUnitKeyword(c_, at)) {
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
        bool compile = c_.acceptWord("AND");
        if (compile) c_.next();
        c_.acceptWord("NOFORCE");
        c_.expectWord("JAVA");
        return createJava(orReplace, compile);
    }
    bool cluster = c_.isWord("CLUSTER", at);
    bool mview = (c_.isWord("MATERIALIZED", at) && c_.isWord("VIEW", at + 1)) || c_.isWord("SNAPSHOT", at);
    if (!cluster && !mview) return std::nullopt;
    if (orReplace) {
        c_.seek(c_.position() + 2);
        throw c_.error(922);
    }
    if (cluster) {
        c_.next();
        return createCluster();
    }
    if (!c_.acceptWord("SNAPSHOT")) c_.acceptWords({"MATERIALIZED", "VIEW"});
    if (c_.acceptWord("LOG")) return createMaterializedViewLog();
    return createMaterializedView();
}

std::optional<DdlResult> StoredCodeDdl::runAlter() {
    for (const char* kind : {"PROCEDURE", "FUNCTION", "PACKAGE", "TYPE", "LIBRARY"}) {
        if (c_.acceptWord(kind)) return alterUnit(kind);
    }
    if (c_.acceptWord("TRIGGER")) return alterTrigger();
    return std::nullopt;
}

std::optional<DdlResult> StoredCodeDdl::runDrop() {
    if (c_.acceptWord("PROCEDURE")) return dropUnit("PROCEDURE");
    if (c_.acceptWord("FUNCTION")) return dropUnit("FUNCTION");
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
    const auto& tokens = c_.tokens();
    for (std::size_t i = from; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::End || isSlashLine(tokens[i], x_.sql_)) return i;
    }
    return tokens.size() - 1;
}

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

void StoredCodeDdl::continueAfterUnit(std::size_t slash, DdlResult& result) {
    const auto& tokens = c_.tokens();
    if (tokens[slash].kind == Token::Kind::End) return;
    continueAfter(tokens[slash].offset + 1, tokens[slash].line, result);
}

void StoredCodeDdl::continueAfter(std::size_t offset, int line, DdlResult& result) {
    if (offset >= x_.sql_.size()) return;
    std::string rest(x_.sql_.substr(offset));
    std::vector<Token> restTokens = tokenizeStatement(rest);
    if (restTokens.front().kind == Token::Kind::End) return;
    int lineOffset = line - 1;
    try {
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
    unit.nameSpace = kind == "TRIGGER"                         ? kTriggerNamespace
                     : kind.find(" BODY") != std::string::npos ? kBodyNamespace
                                                               : catalog_internal::kTableNamespace;
    if (kind == "TRIGGER")
        unit.name = x_.parseQualifiedName(4070, "invalid trigger name");
    else
        unit.name = x_.parseQualifiedName(4050, "invalid or missing procedure, function, or package name");
    unit.nameToken = c_.position() - 1;
    unit.end = unitEnd(keyword);
    unit.source = unitText(keyword, unit.end);
    x_.requireUser(unit.name.owner, unit.name.line);

    sqlite3* db = x_.db_;
    {
        Statement existing(db,
                           "SELECT OBJ_ID, TYPE, CREATED FROM \"SYS.OBJ$\" WHERE OWNER = ?1 AND NAME = ?2"
                           " AND NAMESPACE = ?3");
        existing.bind(1, unit.name.owner).bind(2, unit.name.name).bind(3, unit.nameSpace);
        if (existing.step()) {
            bool sameKind = existing.text(1) == kind;
            if (kind == "TRIGGER" && sameKind && !orReplace)
                throw OracleError::ora(4081, "trigger '" + unit.name.name + "' already exists",
                                       unit.name.line);
            if (!sameKind || !orReplace) throw oracle::oraError(955, {}, unit.name.line);
            unit.objectId = existing.integer(0);
        }
    }
    if (kind == "TRIGGER") describeTrigger(unit);
    storeUnit(unit);
    DdlResult result{"CREATE " + kind, unit.warning};
    continueAfterUnit(unit.end, result);
    return result;
}

void StoredCodeDdl::storeUnit(Unit& unit) {
    sqlite3* db = x_.db_;
    Catalog& catalog = x_.catalog_;
    bool specChanged = true;
    if (unit.objectId) {
        specChanged = sourceOf(db, unit.objectId) != unit.source;
        touchUnit(db, unit.objectId, specChanged);
        exec(db, "DELETE FROM \"SYS.PROCEDURE$\" WHERE OBJ_ID = " + std::to_string(unit.objectId) +
                     "; DELETE FROM \"SYS.TYPE$\" WHERE OBJ_ID = " + std::to_string(unit.objectId) +
                     "; DELETE FROM \"SYS.TRIGGER$\" WHERE OBJ_ID = " + std::to_string(unit.objectId) +
                     "; DELETE FROM \"SYS.TRIGGERCOL$\" WHERE OBJ_ID = " + std::to_string(unit.objectId));
    } else {
        unit.objectId = catalog_internal::insertObject(catalog, unit.name.owner, unit.name.name, unit.type,
                                                       unit.nameSpace, false, false);
    }
    storeSource(db, unit.objectId, unit.source);
    unit.warning = recordCompilation(
        db, unit.objectId,
        compileUnit(unit.objectId, unit.name.owner, unit.name.name, unit.type, unit.source));
    if (unit.type == "TRIGGER") {
        unit.trigger.objectId = unit.objectId;
        storeTrigger(db, unit.trigger);
        Statement procedure(db, "INSERT INTO \"SYS.PROCEDURE$\" (OBJ_ID, SUBPROGRAM_ID) VALUES (?1, 1)");
        procedure.bind(1, unit.objectId).run();
    } else {
        describeSubprograms(unit.objectId, unit.type, unit.source);
        if (unit.type == "TYPE") describeType(unit.objectId, unit.source);
    }
    // A new specification leaves the body to be compiled again.
    if (specChanged && (unit.type == "PACKAGE" || unit.type == "TYPE")) {
        Statement body(
            db, "UPDATE \"SYS.OBJ$\" SET STATUS = 'INVALID' WHERE OWNER = ?1 AND NAME = ?2 AND TYPE = ?3");
        body.bind(1, unit.name.owner).bind(2, unit.name.name).bind(3, unit.type + " BODY").run();
    }
}

std::vector<PlsqlUnitError> StoredCodeDdl::compileUnit(long long objectId, const std::string& owner,
                                                       const std::string& name, const std::string& type,
                                                       const std::string& source) {
    (void)objectId;
    if (type == "PACKAGE BODY" || type == "TYPE BODY") {
        std::string spec = type.substr(0, type.size() - 5);
        if (!objectIdOf(x_.db_, owner, name, spec)) {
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

void StoredCodeDdl::describeSubprograms(long long objectId, const std::string& type,
                                        const std::string& source) {
    if (type == "PACKAGE BODY" || type == "TYPE BODY") return;
    UnitHeader header = readUnitHeader(source);
    Statement insert(
        x_.db_,
        "INSERT INTO \"SYS.PROCEDURE$\" (OBJ_ID, SUBPROGRAM_ID, PROCEDURE_NAME, OVERLOAD, AGGREGATE,"
        " PIPELINED, PARALLEL, DETERMINISTIC, AUTHID) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    auto add = [&](int id, const std::optional<std::string>& name, const std::optional<std::string>& overload,
                   const SubprogramFlags& flags) {
        insert.bind(1, objectId)
            .bind(2, id)
            .bind(3, name)
            .bind(4, overload)
            .bind(5, flags.aggregate ? "YES" : "NO")
            .bind(6, flags.pipelined ? "YES" : "NO")
            .bind(7, flags.parallel ? "YES" : "NO")
            .bind(8, flags.deterministic ? "YES" : "NO")
            .bind(9, header.authid)
            .run();
        insert.reset();
    };
    if (type == "PROCEDURE" || type == "FUNCTION") {
        add(1, std::nullopt, std::nullopt, header.flags);
        return;
    }
    add(0, std::nullopt, std::nullopt, SubprogramFlags{});
    if (type != "PACKAGE") return;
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

void StoredCodeDdl::describeType(long long objectId, const std::string& source) {
    TypeShape shape = readTypeShape(source);
    Statement insert(
        x_.db_,
        "INSERT INTO \"SYS.TYPE$\" (OBJ_ID, TYPE_OID, TYPECODE, ATTRIBUTES, METHODS, INCOMPLETE, FINAL,"
        " INSTANTIABLE, SUPERTYPE_OWNER, SUPERTYPE_NAME, LOCAL_ATTRIBUTES, LOCAL_METHODS)"
        " VALUES (?1, upper(hex(randomblob(16))), ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    std::optional<std::string> superOwner, superName;
    std::optional<int> localAttributes, localMethods;
    int attributes = shape.attributes, methods = shape.methods;
    if (!shape.supertype.empty()) {
        superName = shape.supertype;
        superOwner = shape.supertypeOwner.empty() ? x_.context_.session->currentSchema : shape.supertypeOwner;
        localAttributes = shape.attributes;
        localMethods = shape.methods;
        Statement parent(
            x_.db_,
            "SELECT t.ATTRIBUTES, t.METHODS FROM \"SYS.TYPE$\" t JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = t.OBJ_ID"
            " WHERE o.OWNER = ?1 AND o.NAME = ?2 AND o.TYPE = 'TYPE'");
        parent.bind(1, *superOwner).bind(2, *superName);
        if (parent.step()) {
            attributes += static_cast<int>(parent.integer(0));
            methods += static_cast<int>(parent.integer(1));
        }
    }
    insert.bind(1, objectId)
        .bind(2, shape.collection ? "COLLECTION" : "OBJECT")
        .bind(3, attributes)
        .bind(4, methods)
        .bind(5, shape.incomplete ? "YES" : "NO")
        .bind(6, shape.final ? "YES" : "NO")
        .bind(7, shape.instantiable ? "YES" : "NO")
        .bind(8, superOwner)
        .bind(9, superName)
        .bind(10, localAttributes)
        .bind(11, localMethods)
        .run();
}

// ---------------------------------------------------------------------------
// Libraries and Java sources

DdlResult StoredCodeDdl::createLibrary(bool orReplace) {
    DdlExecutor::QualifiedName name =
        x_.parseQualifiedName(4050, "invalid or missing procedure, function, or package name");
    if (!c_.acceptWord("AS")) c_.expectWord("IS");
    if (c_.peek().kind != Token::Kind::String) throw c_.error(1780);
    std::string path = c_.next().value;
    if (c_.acceptWord("AGENT")) {
        if (c_.peek().kind != Token::Kind::String) throw c_.error(1780);
        c_.next();
    }
    c_.expectEnd();
    x_.requireUser(name.owner, name.line);
    sqlite3* db = x_.db_;
    auto existing = x_.catalog_.findObject(name.owner, name.name);
    long long id = 0;
    if (existing) {
        if (existing->objectType != "LIBRARY" || !orReplace) throw oracle::oraError(955, {}, name.line);
        id = existing->objectId;
        touchUnit(db, id, true);
        Statement update(db, "UPDATE \"SYS.LIBRARY$\" SET FILE_SPEC = ?2 WHERE OBJ_ID = ?1");
        update.bind(1, id).bind(2, path).run();
    } else {
        id = catalog_internal::insertObject(x_.catalog_, name.owner, name.name, "LIBRARY",
                                            catalog_internal::kTableNamespace, false, false);
        Statement insert(db,
                         "INSERT INTO \"SYS.LIBRARY$\" (OBJ_ID, FILE_SPEC, DYNAMIC) VALUES (?1, ?2, 'Y')");
        insert.bind(1, id).bind(2, path).run();
    }
    return {"CREATE LIBRARY", std::nullopt};
}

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
    std::vector<std::string> oldClasses;
    long long id = 0;
    if (auto existing = objectIdOf(db, name.owner, name.name, "JAVA SOURCE")) {
        if (!orReplace) throw oracle::oraError(955, {}, name.line);
        id = *existing;
        oldClasses = javaClassNames(sourceOf(db, id));
        touchUnit(db, id, true);
    }
    std::vector<std::string> classes = javaClassNames(source);
    for (const std::string& className : oldClasses)
        if (auto old = objectIdOf(db, name.owner, className, "JAVA CLASS")) dropObjectRows(x_.catalog_, *old);
    if (compile) {
        for (const std::string& className : classes) {
            Statement used(db, "SELECT 1 FROM \"SYS.OBJ$\" WHERE OWNER = ?1 AND NAME = ?2 AND NAMESPACE = 1");
            used.bind(1, name.owner).bind(2, className);
            if (used.step()) throw oracle::oraError(955, {}, name.line);
        }
    }
    if (!id)
        id = catalog_internal::insertObject(x_.catalog_, name.owner, name.name, "JAVA SOURCE",
                                            kJavaSourceNamespace, false, false);
    storeSource(db, id, source);
    std::vector<PlsqlUnitError> errors = checkJavaBraces(source, name.name);
    std::optional<OracleError> warning = recordCompilation(db, id, errors);
    if (compile) {
        for (const std::string& className : classes) {
            long long classId =
                catalog_internal::insertObject(x_.catalog_, name.owner, className, "JAVA CLASS",
                                               catalog_internal::kTableNamespace, false, false);
            Statement status(db, "UPDATE \"SYS.OBJ$\" SET STATUS = ?2 WHERE OBJ_ID = ?1");
            status.bind(1, classId).bind(2, errors.empty() ? "VALID" : "INVALID").run();
        }
    }
    DdlResult result{"CREATE JAVA", warning};
    continueAfter(java.restOffset, java.restLine, result);
    return result;
}

DdlResult StoredCodeDdl::dropJava() {
    std::string kind;
    if (c_.acceptWord("SOURCE"))
        kind = "JAVA SOURCE";
    else if (c_.acceptWord("CLASS"))
        kind = "JAVA CLASS";
    else if (c_.acceptWord("RESOURCE"))
        kind = "JAVA RESOURCE";
    else
        throw c_.error(950);
    bool qualified = c_.isOp(".", 1);
    DdlExecutor::QualifiedName name =
        x_.parseQualifiedName(4050, "invalid or missing procedure, function, or package name");
    c_.expectEnd();
    auto id = objectIdOf(x_.db_, name.owner, name.name, kind);
    if (!id)
        throw OracleError::ora(4043, "object " + quotedName(name, qualified) + " does not exist", name.line);
    if (kind == "JAVA SOURCE") {
        for (const std::string& className : javaClassNames(sourceOf(x_.db_, *id)))
            if (auto classId = objectIdOf(x_.db_, name.owner, className, "JAVA CLASS"))
                dropObjectRows(x_.catalog_, *classId);
    }
    dropObjectRows(x_.catalog_, *id);
    return {"DROP JAVA", std::nullopt};
}

// ---------------------------------------------------------------------------
// ALTER ... COMPILE and DROP

DdlResult StoredCodeDdl::alterUnit(const std::string& kind) {
    bool qualified = c_.isOp(".", 1);
    DdlExecutor::QualifiedName name =
        x_.parseQualifiedName(4050, "invalid or missing procedure, function, or package name");
    if (!c_.acceptWord("COMPILE")) {
        throw c_.error(922);
    }
    c_.acceptWord("DEBUG");
    std::vector<std::string> parts;
    if (c_.acceptWord("BODY")) {
        if (kind != "PACKAGE" && kind != "TYPE") throw c_.error(922);
        parts = {kind + " BODY"};
    } else if (c_.acceptWord("SPECIFICATION")) {
        parts = {kind};
    } else {
        c_.acceptWord("PACKAGE");
        parts = {kind};
        if (kind == "PACKAGE" || kind == "TYPE") parts.push_back(kind + " BODY");
    }
    c_.acceptWords({"REUSE", "SETTINGS"});
    while (!c_.atEnd()) {
        // compiler settings: PLSQL_OPTIMIZE_LEVEL = 2 and the like
        c_.next();
    }
    sqlite3* db = x_.db_;
    auto main = objectIdOf(db, name.owner, name.name, parts.front());
    if (!main)
        throw OracleError::ora(4043, "object " + quotedName(name, qualified) + " does not exist", name.line);
    std::optional<OracleError> warning;
    for (const std::string& part : parts) {
        auto id = objectIdOf(db, name.owner, name.name, part);
        if (!id) continue;
        touchUnit(db, *id, false);
        if (part == "LIBRARY") continue;
        std::string source = sourceOf(db, *id);
        auto result = recordCompilation(db, *id, compileUnit(*id, name.owner, name.name, part, source));
        if (result) warning = result;
    }
    return {"ALTER " + kind, warning};
}

DdlResult StoredCodeDdl::dropUnit(const std::string& kind) {
    bool qualified = c_.isOp(".", 1);
    DdlExecutor::QualifiedName name =
        kind == "TRIGGER"
            ? x_.parseQualifiedName(4070, "invalid trigger name")
            : x_.parseQualifiedName(4050, "invalid or missing procedure, function, or package name");
    bool force = kind == "TYPE" && c_.acceptWord("FORCE");
    if (kind == "TYPE" && !force) c_.acceptWord("VALIDATE");
    c_.expectEnd();
    sqlite3* db = x_.db_;
    auto id = objectIdOf(db, name.owner, name.name, kind);
    if (!id) {
        if (kind == "TRIGGER")
            throw OracleError::ora(4080, "trigger '" + quotedName(name, qualified) + "' does not exist",
                                   name.line);
        throw OracleError::ora(4043, "object " + quotedName(name, qualified) + " does not exist", name.line);
    }
    if (kind == "TYPE" && !force && typeHasDependents(db, *id, name.owner, name.name))
        throw oracle::oraError(2303, {}, name.line);
    if (kind == "PACKAGE" || kind == "TYPE") {
        if (auto body = objectIdOf(db, name.owner, name.name, kind + " BODY"))
            dropObjectRows(x_.catalog_, *body);
    }
    dropObjectRows(x_.catalog_, *id);
    return {"DROP " + kind, std::nullopt};
}

// ---------------------------------------------------------------------------

std::optional<DdlResult> runStoredCodeDdl(DdlExecutor& executor) {
    StoredCodeDdl ddl(executor);
    return ddl.run();
}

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
               c.isWord("LIBRARY") || c.isWord("TRIGGER");
    if (c.acceptWord("DROP"))
        return isUnitKeyword(c, 0) || c.isWord("LIBRARY") || c.isWord("JAVA") || c.isWord("CLUSTER") ||
               (c.isWord("MATERIALIZED") && c.isWord("VIEW", 1)) || c.isWord("SNAPSHOT");
    return false;
}

}  // namespace orv::localdb
