// Clusters: CREATE CLUSTER with its key columns and storage, tables placed in
// a cluster, the cluster index, and DROP CLUSTER. The rows of clustered
// tables are kept in their own tables as any other.

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::Statement;
using oracle::OracleError;

namespace {

constexpr int kClusterNamespace = 5;

std::optional<long long> clusterId(sqlite3* db, const std::string& owner, const std::string& name) {
    Statement find(db, "SELECT OBJ_ID FROM \"SYS.OBJ$\" WHERE OWNER = ?1 AND NAME = ?2 AND TYPE = 'CLUSTER'");
    find.bind(1, owner).bind(2, name);
    if (!find.step()) return std::nullopt;
    return find.integer(0);
}

bool isClusterOption(const DdlCursor& c) {
    for (const char* word : {"SIZE", "HASHKEYS", "SINGLE", "INDEX", "TABLESPACE", "PCTFREE", "PCTUSED",
                             "INITRANS", "MAXTRANS", "STORAGE", "CACHE", "NOCACHE", "LOGGING", "NOLOGGING",
                             "PARALLEL", "NOPARALLEL", "ROWDEPENDENCIES", "NOROWDEPENDENCIES"})
        if (c.isWord(word)) return true;
    return false;
}

std::optional<std::string> optionalNumber(const std::optional<long long>& value) {
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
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
    sqlite3* db = x_.db_;
    std::optional<std::string> tablespace = storage.tablespace;
    if (!tablespace) {
        Statement user(db, "SELECT DEFAULT_TABLESPACE FROM \"SYS.USER$\" WHERE NAME = ?1");
        user.bind(1, name.owner);
        tablespace = user.step() ? user.text(0) : std::string("USERS");
    }
    long long id = catalog_internal::insertObject(x_.catalog_, name.owner, name.name, "CLUSTER",
                                                  kClusterNamespace, false, false);
    Statement insert(
        db,
        "INSERT INTO \"SYS.CLU$\" (OBJ_ID, TABLESPACE_NAME, PCT_FREE, PCT_USED, KEY_SIZE, INI_TRANS,"
        " MAX_TRANS, INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE, FREELISTS,"
        " FREELIST_GROUPS, CLUSTER_TYPE, FUNCTION, HASHKEYS, CACHE, BUFFER_POOL, SINGLE_TABLE)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19,"
        " ?20)");
    insert.bind(1, id)
        .bind(2, tablespace)
        .bind(3, storage.pctFree.value_or(10))
        .bind(4, storage.pctUsed.value_or(40))
        .bind(5, optionalNumber(size))
        .bind(6, storage.iniTrans.value_or(2))
        .bind(7, storage.maxTrans.value_or(255))
        .bind(8, storage.initialExtent.value_or(65536))
        .bind(9, storage.nextExtent.value_or(1048576))
        .bind(10, storage.minExtents.value_or(1))
        .bind(11, storage.maxExtents.value_or(2147483645))
        .bind(12, optionalNumber(storage.pctIncrease))
        .bind(13, optionalNumber(storage.freelists))
        .bind(14, optionalNumber(storage.freelistGroups))
        .bind(15, hashKeys ? "HASH" : "INDEX")
        .bind(16, hashKeys ? std::optional<std::string>(function) : std::nullopt)
        .bind(17, hashKeys.value_or(0))
        .bind(18, storage.cache.value_or("    N"))
        .bind(19, storage.bufferPool.value_or("DEFAULT"))
        .bind(20, singleTable ? "    Y" : "    N")
        .run();
    int position = 0;
    for (const ColumnDesc& column : columns)
        catalog_internal::insertColumn(x_.catalog_, id, ++position, column);
    return {"CREATE CLUSTER", std::nullopt};
}

ClusterPlacement StoredCodeDdl::parseClusterPlacement() {
    ClusterPlacement placement;
    placement.cluster = x_.parseQualifiedName();
    placement.columns = x_.parseColumnList();
    return placement;
}

void StoredCodeDdl::placeTableInCluster(const ObjectRef& table, const ClusterPlacement& placement) {
    sqlite3* db = x_.db_;
    auto id = clusterId(db, placement.cluster.owner, placement.cluster.name);
    if (!id) throw oracle::oraError(943, {}, placement.cluster.line);
    std::vector<ColumnDesc> keys = x_.catalog_.columnsOf(*id);
    if (keys.size() != placement.columns.size()) throw oracle::oraError(1753, {}, placement.cluster.line);
    Statement single(db, "SELECT SINGLE_TABLE, TABLESPACE_NAME FROM \"SYS.CLU$\" WHERE OBJ_ID = ?1");
    single.bind(1, *id);
    std::string tablespace;
    if (single.step()) {
        tablespace = single.text(1);
        if (single.text(0) == "    Y") {
            Statement used(db, "SELECT 1 FROM \"SYS.CLUTAB$\" WHERE CLU_OBJ_ID = ?1");
            used.bind(1, *id);
            if (used.step()) throw oracle::oraError(25136, {}, placement.cluster.line);
        }
    }
    Statement insert(
        db,
        "INSERT INTO \"SYS.CLUTAB$\" (TAB_OBJ_ID, CLU_OBJ_ID, POSITION, TAB_COLUMN_NAME, CLU_COLUMN_NAME)"
        " VALUES (?1, ?2, ?3, ?4, ?5)");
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
        insert.bind(1, table.objectId)
            .bind(2, *id)
            .bind(3, static_cast<int>(i + 1))
            .bind(4, column->name)
            .bind(5, keys[i].name)
            .run();
        insert.reset();
    }
    Statement move(db, "UPDATE \"SYS.TAB$\" SET TABLESPACE_NAME = ?2 WHERE OBJ_ID = ?1");
    move.bind(1, table.objectId).bind(2, tablespace).run();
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
    sqlite3* db = x_.db_;
    auto id = clusterId(db, cluster.owner, cluster.name);
    if (!id) throw oracle::oraError(943, {}, cluster.line);
    Statement existing(db, "SELECT 1 FROM \"SYS.IND$\" WHERE TABLE_OBJ_ID = ?1");
    existing.bind(1, *id);
    if (existing.step()) throw oracle::oraError(2033, {}, index.line);
    x_.requireUser(index.owner, index.line);
    x_.requireFreeName(index.owner, index.name, catalog_internal::kIndexNamespace, index.line);
    long long indexId = catalog_internal::insertObject(x_.catalog_, index.owner, index.name, "INDEX",
                                                       catalog_internal::kIndexNamespace, false, false);
    Statement insert(
        db,
        "INSERT INTO \"SYS.IND$\" (OBJ_ID, TABLE_OBJ_ID, INDEX_TYPE, UNIQUENESS, TABLESPACE_NAME,"
        " INI_TRANS, MAX_TRANS, INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, PCT_INCREASE,"
        " PCT_FREE, LOGGING, LAST_ANALYZED) VALUES (?1, ?2, 'CLUSTER', 'NONUNIQUE', ?3, ?4, ?5, ?6, ?7,"
        " ?8, ?9, ?10, ?11, ?12, ?13)");
    Statement clu(db, "SELECT TABLESPACE_NAME FROM \"SYS.CLU$\" WHERE OBJ_ID = ?1");
    clu.bind(1, *id);
    std::string tablespace = clu.step() ? clu.text(0) : "USERS";
    insert.bind(1, indexId)
        .bind(2, *id)
        .bind(3, storage.tablespace.value_or(tablespace))
        .bind(4, storage.iniTrans.value_or(2))
        .bind(5, storage.maxTrans.value_or(255))
        .bind(6, storage.initialExtent.value_or(65536))
        .bind(7, storage.nextExtent.value_or(1048576))
        .bind(8, storage.minExtents.value_or(1))
        .bind(9, storage.maxExtents.value_or(2147483645))
        .bind(10, optionalNumber(storage.pctIncrease))
        .bind(11, storage.pctFree.value_or(10))
        .bind(12, storage.logging.value_or("YES"))
        .bind(13, catalog_internal::nowText())
        .run();
    Statement column(db, "INSERT INTO \"SYS.ICOL$\" (OBJ_ID, POSITION, COLUMN_NAME) VALUES (?1, ?2, ?3)");
    int position = 0;
    for (const ColumnDesc& key : x_.catalog_.columnsOf(*id)) {
        column.bind(1, indexId).bind(2, ++position).bind(3, key.name).run();
        column.reset();
    }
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
    sqlite3* db = x_.db_;
    auto id = clusterId(db, name.owner, name.name);
    if (!id) throw oracle::oraError(943, {}, name.line);
    std::vector<std::pair<std::string, std::string>> tables;
    {
        Statement query(db,
                        "SELECT DISTINCT o.OWNER, o.NAME FROM \"SYS.CLUTAB$\" k JOIN \"SYS.OBJ$\" o"
                        " ON o.OBJ_ID = k.TAB_OBJ_ID WHERE k.CLU_OBJ_ID = ?1");
        query.bind(1, *id);
        while (query.step())
            tables.emplace_back(query.text(0), query.text(1));
    }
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
