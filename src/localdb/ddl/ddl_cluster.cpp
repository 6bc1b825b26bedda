// Clusters: CREATE CLUSTER with its key columns and storage, ALTER CLUSTER of
// its size and attributes, tables placed in a cluster, the cluster index,
// and DROP CLUSTER. Each statement is read into a ClusterStatement before
// the catalog is written. The rows of clustered tables are kept in their own
// tables as any other.

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/cluster_store.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::OracleError;

namespace {

// Namespace number for clusters, passed to both requireFreeName and objects_.insert so the
// free-name check and the stored row agree on where the name lives.
constexpr int kClusterNamespace = 5;

// True when the cursor is at a word that can begin a cluster option; used only to find where a
// HASH IS expression ends at parenthesis depth zero.
bool isClusterOption(const DdlCursor& c) {
    for (const char* word : {"SIZE", "HASHKEYS", "SINGLE", "INDEX", "TABLESPACE", "PCTFREE", "PCTUSED",
                             "INITRANS", "MAXTRANS", "STORAGE", "CACHE", "NOCACHE", "LOGGING", "NOLOGGING",
                             "PARALLEL", "NOPARALLEL", "ROWDEPENDENCIES", "NOROWDEPENDENCIES"})
        if (c.isWord(word)) return true;
    return false;
}

}  // namespace

// CREATE, ALTER or DROP CLUSTER as written.
struct ClusterStatement {
    // Picks the branch taken in applyCluster and which options parseClusterOptions accepts.
    enum class Verb { Create, Alter, Drop };
    Verb verb = Verb::Create;
    DdlExecutor::QualifiedName name;
    std::vector<ColumnDesc> columns;  // CREATE: the key columns
    StorageSpec storage;
    std::optional<long long> size, hashKeys;
    // Stored as the hash function unless HASH IS overrides it.
    std::string function = "DEFAULT2";
    bool singleTable = false;
    bool includingTables = false, cascadeConstraints = false;  // DROP
};

// The whole statement, name, key and options, is parsed before applyCluster writes anything, so a
// syntax error leaves the catalog unchanged.
DdlResult StoredCodeDdl::createCluster() {
    ClusterStatement statement;
    statement.verb = ClusterStatement::Verb::Create;
    statement.name = x_.parseQualifiedName();
    parseClusterKey(statement);
    parseClusterOptions(statement);
    return applyCluster(statement);
}

// ALTER has no key list; the options follow the name directly.
DdlResult StoredCodeDdl::alterCluster() {
    ClusterStatement statement;
    statement.verb = ClusterStatement::Verb::Alter;
    statement.name = x_.parseQualifiedName();
    parseClusterOptions(statement);
    return applyCluster(statement);
}

DdlResult StoredCodeDdl::dropCluster() {
    DdlCursor& c = c_;
    ClusterStatement statement;
    statement.verb = ClusterStatement::Verb::Drop;
    statement.name = x_.parseQualifiedName();
    // CASCADE CONSTRAINTS is only looked for after INCLUDING TABLES; written alone it is left for
    // expectEnd to reject.
    if (c.acceptWords({"INCLUDING", "TABLES"})) {
        statement.includingTables = true;
        statement.cascadeConstraints = c.acceptWords({"CASCADE", "CONSTRAINTS"});
    }
    c.expectEnd();
    return applyCluster(statement);
}

void StoredCodeDdl::parseClusterKey(ClusterStatement& statement) {
    DdlCursor& c = c_;
    c.expectOp("(");
    do {
        // The line is read before identifier() consumes the token, so a duplicate column is
        // reported on the duplicate's own line.
        int line = c.peek().line;
        std::string column = c.identifier();
        for (const ColumnDesc& other : statement.columns)
            if (other.name == column) throw oracle::oraError(957, {}, line);
        ColumnDesc desc = x_.parseDataType();
        desc.name = column;
        // SORT is accepted and not recorded.
        c.acceptWord("SORT");
        statement.columns.push_back(desc);
    } while (c.acceptOp(","));
    c.expectOp(")");
}

// The options after the key of CREATE CLUSTER, or after the name of ALTER
// CLUSTER, which may change the size and the physical attributes only.
void StoredCodeDdl::parseClusterOptions(ClusterStatement& statement) {
    DdlCursor& c = c_;
    const bool create = statement.verb == ClusterStatement::Verb::Create;
    bool any = false;
    while (!c.atEnd()) {
        any = true;
        // SIZE is the only option that both CREATE and ALTER reach before the storage clause.
        if (c.acceptWord("SIZE")) {
            statement.size = c.sizeValue();
        } else if (create && c.acceptWord("HASHKEYS")) {
            statement.hashKeys = c.sizeValue();
        } else if (create && c.acceptWords({"HASH", "IS"})) {
            std::size_t begin = c.position();
            int depth = 0;
            while (!c.atEnd() && !(depth == 0 && isClusterOption(c))) {
                if (c.isOp("(")) ++depth;
                if (c.isOp(")")) --depth;
                c.next();
            }
            // HASH IS with nothing after it, or directly followed by an option word, gives
            // ORA-00936.
            if (c.position() == begin) throw c.error(936);
            bool oneColumn = c.position() == begin + 1;
            statement.function = oneColumn ? "COLUMN" : "HASH EXPRESSION";
        } else if (create && c.acceptWords({"SINGLE", "TABLE"})) {
            // INDEX and the ROWDEPENDENCIES words in the next branches are accepted without
            // effect.
            statement.singleTable = true;
        } else if (create && c.acceptWord("INDEX")) {
        } else if (create && (c.acceptWord("ROWDEPENDENCIES") || c.acceptWord("NOROWDEPENDENCIES"))) {
        } else if (!create && c.acceptWords({"ALLOCATE", "EXTENT"})) {
            // An ALLOCATE EXTENT clause in parentheses is skipped unread.
            if (c.isOp("(")) c.skipParenthesised();
        } else if (!create && c.acceptWords({"DEALLOCATE", "UNUSED"})) {
            // The KEEP size is read so the cursor moves past it, then discarded.
            if (c.acceptWord("KEEP")) c.sizeValue();
        } else if (!create && c.isWord("TABLESPACE")) {
            // TABLESPACE is checked before the storage clause so ALTER cannot reach it there.
            throw c.error(922);
        } else if (!x_.parseStorageClause(statement.storage, false)) {
            throw c.error(922);
        }
    }
    // ALTER CLUSTER with nothing after the name is ORA-00922.
    if (!create && !any) throw c.error(922);
    // SINGLE TABLE is rejected unless HASHKEYS was also given, whatever their order.
    if (statement.singleTable && !statement.hashKeys) throw c.error(922);
}

DdlResult StoredCodeDdl::applyCluster(const ClusterStatement& statement) {
    const DdlExecutor::QualifiedName& name = statement.name;
    if (statement.verb == ClusterStatement::Verb::Create) {
        createClusterRows(statement);
        return {"CREATE CLUSTER", std::nullopt};
    }
    // ALTER and DROP need an existing cluster in the named schema, else ORA-00943.
    auto id = x_.objects_.find(name.owner, name.name, "CLUSTER");
    if (!id) throw oracle::oraError(943, {}, name.line);
    ClusterStore clusters(x_.db_);
    // Only these storage fields and SIZE are passed on; INITIAL, MINEXTENTS, FREELISTS and
    // tablespace parsed by the storage clause do not reach the change.
    if (statement.verb == ClusterStatement::Verb::Alter) {
        const StorageSpec& storage = statement.storage;
        ClusterAttributeChange change;
        change.pctFree = storage.pctFree;
        change.pctUsed = storage.pctUsed;
        change.iniTrans = storage.iniTrans;
        change.maxTrans = storage.maxTrans;
        change.keySize = statement.size;
        change.nextExtent = storage.nextExtent;
        change.maxExtents = storage.maxExtents;
        change.pctIncrease = storage.pctIncrease;
        change.cache = storage.cache;
        change.bufferPool = storage.bufferPool;
        clusters.changeAttributes(*id, change);
        x_.objects_.touch(*id);
        return {"ALTER CLUSTER", std::nullopt};
    }
    // Each (owner, table) pair placed in the cluster.
    std::vector<std::pair<std::string, std::string>> tables = clusters.tablesOf(*id);
    // A cluster that still holds tables can only be dropped with INCLUDING TABLES (ORA-00951).
    if (!tables.empty() && !statement.includingTables) throw oracle::oraError(951, {}, name.line);
    for (const auto& [owner, table] : tables) {
        // Each table is dropped by running a nested executor on generated DROP TABLE text, so the
        // table's own drop checks and cleanup apply. Any error is re-raised at the cluster name's
        // line.
        std::string text = "DROP TABLE " + quoteIdentifier(owner) + "." + quoteIdentifier(table) +
                           (statement.cascadeConstraints ? " CASCADE CONSTRAINTS" : "");
        std::vector<Token> tokens = tokenize(text);
        DdlExecutor drop(tokens, text, x_.context_);
        try {
            drop.run();
        } catch (const OracleError& e) {
            throw e.withLine(name.line);
        }
    }
    // Reached only after every table drop succeeded.
    catalog_internal::deleteObjectRows(x_.catalog_, *id);
    return {"DROP CLUSTER", std::nullopt};
}

void StoredCodeDdl::createClusterRows(const ClusterStatement& statement) {
    const DdlExecutor::QualifiedName& name = statement.name;
    const StorageSpec& storage = statement.storage;
    // Owner existence and name uniqueness are checked before any row is inserted.
    x_.requireUser(name.owner, name.line);
    x_.requireFreeName(name.owner, name.name, kClusterNamespace, name.line);
    ClusterRow cluster;
    cluster.tablespace = storage.tablespace;
    // No TABLESPACE clause means the owner's default tablespace.
    if (!cluster.tablespace) cluster.tablespace = x_.tables_.defaultTablespaceOf(name.owner);
    cluster.id = x_.objects_.insert(name.owner, name.name, "CLUSTER", kClusterNamespace);
    // Options left out take the fixed values below; PCTINCREASE, FREELISTS and FREELIST GROUPS
    // stay empty instead.
    cluster.pctFree = storage.pctFree.value_or(10);
    cluster.pctUsed = storage.pctUsed.value_or(40);
    cluster.keySize = statement.size;
    cluster.iniTrans = storage.iniTrans.value_or(2);
    cluster.maxTrans = storage.maxTrans.value_or(255);
    cluster.initialExtent = storage.initialExtent.value_or(65536);
    cluster.nextExtent = storage.nextExtent.value_or(1048576);
    cluster.minExtents = storage.minExtents.value_or(1);
    cluster.maxExtents = storage.maxExtents.value_or(2147483645);
    cluster.pctIncrease = storage.pctIncrease;
    cluster.freelists = storage.freelists;
    cluster.freelistGroups = storage.freelistGroups;
    cluster.hashKeys = statement.hashKeys;
    cluster.hashFunction = statement.function;
    // The default cache value keeps its leading blanks as written.
    cluster.cache = storage.cache.value_or("    N");
    cluster.bufferPool = storage.bufferPool.value_or("DEFAULT");
    cluster.singleTable = statement.singleTable;
    ClusterStore(x_.db_).insert(cluster);
    // Key columns are numbered from 1 in declared order; placeTableInCluster matches against this
    // order.
    int position = 0;
    for (const ColumnDesc& column : statement.columns)
        x_.tables_.insertColumn(cluster.id, ++position, column);
}

// The CLUSTER name(columns) of a CREATE TABLE; the columns are the table's, matched by position to
// the cluster key.
ClusterPlacement StoredCodeDdl::parseClusterPlacement() {
    ClusterPlacement placement;
    placement.cluster = x_.parseQualifiedName();
    placement.columns = x_.parseColumnList();
    return placement;
}

void StoredCodeDdl::placeTableInCluster(const ObjectRef& table, const ClusterPlacement& placement) {
    auto id = x_.objects_.find(placement.cluster.owner, placement.cluster.name, "CLUSTER");
    if (!id) throw oracle::oraError(943, {}, placement.cluster.line);
    std::vector<ColumnDesc> keys = x_.catalog_.columnsOf(*id);
    // The column count must equal the key count, else ORA-01753.
    if (keys.size() != placement.columns.size()) throw oracle::oraError(1753, {}, placement.cluster.line);
    ClusterStore clusters(x_.db_);
    // A SINGLE TABLE cluster that already holds a table takes no other (ORA-25136).
    if (clusters.isSingleTable(*id) && clusters.hasTables(*id))
        throw oracle::oraError(25136, {}, placement.cluster.line);
    std::vector<ClusterKeyColumn> placed;
    // Column i of the list must have exactly the type, precision, scale and char length of key i.
    // For a NUMBER(10) key, a NUMBER(12) column fails with ORA-01753.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ColumnDesc* column = nullptr;
        for (const ColumnDesc& candidate : table.columns)
            if (candidate.name == placement.columns[i]) column = &candidate;
        if (!column)
            throw OracleError::ora(904, "\"" + placement.columns[i] + "\": invalid identifier",
                                   placement.cluster.line);
        if (column->dataType != keys[i].dataType || column->precision != keys[i].precision ||
            column->scale != keys[i].scale || column->charLength != keys[i].charLength)
            throw oracle::oraError(1753, {}, placement.cluster.line);
        placed.push_back({column->name, keys[i].name});
    }
    clusters.placeTable(*id, table.objectId, placed);
    // The table moves to the cluster's tablespace, or to an empty name when the cluster has none
    // recorded.
    x_.tables_.setTablespace(table.objectId, clusters.tablespaceOf(*id).value_or(std::string()));
}

DdlResult StoredCodeDdl::createClusterIndex(const DdlExecutor::QualifiedName& index, bool unique,
                                            bool bitmap) {
    DdlCursor& c = c_;
    // A cluster index cannot be UNIQUE or BITMAP (ORA-00922).
    if (unique || bitmap) throw c.error(922);
    DdlExecutor::QualifiedName cluster = x_.parseQualifiedName();
    StorageSpec storage;
    while (!c.atEnd()) {
        // These options are accepted and have no effect; anything else must be a storage clause.
        if (c.acceptWords({"COMPUTE", "STATISTICS"}) || c.acceptWord("NOSORT") || c.acceptWord("ONLINE"))
            continue;
        if (!x_.parseStorageClause(storage, true)) throw c.error(922);
    }
    auto id = x_.objects_.find(cluster.owner, cluster.name, "CLUSTER");
    if (!id) throw oracle::oraError(943, {}, cluster.line);
    // A cluster takes a single index: if one exists, ORA-02033 is raised.
    if (!x_.indexes_.columnListsOf(*id).empty()) throw oracle::oraError(2033, {}, index.line);
    x_.requireUser(index.owner, index.line);
    x_.requireFreeName(index.owner, index.name, catalog_internal::kIndexNamespace, index.line);
    IndexRow row = x_.indexRowFor(storage);
    row.id = x_.objects_.insert(index.owner, index.name, "INDEX", catalog_internal::kIndexNamespace);
    row.tableId = *id;
    row.indexType = "CLUSTER";
    // The tablespace is the explicit one, else the cluster's, else USERS.
    row.tablespace = storage.tablespace.value_or(ClusterStore(x_.db_).tablespaceOf(*id).value_or("USERS"));
    std::vector<IndexColumn> keys;
    // The index key is every cluster key column in order, none descending.
    for (const ColumnDesc& key : x_.catalog_.columnsOf(*id))
        keys.push_back({key.name, false, std::nullopt});
    x_.indexes_.insert(row, keys);
    return {"CREATE INDEX", std::nullopt};
}

}  // namespace orv::localdb
