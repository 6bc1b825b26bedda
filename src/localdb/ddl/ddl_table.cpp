// CREATE, ALTER, DROP and TRUNCATE TABLE, and the constraints of tables.

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/ddl/ddl_executor.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/session/session_state.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using catalog_sql::Statement;
using oracle::OracleError;

namespace {

bool isConstraintStart(const DdlCursor& c) {
    return c.isWord("CONSTRAINT") || c.isWord("PRIMARY") || c.isWord("UNIQUE") || c.isWord("FOREIGN") ||
           c.isWord("CHECK");
}

bool hasColumn(const ObjectRef& table, const std::string& name) {
    for (const ColumnDesc& column : table.columns)
        if (column.name == name) return true;
    return false;
}

std::string joinQuoted(const std::vector<std::string>& names, const std::string& prefix = {}) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + prefix + quoteIdentifier(name);
    return out;
}

std::string trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    return text.substr(start);
}

// Sets legacy ALTER TABLE behaviour while tables are rebuilt, so that renames
// leave other schema objects alone; restores it afterwards.
class LegacyAlterScope {
  public:
    explicit LegacyAlterScope(sqlite3* db) : db_(db) { exec(db_, "PRAGMA legacy_alter_table = ON"); }
    ~LegacyAlterScope() { sqlite3_exec(db_, "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr); }

  private:
    sqlite3* db_;
};

bool tableHasRows(sqlite3* db, const std::string& physical) {
    return catalog_sql::queryText(db, "SELECT 1 FROM " + quoteIdentifier(physical) + " LIMIT 1").has_value();
}

}  // namespace

// ---------------------------------------------------------------------------
// Parsing

ColumnDesc DdlExecutor::parseDataType() {
    DdlCursor& c = cursor_;
    const Token& token = c.peek();
    if (token.kind != Token::Kind::Identifier) throw c.error(902);
    std::string base = c.next().value;
    std::string suffix;
    if (base == "DOUBLE") {
        c.expectWord("PRECISION");
        base = "DOUBLE PRECISION";
    } else if (base == "LONG" && c.acceptWord("RAW")) {
        base = "LONG RAW";
    } else if (base == "CHARACTER" && c.acceptWord("VARYING")) {
        base = "VARCHAR2";
    } else if (base == "INTERVAL") {
        ColumnDesc d;
        if (c.acceptWord("YEAR")) {
            int precision = 2;
            if (c.acceptOp("(")) {
                precision = c.integer();
                c.expectOp(")");
            }
            c.expectWord("TO");
            c.expectWord("MONTH");
            d.dataType = "INTERVAL YEAR(" + std::to_string(precision) + ") TO MONTH";
            d.dataLength = 5;
            d.precision = precision;
            d.scale = 0;
            return d;
        }
        c.expectWord("DAY");
        int precision = 2, fraction = 6;
        if (c.acceptOp("(")) {
            precision = c.integer();
            c.expectOp(")");
        }
        c.expectWord("TO");
        c.expectWord("SECOND");
        if (c.acceptOp("(")) {
            fraction = c.integer();
            c.expectOp(")");
        }
        d.dataType =
            "INTERVAL DAY(" + std::to_string(precision) + ") TO SECOND(" + std::to_string(fraction) + ")";
        d.dataLength = 11;
        d.precision = precision;
        d.scale = fraction;
        return d;
    }
    std::optional<int> first, second;
    std::optional<bool> semantics;
    int line = c.peek().line;
    if (c.acceptOp("(")) {
        if (c.acceptOp("*")) {
            if (base != "NUMBER") throw c.error(2017);
        } else {
            first = c.integer();
        }
        if (c.acceptOp(",")) {
            bool negative = c.acceptOp("-");
            second = c.integer() * (negative ? -1 : 1);
        }
        if (c.acceptWord("CHAR"))
            semantics = true;
        else if (c.acceptWord("BYTE"))
            semantics = false;
        c.expectOp(")");
        if (base == "NUMBER" && !first && !second) second = 0;
    }
    if (base == "TIMESTAMP" && c.acceptWord("WITH")) {
        suffix = c.acceptWord("LOCAL") ? "WITH LOCAL TIME ZONE" : "WITH TIME ZONE";
        c.expectWord("TIME");
        c.expectWord("ZONE");
    }
    if (!semantics && context_.session && context_.session->nls.lengthSemantics == "CHAR" &&
        (base == "VARCHAR2" || base == "VARCHAR" || base == "CHAR"))
        semantics = true;
    try {
        return describeDataType(base, first, second, semantics, suffix);
    } catch (const OracleError& e) {
        throw e.withLine(line);
    }
}

void DdlExecutor::parseDefault(ColumnSpec& column, const ObjectRef& table) {
    DdlCursor& c = cursor_;
    std::size_t begin = c.position();
    int depth = 0;
    while (!c.atEnd()) {
        if (depth == 0 && (c.isOp(",") || c.isOp(")"))) break;
        if (depth == 0 && c.position() > begin &&
            (c.isWord("CONSTRAINT") || c.isWord("PRIMARY") || c.isWord("UNIQUE") || c.isWord("REFERENCES") ||
             c.isWord("CHECK") || c.isWord("NULL") || (c.isWord("NOT") && c.isWord("NULL", 1)) ||
             c.isWord("ENABLE") || c.isWord("DISABLE")))
            break;
        if (c.isOp("(")) ++depth;
        if (c.isOp(")")) --depth;
        c.next();
    }
    std::size_t end = c.position();
    if (begin == end) throw c.error(936);
    column.desc.defaultText = textBetween(begin, end);
    const auto& tokens = c.tokens();
    const Token& only = tokens[begin];
    if (end == begin + 1) {
        if (only.kind == Token::Kind::Number) {
            column.defaultSql = only.value;
            return;
        }
        if (only.kind == Token::Kind::String) {
            column.defaultSql = only.value.empty() ? "NULL" : quoteLiteral(only.value);
            return;
        }
        if (only.isWord("NULL")) {
            column.defaultSql = {};
            return;
        }
        if (only.isWord("SYSDATE")) {
            column.defaultSql = "ORA_SYSDATE()";
            return;
        }
        if (only.isWord("SYSTIMESTAMP")) {
            column.defaultSql = "ORA_SYSTIMESTAMP()";
            return;
        }
        if (only.isWord("USER")) {
            column.defaultSql = "ORA_USER()";
            return;
        }
    }
    if (end == begin + 2 && only.isOp("-") && tokens[begin + 1].kind == Token::Kind::Number) {
        column.defaultSql = "-" + tokens[begin + 1].value;
        return;
    }
    column.defaultSql = translateExpression(tokens, begin, end, table, "");
}

std::vector<std::string> DdlExecutor::parseColumnList() {
    DdlCursor& c = cursor_;
    c.expectOp("(");
    std::vector<std::string> names;
    do
        names.push_back(c.identifier());
    while (c.acceptOp(","));
    c.expectOp(")");
    return names;
}

void DdlExecutor::parseReferences(ConstraintDefinition& definition) {
    DdlCursor& c = cursor_;
    QualifiedName parent = parseQualifiedName();
    definition.refOwner = parent.owner;
    definition.refTable = parent.name;
    if (c.isOp("(")) definition.refColumns = parseColumnList();
    if (c.acceptWord("ON")) {
        c.expectWord("DELETE");
        if (c.acceptWord("CASCADE")) {
            definition.deleteRule = "CASCADE";
        } else if (c.acceptWord("SET")) {
            c.expectWord("NULL");
            definition.deleteRule = "SET NULL";
        } else {
            throw c.error(905);
        }
    }
}

void DdlExecutor::parseConstraintState(ConstraintDefinition& definition) {
    DdlCursor& c = cursor_;
    for (;;) {
        if (c.acceptWord("ENABLE")) {
            definition.enabled = true;
        } else if (c.acceptWord("DISABLE")) {
            definition.enabled = false;
            definition.validate = false;
        } else if (c.acceptWord("VALIDATE")) {
            definition.validate = true;
        } else if (c.acceptWord("NOVALIDATE")) {
            definition.validate = false;
        } else if (c.acceptWord("RELY") || c.acceptWord("NORELY")) {
        } else if (c.acceptWord("DEFERRABLE")) {
            definition.deferrable = true;
        } else if (c.acceptWords({"NOT", "DEFERRABLE"})) {
            definition.deferrable = false;
        } else if (c.acceptWord("INITIALLY")) {
            if (c.acceptWord("DEFERRED"))
                definition.deferred = true;
            else
                c.expectWord("IMMEDIATE");
        } else if (c.acceptWords({"USING", "INDEX"})) {
            if (c.isOp("(")) {
                c.skipParenthesised();
            } else {
                StorageSpec ignored;
                while (parseStorageClause(ignored, true) || c.acceptWords({"COMPUTE", "STATISTICS"})) {
                }
            }
        } else if (c.acceptWords({"EXCEPTIONS", "INTO"})) {
            parseQualifiedName();
        } else {
            return;
        }
    }
}

bool DdlExecutor::parseInlineConstraint(const std::string& column,
                                        std::vector<ConstraintDefinition>& constraints) {
    DdlCursor& c = cursor_;
    ConstraintDefinition definition;
    definition.line = c.peek().line;
    std::size_t start = c.position();
    if (c.acceptWord("CONSTRAINT")) definition.name = c.identifier();
    definition.columns = {column};
    if (c.acceptWords({"NOT", "NULL"})) {
        definition.type = 'C';
        definition.notNull = true;
        definition.condition = quoteIdentifier(column) + " IS NOT NULL";
    } else if (c.acceptWord("NULL")) {
        parseConstraintState(definition);
        return true;
    } else if (c.acceptWords({"PRIMARY", "KEY"})) {
        definition.type = 'P';
    } else if (c.acceptWord("UNIQUE")) {
        definition.type = 'U';
    } else if (c.acceptWord("REFERENCES")) {
        definition.type = 'R';
        parseReferences(definition);
    } else if (c.acceptWord("CHECK")) {
        definition.type = 'C';
        c.expectOp("(");
        std::size_t begin = c.position();
        int depth = 1;
        while (true) {
            if (c.atEnd()) throw c.error(907);
            if (c.isOp("(")) ++depth;
            if (c.isOp(")") && --depth == 0) break;
            c.next();
        }
        definition.condition = trimmed(textBetween(begin, c.position()));
        if (begin == c.position()) throw c.error(936);
        c.next();
    } else {
        if (c.position() != start) throw c.error(2253);
        return false;
    }
    parseConstraintState(definition);
    constraints.push_back(definition);
    return true;
}

ConstraintDefinition DdlExecutor::parseOutOfLineConstraint() {
    DdlCursor& c = cursor_;
    ConstraintDefinition definition;
    definition.line = c.peek().line;
    if (c.acceptWord("CONSTRAINT")) definition.name = c.identifier();
    if (c.acceptWords({"PRIMARY", "KEY"})) {
        definition.type = 'P';
        definition.columns = parseColumnList();
    } else if (c.acceptWord("UNIQUE")) {
        definition.type = 'U';
        definition.columns = parseColumnList();
    } else if (c.acceptWords({"FOREIGN", "KEY"})) {
        definition.type = 'R';
        definition.columns = parseColumnList();
        c.expectWord("REFERENCES");
        parseReferences(definition);
    } else if (c.acceptWord("CHECK")) {
        definition.type = 'C';
        c.expectOp("(");
        std::size_t begin = c.position();
        int depth = 1;
        while (true) {
            if (c.atEnd()) throw c.error(907);
            if (c.isOp("(")) ++depth;
            if (c.isOp(")") && --depth == 0) break;
            c.next();
        }
        if (begin == c.position()) throw c.error(936);
        definition.condition = trimmed(textBetween(begin, c.position()));
        c.next();
    } else {
        throw c.error(902);
    }
    parseConstraintState(definition);
    return definition;
}

ColumnSpec DdlExecutor::parseColumn(const ObjectRef& table, std::vector<ConstraintDefinition>& constraints) {
    DdlCursor& c = cursor_;
    ColumnSpec column;
    column.line = c.peek().line;
    column.desc.name = c.identifier();
    if (c.isOp(",") || c.isOp(")") || c.atEnd() || isConstraintStart(c) || c.isWord("NOT") ||
        c.isWord("NULL") || c.isWord("DEFAULT") || c.isWord("REFERENCES")) {
        column.typeGiven = false;
    } else {
        std::string name = column.desc.name;
        column.desc = parseDataType();
        column.desc.name = name;
    }
    c.acceptWord("SORT");
    if (c.acceptWord("DEFAULT")) parseDefault(column, table);
    while (parseInlineConstraint(column.desc.name, constraints)) {
    }
    return column;
}

bool DdlExecutor::parseStorageClause(StorageSpec& s, bool forIndex) {
    DdlCursor& c = cursor_;
    auto number = [&] { return static_cast<long long>(c.integer()); };
    if (c.acceptWord("TABLESPACE")) {
        int line = c.peek().line;
        std::string name = c.identifier();
        Statement ts(db_, "SELECT 1 FROM \"SYS.TS$\" WHERE NAME = ?1");
        ts.bind(1, name);
        if (!ts.step()) throw OracleError::ora(959, "tablespace '" + name + "' does not exist", line);
        s.tablespace = name;
        return true;
    }
    if (c.acceptWord("PCTFREE")) return s.pctFree = number(), true;
    if (c.acceptWord("PCTUSED")) return s.pctUsed = number(), true;
    if (c.acceptWord("INITRANS")) return s.iniTrans = number(), true;
    if (c.acceptWord("MAXTRANS")) return s.maxTrans = number(), true;
    if (c.acceptWord("LOGGING")) return s.logging = "YES", true;
    if (c.acceptWord("NOLOGGING")) return s.logging = "NO", true;
    if (c.acceptWord("COMPRESS")) {
        if (c.peek().kind == Token::Kind::Number) c.next();
        return s.compression = "ENABLED", true;
    }
    if (c.acceptWord("NOCOMPRESS")) return s.compression = "DISABLED", true;
    if (c.acceptWord("PARALLEL")) {
        if (c.peek().kind == Token::Kind::Number) c.next();
        return true;
    }
    if (c.acceptWord("NOPARALLEL")) return true;
    if (c.acceptWord("STORAGE")) {
        c.expectOp("(");
        while (!c.acceptOp(")")) {
            if (c.atEnd()) throw c.error(907);
            if (c.acceptWord("INITIAL")) {
                s.initialExtent = c.sizeValue();
            } else if (c.acceptWord("NEXT")) {
                s.nextExtent = c.sizeValue();
            } else if (c.acceptWord("MINEXTENTS")) {
                s.minExtents = number();
            } else if (c.acceptWord("MAXEXTENTS")) {
                s.maxExtents = c.acceptWord("UNLIMITED") ? 2147483645LL : number();
            } else if (c.acceptWord("PCTINCREASE")) {
                s.pctIncrease = number();
            } else if (c.acceptWords({"FREELIST", "GROUPS"})) {
                s.freelistGroups = number();
            } else if (c.acceptWord("FREELISTS")) {
                s.freelists = number();
            } else if (c.acceptWord("BUFFER_POOL")) {
                s.bufferPool = c.identifier();
            } else if (c.acceptWord("OPTIMAL") || c.acceptWord("MAXSIZE")) {
                if (!c.acceptWord("NULL") && !c.acceptWord("UNLIMITED")) c.sizeValue();
            } else if (c.acceptWord("FLASH_CACHE") || c.acceptWord("CELL_FLASH_CACHE")) {
                c.identifier();
            } else {
                throw c.error(2143);
            }
        }
        return true;
    }
    if (forIndex) return false;
    if (c.acceptWord("CACHE")) return s.cache = "    Y", true;
    if (c.acceptWord("NOCACHE")) return s.cache = "    N", true;
    if (c.acceptWord("MONITORING")) return s.monitoring = "YES", true;
    if (c.acceptWord("NOMONITORING")) return s.monitoring = "NO", true;
    if (c.acceptWords({"ENABLE", "ROW", "MOVEMENT"})) return s.rowMovement = "ENABLED", true;
    if (c.acceptWords({"DISABLE", "ROW", "MOVEMENT"})) return s.rowMovement = "DISABLED", true;
    if (c.acceptWords({"SEGMENT", "CREATION"})) {
        if (!c.acceptWord("IMMEDIATE")) c.expectWord("DEFERRED");
        return true;
    }
    if (c.acceptWords({"ORGANIZATION", "HEAP"})) return true;
    if (c.acceptWords({"ON", "COMMIT"})) {
        if (c.acceptWord("DELETE"))
            s.onCommit = "SYS$TRANSACTION";
        else if (c.acceptWord("PRESERVE"))
            s.onCommit = "SYS$SESSION";
        else
            throw c.error(905);
        c.expectWord("ROWS");
        return true;
    }
    if (c.acceptWord("LOB")) {
        c.skipParenthesised();
        c.expectWord("STORE");
        c.expectWord("AS");
        if (c.isIdentifier() && !c.isWord("SECUREFILE") && !c.isWord("BASICFILE")) c.identifier();
        c.acceptWord("SECUREFILE") || c.acceptWord("BASICFILE");
        if (c.isIdentifier() && !c.isOp("(")) c.identifier();
        if (c.isOp("(")) c.skipParenthesised();
        return true;
    }
    if (c.acceptWord("RESULT_CACHE")) {
        c.skipParenthesised();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Physical tables

std::string DdlExecutor::physicalColumnDecl(const ColumnDesc& column, const std::string& defaultSql) const {
    std::string decl = quoteIdentifier(column.name) + " " + declaredType(column);
    if (!defaultSql.empty()) decl += " DEFAULT (" + defaultSql + ")";
    return decl;
}

void DdlExecutor::recreateIndexes(long long tableId) {
    Statement indexes(db_,
                      "SELECT OBJ_ID, UNIQUENESS, PHYSICAL_NAME FROM \"SYS.IND$\" WHERE TABLE_OBJ_ID = ?1"
                      " AND PHYSICAL_NAME IS NOT NULL");
    indexes.bind(1, tableId);
    std::string table;
    {
        Statement t(db_, "SELECT OWNER, NAME FROM \"SYS.OBJ$\" WHERE OBJ_ID = ?1");
        t.bind(1, tableId);
        if (!t.step()) return;
        table = physicalName(t.text(0), t.text(1));
    }
    std::vector<std::string> statements;
    while (indexes.step()) {
        Statement columns(
            db_, "SELECT COLUMN_NAME, DESCEND FROM \"SYS.ICOL$\" WHERE OBJ_ID = ?1 ORDER BY POSITION");
        columns.bind(1, indexes.integer(0));
        std::string list;
        while (columns.step())
            list += (list.empty() ? "" : ", ") + quoteIdentifier(columns.text(0)) +
                    (columns.text(1) == "DESC" ? " DESC" : "");
        statements.push_back(std::string("CREATE ") + (indexes.text(1) == "UNIQUE" ? "UNIQUE " : "") +
                             "INDEX IF NOT EXISTS " + quoteIdentifier(indexes.text(2)) + " ON " +
                             quoteIdentifier(table) + " (" + list + ")");
    }
    for (const std::string& statement : statements)
        exec(db_, statement);
}

void DdlExecutor::rebuildPhysicalTable(const ObjectRef& table,
                                       const std::vector<std::pair<std::string, std::string>>& copies) {
    std::string decls;
    {
        Statement columns(
            db_,
            "SELECT NAME, DATA_TYPE, DATA_LENGTH, CHAR_LENGTH, CHAR_USED, DATA_PRECISION, DATA_SCALE,"
            " DEFAULT_SQL FROM \"SYS.COL$\" WHERE OBJ_ID = ?1 ORDER BY COL_ID");
        columns.bind(1, table.objectId);
        while (columns.step()) {
            ColumnDesc d;
            d.name = columns.text(0);
            d.dataType = columns.text(1);
            d.dataLength = static_cast<int>(columns.integer(2));
            d.charLength = static_cast<int>(columns.integer(3));
            d.charSemantics = columns.text(4) == "C";
            d.precision = columns.optInt(5);
            d.scale = columns.optInt(6);
            decls += (decls.empty() ? "" : ", ") + physicalColumnDecl(d, columns.text(7));
        }
    }
    const std::string physical = quoteIdentifier(table.physicalName);
    const std::string scratch = quoteIdentifier(table.physicalName + "$REBUILD");
    LegacyAlterScope legacy(db_);
    exec(db_, "DROP TABLE IF EXISTS " + scratch);
    exec(db_, "CREATE TABLE " + scratch + " (" + decls + ")");
    std::string targets = "rowid", sources = "rowid";
    for (const auto& [target, source] : copies) {
        targets += ", " + quoteIdentifier(target);
        sources += ", " + source;
    }
    exec(db_, "INSERT INTO " + scratch + " (" + targets + ") SELECT " + sources + " FROM " + physical);
    exec(db_, "DROP TABLE " + physical);
    exec(db_, "ALTER TABLE " + scratch + " RENAME TO " + physical);
    recreateIndexes(table.objectId);
}

void DdlExecutor::rebuildRelatedEnforcement(const ObjectRef& table) {
    std::set<std::pair<std::string, std::string>> tables = {{table.owner, table.name}};
    Statement related(
        db_,
        "SELECT o.OWNER, o.NAME FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" k ON k.CON_ID = c.R_CON_ID"
        " JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = c.OBJ_ID WHERE k.OBJ_ID = ?1"
        " UNION SELECT o.OWNER, o.NAME FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" k ON k.CON_ID = c.R_CON_ID"
        " JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = k.OBJ_ID WHERE c.OBJ_ID = ?1");
    related.bind(1, table.objectId);
    while (related.step())
        tables.insert({related.text(0), related.text(1)});
    for (const auto& [owner, name] : tables)
        catalog_.rebuildEnforcement(owner, name);
}

// ---------------------------------------------------------------------------
// Constraints

void DdlExecutor::createKeyIndex(const ObjectRef& table, long long constraintId, const std::string& name,
                                 bool generated, const std::vector<std::string>& columns) {
    requireFreeName(table.owner, name, catalog_internal::kIndexNamespace, 0);
    Statement temporary(db_, "SELECT TEMPORARY FROM \"SYS.OBJ$\" WHERE OBJ_ID = ?1");
    temporary.bind(1, table.objectId);
    bool isTemporary = temporary.step() && temporary.text(0) == "Y";
    long long id = catalog_internal::insertObject(catalog_, table.owner, name, "INDEX",
                                                  catalog_internal::kIndexNamespace, isTemporary, generated);
    std::string physical = "IDX$" + physicalName(table.owner, name);
    Statement tablespace(db_, "SELECT TABLESPACE_NAME FROM \"SYS.TAB$\" WHERE OBJ_ID = ?1");
    tablespace.bind(1, table.objectId);
    std::optional<std::string> ts = tablespace.step() ? tablespace.optText(0) : std::nullopt;
    Statement insert(
        db_,
        "INSERT INTO \"SYS.IND$\" (OBJ_ID, TABLE_OBJ_ID, INDEX_TYPE, UNIQUENESS, TABLESPACE_NAME,"
        " INI_TRANS, MAX_TRANS, INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_FREE,"
        " LOGGING, LAST_ANALYZED, PHYSICAL_NAME) VALUES (?1, ?2, 'NORMAL', 'UNIQUE', ?3, 2, 255,"
        " 65536, 1048576, 1, 2147483645, 10, 'YES', ?4, ?5)");
    insert.bind(1, id)
        .bind(2, table.objectId)
        .bind(3, ts)
        .bind(4, catalog_internal::nowText())
        .bind(5, physical)
        .run();
    int position = 0;
    for (const std::string& column : columns) {
        Statement icol(db_, "INSERT INTO \"SYS.ICOL$\" (OBJ_ID, POSITION, COLUMN_NAME) VALUES (?1, ?2, ?3)");
        icol.bind(1, id).bind(2, ++position).bind(3, column).run();
    }
    Statement link(db_, "UPDATE \"SYS.CON$\" SET INDEX_OBJ_ID = ?2 WHERE CON_ID = ?1");
    link.bind(1, constraintId).bind(2, id).run();
    exec(db_, "CREATE UNIQUE INDEX " + quoteIdentifier(physical) + " ON " +
                  quoteIdentifier(table.physicalName) + " (" + joinQuoted(columns) + ")");
}

void DdlExecutor::dropConstraintRows(long long constraintId) {
    Statement index(db_,
                    "SELECT i.OBJ_ID, i.PHYSICAL_NAME FROM \"SYS.CON$\" c JOIN \"SYS.IND$\" i"
                    " ON i.OBJ_ID = c.INDEX_OBJ_ID WHERE c.CON_ID = ?1");
    index.bind(1, constraintId);
    if (index.step()) {
        long long indexId = index.integer(0);
        std::optional<std::string> physical = index.optText(1);
        index.finish();
        if (physical) exec(db_, "DROP INDEX IF EXISTS " + quoteIdentifier(*physical));
        catalog_internal::deleteObjectRows(catalog_, indexId);
    }
    std::string id = std::to_string(constraintId);
    exec(db_, "DELETE FROM \"SYS.CCOL$\" WHERE CON_ID = " + id +
                  "; DELETE FROM \"SYS.CON$\" WHERE CON_ID = " + id);
}

void DdlExecutor::validateConstraint(const ObjectRef& table, const ConstraintDesc& c, int line) {
    const std::string physical = quoteIdentifier(table.physicalName);
    const std::string label = c.owner + "." + c.name;
    auto found = [&](const std::string& sql) { return catalog_sql::queryText(db_, sql).has_value(); };
    if (!c.notNullColumn.empty()) {
        if (found("SELECT 1 FROM " + physical + " WHERE " + quoteIdentifier(c.notNullColumn) +
                  " IS NULL LIMIT 1"))
            throw OracleError::ora(2296, "cannot enable (" + label + ") - null values found", line);
        return;
    }
    std::string anyNull, allPresent;
    for (const std::string& column : c.columns) {
        anyNull += (anyNull.empty() ? "" : " OR ") + quoteIdentifier(column) + " IS NULL";
        allPresent += (allPresent.empty() ? "" : " AND ") + quoteIdentifier(column) + " IS NOT NULL";
    }
    if (c.type == 'P' || c.type == 'U') {
        if (c.type == 'P' && found("SELECT 1 FROM " + physical + " WHERE " + anyNull + " LIMIT 1"))
            throw oracle::oraError(1449, {}, line);
        if (found("SELECT 1 FROM " + physical + " WHERE " + allPresent + " GROUP BY " +
                  joinQuoted(c.columns) + " HAVING count(*) > 1 LIMIT 1")) {
            if (c.type == 'P')
                throw OracleError::ora(2437, "cannot validate (" + label + ") - primary key violated", line);
            throw OracleError::ora(2299, "cannot validate (" + label + ") - duplicate keys found", line);
        }
        return;
    }
    if (c.type == 'C') {
        std::vector<Token> tokens = tokenize(c.searchCondition);
        std::string condition = translateCondition(tokens, 0, tokens.size() - 1, table, "R");
        if (found("SELECT 1 FROM " + physical + " R WHERE NOT (" + condition + ") LIMIT 1"))
            throw OracleError::ora(2293, "cannot validate (" + label + ") - check constraint violated", line);
        return;
    }
    if (c.type == 'R') {
        Statement key(
            db_,
            "SELECT o.OWNER, o.NAME, k.CON_ID FROM \"SYS.CON$\" k JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = k.OBJ_ID"
            " WHERE k.OWNER = ?1 AND k.NAME = ?2");
        key.bind(1, c.refOwner).bind(2, c.refConstraint);
        if (!key.step()) return;
        std::string parent = quoteIdentifier(physicalName(key.text(0), key.text(1)));
        Statement cols(db_, "SELECT COLUMN_NAME FROM \"SYS.CCOL$\" WHERE CON_ID = ?1 ORDER BY POSITION");
        cols.bind(1, key.integer(2));
        std::vector<std::string> parentColumns;
        while (cols.step())
            parentColumns.push_back(cols.text(0));
        std::string match, childPresent;
        for (std::size_t i = 0; i < c.columns.size() && i < parentColumns.size(); ++i) {
            match += (i ? " AND " : "") + std::string("P.") + quoteIdentifier(parentColumns[i]) + " = R." +
                     quoteIdentifier(c.columns[i]);
            childPresent +=
                (i ? " AND " : "") + std::string("R.") + quoteIdentifier(c.columns[i]) + " IS NOT NULL";
        }
        if (found("SELECT 1 FROM " + physical + " R WHERE " + childPresent +
                  " AND NOT EXISTS (SELECT 1 FROM " + parent + " P WHERE " + match + ") LIMIT 1"))
            throw OracleError::ora(2298, "cannot validate (" + label + ") - parent keys not found", line);
    }
}

void DdlExecutor::addConstraint(ObjectRef& table, ConstraintDefinition definition, bool validateRows) {
    bool generated = definition.name.empty();
    if (generated) {
        definition.name = catalog_internal::nextConstraintName(catalog_);
    } else if (constraintIdByName(table.owner, definition.name)) {
        throw oracle::oraError(2264, {}, definition.line);
    }
    for (const std::string& column : definition.columns)
        if (!hasColumn(table, column))
            throw OracleError::ora(904, "\"" + column + "\": invalid identifier", definition.line);
    std::vector<ConstraintDesc> existing = catalog_.constraintsOf(table.owner, table.name);
    if (definition.type == 'P' || definition.type == 'U') {
        for (const ConstraintDesc& other : existing) {
            if (definition.type == 'P' && other.type == 'P')
                throw oracle::oraError(2260, {}, definition.line);
            if ((other.type == 'P' || other.type == 'U') && other.columns == definition.columns)
                throw oracle::oraError(2261, {}, definition.line);
        }
    }
    std::optional<long long> refId;
    if (definition.type == 'R') {
        QualifiedName parentName{definition.refOwner.value_or(table.owner), definition.refTable,
                                 definition.line};
        ObjectRef parent = (parentName.owner == table.owner && parentName.name == table.name)
                               ? table
                               : requireTable(parentName);
        std::vector<ConstraintDesc> keys = catalog_.constraintsOf(parent.owner, parent.name);
        const ConstraintDesc* key = nullptr;
        for (const ConstraintDesc& candidate : keys) {
            if (candidate.type != 'P' && candidate.type != 'U') continue;
            if (definition.refColumns.empty() ? candidate.type == 'P'
                                              : candidate.columns == definition.refColumns) {
                key = &candidate;
                break;
            }
        }
        if (!key && !definition.refColumns.empty()) {
            // The same columns in another order still name the key.
            std::vector<std::string> wanted = definition.refColumns;
            std::sort(wanted.begin(), wanted.end());
            for (const ConstraintDesc& candidate : keys) {
                if (candidate.type != 'P' && candidate.type != 'U') continue;
                std::vector<std::string> have = candidate.columns;
                std::sort(have.begin(), have.end());
                if (have == wanted && definition.columns.size() == definition.refColumns.size()) {
                    std::vector<std::string> reordered;
                    for (const std::string& keyColumn : candidate.columns) {
                        auto at =
                            std::find(definition.refColumns.begin(), definition.refColumns.end(), keyColumn);
                        reordered.push_back(
                            definition.columns[static_cast<std::size_t>(at - definition.refColumns.begin())]);
                    }
                    definition.columns = reordered;
                    key = &candidate;
                    break;
                }
            }
        }
        if (!key) {
            if (definition.refColumns.empty()) throw oracle::oraError(2268, {}, definition.line);
            for (const std::string& column : definition.refColumns)
                if (!hasColumn(parent, column))
                    throw OracleError::ora(904, "\"" + column + "\": invalid identifier", definition.line);
            throw oracle::oraError(2270, {}, definition.line);
        }
        if (key->columns.size() != definition.columns.size())
            throw oracle::oraError(2256, {}, definition.line);
        for (const ConstraintDesc& other : existing)
            if (other.type == 'R' && other.columns == definition.columns && other.refOwner == key->owner &&
                other.refConstraint == key->name)
                throw oracle::oraError(2275, {}, definition.line);
        refId = key->id;
    }
    std::vector<std::string> conditionColumns;
    if (definition.type == 'C' && !definition.notNull) {
        std::vector<Token> tokens = tokenize(definition.condition);
        try {
            translateCondition(tokens, 0, tokens.size() - 1, table, "NEW");
        } catch (const OracleError& e) {
            throw e.withLine(definition.line);
        }
        for (const Token& token : tokens) {
            if ((token.kind == Token::Kind::Identifier || token.kind == Token::Kind::QuotedIdentifier) &&
                hasColumn(table, token.value) &&
                std::find(conditionColumns.begin(), conditionColumns.end(), token.value) ==
                    conditionColumns.end())
                conditionColumns.push_back(token.value);
        }
    }
    Statement insert(
        db_,
        "INSERT INTO \"SYS.CON$\" (OWNER, NAME, TYPE, OBJ_ID, SEARCH_CONDITION, NOT_NULL, R_CON_ID,"
        " DELETE_RULE, STATUS, VALIDATED, GENERATED, IS_DEFERRABLE, IS_DEFERRED, LAST_CHANGE)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    insert.bind(1, table.owner)
        .bind(2, definition.name)
        .bind(3, std::string(1, definition.type))
        .bind(4, table.objectId);
    if (definition.type == 'C')
        insert.bind(5, definition.condition);
    else
        insert.bindNull(5);
    insert.bind(6, definition.notNull ? 1 : 0);
    if (refId)
        insert.bind(7, *refId).bind(8, definition.deleteRule);
    else
        insert.bindNull(7).bindNull(8);
    insert.bind(9, definition.enabled ? "ENABLED" : "DISABLED")
        .bind(10, definition.enabled && definition.validate ? "VALIDATED" : "NOT VALIDATED")
        .bind(11, generated ? "GENERATED NAME" : "USER NAME")
        .bind(12, definition.deferrable ? "DEFERRABLE" : "NOT DEFERRABLE")
        .bind(13, definition.deferred ? "DEFERRED" : "IMMEDIATE")
        .bind(14, catalog_internal::nowText())
        .run();
    long long id = sqlite3_last_insert_rowid(db_);
    const std::vector<std::string>& columns =
        definition.type == 'C' && !definition.notNull ? conditionColumns : definition.columns;
    int position = 0;
    for (const std::string& column : columns) {
        Statement ccol(
            db_, "INSERT OR IGNORE INTO \"SYS.CCOL$\" (CON_ID, COLUMN_NAME, POSITION) VALUES (?1, ?2, ?3)");
        ccol.bind(1, id).bind(2, column);
        if (definition.type == 'C')
            ccol.bindNull(3);
        else
            ccol.bind(3, ++position);
        ccol.run();
    }
    if (definition.enabled) {
        if (validateRows) {
            for (const ConstraintDesc& desc : catalog_.constraintsOf(table.owner, table.name))
                if (desc.id == id) validateConstraint(table, desc, definition.line);
        }
        if (definition.type == 'P' || definition.type == 'U')
            createKeyIndex(table, id, definition.name, generated, definition.columns);
    }
}

void DdlExecutor::setConstraintEnabled(ObjectRef& table, long long constraintId, bool enable, bool cascade,
                                       int line) {
    std::vector<ConstraintDesc> constraints = catalog_.constraintsOf(table.owner, table.name);
    const ConstraintDesc* target = nullptr;
    for (const ConstraintDesc& c : constraints)
        if (c.id == constraintId) target = &c;
    if (!target) throw oracle::oraError(2431, {}, line);
    if (target->enabled == enable) {
        if (!enable) return;
    }
    if (enable) {
        if (!target->enabled) {
            validateConstraint(table, *target, line);
            if (target->type == 'P' || target->type == 'U') {
                Statement generated(db_, "SELECT GENERATED FROM \"SYS.CON$\" WHERE CON_ID = ?1");
                generated.bind(1, constraintId);
                bool isGenerated = generated.step() && generated.text(0) == "GENERATED NAME";
                createKeyIndex(table, constraintId, target->name, isGenerated, target->columns);
            }
        }
    } else {
        if (target->type == 'P' || target->type == 'U') {
            Statement children(
                db_, "SELECT CON_ID, OBJ_ID FROM \"SYS.CON$\" WHERE R_CON_ID = ?1 AND STATUS = 'ENABLED'");
            children.bind(1, constraintId);
            std::vector<long long> dependent;
            while (children.step())
                dependent.push_back(children.integer(0));
            if (!dependent.empty() && !cascade)
                throw OracleError::ora(2297,
                                       "cannot disable constraint (" + target->owner + "." + target->name +
                                           ") - dependencies exist",
                                       line);
            for (long long child : dependent)
                exec(db_,
                     "UPDATE \"SYS.CON$\" SET STATUS = 'DISABLED', VALIDATED = 'NOT VALIDATED' WHERE CON_ID "
                     "= " +
                         std::to_string(child));
            Statement index(db_,
                            "SELECT i.OBJ_ID, i.PHYSICAL_NAME FROM \"SYS.CON$\" c JOIN \"SYS.IND$\" i"
                            " ON i.OBJ_ID = c.INDEX_OBJ_ID WHERE c.CON_ID = ?1");
            index.bind(1, constraintId);
            if (index.step()) {
                long long indexId = index.integer(0);
                std::optional<std::string> physical = index.optText(1);
                index.finish();
                if (physical) exec(db_, "DROP INDEX IF EXISTS " + quoteIdentifier(*physical));
                catalog_internal::deleteObjectRows(catalog_, indexId);
            }
            exec(db_, "UPDATE \"SYS.CON$\" SET INDEX_OBJ_ID = NULL WHERE CON_ID = " +
                          std::to_string(constraintId));
        }
    }
    Statement update(
        db_, "UPDATE \"SYS.CON$\" SET STATUS = ?2, VALIDATED = ?3, LAST_CHANGE = ?4 WHERE CON_ID = ?1");
    update.bind(1, constraintId)
        .bind(2, enable ? "ENABLED" : "DISABLED")
        .bind(3, enable ? "VALIDATED" : "NOT VALIDATED")
        .bind(4, catalog_internal::nowText())
        .run();
}

// ---------------------------------------------------------------------------
// CREATE TABLE

DdlResult DdlExecutor::createTable(bool temporary) {
    DdlCursor& c = cursor_;
    QualifiedName name = parseQualifiedName();
    requireUser(name.owner, name.line);
    ObjectRef table;
    table.owner = name.owner;
    table.name = name.name;
    table.objectType = "TABLE";
    table.physicalName = physicalName(name.owner, name.name);
    std::vector<ColumnSpec> columns;
    std::vector<ConstraintDefinition> constraints;
    if (c.acceptOp("(")) {
        do {
            if (isConstraintStart(c)) {
                constraints.push_back(parseOutOfLineConstraint());
            } else {
                ColumnSpec column = parseColumn(table, constraints);
                for (const ColumnSpec& other : columns)
                    if (other.desc.name == column.desc.name) throw oracle::oraError(957, {}, column.line);
                table.columns.push_back(column.desc);
                columns.push_back(column);
            }
        } while (c.acceptOp(","));
        c.expectOp(")");
    }
    StorageSpec storage;
    bool asSelect = false;
    std::optional<ClusterPlacement> cluster;
    while (!c.atEnd()) {
        if (c.acceptWord("AS")) {
            asSelect = true;
            break;
        }
        if (c.acceptWord("CLUSTER")) {
            cluster = StoredCodeDdl(*this).parseClusterPlacement();
            continue;
        }
        if (!parseStorageClause(storage, false)) throw c.error(922);
    }
    if (storage.onCommit && !temporary) throw c.error(922);
    if (!asSelect && columns.empty()) throw c.error(906);
    for (const ColumnSpec& column : columns)
        if (!column.typeGiven && !asSelect) throw oracle::oraError(2263, {}, column.line);
    std::optional<Translation> query;
    if (asSelect) {
        std::size_t begin = c.position();
        std::size_t end = begin;
        while (!c.atEnd())
            c.next();
        end = c.position();
        std::vector<Token> queryTokens = subTokens(begin, end);
        auto resolver = catalog_.resolverFor(*context_.session);
        query = translateStatement(queryTokens, *resolver);
        if (query->command != "SELECT") throw oracle::oraError(928, {}, queryTokens[0].line);
        if (!query->bindNames.empty()) throw oracle::oraError(1027, {}, queryTokens[0].line);
        std::vector<ColumnDesc> derived = columnsForQuery(queryTokens, query->columns);
        if (!columns.empty()) {
            if (columns.size() != derived.size()) throw oracle::oraError(1730, {}, name.line);
            for (std::size_t i = 0; i < derived.size(); ++i) {
                if (columns[i].typeGiven) throw oracle::oraError(1773, {}, columns[i].line);
                std::string alias = columns[i].desc.name;
                auto defaultText = columns[i].desc.defaultText;
                columns[i].desc = derived[i];
                columns[i].desc.name = alias;
                columns[i].desc.defaultText = defaultText;
            }
        } else {
            for (const ColumnDesc& d : derived) {
                ColumnSpec column;
                column.desc = d;
                column.line = name.line;
                for (const ColumnSpec& other : columns)
                    if (other.desc.name == d.name) throw oracle::oraError(957, {}, name.line);
                columns.push_back(column);
            }
        }
        table.columns.clear();
        for (const ColumnSpec& column : columns)
            table.columns.push_back(column.desc);
    }
    c.expectEnd(922);
    requireFreeName(name.owner, name.name, catalog_internal::kTableNamespace, name.line);

    std::string decls;
    for (const ColumnSpec& column : columns)
        decls += (decls.empty() ? "" : ", ") + physicalColumnDecl(column.desc, column.defaultSql);
    exec(db_, "CREATE TABLE " + quoteIdentifier(table.physicalName) + " (" + decls + ")");
    table.objectId = catalog_internal::insertObject(catalog_, name.owner, name.name, "TABLE",
                                                    catalog_internal::kTableNamespace, temporary, false);
    std::optional<std::string> tablespace = storage.tablespace;
    if (!tablespace && !temporary) {
        Statement user(db_, "SELECT DEFAULT_TABLESPACE FROM \"SYS.USER$\" WHERE NAME = ?1");
        user.bind(1, name.owner);
        tablespace = user.step() ? user.text(0) : std::string("USERS");
    }
    Statement tab(
        db_,
        "INSERT INTO \"SYS.TAB$\" (OBJ_ID, TABLESPACE_NAME, PCT_FREE, PCT_USED, INI_TRANS, MAX_TRANS,"
        " INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE, FREELISTS, FREELIST_GROUPS,"
        " LOGGING, CACHE, BUFFER_POOL, COMPRESSION, ROW_MOVEMENT, DURATION, MONITORING, READ_ONLY)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20,"
        " 'NO')");
    auto num = [](const std::optional<long long>& v) {
        return v ? std::optional<std::string>(std::to_string(*v)) : std::optional<std::string>();
    };
    auto orDefault = [&](const std::optional<long long>& v, long long fallback) {
        return temporary && !v ? std::optional<std::string>()
                               : std::optional<std::string>(std::to_string(v ? *v : fallback));
    };
    tab.bind(1, table.objectId)
        .bind(2, temporary ? std::optional<std::string>() : tablespace)
        .bind(3, orDefault(storage.pctFree, 10))
        .bind(4, num(storage.pctUsed))
        .bind(5, orDefault(storage.iniTrans, 1))
        .bind(6, orDefault(storage.maxTrans, 255))
        .bind(7, orDefault(storage.initialExtent, 65536))
        .bind(8, orDefault(storage.nextExtent, 1048576))
        .bind(9, orDefault(storage.minExtents, 1))
        .bind(10, orDefault(storage.maxExtents, 2147483645))
        .bind(11, num(storage.pctIncrease))
        .bind(12, num(storage.freelists))
        .bind(13, num(storage.freelistGroups))
        .bind(14, temporary ? std::string("NO") : storage.logging.value_or("YES"))
        .bind(15, storage.cache.value_or("    N"))
        .bind(16, temporary ? std::optional<std::string>()
                            : std::optional<std::string>(storage.bufferPool.value_or("DEFAULT")))
        .bind(17, temporary ? std::optional<std::string>()
                            : std::optional<std::string>(storage.compression.value_or("DISABLED")))
        .bind(18, storage.rowMovement.value_or("DISABLED"))
        .bind(19, temporary ? std::optional<std::string>(storage.onCommit.value_or("SYS$TRANSACTION"))
                            : std::optional<std::string>())
        .bind(20, storage.monitoring.value_or("YES"))
        .run();
    int position = 0;
    for (ColumnSpec& column : columns)
        catalog_internal::insertColumn(catalog_, table.objectId, ++position, column.desc, column.defaultSql);
    if (cluster) StoredCodeDdl(*this).placeTableInCluster(table, *cluster);
    if (query) {
        std::string targets;
        for (const ColumnSpec& column : columns)
            targets += (targets.empty() ? "" : ", ") + quoteIdentifier(column.desc.name);
        exec(db_, "INSERT INTO " + quoteIdentifier(table.physicalName) + " (" + targets +
                      ") SELECT * FROM (" + query->sql + ")");
    }
    // Keys first, so that a foreign key may reference a key of the same statement.
    std::stable_sort(constraints.begin(), constraints.end(),
                     [](const ConstraintDefinition& a, const ConstraintDefinition& b) {
                         auto rank = [](const ConstraintDefinition& s) {
                             return s.notNull ? 0 : s.type == 'P' ? 1 : s.type == 'U' ? 2 : 3;
                         };
                         return rank(a) < rank(b);
                     });
    for (const ConstraintDefinition& definition : constraints)
        addConstraint(table, definition, query.has_value());
    rebuildRelatedEnforcement(table);
    return {"CREATE TABLE", std::nullopt};
}

// ---------------------------------------------------------------------------
// ALTER TABLE

DdlResult DdlExecutor::alterTable() {
    DdlCursor& c = cursor_;
    QualifiedName name = parseQualifiedName();
    ObjectRef table = requireTable(name);
    bool any = false;
    while (!c.atEnd()) {
        any = true;
        if (c.acceptWord("ADD")) {
            alterAdd(table);
        } else if (c.acceptWord("MODIFY")) {
            alterModify(table);
        } else if (c.acceptWord("DROP")) {
            alterDrop(table);
        } else if (c.acceptWord("RENAME")) {
            alterRename(table);
        } else if (c.acceptWord("ENABLE") || c.acceptWord("DISABLE")) {
            bool enable = c.tokens()[c.position() - 1].isWord("ENABLE");
            if (c.acceptWords({"ALL", "TRIGGERS"})) {
                Statement triggers(db_, "UPDATE \"SYS.TRIGGER$\" SET STATUS = ?2 WHERE TABLE_OBJ_ID = ?1");
                triggers.bind(1, table.objectId).bind(2, enable ? "ENABLED" : "DISABLED").run();
            } else {
                alterConstraintState(table, enable);
            }
        } else {
            StorageSpec storage;
            if (!parseStorageClause(storage, false)) throw c.error(1735);
            while (parseStorageClause(storage, false)) {
            }
            Statement update(
                db_,
                "UPDATE \"SYS.TAB$\" SET PCT_FREE = coalesce(?2, PCT_FREE), PCT_USED = coalesce(?3,"
                " PCT_USED), INI_TRANS = coalesce(?4, INI_TRANS), MAX_TRANS = coalesce(?5, MAX_TRANS),"
                " LOGGING = coalesce(?6, LOGGING), CACHE = coalesce(?7, CACHE), ROW_MOVEMENT ="
                " coalesce(?8, ROW_MOVEMENT), MONITORING = coalesce(?9, MONITORING) WHERE OBJ_ID = ?1");
            auto num = [](const std::optional<long long>& v) {
                return v ? std::optional<std::string>(std::to_string(*v)) : std::optional<std::string>();
            };
            update.bind(1, table.objectId)
                .bind(2, num(storage.pctFree))
                .bind(3, num(storage.pctUsed))
                .bind(4, num(storage.iniTrans))
                .bind(5, num(storage.maxTrans))
                .bind(6, storage.logging)
                .bind(7, storage.cache)
                .bind(8, storage.rowMovement)
                .bind(9, storage.monitoring)
                .run();
        }
        table = *catalog_.findObject(table.owner, table.name);
    }
    if (!any) throw c.error(1735);
    catalog_internal::touchObject(catalog_, table.objectId);
    rebuildRelatedEnforcement(table);
    return {"ALTER TABLE", std::nullopt};
}

void DdlExecutor::alterAdd(ObjectRef& table) {
    DdlCursor& c = cursor_;
    bool list = c.acceptOp("(");
    std::vector<ColumnSpec> newColumns;
    std::vector<ConstraintDefinition> constraints;
    do {
        if (isConstraintStart(c)) {
            constraints.push_back(parseOutOfLineConstraint());
        } else {
            c.acceptWord("COLUMN");
            ColumnSpec column = parseColumn(table, constraints);
            if (!column.typeGiven) throw oracle::oraError(2263, {}, column.line);
            if (hasColumn(table, column.desc.name)) throw oracle::oraError(1430, {}, column.line);
            for (const ColumnSpec& other : newColumns)
                if (other.desc.name == column.desc.name) throw oracle::oraError(957, {}, column.line);
            newColumns.push_back(column);
        }
    } while (list && c.acceptOp(","));
    if (list) c.expectOp(")");
    if (!newColumns.empty()) {
        bool hasRows = tableHasRows(db_, table.physicalName);
        for (const ConstraintDefinition& definition : constraints) {
            if (!definition.notNull || !hasRows || !definition.enabled) continue;
            for (const ColumnSpec& column : newColumns)
                if (column.desc.name == definition.columns.front() && column.defaultSql.empty())
                    throw oracle::oraError(1758, {}, definition.line);
        }
        std::vector<std::pair<std::string, std::string>> copies;
        for (const ColumnDesc& column : table.columns)
            copies.emplace_back(column.name, quoteIdentifier(column.name));
        int position = static_cast<int>(table.columns.size());
        for (const ColumnSpec& column : newColumns) {
            catalog_internal::insertColumn(catalog_, table.objectId, ++position, column.desc,
                                           column.defaultSql);
            table.columns.push_back(column.desc);
        }
        rebuildPhysicalTable(table, copies);
    }
    std::stable_sort(constraints.begin(), constraints.end(),
                     [](const ConstraintDefinition& a, const ConstraintDefinition& b) {
                         auto rank = [](const ConstraintDefinition& s) {
                             return s.type == 'P' ? 0 : s.type == 'U' ? 1 : 2;
                         };
                         return rank(a) < rank(b);
                     });
    for (const ConstraintDefinition& definition : constraints)
        addConstraint(table, definition, true);
}

void DdlExecutor::alterModify(ObjectRef& table) {
    DdlCursor& c = cursor_;
    if (c.acceptWord("CONSTRAINT")) {
        int line = c.peek().line;
        std::string constraintName = c.identifier();
        auto id = constraintIdByName(table.owner, constraintName);
        if (!id) throw oracle::oraError(2443, {}, line);
        ConstraintDefinition state;
        parseConstraintState(state);
        setConstraintEnabled(table, *id, state.enabled, false, line);
        return;
    }
    bool list = c.acceptOp("(");
    bool rebuild = false;
    std::vector<std::pair<std::string, std::string>> copies;
    for (const ColumnDesc& column : table.columns)
        copies.emplace_back(column.name, quoteIdentifier(column.name));
    std::vector<ConstraintDefinition> constraints;
    do {
        int line = c.peek().line;
        std::string columnName = c.identifier();
        const ColumnDesc* current = nullptr;
        for (const ColumnDesc& column : table.columns)
            if (column.name == columnName) current = &column;
        if (!current) throw OracleError::ora(904, "\"" + columnName + "\": invalid identifier", line);
        ColumnSpec definition;
        definition.desc = *current;
        bool typeGiven = false, defaultGiven = false;
        if (!(c.isOp(",") || c.isOp(")") || c.atEnd() || isConstraintStart(c) || c.isWord("NOT") ||
              c.isWord("NULL") || c.isWord("DEFAULT"))) {
            int typeLine = c.peek().line;
            ColumnDesc type = parseDataType();
            type.name = columnName;
            type.defaultText = current->defaultText;
            type.nullable = current->nullable;
            typeGiven = true;
            bool hasData = catalog_sql::queryText(
                               db_, "SELECT 1 FROM " + quoteIdentifier(table.physicalName) + " WHERE " +
                                        quoteIdentifier(columnName) + " IS NOT NULL LIMIT 1")
                               .has_value();
            auto family = [](const std::string& t) -> std::string {
                if (t == "VARCHAR2" || t == "CHAR" || t == "NVARCHAR2" || t == "NCHAR") return "CHAR";
                if (t == "NUMBER" || t == "FLOAT") return "NUMBER";
                return t;
            };
            if (hasData) {
                if (family(type.dataType) != family(current->dataType))
                    throw oracle::oraError(1439, {}, typeLine);
                if (isCharacterType(type.dataType) && type.charLength < current->charLength) {
                    auto longest =
                        catalog_sql::queryText(db_, "SELECT max(length(" + quoteIdentifier(columnName) +
                                                        ")) FROM " + quoteIdentifier(table.physicalName));
                    if (longest && std::stoi(*longest) > type.charLength)
                        throw OracleError::ora(
                            1441, "cannot decrease column length because some value is too big", typeLine);
                }
                if (type.dataType == "NUMBER" && current->dataType == "NUMBER" &&
                    ((type.precision && (!current->precision || *type.precision < *current->precision)) ||
                     (type.scale.value_or(0) != current->scale.value_or(0) && current->precision)))
                    throw OracleError::ora(
                        1440, "column to be modified must be empty to decrease precision or scale", typeLine);
            }
            definition.desc = type;
        }
        if (c.acceptWord("DEFAULT")) {
            parseDefault(definition, table);
            defaultGiven = true;
        }
        std::vector<ConstraintDefinition> inline_;
        while (parseInlineConstraint(columnName, inline_)) {
        }
        bool explicitNull = c.tokens()[c.position() - 1].isWord("NULL") &&
                            !c.tokens()[c.position() - 2].isWord("NOT") && inline_.empty() && !defaultGiven;
        if (typeGiven || defaultGiven) {
            Statement update(db_,
                             "UPDATE \"SYS.COL$\" SET DATA_TYPE = ?3, DATA_LENGTH = ?4, DATA_PRECISION = ?5,"
                             " DATA_SCALE = ?6, CHAR_LENGTH = ?7, CHAR_USED = ?8, DATA_DEFAULT = ?9,"
                             " DEFAULT_SQL = ?10 WHERE OBJ_ID = ?1 AND NAME = ?2");
            bool character = isCharacterType(definition.desc.dataType);
            update.bind(1, table.objectId)
                .bind(2, columnName)
                .bind(3, definition.desc.dataType)
                .bind(4, definition.desc.dataLength)
                .bind(5, definition.desc.precision)
                .bind(6, definition.desc.scale)
                .bind(7, character ? definition.desc.charLength : 0);
            if (character)
                update.bind(8, definition.desc.charSemantics ? "C" : "B");
            else
                update.bindNull(8);
            update.bind(9, definition.desc.defaultText);
            if (defaultGiven) {
                if (definition.defaultSql.empty())
                    update.bindNull(10);
                else
                    update.bind(10, definition.defaultSql);
            } else {
                Statement keep(db_, "SELECT DEFAULT_SQL FROM \"SYS.COL$\" WHERE OBJ_ID = ?1 AND NAME = ?2");
                keep.bind(1, table.objectId).bind(2, columnName);
                keep.step();
                update.bind(10, keep.optText(0));
            }
            update.run();
            rebuild = true;
        }
        std::vector<ConstraintDesc> existing = catalog_.constraintsOf(table.owner, table.name);
        for (const ConstraintDefinition& constraint : inline_) {
            if (constraint.notNull) {
                for (const ConstraintDesc& desc : existing)
                    if (desc.notNullColumn == columnName && desc.enabled)
                        throw oracle::oraError(1442, {}, constraint.line);
            }
            constraints.push_back(constraint);
        }
        if (explicitNull) {
            bool dropped = false;
            for (const ConstraintDesc& desc : existing) {
                if (desc.notNullColumn == columnName) {
                    dropConstraintRows(desc.id);
                    dropped = true;
                }
            }
            if (!dropped) throw oracle::oraError(1451, {}, line);
        }
    } while (list && c.acceptOp(","));
    if (list) c.expectOp(")");
    if (rebuild) {
        table = *catalog_.findObject(table.owner, table.name);
        rebuildPhysicalTable(table, copies);
    }
    for (const ConstraintDefinition& definition : constraints)
        addConstraint(table, definition, true);
}

void DdlExecutor::alterDrop(ObjectRef& table) {
    DdlCursor& c = cursor_;
    int line = c.peek().line;
    std::vector<long long> toDrop;
    bool cascade = false;
    auto childrenOf = [&](long long keyId) {
        std::vector<long long> ids;
        Statement children(db_, "SELECT CON_ID FROM \"SYS.CON$\" WHERE R_CON_ID = ?1");
        children.bind(1, keyId);
        while (children.step())
            ids.push_back(children.integer(0));
        return ids;
    };
    std::vector<ConstraintDesc> constraints = catalog_.constraintsOf(table.owner, table.name);
    if (c.acceptWord("CONSTRAINT")) {
        std::string constraintName = c.identifier();
        cascade = c.acceptWord("CASCADE");
        const ConstraintDesc* found = nullptr;
        for (const ConstraintDesc& desc : constraints)
            if (desc.name == constraintName) found = &desc;
        if (!found) throw oracle::oraError(2443, {}, line);
        toDrop.push_back(found->id);
    } else if (c.acceptWords({"PRIMARY", "KEY"}) || c.acceptWord("UNIQUE")) {
        bool primary = c.tokens()[c.position() - 1].isWord("KEY");
        std::vector<std::string> columns;
        if (!primary) columns = parseColumnList();
        cascade = c.acceptWord("CASCADE");
        const ConstraintDesc* found = nullptr;
        for (const ConstraintDesc& desc : constraints)
            if ((primary && desc.type == 'P') || (!primary && desc.type == 'U' && desc.columns == columns))
                found = &desc;
        if (!found) throw oracle::oraError(2441, {}, line);
        toDrop.push_back(found->id);
    } else {
        std::vector<std::string> columns;
        if (c.acceptWord("COLUMN"))
            columns.push_back(c.identifier());
        else if (c.isOp("("))
            columns = parseColumnList();
        else
            throw c.error(905);
        if (c.acceptWords({"CASCADE", "CONSTRAINTS"})) cascade = true;
        for (const std::string& column : columns)
            if (!hasColumn(table, column))
                throw OracleError::ora(904, "\"" + column + "\": invalid identifier", line);
        if (columns.size() >= table.columns.size()) throw oracle::oraError(12983, {}, line);
        std::set<std::string> dropping(columns.begin(), columns.end());
        for (const ConstraintDesc& desc : constraints) {
            bool touches = false, others = false;
            for (const std::string& column : desc.columns)
                (dropping.count(column) ? touches : others) = true;
            if (!touches) continue;
            if (others && !cascade) throw oracle::oraError(12991, {}, line);
            if ((desc.type == 'P' || desc.type == 'U') && !childrenOf(desc.id).empty() && !cascade)
                throw oracle::oraError(12992, {}, line);
            for (long long child : childrenOf(desc.id))
                toDrop.push_back(child);
            toDrop.push_back(desc.id);
        }
        for (long long id : toDrop)
            dropConstraintRows(id);
        // Plain indexes on the column go with it.
        Statement indexes(
            db_,
            "SELECT DISTINCT i.OBJ_ID, i.PHYSICAL_NAME FROM \"SYS.IND$\" i JOIN \"SYS.ICOL$\" ic"
            " ON ic.OBJ_ID = i.OBJ_ID WHERE i.TABLE_OBJ_ID = ?1 AND ic.COLUMN_NAME = ?2");
        for (const std::string& column : columns) {
            indexes.bind(1, table.objectId).bind(2, column);
            std::vector<std::pair<long long, std::optional<std::string>>> found;
            while (indexes.step())
                found.emplace_back(indexes.integer(0), indexes.optText(1));
            indexes.reset();
            for (const auto& [id, physical] : found) {
                if (physical) exec(db_, "DROP INDEX IF EXISTS " + quoteIdentifier(*physical));
                catalog_internal::deleteObjectRows(catalog_, id);
            }
            Statement removeColumn(db_, "DELETE FROM \"SYS.COL$\" WHERE OBJ_ID = ?1 AND NAME = ?2");
            removeColumn.bind(1, table.objectId).bind(2, column).run();
            Statement removeComment(db_, "DELETE FROM \"SYS.COM$\" WHERE OBJ_ID = ?1 AND COL_NAME = ?2");
            removeComment.bind(1, table.objectId).bind(2, column).run();
        }
        // Renumber COLUMN_ID 1..n in the old order.
        {
            std::vector<std::string> remaining;
            Statement order(db_, "SELECT NAME FROM \"SYS.COL$\" WHERE OBJ_ID = ?1 ORDER BY COL_ID");
            order.bind(1, table.objectId);
            while (order.step())
                remaining.push_back(order.text(0));
            Statement renumber(db_, "UPDATE \"SYS.COL$\" SET COL_ID = ?3 WHERE OBJ_ID = ?1 AND NAME = ?2");
            int position = 0;
            for (const std::string& column : remaining) {
                renumber.bind(1, table.objectId).bind(2, column).bind(3, ++position).run();
                renumber.reset();
            }
        }
        std::vector<std::pair<std::string, std::string>> copies;
        for (const ColumnDesc& column : table.columns)
            if (!dropping.count(column.name)) copies.emplace_back(column.name, quoteIdentifier(column.name));
        table = *catalog_.findObject(table.owner, table.name);
        rebuildPhysicalTable(table, copies);
        return;
    }
    c.acceptWord("KEEP") || c.acceptWord("DROP");
    c.acceptWord("INDEX");
    std::vector<long long> all;
    for (long long id : toDrop) {
        std::vector<long long> children = childrenOf(id);
        children.erase(std::remove(children.begin(), children.end(), id), children.end());
        if (!children.empty() && !cascade) throw oracle::oraError(2273, {}, line);
        all.insert(all.end(), children.begin(), children.end());
        all.push_back(id);
    }
    std::set<std::pair<std::string, std::string>> affected;
    for (long long id : all) {
        Statement owner(
            db_,
            "SELECT o.OWNER, o.NAME FROM \"SYS.CON$\" c JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = c.OBJ_ID"
            " WHERE c.CON_ID = ?1");
        owner.bind(1, id);
        if (owner.step()) affected.insert({owner.text(0), owner.text(1)});
        dropConstraintRows(id);
    }
    for (const auto& [owner, name] : affected)
        catalog_.rebuildEnforcement(owner, name);
}

void DdlExecutor::alterRename(ObjectRef& table) {
    DdlCursor& c = cursor_;
    if (c.acceptWord("TO")) {
        int line = c.peek().line;
        std::string newName = c.identifier(903, "invalid table name");
        requireFreeName(table.owner, newName, catalog_internal::kTableNamespace, line);
        std::string newPhysical = physicalName(table.owner, newName);
        {
            LegacyAlterScope legacy(db_);
            // Our enforcement triggers carry the old name; they are rebuilt below.
            std::vector<std::string> triggers;
            Statement query(db_,
                            "SELECT name FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1"
                            " AND name LIKE 'ORV$%'");
            query.bind(1, table.physicalName);
            while (query.step())
                triggers.push_back(query.text(0));
            for (const std::string& trigger : triggers)
                exec(db_, "DROP TRIGGER " + quoteIdentifier(trigger));
            exec(db_, "ALTER TABLE " + quoteIdentifier(table.physicalName) + " RENAME TO " +
                          quoteIdentifier(newPhysical));
        }
        Statement update(db_, "UPDATE \"SYS.OBJ$\" SET NAME = ?2 WHERE OBJ_ID = ?1");
        update.bind(1, table.objectId).bind(2, newName).run();
        table = *catalog_.findObject(table.owner, newName);
        return;
    }
    if (c.acceptWord("CONSTRAINT")) {
        int line = c.peek().line;
        std::string from = c.identifier();
        c.expectWord("TO");
        std::string to = c.identifier();
        auto id = constraintIdByName(table.owner, from);
        if (!id) throw oracle::oraError(23292, {}, line);
        if (constraintIdByName(table.owner, to)) throw oracle::oraError(2264, {}, line);
        Statement update(db_, "UPDATE \"SYS.CON$\" SET NAME = ?2, GENERATED = 'USER NAME' WHERE CON_ID = ?1");
        update.bind(1, *id).bind(2, to).run();
        return;
    }
    c.expectWord("COLUMN");
    int line = c.peek().line;
    std::string from = c.identifier();
    c.expectWord("TO");
    std::string to = c.identifier();
    if (!hasColumn(table, from)) throw OracleError::ora(904, "\"" + from + "\": invalid identifier", line);
    if (hasColumn(table, to)) throw oracle::oraError(957, {}, line);
    std::string id = std::to_string(table.objectId);
    auto rename = [&](const std::string& sql) {
        Statement update(db_, sql);
        update.bind(1, table.objectId).bind(2, from).bind(3, to).run();
    };
    rename("UPDATE \"SYS.COL$\" SET NAME = ?3 WHERE OBJ_ID = ?1 AND NAME = ?2");
    rename("UPDATE \"SYS.COM$\" SET COL_NAME = ?3 WHERE OBJ_ID = ?1 AND COL_NAME = ?2");
    rename(
        "UPDATE \"SYS.CCOL$\" SET COLUMN_NAME = ?3 WHERE COLUMN_NAME = ?2 AND CON_ID IN"
        " (SELECT CON_ID FROM \"SYS.CON$\" WHERE OBJ_ID = ?1)");
    rename(
        "UPDATE \"SYS.ICOL$\" SET COLUMN_NAME = ?3 WHERE COLUMN_NAME = ?2 AND OBJ_ID IN"
        " (SELECT OBJ_ID FROM \"SYS.IND$\" WHERE TABLE_OBJ_ID = ?1)");
    // Check conditions name the column: rewrite those tokens.
    for (const ConstraintDesc& desc : catalog_.constraintsOf(table.owner, table.name)) {
        if (desc.type != 'C') continue;
        std::vector<Token> tokens = tokenize(desc.searchCondition);
        std::string text;
        std::size_t last = 0;
        for (const Token& token : tokens) {
            if (token.kind == Token::Kind::End) break;
            if ((token.kind == Token::Kind::Identifier || token.kind == Token::Kind::QuotedIdentifier) &&
                token.value == from) {
                text += desc.searchCondition.substr(last, token.offset - last);
                bool plain = !to.empty() && std::all_of(to.begin(), to.end(), [](char ch) {
                    return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '$' ||
                           ch == '#';
                });
                text += token.kind == Token::Kind::QuotedIdentifier || !plain ? quoteIdentifier(to) : to;
                last = token.offset + token.text.size();
            }
        }
        text += desc.searchCondition.substr(last);
        Statement update(db_, "UPDATE \"SYS.CON$\" SET SEARCH_CONDITION = ?2 WHERE CON_ID = ?1");
        update.bind(1, desc.id).bind(2, text).run();
    }
    std::vector<std::pair<std::string, std::string>> copies;
    for (const ColumnDesc& column : table.columns)
        copies.emplace_back(column.name == from ? to : column.name, quoteIdentifier(column.name));
    table = *catalog_.findObject(table.owner, table.name);
    rebuildPhysicalTable(table, copies);
}

void DdlExecutor::alterConstraintState(ObjectRef& table, bool enable) {
    DdlCursor& c = cursor_;
    c.acceptWord("VALIDATE") || c.acceptWord("NOVALIDATE");
    int line = c.peek().line;
    std::vector<ConstraintDesc> constraints = catalog_.constraintsOf(table.owner, table.name);
    std::optional<long long> id;
    if (c.acceptWord("CONSTRAINT")) {
        std::string constraintName = c.identifier();
        for (const ConstraintDesc& desc : constraints)
            if (desc.name == constraintName) id = desc.id;
        if (!id) {
            if (enable)
                throw OracleError::ora(
                    2430, "cannot enable constraint (" + constraintName + ") - no such constraint", line);
            throw OracleError::ora(
                2431, "cannot disable constraint (" + constraintName + ") - no such constraint", line);
        }
    } else if (c.acceptWords({"PRIMARY", "KEY"})) {
        for (const ConstraintDesc& desc : constraints)
            if (desc.type == 'P') id = desc.id;
        if (!id) throw oracle::oraError(2441, {}, line);
    } else if (c.acceptWord("UNIQUE")) {
        std::vector<std::string> columns = parseColumnList();
        for (const ConstraintDesc& desc : constraints)
            if (desc.type == 'U' && desc.columns == columns) id = desc.id;
        if (!id) throw oracle::oraError(2442, {}, line);
    } else if (c.acceptWords({"ROW", "MOVEMENT"}) || c.acceptWords({"TABLE", "LOCK"}) ||
               c.acceptWords({"ALL", "TRIGGERS"})) {
        return;
    } else {
        throw c.error(1735);
    }
    bool cascade = c.acceptWord("CASCADE");
    c.acceptWord("KEEP") || c.acceptWord("DROP");
    c.acceptWord("INDEX");
    setConstraintEnabled(table, *id, enable, cascade, line);
}

// ---------------------------------------------------------------------------
// DROP and TRUNCATE TABLE

DdlResult DdlExecutor::dropTable() {
    DdlCursor& c = cursor_;
    QualifiedName name = parseQualifiedName();
    bool cascade = c.acceptWords({"CASCADE", "CONSTRAINTS"});
    c.acceptWord("PURGE");
    c.expectEnd();
    ObjectRef table = requireTable(name);
    {
        Statement container(db_, "SELECT 1 FROM \"SYS.MVIEW$\" WHERE TABLE_OBJ_ID = ?1");
        container.bind(1, table.objectId);
        if (container.step())
            throw OracleError::ora(
                12083,
                "must use DROP MATERIALIZED VIEW to drop \"" + table.owner + "\".\"" + table.name + "\"",
                name.line);
    }
    std::vector<long long> foreign;
    std::set<std::pair<std::string, std::string>> related;
    {
        Statement children(
            db_,
            "SELECT c.CON_ID, o.OWNER, o.NAME FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" k ON k.CON_ID ="
            " c.R_CON_ID JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = c.OBJ_ID WHERE k.OBJ_ID = ?1 AND c.OBJ_ID <> ?1");
        children.bind(1, table.objectId);
        while (children.step()) {
            foreign.push_back(children.integer(0));
            related.insert({children.text(1), children.text(2)});
        }
        Statement parents(
            db_,
            "SELECT DISTINCT o.OWNER, o.NAME FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" k ON k.CON_ID ="
            " c.R_CON_ID JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = k.OBJ_ID WHERE c.OBJ_ID = ?1 AND k.OBJ_ID <> ?1");
        parents.bind(1, table.objectId);
        while (parents.step())
            related.insert({parents.text(0), parents.text(1)});
    }
    if (!foreign.empty() && !cascade) throw oracle::oraError(2449, {}, name.line);
    for (long long id : foreign)
        dropConstraintRows(id);
    exec(db_, "DROP TABLE " + quoteIdentifier(table.physicalName));
    catalog_internal::deleteObjectRows(catalog_, table.objectId);
    for (const auto& [owner, tableName] : related)
        catalog_.rebuildEnforcement(owner, tableName);
    return {"DROP TABLE", std::nullopt};
}

DdlResult DdlExecutor::truncateTable() {
    DdlCursor& c = cursor_;
    QualifiedName name = parseQualifiedName();
    if (c.acceptWord("DROP") || c.acceptWord("REUSE")) c.expectWord("STORAGE");
    c.expectEnd();
    ObjectRef table = requireTable(name);
    Statement children(db_,
                       "SELECT 1 FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" k ON k.CON_ID = c.R_CON_ID"
                       " WHERE k.OBJ_ID = ?1 AND c.OBJ_ID <> ?1 AND c.STATUS = 'ENABLED'");
    children.bind(1, table.objectId);
    if (children.step()) throw oracle::oraError(2266, {}, name.line);
    std::vector<std::string> triggers;
    Statement query(
        db_, "SELECT name FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 AND name LIKE 'ORV$%'");
    query.bind(1, table.physicalName);
    while (query.step())
        triggers.push_back(query.text(0));
    for (const std::string& trigger : triggers)
        exec(db_, "DROP TRIGGER " + quoteIdentifier(trigger));
    exec(db_, "DELETE FROM " + quoteIdentifier(table.physicalName));
    catalog_.rebuildEnforcement(table.owner, table.name);
    catalog_internal::touchObject(catalog_, table.objectId);
    return {"TRUNCATE TABLE", std::nullopt};
}

}  // namespace orv::localdb
