#include "localdb/ddl/ddl.h"

#include <sqlite3.h>

#include <set>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/ddl/ddl_authorization.h"
#include "localdb/ddl/ddl_executor.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/session/session_state.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using catalog_sql::Statement;
using oracle::OracleError;

bool isDdlStatement(const std::vector<Token>& tokens) {
    if (tokens.empty()) return false;
    if (isStoredCodeDdl(tokens) || isSecurityDdl(tokens)) return true;
    DdlCursor c(tokens);
    if (c.isWord("TRUNCATE") || c.isWord("COMMENT") || c.isWord("RENAME")) return true;
    if (c.acceptWord("ALTER")) return c.isWord("TABLE") || c.isWord("USER") || c.isWord("SEQUENCE");
    if (c.acceptWord("DROP"))
        return c.isWord("TABLE") || c.isWord("SEQUENCE") || c.isWord("VIEW") || c.isWord("INDEX") ||
               c.isWord("USER") || c.isWord("SYNONYM") || (c.isWord("PUBLIC") && c.isWord("SYNONYM", 1));
    if (!c.acceptWord("CREATE")) return false;
    c.acceptWords({"OR", "REPLACE"});
    c.acceptWord("NOFORCE") || c.acceptWord("FORCE");
    return c.isWord("TABLE") || c.isWord("GLOBAL") || c.isWord("VIEW") || c.isWord("INDEX") ||
           c.isWord("UNIQUE") || c.isWord("BITMAP") || c.isWord("USER") || c.isWord("SYNONYM") ||
           c.isWord("SEQUENCE") || (c.isWord("PUBLIC") && c.isWord("SYNONYM", 1));
}

DdlResult executeDdl(const std::vector<Token>& tokens, std::string_view sql, DdlContext& context) {
    DdlExecutor executor(tokens, sql, context);
    return executor.run();
}

DdlExecutor::DdlExecutor(const std::vector<Token>& tokens, std::string_view sql, DdlContext& context)
    : cursor_(tokens), sql_(sql), context_(context), db_(context.db), catalog_(*context.catalog) {}

DdlResult DdlExecutor::run() {
    DdlCursor& c = cursor_;
    authorizeDdl(*this);
    if (auto result = runStoredCodeDdl(*this)) return *result;
    if (auto result = runSecurityDdl(*this)) return *result;
    if (c.acceptWord("CREATE")) {
        bool orReplace = c.acceptWords({"OR", "REPLACE"});
        bool force = false;
        if (c.acceptWord("FORCE"))
            force = true;
        else
            c.acceptWord("NOFORCE");
        if (c.isWord("VIEW")) {
            c.next();
            return createView(orReplace, force);
        }
        if (force) throw c.error(922);
        if (c.acceptWord("PUBLIC")) {
            c.expectWord("SYNONYM");
            return createSynonym(orReplace, true);
        }
        if (c.acceptWord("SYNONYM")) return createSynonym(orReplace, false);
        if (orReplace) throw c.error(922);
        if (c.acceptWord("GLOBAL")) {
            c.expectWord("TEMPORARY");
            c.expectWord("TABLE");
            return createTable(true);
        }
        if (c.acceptWord("TABLE")) return createTable(false);
        if (c.acceptWord("UNIQUE")) {
            c.expectWord("INDEX");
            return createIndex(true, false);
        }
        if (c.acceptWord("BITMAP")) {
            c.expectWord("INDEX");
            return createIndex(false, true);
        }
        if (c.acceptWord("INDEX")) return createIndex(false, false);
        if (c.acceptWord("SEQUENCE")) return createSequence();
        throw c.error(901);
    }
    if (c.acceptWord("ALTER")) {
        if (c.acceptWord("TABLE")) return alterTable();
        if (c.acceptWord("SEQUENCE")) return alterSequence();
        throw c.error(940);
    }
    if (c.acceptWord("DROP")) {
        if (c.acceptWord("TABLE")) return dropTable();
        if (c.acceptWord("VIEW")) return dropView();
        if (c.acceptWord("INDEX")) return dropIndex();
        if (c.acceptWord("SEQUENCE")) return dropSequence();
        if (c.acceptWord("PUBLIC")) {
            c.expectWord("SYNONYM");
            return dropSynonym(true);
        }
        if (c.acceptWord("SYNONYM")) return dropSynonym(false);
        throw c.error(950);
    }
    if (c.acceptWord("TRUNCATE")) {
        c.expectWord("TABLE");
        return truncateTable();
    }
    if (c.acceptWord("COMMENT")) return comment();
    if (c.acceptWord("RENAME")) return renameObject();
    throw c.error(900);
}

// ---------------------------------------------------------------------------
// Helpers

DdlExecutor::QualifiedName DdlExecutor::parseQualifiedName(int invalidCode, const std::string& invalidText) {
    QualifiedName result;
    result.line = cursor_.peek().line;
    std::string first = cursor_.identifier(invalidCode, invalidText);
    if (cursor_.acceptOp(".")) {
        result.owner = first;
        result.name = cursor_.identifier(invalidCode, invalidText);
    } else {
        result.owner = context_.session->currentSchema;
        result.name = first;
    }
    return result;
}

ObjectRef DdlExecutor::requireTable(const QualifiedName& name) {
    auto object = catalog_.findObject(name.owner, name.name);
    if (!object || object->objectType != "TABLE") throw oracle::oraError(942, {}, name.line);
    return *object;
}

void DdlExecutor::requireUser(const std::string& owner, int line) {
    if (!catalog_.userExists(owner))
        throw OracleError::ora(1918, "user '" + owner + "' does not exist", line);
}

void DdlExecutor::requireFreeName(const std::string& owner, const std::string& name, int nameSpace,
                                  int line) {
    Statement query(db_, "SELECT 1 FROM \"SYS.OBJ$\" WHERE OWNER = ?1 AND NAME = ?2 AND NAMESPACE = ?3");
    query.bind(1, owner).bind(2, name).bind(3, nameSpace);
    if (query.step()) throw oracle::oraError(955, {}, line);
}

std::string DdlExecutor::textBetween(std::size_t begin, std::size_t end) const {
    const auto& tokens = cursor_.tokens();
    if (begin >= end || begin >= tokens.size()) return {};
    std::size_t from = tokens[begin].offset;
    std::size_t to = end < tokens.size() ? tokens[end].offset : sql_.size();
    if (tokens[end].kind == Token::Kind::End) {
        const Token& last = tokens[end - 1];
        to = last.offset + last.text.size();
    }
    if (to > sql_.size()) to = sql_.size();
    return std::string(sql_.substr(from, to - from));
}

std::vector<Token> DdlExecutor::subTokens(std::size_t begin, std::size_t end) const {
    const auto& tokens = cursor_.tokens();
    std::vector<Token> result(tokens.begin() + static_cast<std::ptrdiff_t>(begin),
                              tokens.begin() + static_cast<std::ptrdiff_t>(end));
    Token endToken;
    endToken.kind = Token::Kind::End;
    endToken.offset = end < tokens.size() ? tokens[end].offset : sql_.size();
    endToken.line = end < tokens.size() ? tokens[end].line : (tokens.empty() ? 1 : tokens.back().line);
    result.push_back(endToken);
    return result;
}

std::optional<long long> DdlExecutor::constraintIdByName(const std::string& owner, const std::string& name) {
    Statement query(db_, "SELECT CON_ID FROM \"SYS.CON$\" WHERE OWNER = ?1 AND NAME = ?2");
    query.bind(1, owner).bind(2, name);
    if (!query.step()) return std::nullopt;
    return query.integer(0);
}

namespace {

std::string trimRight(std::string text) {
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.pop_back();
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Views

DdlResult DdlExecutor::createView(bool orReplace, bool force) {
    DdlCursor& c = cursor_;
    QualifiedName name = parseQualifiedName();
    requireUser(name.owner, name.line);
    std::vector<std::string> aliases;
    if (c.isOp("(")) aliases = parseColumnList();
    c.expectWord("AS");
    std::size_t queryBegin = c.position();
    std::size_t queryEnd = queryBegin;
    bool readOnly = false, checkOption = false;
    std::string checkName;
    int depth = 0;
    for (;; c.next()) {
        const Token& token = c.peek();
        if (c.atEnd()) break;
        if (token.isOp("(")) ++depth;
        if (token.isOp(")")) --depth;
        if (depth == 0 && token.isWord("WITH") && (c.isWord("READ", 1) || c.isWord("CHECK", 1))) break;
    }
    queryEnd = c.position();
    if (c.acceptWord("WITH")) {
        if (c.acceptWord("READ")) {
            c.expectWord("ONLY");
            readOnly = true;
        } else {
            c.expectWord("CHECK");
            c.expectWord("OPTION");
            checkOption = true;
        }
        if (c.acceptWord("CONSTRAINT")) checkName = c.identifier();
    }
    c.expectEnd();
    if (queryBegin == queryEnd) throw oracle::oraError(936, {}, c.peek().line);
    std::string text = trimRight(textBetween(queryBegin, queryEnd));

    auto existing = catalog_.findObject(name.owner, name.name);
    if (existing && (existing->objectType != "VIEW" || !orReplace))
        throw oracle::oraError(955, {}, name.line);

    std::vector<Token> queryTokens = subTokens(queryBegin, queryEnd);
    std::optional<Translation> translation;
    std::optional<OracleError> failure;
    try {
        auto resolver = catalog_.resolverForSchema(name.owner);
        translation = translateStatement(queryTokens, *resolver);
        if (translation->command != "SELECT") throw oracle::oraError(928, {}, queryTokens.front().line);
        if (!translation->bindNames.empty()) throw oracle::oraError(1027, {}, queryTokens.front().line);
    } catch (const OracleError& e) {
        if (!force) throw;
        failure = e;
        translation.reset();
    }
    if (translation && translation->usesSequence) throw oracle::oraError(2287, {}, queryTokens.front().line);
    std::vector<ColumnDesc> columns;
    if (translation) {
        columns = columnsForQuery(queryTokens, translation->columns);
        if (!aliases.empty()) {
            if (aliases.size() != columns.size()) throw oracle::oraError(1730, {}, name.line);
            for (std::size_t i = 0; i < columns.size(); ++i)
                columns[i].name = aliases[i];
        }
        std::set<std::string> seen;
        for (const ColumnDesc& column : columns)
            if (!seen.insert(column.name).second) throw oracle::oraError(957, {}, name.line);
    }

    std::string physical = quoteIdentifier(physicalName(name.owner, name.name));
    std::string created;
    if (existing) {
        Statement keep(db_, "SELECT CREATED FROM \"SYS.OBJ$\" WHERE OBJ_ID = ?1");
        keep.bind(1, existing->objectId);
        if (keep.step()) created = keep.text(0);
        keep.finish();
        exec(db_, "DROP VIEW IF EXISTS " + physical);
        catalog_internal::deleteObjectRows(catalog_, existing->objectId);
    }
    long long id = catalog_internal::insertObject(catalog_, name.owner, name.name, "VIEW",
                                                  catalog_internal::kTableNamespace, false, false);
    if (!created.empty()) {
        Statement keep(db_, "UPDATE \"SYS.OBJ$\" SET CREATED = ?2 WHERE OBJ_ID = ?1");
        keep.bind(1, id).bind(2, created).run();
    }
    Statement view(
        db_, "INSERT INTO \"SYS.VIEW$\" (OBJ_ID, TEXT, READ_ONLY, CHECK_OPTION) VALUES (?1, ?2, ?3, ?4)");
    view.bind(1, id).bind(2, text).bind(3, readOnly ? "Y" : "N").bind(4, checkOption ? "Y" : "N").run();
    if (readOnly || checkOption) {
        bool generated = checkName.empty();
        std::string constraintName = generated ? catalog_internal::nextConstraintName(catalog_) : checkName;
        if (!generated && constraintIdByName(name.owner, constraintName))
            throw oracle::oraError(2264, {}, name.line);
        Statement constraint(db_,
                             "INSERT INTO \"SYS.CON$\" (OWNER, NAME, TYPE, OBJ_ID, GENERATED, LAST_CHANGE)"
                             " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        constraint.bind(1, name.owner)
            .bind(2, constraintName)
            .bind(3, readOnly ? "O" : "V")
            .bind(4, id)
            .bind(5, generated ? "GENERATED NAME" : "USER NAME")
            .bind(6, catalog_internal::nowText())
            .run();
    }
    DdlResult result{"CREATE VIEW", std::nullopt};
    if (!translation) {
        Statement status(db_, "UPDATE \"SYS.OBJ$\" SET STATUS = 'INVALID' WHERE OBJ_ID = ?1");
        status.bind(1, id).run();
        Statement error(db_,
                        "INSERT INTO \"SYS.ERROR$\" (OBJ_ID, SEQUENCE, LINE, POSITION, TEXT, ATTRIBUTE,"
                        " MESSAGE_NUMBER) VALUES (?1, 1, 0, 0, ?2, 'ERROR', ?3)");
        error.bind(1, id).bind(2, failure->message()).bind(3, failure->code()).run();
        result.warning = oracle::oraError(24344);
        return result;
    }
    std::string columnList;
    for (const ColumnDesc& column : columns)
        columnList += (columnList.empty() ? "" : ", ") + quoteIdentifier(column.name);
    exec(db_, "CREATE VIEW " + physical + " (" + columnList + ") AS " + translation->sql);
    int position = 0;
    for (const ColumnDesc& column : columns)
        catalog_internal::insertColumn(catalog_, id, ++position, column);
    return result;
}

DdlResult DdlExecutor::dropView() {
    QualifiedName name = parseQualifiedName();
    cursor_.acceptWords({"CASCADE", "CONSTRAINTS"});
    cursor_.expectEnd();
    auto object = catalog_.findObject(name.owner, name.name);
    if (!object || object->objectType != "VIEW") throw oracle::oraError(942, {}, name.line);
    exec(db_, "DROP VIEW IF EXISTS " + quoteIdentifier(object->physicalName));
    catalog_internal::deleteObjectRows(catalog_, object->objectId);
    return {"DROP VIEW", std::nullopt};
}

std::vector<ColumnDesc> DdlExecutor::columnsForQuery(const std::vector<Token>& queryTokens,
                                                     const std::vector<ResultColumn>& result) {
    // Columns taken straight from a table keep its declared type; others get
    // the general form of the type the query reports.
    std::vector<ObjectRef> sources;
    auto resolver = catalog_.resolverFor(*context_.session);
    std::set<long long> seen;
    for (std::size_t i = 0; i < queryTokens.size(); ++i) {
        const Token& token = queryTokens[i];
        if (token.kind != Token::Kind::Identifier && token.kind != Token::Kind::QuotedIdentifier) continue;
        std::optional<std::string> owner;
        std::string name = token.value;
        if (i + 2 < queryTokens.size() && queryTokens[i + 1].isOp(".") &&
            (queryTokens[i + 2].kind == Token::Kind::Identifier ||
             queryTokens[i + 2].kind == Token::Kind::QuotedIdentifier)) {
            auto qualified = resolver->resolve(token.value, queryTokens[i + 2].value);
            if (qualified && seen.insert(qualified->objectId).second) sources.push_back(*qualified);
        }
        auto object = resolver->resolve(owner, name);
        if (object && (object->objectType == "TABLE" || object->objectType == "VIEW") &&
            seen.insert(object->objectId).second)
            sources.push_back(*object);
    }
    std::vector<ColumnDesc> columns;
    for (const ResultColumn& r : result) {
        std::optional<ColumnDesc> match;
        for (const ObjectRef& source : sources) {
            for (const ColumnDesc& column : source.columns) {
                std::string base = column.dataType.substr(0, column.dataType.find('('));
                std::string wanted = r.oracleType.substr(0, r.oracleType.find('('));
                if (column.name == r.name && (wanted.empty() || base == wanted ||
                                              (wanted == "NUMBER" && column.dataType == "FLOAT"))) {
                    match = column;
                    break;
                }
            }
            if (match) break;
        }
        ColumnDesc column;
        if (match) {
            column = *match;
            column.defaultText.reset();
            column.nullable = true;
        } else if (r.oracleType == "NUMBER" || r.oracleType.empty()) {
            column = describeDataType(r.oracleType.empty() ? "VARCHAR2(4000)" : "NUMBER");
        } else if (r.oracleType == "VARCHAR2" || r.oracleType == "CHAR" || r.oracleType == "NVARCHAR2") {
            column = describeDataType(r.oracleType + "(4000)");
        } else {
            try {
                column = describeDataType(r.oracleType);
            } catch (const OracleError&) {
                column = describeDataType("VARCHAR2(4000)");
            }
        }
        column.name = r.name;
        columns.push_back(column);
    }
    return columns;
}

// ---------------------------------------------------------------------------
// Indexes

DdlResult DdlExecutor::createIndex(bool unique, bool bitmap) {
    DdlCursor& c = cursor_;
    QualifiedName name = parseQualifiedName(953, "invalid index name");
    c.expectWord("ON");
    if (c.acceptWord("CLUSTER")) return StoredCodeDdl(*this).createClusterIndex(name, unique, bitmap);
    QualifiedName tableName = parseQualifiedName();
    if (tableName.owner != name.owner && name.owner != context_.session->currentSchema) {
        // an index lives in the schema given for it
    }
    ObjectRef table = requireTable(tableName);
    c.expectOp("(");
    struct Item {
        std::string column;
        std::string expression;
        bool descending = false;
    };
    std::vector<Item> items;
    bool functionBased = false;
    do {
        Item item;
        std::size_t begin = c.position();
        if (c.isIdentifier() &&
            (c.isOp(",", 1) || c.isOp(")", 1) || c.isWord("ASC", 1) || c.isWord("DESC", 1))) {
            int line = c.peek().line;
            item.column = c.identifier();
            bool found = false;
            for (const ColumnDesc& column : table.columns)
                found = found || column.name == item.column;
            if (!found) throw OracleError::ora(904, "\"" + item.column + "\": invalid identifier", line);
        } else {
            int depth = 0;
            while (!c.atEnd() &&
                   !(depth == 0 && (c.isOp(",") || c.isOp(")") || c.isWord("ASC") || c.isWord("DESC")))) {
                if (c.isOp("(")) ++depth;
                if (c.isOp(")")) --depth;
                c.next();
            }
            if (begin == c.position()) throw c.error(936);
            item.expression = trimRight(textBetween(begin, c.position()));
            functionBased = true;
        }
        if (c.acceptWord("DESC"))
            item.descending = true;
        else
            c.acceptWord("ASC");
        items.push_back(item);
    } while (c.acceptOp(","));
    c.expectOp(")");
    bool reverse = false;
    StorageSpec storage;
    while (!c.atEnd()) {
        if (c.acceptWord("REVERSE")) {
            reverse = true;
            continue;
        }
        if (c.acceptWords({"COMPUTE", "STATISTICS"}) || c.acceptWord("ONLINE") || c.acceptWord("NOSORT") ||
            c.acceptWord("NOPARALLEL") || c.acceptWord("VISIBLE") || c.acceptWord("INVISIBLE"))
            continue;
        if (c.acceptWord("PARALLEL")) {
            if (c.peek().kind == Token::Kind::Number) c.next();
            continue;
        }
        if (parseStorageClause(storage, true)) continue;
        throw c.error(922);
    }
    requireUser(name.owner, name.line);
    requireFreeName(name.owner, name.name, catalog_internal::kIndexNamespace, name.line);
    if (!functionBased) {
        Statement indexes(db_, "SELECT OBJ_ID FROM \"SYS.IND$\" WHERE TABLE_OBJ_ID = ?1");
        indexes.bind(1, table.objectId);
        while (indexes.step()) {
            Statement columns(db_,
                              "SELECT COLUMN_NAME FROM \"SYS.ICOL$\" WHERE OBJ_ID = ?1 ORDER BY POSITION");
            columns.bind(1, indexes.integer(0));
            std::vector<std::string> names;
            while (columns.step())
                names.push_back(columns.text(0));
            std::vector<std::string> wanted;
            for (const Item& item : items)
                wanted.push_back(item.column);
            if (names == wanted) throw oracle::oraError(1408, {}, name.line);
        }
    }
    std::string indexType = bitmap ? "BITMAP" : "NORMAL";
    if (reverse) indexType += "/REV";
    if (functionBased) indexType = "FUNCTION-BASED " + indexType;
    Statement temporary(db_, "SELECT TEMPORARY FROM \"SYS.OBJ$\" WHERE OBJ_ID = ?1");
    temporary.bind(1, table.objectId);
    bool isTemporary = temporary.step() && temporary.text(0) == "Y";
    long long id = catalog_internal::insertObject(catalog_, name.owner, name.name, "INDEX",
                                                  catalog_internal::kIndexNamespace, isTemporary, false);
    std::string physical = "IDX$" + physicalName(name.owner, name.name);
    Statement insert(
        db_,
        "INSERT INTO \"SYS.IND$\" (OBJ_ID, TABLE_OBJ_ID, INDEX_TYPE, UNIQUENESS, TABLESPACE_NAME,"
        " INI_TRANS, MAX_TRANS, INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE,"
        " PCT_FREE, LOGGING, LAST_ANALYZED, PHYSICAL_NAME) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9,"
        " ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    auto optionalNumber = [](const std::optional<long long>& v, long long fallback) {
        return v ? *v : fallback;
    };
    insert.bind(1, id)
        .bind(2, table.objectId)
        .bind(3, indexType)
        .bind(4, unique ? "UNIQUE" : "NONUNIQUE")
        .bind(5, isTemporary ? std::optional<std::string>()
                             : std::optional<std::string>(storage.tablespace.value_or("USERS")))
        .bind(6, optionalNumber(storage.iniTrans, 2))
        .bind(7, optionalNumber(storage.maxTrans, 255))
        .bind(8, optionalNumber(storage.initialExtent, 65536))
        .bind(9, optionalNumber(storage.nextExtent, 1048576))
        .bind(10, optionalNumber(storage.minExtents, 1))
        .bind(11, optionalNumber(storage.maxExtents, 2147483645))
        .bind(12, storage.pctIncrease ? std::optional<std::string>(std::to_string(*storage.pctIncrease))
                                      : std::optional<std::string>())
        .bind(13, optionalNumber(storage.pctFree, 10))
        .bind(14, storage.logging.value_or("YES"))
        .bind(15, catalog_internal::nowText());
    if (functionBased)
        insert.bindNull(16);
    else
        insert.bind(16, physical);
    insert.run();
    int position = 0;
    int hidden = static_cast<int>(table.columns.size());
    for (const Item& item : items) {
        Statement column(db_,
                         "INSERT INTO \"SYS.ICOL$\" (OBJ_ID, POSITION, COLUMN_NAME, DESCEND, EXPRESSION)"
                         " VALUES (?1, ?2, ?3, ?4, ?5)");
        std::string columnName = item.column;
        if (columnName.empty()) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "SYS_NC%05d$", ++hidden);
            columnName = buffer;
        }
        column.bind(1, id)
            .bind(2, ++position)
            .bind(3, columnName)
            .bind(4, item.descending ? "DESC" : "ASC")
            .bind(5, item.expression.empty() ? std::optional<std::string>() : item.expression)
            .run();
    }
    if (!functionBased) {
        std::string list;
        for (const Item& item : items)
            list +=
                (list.empty() ? "" : ", ") + quoteIdentifier(item.column) + (item.descending ? " DESC" : "");
        try {
            exec(db_, std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
                          quoteIdentifier(physical) + " ON " + quoteIdentifier(table.physicalName) + " (" +
                          list + ")");
        } catch (const OracleError& e) {
            if (unique) throw oracle::oraError(1452, {}, name.line);
            throw;
        }
    }
    return {"CREATE INDEX", std::nullopt};
}

DdlResult DdlExecutor::dropIndex() {
    QualifiedName name = parseQualifiedName(953, "invalid index name");
    cursor_.acceptWord("ONLINE") || cursor_.acceptWord("FORCE");
    cursor_.expectEnd();
    Statement query(
        db_,
        "SELECT o.OBJ_ID, i.PHYSICAL_NAME FROM \"SYS.OBJ$\" o JOIN \"SYS.IND$\" i ON i.OBJ_ID = o.OBJ_ID"
        " WHERE o.OWNER = ?1 AND o.NAME = ?2 AND o.TYPE = 'INDEX'");
    query.bind(1, name.owner).bind(2, name.name);
    if (!query.step()) throw oracle::oraError(1418, {}, name.line);
    long long id = query.integer(0);
    std::optional<std::string> physical = query.optText(1);
    query.finish();
    Statement used(db_, "SELECT 1 FROM \"SYS.CON$\" WHERE INDEX_OBJ_ID = ?1");
    used.bind(1, id);
    if (used.step()) throw oracle::oraError(2429, {}, name.line);
    if (physical) exec(db_, "DROP INDEX IF EXISTS " + quoteIdentifier(*physical));
    catalog_internal::deleteObjectRows(catalog_, id);
    return {"DROP INDEX", std::nullopt};
}

// ---------------------------------------------------------------------------
// Comments

DdlResult DdlExecutor::comment() {
    DdlCursor& c = cursor_;
    c.expectWord("ON");
    bool onColumn = false;
    if (c.acceptWord("COLUMN"))
        onColumn = true;
    else if (!c.acceptWord("TABLE"))
        throw c.error(905);
    int line = c.peek().line;
    std::string first =
        c.identifier(onColumn ? 904 : 903, onColumn ? "invalid identifier" : "invalid table name");
    std::vector<std::string> parts = {first};
    while (c.acceptOp("."))
        parts.push_back(c.identifier());
    c.expectWord("IS");
    if (c.peek().kind != Token::Kind::String) throw c.error(1780);
    std::string text = c.next().value;
    c.expectEnd();
    std::string owner = context_.session->currentSchema, table, column;
    if (onColumn) {
        if (parts.size() == 3) {
            owner = parts[0];
            table = parts[1];
            column = parts[2];
        } else if (parts.size() == 2) {
            table = parts[0];
            column = parts[1];
        } else {
            throw oracle::oraError(905, {}, line);
        }
    } else {
        if (parts.size() == 2) {
            owner = parts[0];
            table = parts[1];
        } else if (parts.size() == 1) {
            table = parts[0];
        } else {
            throw oracle::oraError(933, {}, line);
        }
    }
    auto object = catalog_.findObject(owner, table);
    if (!object || (object->objectType != "TABLE" && object->objectType != "VIEW"))
        throw oracle::oraError(942, {}, line);
    if (onColumn) {
        bool found = false;
        for (const ColumnDesc& desc : object->columns)
            found = found || desc.name == column;
        if (!found) throw OracleError::ora(904, "\"" + column + "\": invalid identifier", line);
    }
    Statement remove(db_, "DELETE FROM \"SYS.COM$\" WHERE OBJ_ID = ?1 AND COL_NAME = ?2");
    remove.bind(1, object->objectId).bind(2, column).run();
    if (!text.empty()) {
        Statement insert(db_, "INSERT INTO \"SYS.COM$\" (OBJ_ID, COL_NAME, COMMENTS) VALUES (?1, ?2, ?3)");
        insert.bind(1, object->objectId).bind(2, column).bind(3, text).run();
    }
    return {"COMMENT", std::nullopt};
}

// ---------------------------------------------------------------------------
// Synonyms and RENAME

DdlResult DdlExecutor::createSynonym(bool orReplace, bool isPublic) {
    DdlCursor& c = cursor_;
    QualifiedName name =
        isPublic ? QualifiedName{"PUBLIC", "", c.peek().line} : parseQualifiedName(1001, "invalid cursor");
    if (isPublic) name.name = c.identifier();
    c.expectWord("FOR");
    QualifiedName target = parseQualifiedName();
    bool explicitOwner = c.tokens()[c.position() - 2].isOp(".");
    std::optional<std::string> dbLink;
    if (c.acceptOp("@")) {
        // A link name may carry a domain: remote.example.com
        dbLink = c.identifier();
        while (c.acceptOp("."))
            *dbLink += "." + c.identifier();
    }
    c.expectEnd();
    if (!isPublic) requireUser(name.owner, name.line);
    auto existing = catalog_.findObject(name.owner, name.name);
    if (existing) {
        if (existing->objectType != "SYNONYM" || !orReplace) throw oracle::oraError(955, {}, name.line);
        catalog_internal::deleteObjectRows(catalog_, existing->objectId);
    }
    catalog_internal::insertSynonym(catalog_, name.owner, name.name, target.owner, target.name);
    if (dbLink) {
        // A remote object keeps its owner only when one is named.
        Statement link(
            db_,
            "UPDATE \"SYS.SYN$\" SET DB_LINK = ?1, TABLE_OWNER = ?2 WHERE OBJ_ID ="
            " (SELECT OBJ_ID FROM \"SYS.OBJ$\" WHERE OWNER = ?3 AND NAME = ?4 AND TYPE = 'SYNONYM')");
        link.bind(1, *dbLink)
            .bind(2, explicitOwner ? std::optional<std::string>(target.owner) : std::nullopt)
            .bind(3, name.owner)
            .bind(4, name.name)
            .run();
    }
    return {"CREATE SYNONYM", std::nullopt};
}

DdlResult DdlExecutor::dropSynonym(bool isPublic) {
    DdlCursor& c = cursor_;
    QualifiedName name =
        isPublic ? QualifiedName{"PUBLIC", "", c.peek().line} : parseQualifiedName(1001, "invalid cursor");
    if (isPublic) name.name = c.identifier();
    c.acceptWord("FORCE");
    c.expectEnd();
    auto existing = catalog_.findObject(name.owner, name.name);
    if (!existing || existing->objectType != "SYNONYM") {
        if (isPublic) throw oracle::oraError(1432, {}, name.line);
        throw oracle::oraError(1434, {}, name.line);
    }
    catalog_internal::deleteObjectRows(catalog_, existing->objectId);
    return {"DROP SYNONYM", std::nullopt};
}

DdlResult DdlExecutor::renameObject() {
    DdlCursor& c = cursor_;
    int line = c.peek().line;
    std::string from = c.identifier(903, "invalid table name");
    c.expectWord("TO");
    int toLine = c.peek().line;
    std::string to = c.identifier(903, "invalid table name");
    c.expectEnd();
    std::string owner = context_.session->currentSchema;
    auto object = catalog_.findObject(owner, from);
    if (!object) throw oracle::oraError(942, {}, line);
    requireFreeName(owner, to, catalog_internal::kTableNamespace, toLine);
    if (object->objectType == "TABLE") {
        // ALTER TABLE ... RENAME TO does the whole work.
        std::string text = "ALTER TABLE " + quoteIdentifier(from) + " RENAME TO " + quoteIdentifier(to);
        std::vector<Token> tokens = tokenize(text);
        DdlExecutor inner(tokens, text, context_);
        inner.run();
    } else if (object->objectType == "VIEW") {
        Statement textQuery(db_, "SELECT TEXT FROM \"SYS.VIEW$\" WHERE OBJ_ID = ?1");
        textQuery.bind(1, object->objectId);
        if (!textQuery.step()) throw oracle::oraError(942, {}, line);
        textQuery.finish();
        auto physicalSql =
            catalog_sql::queryText(db_, "SELECT sql FROM sqlite_schema WHERE type = 'view' AND name = " +
                                            quoteLiteral(object->physicalName));
        exec(db_, "DROP VIEW IF EXISTS " + quoteIdentifier(object->physicalName));
        if (physicalSql) {
            std::string body = *physicalSql;
            std::string prefix = "CREATE VIEW " + quoteIdentifier(object->physicalName);
            if (body.rfind(prefix, 0) == 0)
                body = "CREATE VIEW " + quoteIdentifier(physicalName(owner, to)) + body.substr(prefix.size());
            exec(db_, body);
        }
        Statement update(db_, "UPDATE \"SYS.OBJ$\" SET NAME = ?2, LAST_DDL_TIME = ?3 WHERE OBJ_ID = ?1");
        update.bind(1, object->objectId).bind(2, to).bind(3, catalog_internal::nowText()).run();
    } else if (object->objectType == "SYNONYM" || object->objectType == "SEQUENCE") {
        Statement update(db_, "UPDATE \"SYS.OBJ$\" SET NAME = ?2, LAST_DDL_TIME = ?3 WHERE OBJ_ID = ?1");
        update.bind(1, object->objectId).bind(2, to).bind(3, catalog_internal::nowText()).run();
    } else {
        throw oracle::oraError(946, {}, line);
    }
    return {"RENAME", std::nullopt};
}

}  // namespace orv::localdb
