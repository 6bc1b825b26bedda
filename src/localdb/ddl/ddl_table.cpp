// CREATE, DROP and TRUNCATE TABLE, and the physical SQLite tables behind
// Oracle tables. CREATE TABLE is parsed into a CreateTableStatement, which is
// then applied to the stores and the physical table.

#include <algorithm>
#include <set>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/materialized_view_store.h"
#include "localdb/ddl/ddl_executor.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/ddl/table_ddl_support.h"
#include "localdb/session/session_state.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using oracle::OracleError;
using table_ddl::isConstraintStart;

// The parsed form of one CREATE TABLE. parseCreateTable fills it, parseCreateTableQuery may
// replace its columns, and applyCreateTable turns it into the physical table and catalog rows.
// table.columns always holds the desc of each entry in columns, in the same order.
struct CreateTableStatement {
    DdlExecutor::QualifiedName name;
    bool temporary = false;
    ObjectRef table;  // owner, name, physical name and columns; no id yet
    std::vector<ColumnSpec> columns;
    std::vector<ConstraintDefinition> constraints;
    StorageSpec storage;
    std::optional<ClusterPlacement> cluster;
    // Set only for AS SELECT. Its presence makes applyCreateTable copy the query's rows, and it is
    // passed on to addConstraint.
    std::optional<Translation> query;  // AS SELECT
    bool indexOrganized = false;       // ORGANIZATION INDEX
    std::optional<PartitioningRow> partitioning;
};

namespace {

// Renders a present number as decimal text and keeps absence as nullopt, so 65536 gives "65536"
// and an unset value gives no text.
std::optional<std::string> numberText(const std::optional<long long>& value) {
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
}

// The table row of a new table: the storage clauses given, Oracle's
// defaults for the rest; temporary tables show no segment attributes.
TableRow tableRowFor(long long id, const StorageSpec& storage, bool temporary,
                     const std::optional<std::string>& tablespace) {
    // A temporary table leaves an unset attribute null instead of taking the fallback, while a
    // given value is always kept. With no PCTFREE, a permanent table gets "10" and a temporary one
    // gets null.
    auto orDefault = [&](const std::optional<long long>& value, long long fallback) {
        return temporary && !value ? std::nullopt : numberText(value.value_or(fallback));
    };
    TableRow row;
    row.id = id;
    row.tablespace = temporary ? std::nullopt : tablespace;
    row.pctFree = orDefault(storage.pctFree, 10);
    // PCTUSED, PCTINCREASE, FREELISTS and FREELIST GROUPS have no fallback: they are null unless
    // written, for both kinds of table.
    row.pctUsed = numberText(storage.pctUsed);
    row.iniTrans = orDefault(storage.iniTrans, 1);
    row.maxTrans = orDefault(storage.maxTrans, 255);
    row.initialExtent = orDefault(storage.initialExtent, 65536);
    row.nextExtent = orDefault(storage.nextExtent, 1048576);
    row.minExtents = orDefault(storage.minExtents, 1);
    row.maxExtents = orDefault(storage.maxExtents, 2147483645);
    row.pctIncrease = numberText(storage.pctIncrease);
    row.freelists = numberText(storage.freelists);
    row.freelistGroups = numberText(storage.freelistGroups);
    row.logging = temporary ? std::string("NO") : storage.logging.value_or("YES");
    // The cache text carries four leading spaces. CACHE and NOCACHE in parseStorageClause write
    // the same padded form, so the two must stay alike.
    row.cache = storage.cache.value_or("    N");
    if (!temporary) {
        row.bufferPool = storage.bufferPool.value_or("DEFAULT");
        row.compression = storage.compression.value_or("DISABLED");
    }
    row.rowMovement = storage.rowMovement.value_or("DISABLED");
    // Only temporary tables get a duration. ON COMMIT DELETE ROWS is stored as SYS$TRANSACTION,
    // PRESERVE ROWS as SYS$SESSION, and an absent clause as SYS$TRANSACTION.
    if (temporary) row.duration = storage.onCommit.value_or("SYS$TRANSACTION");
    row.monitoring = storage.monitoring.value_or("YES");
    return row;
}

}  // namespace

// ---------------------------------------------------------------------------
// Physical tables

std::string DdlExecutor::physicalColumnDecl(const ColumnDesc& column, const std::string& defaultSql) const {
    // Builds the column declaration for the SQLite table: quoted name, declared type and an
    // optional default. The default is wrapped in parentheses because SQLite accepts an arbitrary
    // expression as a default only in that form.
    std::string decl = quoteIdentifier(column.name) + " " + declaredType(column);
    if (!defaultSql.empty()) decl += " DEFAULT (" + defaultSql + ")";
    return decl;
}

// Creates again each physical index catalogued for the table, in column order with DESC where set.
// IF NOT EXISTS leaves indexes that already exist alone. An unknown id does nothing.
void DdlExecutor::recreateIndexes(long long tableId) {
    std::optional<ObjectRow> table = objects_.byId(tableId);
    if (!table) return;
    const std::string physicalTable = quoteIdentifier(physicalName(table->owner, table->name));
    for (const IndexDefinition& index : indexes_.physicalIndexesOf(tableId)) {
        std::string list;
        for (const IndexColumn& column : index.columns)
            list += (list.empty() ? "" : ", ") + quoteIdentifier(column.name) +
                    (column.descending ? " DESC" : "");
        exec(db_, std::string("CREATE ") + (index.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
                      quoteIdentifier(index.physicalName) + " ON " + physicalTable + " (" + list + ")");
    }
}

// Replaces the physical table with one declared from the catalog's current columns. It builds a
// scratch table named physicalName + "$REBUILD", copies the rows, drops the original and renames
// the scratch table into its place. copies pairs a target column with a source SQL expression.
// Target columns not listed take their declared defaults.
void DdlExecutor::rebuildPhysicalTable(const ObjectRef& table,
                                       const std::vector<std::pair<std::string, std::string>>& copies) {
    std::string decls;
    for (const StoredColumn& column : tables_.columns(table.objectId))
        decls += (decls.empty() ? "" : ", ") + physicalColumnDecl(column.desc, column.defaultSql);
    const std::string physical = quoteIdentifier(table.physicalName);
    const std::string scratch = quoteIdentifier(table.physicalName + "$REBUILD");
    table_ddl::LegacyAlterScope legacy(db_);
    // Removes a scratch table left by an earlier rebuild, so the CREATE below does not fail on an
    // existing name.
    exec(db_, "DROP TABLE IF EXISTS " + scratch);
    exec(db_, "CREATE TABLE " + scratch + " (" + decls + ")");
    std::string targets = "rowid", sources = "rowid";
    // rowid is always copied first so rows keep their rowids. For example, copies {("B", "\"B\""),
    // ("C", "NULL")} gives INSERT INTO scratch (rowid, "B", "C") SELECT rowid, "B", NULL FROM the
    // old table.
    for (const auto& [target, source] : copies) {
        targets += ", " + quoteIdentifier(target);
        sources += ", " + source;
    }
    exec(db_, "INSERT INTO " + scratch + " (" + targets + ") SELECT " + sources + " FROM " + physical);
    // Dropping the old table also drops its SQLite indexes. That is why recreateIndexes runs after
    // the rename.
    exec(db_, "DROP TABLE " + physical);
    exec(db_, "ALTER TABLE " + scratch + " RENAME TO " + physical);
    recreateIndexes(table.objectId);
}

void DdlExecutor::rebuildRelatedEnforcement(const ObjectRef& table) {
    // The table itself plus each table tied to it by constraints. The set removes duplicates, so
    // each table's enforcement is rebuilt once.
    std::set<TableName> tables = {{table.owner, table.name}};
    for (const TableName& related : constraints_.relatedTables(table.objectId))
        tables.insert(related);
    for (const auto& [owner, name] : tables)
        catalog_.rebuildEnforcement(owner, name);
}

// ---------------------------------------------------------------------------
// CREATE TABLE

DdlResult DdlExecutor::createTable(bool temporary) {
    // The whole statement is parsed first. The physical table and catalog rows are written only by
    // applyCreateTable, so a syntax error leaves no table behind.
    CreateTableStatement statement = parseCreateTable(temporary);
    applyCreateTable(statement);
    return {"CREATE TABLE", std::nullopt};
}

CreateTableStatement DdlExecutor::parseCreateTable(bool temporary) {
    DdlCursor& c = cursor_;
    CreateTableStatement statement;
    statement.temporary = temporary;
    statement.name = parseQualifiedName();
    const QualifiedName& name = statement.name;
    requireUser(name.owner, name.line);
    ObjectRef& table = statement.table;
    table.owner = name.owner;
    table.name = name.name;
    table.objectType = "TABLE";
    table.physicalName = physicalName(name.owner, name.name);
    std::vector<ColumnSpec>& columns = statement.columns;
    // The column list is optional because AS SELECT can supply the columns.
    if (c.acceptOp("(")) {
        do {
            // Each element is either an out-of-line constraint or a column. Inline constraints of
            // a column are appended to statement.constraints by parseColumn.
            if (isConstraintStart(c)) {
                statement.constraints.push_back(parseOutOfLineConstraint());
            } else {
                ColumnSpec column = parseColumn(table, statement.constraints);
                for (const ColumnSpec& other : columns)
                    if (other.desc.name == column.desc.name) throw oracle::oraError(957, {}, column.line);
                // table.columns grows as columns are read. parseColumn receives the table, so a
                // default is translated against the columns declared before it.
                table.columns.push_back(column.desc);
                columns.push_back(column);
            }
        } while (c.acceptOp(","));
        c.expectOp(")");
    }
    bool asSelect = false;
    // Each pass consumes one table clause. AS ends the loop with the cursor at the start of the
    // query, and any clause not recognised raises error 922.
    while (!c.atEnd()) {
        if (c.acceptWord("AS")) {
            asSelect = true;
            break;
        }
        if (c.acceptWord("CLUSTER")) {
            statement.cluster = StoredCodeDdl(*this).parseClusterPlacement();
            continue;
        }
        if (c.acceptWords({"ORGANIZATION", "INDEX"})) {
            statement.indexOrganized = true;
            continue;
        }
        if (c.acceptWords({"PARTITION", "BY"})) {
            if (statement.partitioning) throw c.error(922);
            statement.partitioning = parsePartitioning(table);
            continue;
        }
        // Index-organization options are tried only after ORGANIZATION INDEX has been seen.
        // Otherwise the words must form a storage clause.
        if (statement.indexOrganized && parseIndexOrganizationOption()) continue;
        if (!parseStorageClause(statement.storage, false)) throw c.error(922);
    }
    // parseStorageClause accepts ON COMMIT for any table, so it is rejected here unless the table
    // is temporary.
    if (statement.storage.onCommit && !temporary) throw c.error(922);
    // An index-organized table needs a primary key. The check covers both inline and out-of-line
    // keys, since both land in statement.constraints.
    if (statement.indexOrganized && std::none_of(statement.constraints.begin(), statement.constraints.end(),
                                                 [](const ConstraintDefinition& d) { return d.type == 'P'; }))
        throw OracleError::ora(25175, "no PRIMARY KEY constraint found", name.line);
    if (!asSelect && columns.empty()) throw c.error(906);
    // A column may omit its type only when AS SELECT will supply one.
    for (const ColumnSpec& column : columns)
        if (!column.typeGiven && !asSelect) throw oracle::oraError(2263, {}, column.line);
    if (asSelect) parseCreateTableQuery(statement);
    c.expectEnd(922);
    return statement;
}

// AS SELECT to the end: the query, and the columns it gives the table (named
// by the column list when there is one, which then may not give types).
void DdlExecutor::parseCreateTableQuery(CreateTableStatement& statement) {
    DdlCursor& c = cursor_;
    std::size_t begin = c.position();
    // The query runs from just after AS to the end of the statement.
    while (!c.atEnd())
        c.next();
    std::vector<Token> queryTokens = subTokens(begin, c.position());
    auto resolver = catalog_.resolverFor(*context_.session);
    statement.query = translateStatement(queryTokens, *resolver);
    // The translation must be a SELECT (else error 928) and may not use bind variables (else error
    // 1027).
    if (statement.query->command != "SELECT") throw oracle::oraError(928, {}, queryTokens[0].line);
    if (!statement.query->bindNames.empty()) throw oracle::oraError(1027, {}, queryTokens[0].line);
    std::vector<ColumnDesc> derived = columnsForQuery(queryTokens, statement.query->columns);
    std::vector<ColumnSpec>& columns = statement.columns;
    const int line = statement.name.line;
    // With a column list, the list must have as many names as the query has columns (error 1730)
    // and may not give types (error 1773). Each column takes the derived type but keeps its own
    // name and default. For example, (X DEFAULT 0) AS SELECT 1 A FROM DUAL gives column X with A's
    // type and default text "0".
    if (!columns.empty()) {
        if (columns.size() != derived.size()) throw oracle::oraError(1730, {}, line);
        for (std::size_t i = 0; i < derived.size(); ++i) {
            if (columns[i].typeGiven) throw oracle::oraError(1773, {}, columns[i].line);
            std::string alias = columns[i].desc.name;
            auto defaultText = columns[i].desc.defaultText;
            columns[i].desc = derived[i];
            columns[i].desc.name = alias;
            columns[i].desc.defaultText = defaultText;
        }
    } else {
        // Without a list, the query names the columns, and a repeated name raises error 957.
        for (const ColumnDesc& d : derived) {
            ColumnSpec column;
            column.desc = d;
            column.line = line;
            for (const ColumnSpec& other : columns)
                if (other.desc.name == d.name) throw oracle::oraError(957, {}, line);
            columns.push_back(column);
        }
    }
    // Re-syncs table.columns with the final column list.
    statement.table.columns.clear();
    for (const ColumnSpec& column : columns)
        statement.table.columns.push_back(column.desc);
}

void DdlExecutor::applyCreateTable(CreateTableStatement& statement) {
    const QualifiedName& name = statement.name;
    ObjectRef& table = statement.table;
    // The name must be free in the table namespace before anything is created.
    requireFreeName(name.owner, name.name, catalog_internal::kTableNamespace, name.line);
    std::string decls;
    for (const ColumnSpec& column : statement.columns)
        decls += (decls.empty() ? "" : ", ") + physicalColumnDecl(column.desc, column.defaultSql);
    exec(db_, "CREATE TABLE " + quoteIdentifier(table.physicalName) + " (" + decls + ")");
    // The object id is assigned here. Every step below relies on table.objectId.
    table.objectId = objects_.insert(name.owner, name.name, "TABLE", catalog_internal::kTableNamespace,
                                     statement.temporary);
    std::optional<std::string> tablespace = statement.storage.tablespace;
    // An explicit TABLESPACE wins. Otherwise a permanent table takes its owner's default
    // tablespace, and a temporary table keeps none.
    if (!tablespace && !statement.temporary) tablespace = tables_.defaultTablespaceOf(name.owner);
    tables_.insert(tableRowFor(table.objectId, statement.storage, statement.temporary, tablespace));
    int position = 0;
    // Column positions are 1-based, in declaration order.
    for (const ColumnSpec& column : statement.columns)
        tables_.insertColumn(table.objectId, ++position, column.desc, column.defaultSql);
    if (statement.cluster) StoredCodeDdl(*this).placeTableInCluster(table, *statement.cluster);
    TableLayoutStore layout(db_);
    if (statement.indexOrganized) layout.setIndexOrganized(table.objectId);
    if (statement.partitioning) layout.insertPartitioning(table.objectId, *statement.partitioning);
    // The query's rows are copied before any constraint exists. Rows map by position, because
    // SELECT * over the query fills the named columns in order.
    if (statement.query) {
        std::string targets;
        for (const ColumnSpec& column : statement.columns)
            targets += (targets.empty() ? "" : ", ") + quoteIdentifier(column.desc.name);
        exec(db_, "INSERT INTO " + quoteIdentifier(table.physicalName) + " (" + targets +
                      ") SELECT * FROM (" + statement.query->sql + ")");
    }
    // Keys first, so that a foreign key may reference a key of the same statement.
    std::stable_sort(statement.constraints.begin(), statement.constraints.end(),
                     [](const ConstraintDefinition& a, const ConstraintDefinition& b) {
                         // Rank 0 is NOT NULL, 1 is primary key, 2 is unique and 3 is everything
                         // else. The stable sort keeps written order within a rank, so [R, P, NOT
                         // NULL, U] becomes [NOT NULL, P, U, R].
                         auto rank = [](const ConstraintDefinition& s) {
                             return s.notNull ? 0 : s.type == 'P' ? 1 : s.type == 'U' ? 2 : 3;
                         };
                         return rank(a) < rank(b);
                     });
    for (const ConstraintDefinition& definition : statement.constraints)
        addConstraint(table, definition, statement.query.has_value());
    // Enforcement is rebuilt once, after every constraint is in place.
    rebuildRelatedEnforcement(table);
}

// ---------------------------------------------------------------------------
// DROP and TRUNCATE TABLE

DdlResult DdlExecutor::dropTable() {
    DdlCursor& c = cursor_;
    QualifiedName name = parseQualifiedName();
    // CASCADE CONSTRAINTS is optional. PURGE is accepted and has no effect.
    bool cascade = c.acceptWords({"CASCADE", "CONSTRAINTS"});
    c.acceptWord("PURGE");
    c.expectEnd();
    ObjectRef table = requireTable(name);
    // A table that holds a materialized view's rows must be dropped through DROP MATERIALIZED
    // VIEW.
    if (MaterializedViewStore(db_).holdsViewRows(table.objectId))
        throw oracle::OracleError::ora(
            12083, "must use DROP MATERIALIZED VIEW to drop \"" + table.owner + "\".\"" + table.name + "\"",
            name.line);
    std::vector<long long> foreign;
    std::set<TableName> related;
    // Collects the foreign keys that point into this table and the tables that own them. Parent
    // tables are added too, because this table's own keys vanish with it.
    for (const auto& [id, child] : constraints_.foreignKeysInto(table.objectId)) {
        foreign.push_back(id);
        related.insert(child);
    }
    for (const TableName& parent : constraints_.parentTables(table.objectId))
        related.insert(parent);
    // Foreign keys into the table block the drop (error 2449) unless CASCADE CONSTRAINTS was
    // given. With it, those constraints are removed first.
    if (!foreign.empty() && !cascade) throw oracle::oraError(2449, {}, name.line);
    for (long long id : foreign)
        dropConstraintRows(id);
    exec(db_, "DROP TABLE " + quoteIdentifier(table.physicalName));
    catalog_internal::deleteObjectRows(catalog_, table.objectId);
    // Once the table and its rows are gone, enforcement is rebuilt for each related table.
    for (const auto& [owner, tableName] : related)
        catalog_.rebuildEnforcement(owner, tableName);
    return {"DROP TABLE", std::nullopt};
}

DdlResult DdlExecutor::truncateTable() {
    DdlCursor& c = cursor_;
    QualifiedName name = parseQualifiedName();
    // DROP STORAGE and REUSE STORAGE are accepted and have no effect.
    if (c.acceptWord("DROP") || c.acceptWord("REUSE")) c.expectWord("STORAGE");
    c.expectEnd();
    ObjectRef table = requireTable(name);
    // Only enabled foreign keys into the table block the truncate (error 2266). Disabled ones do
    // not.
    if (constraints_.hasEnabledForeignKeysInto(table.objectId)) throw oracle::oraError(2266, {}, name.line);
    // The table's enforcement triggers are removed for the DELETE and restored by
    // rebuildEnforcement afterwards.
    table_ddl::dropEnforcementTriggers(db_, table.physicalName);
    exec(db_, "DELETE FROM " + quoteIdentifier(table.physicalName));
    catalog_.rebuildEnforcement(table.owner, table.name);
    objects_.touch(table.objectId);
    return {"TRUNCATE TABLE", std::nullopt};
}

}  // namespace orv::localdb
