// Clusters: CREATE CLUSTER with its key columns and storage, tables placed in
// a cluster, the cluster index, and DROP CLUSTER. The rows of clustered
// tables are kept in their own tables as any other.

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/cluster_store.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::OracleError;

namespace {

constexpr int kClusterNamespace = 5;

bool isClusterOption(const DdlCursor& c) {
    for (const char* word : {"SIZE", "HASHKEYS", "SINGLE", "INDEX", "TABLESPACE", "PCTFREE", "PCTUSED",
                             "INITRANS", "MAXTRANS", "STORAGE", "CACHE", "NOCACHE", "LOGGING", "NOLOGGING",
                             "PARALLEL", "NOPARALLEL", "ROWDEPENDENCIES", "NOROWDEPENDENCIES"})
        if (c.isWord(word)) return true;
    return false;
}

}  // namespace

DdlResult StoredCodeDdl::createCluster() {
    DdlCursor& c = c_;
    DdlExecutor::QualifiedName name = x_.parseQualifiedName();
    c.expectOp("(");
    std::vector<ColumnDesc> columns;
    do {
        int line = c.peek().line;
        std::string column = c.identifier();
        for (const ColumnDesc& other : columns)
            if (other.name == column) throw oracle::oraError(957, {}, line);
        ColumnDesc desc = x_.parseDataType();
        desc.name = column;
        c.acceptWord("SORT");
        columns.push_back(desc);
    } while (c.acceptOp(","));
    c.expectOp(")");
    StorageSpec storage;
    std::optional<long long> size, hashKeys;
    std::string function = "DEFAULT2";
    bool singleTable = false;
    while (!c.atEnd()) {
        if (c.acceptWord("SIZE")) {
            size = c.sizeValue();
        } else if (c.acceptWord("HASHKEYS")) {
            hashKeys = c.sizeValue();
        } else if (c.acceptWords({"HASH", "IS"})) {
            std::size_t begin = c.position();
            int depth = 0;
            while (!c.atEnd() && !(depth == 0 && isClusterOption(c))) {
                if (c.isOp("(")) ++depth;
                if (c.isOp(")")) --depth;
                c.next();
            }
            if (c.position() == begin) throw c.error(936);
            bool oneColumn = c.position() == begin + 1;
            function = oneColumn ? "COLUMN" : "HASH EXPRESSION";
        } else if (c.acceptWords({"SINGLE", "TABLE"})) {
            singleTable = true;
        } else if (c.acceptWord("INDEX")) {
        } else if (c.acceptWord("ROWDEPENDENCIES") || c.acceptWord("NOROWDEPENDENCIES")) {
        } else if (!x_.parseStorageClause(storage, false)) {
            throw c.error(922);
        }
    }
    if (singleTable && !hashKeys) throw c.error(922);
    x_.requireUser(name.owner, name.line);
    x_.requireFreeName(name.owner, name.name, kClusterNamespace, name.line);
    ClusterRow cluster;
    cluster.tablespace = storage.tablespace;
    if (!cluster.tablespace) cluster.tablespace = x_.tables_.defaultTablespaceOf(name.owner);
    cluster.id = x_.objects_.insert(name.owner, name.name, "CLUSTER", kClusterNamespace);
    cluster.pctFree = storage.pctFree.value_or(10);
    cluster.pctUsed = storage.pctUsed.value_or(40);
    cluster.keySize = size;
    cluster.iniTrans = storage.iniTrans.value_or(2);
    cluster.maxTrans = storage.maxTrans.value_or(255);
    cluster.initialExtent = storage.initialExtent.value_or(65536);
    cluster.nextExtent = storage.nextExtent.value_or(1048576);
    cluster.minExtents = storage.minExtents.value_or(1);
    cluster.maxExtents = storage.maxExtents.value_or(2147483645);
    cluster.pctIncrease = storage.pctIncrease;
    cluster.freelists = storage.freelists;
    cluster.freelistGroups = storage.freelistGroups;
    cluster.hashKeys = hashKeys;
    cluster.hashFunction = function;
    cluster.cache = storage.cache.value_or("    N");
    cluster.bufferPool = storage.bufferPool.value_or("DEFAULT");
    cluster.singleTable = singleTable;
    ClusterStore(x_.db_).insert(cluster);
    int position = 0;
    for (const ColumnDesc& column : columns)
        x_.tables_.insertColumn(cluster.id, ++position, column);
    return {"CREATE CLUSTER", std::nullopt};
}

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
    if (keys.size() != placement.columns.size()) throw oracle::oraError(1753, {}, placement.cluster.line);
    ClusterStore clusters(x_.db_);
    if (clusters.isSingleTable(*id) && clusters.hasTables(*id))
        throw oracle::oraError(25136, {}, placement.cluster.line);
    std::vector<ClusterKeyColumn> placed;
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
    x_.tables_.setTablespace(table.objectId, clusters.tablespaceOf(*id).value_or(std::string()));
}

DdlResult StoredCodeDdl::createClusterIndex(const DdlExecutor::QualifiedName& index, bool unique,
                                            bool bitmap) {
    DdlCursor& c = c_;
    if (unique || bitmap) throw c.error(922);
    DdlExecutor::QualifiedName cluster = x_.parseQualifiedName();
    StorageSpec storage;
    while (!c.atEnd()) {
        if (c.acceptWords({"COMPUTE", "STATISTICS"}) || c.acceptWord("NOSORT") || c.acceptWord("ONLINE"))
            continue;
        if (!x_.parseStorageClause(storage, true)) throw c.error(922);
    }
    auto id = x_.objects_.find(cluster.owner, cluster.name, "CLUSTER");
    if (!id) throw oracle::oraError(943, {}, cluster.line);
    if (!x_.indexes_.columnListsOf(*id).empty()) throw oracle::oraError(2033, {}, index.line);
    x_.requireUser(index.owner, index.line);
    x_.requireFreeName(index.owner, index.name, catalog_internal::kIndexNamespace, index.line);
    IndexRow row = x_.indexRowFor(storage);
    row.id = x_.objects_.insert(index.owner, index.name, "INDEX", catalog_internal::kIndexNamespace);
    row.tableId = *id;
    row.indexType = "CLUSTER";
    row.tablespace = storage.tablespace.value_or(ClusterStore(x_.db_).tablespaceOf(*id).value_or("USERS"));
    std::vector<IndexColumn> keys;
    for (const ColumnDesc& key : x_.catalog_.columnsOf(*id))
        keys.push_back({key.name, false, std::nullopt});
    x_.indexes_.insert(row, keys);
    return {"CREATE INDEX", std::nullopt};
}

DdlResult StoredCodeDdl::dropCluster() {
    DdlCursor& c = c_;
    DdlExecutor::QualifiedName name = x_.parseQualifiedName();
    bool including = false, cascade = false;
    if (c.acceptWords({"INCLUDING", "TABLES"})) {
        including = true;
        cascade = c.acceptWords({"CASCADE", "CONSTRAINTS"});
    }
    c.expectEnd();
    auto id = x_.objects_.find(name.owner, name.name, "CLUSTER");
    if (!id) throw oracle::oraError(943, {}, name.line);
    ClusterStore clusters(x_.db_);
    std::vector<std::pair<std::string, std::string>> tables = clusters.tablesOf(*id);
    if (!tables.empty() && !including) throw oracle::oraError(951, {}, name.line);
    for (const auto& [owner, table] : tables) {
        std::string text = "DROP TABLE " + quoteIdentifier(owner) + "." + quoteIdentifier(table) +
                           (cascade ? " CASCADE CONSTRAINTS" : "");
        std::vector<Token> tokens = tokenize(text);
        DdlExecutor drop(tokens, text, x_.context_);
        try {
            drop.run();
        } catch (const OracleError& e) {
            throw e.withLine(name.line);
        }
    }
    catalog_internal::deleteObjectRows(x_.catalog_, *id);
    return {"DROP CLUSTER", std::nullopt};
}

}  // namespace orv::localdb
