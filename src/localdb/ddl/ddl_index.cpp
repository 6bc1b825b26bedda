// CREATE [UNIQUE | BITMAP] INDEX and DROP INDEX: the statement is parsed into
// an IndexStatement, which is then applied to the IndexStore and to the
// SQLite index that holds the rows. An index on a cluster goes to the
// cluster's DDL.

#include <cstdio>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/ddl/ddl_executor.h"
#include "localdb/ddl/stored_code_ddl.h"
#include "localdb/ddl/user_sql.h"
#include "localdb/session/session_state.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using oracle::OracleError;

// One key of the index as written: a column, or an expression kept as its
// tokens [begin, end) and its text.
struct IndexKey {
    // Column name when the key is a bare identifier; it stays empty for an expression key, and
    // checkIndexKeys and indexColumns use that emptiness to tell the two kinds apart.
    std::string column;
    std::string expression;
    // Token range of an expression key. begin is set for every key, but end is set only for
    // expressions, so a column key keeps end at 0.
    std::size_t begin = 0, end = 0;
    // Line of the key's first token, used for each error that checkIndexKeys raises about this
    // key.
    int line = 0;
    bool descending = false;
};

// A parsed CREATE or DROP INDEX. DROP fills only verb and name; the remaining fields come from
// createIndex and parseIndexOptions.
struct IndexStatement {
    enum class Verb { Create, Drop };
    Verb verb = Verb::Create;
    DdlExecutor::QualifiedName name;
    // CREATE only.
    bool unique = false;
    bool bitmap = false;
    bool reverse = false;
    DdlExecutor::QualifiedName table;
    std::vector<IndexKey> keys;
    StorageSpec storage;
};

namespace {

// One expression key is enough to make the whole index function-based. applyIndex then records it
// in the catalog only and builds no SQLite index.
bool functionBased(const IndexStatement& s) {
    for (const IndexKey& key : s.keys)
        if (!key.expression.empty()) return true;
    return false;
}

// Builds the type text, e.g. a bitmap reverse index with an expression key gives "FUNCTION-BASED
// BITMAP/REV", while a plain column index gives "NORMAL".
std::string indexType(const IndexStatement& s) {
    std::string type = s.bitmap ? "BITMAP" : "NORMAL";
    if (s.reverse) type += "/REV";
    if (functionBased(s)) type = "FUNCTION-BASED " + type;
    return type;
}

// The rows of the indexed columns; an expression gets a hidden SYS_NCnnnnn$
// column numbered after the table's own.
std::vector<IndexColumn> indexColumns(const IndexStatement& s, const ObjectRef& table) {
    std::vector<IndexColumn> columns;
    // Hidden column numbers continue after the table's own columns. For a table with 3 columns and
    // two expression keys, the names are SYS_NC00004$ and SYS_NC00005$, because of the
    // pre-increment and the five-digit zero padding.
    int hidden = static_cast<int>(table.columns.size());
    for (const IndexKey& key : s.keys) {
        std::string columnName = key.column;
        if (columnName.empty()) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "SYS_NC%05d$", ++hidden);
            columnName = buffer;
        }
        // Column keys get no expression text, so the optional stays empty.
        columns.push_back({columnName, key.descending,
                           key.expression.empty() ? std::optional<std::string>() : key.expression});
    }
    return columns;
}

}  // namespace

// ---------------------------------------------------------------------------
// Parsing

IndexKey DdlExecutor::parseIndexKey() {
    DdlCursor& c = cursor_;
    IndexKey key;
    key.begin = c.position();
    key.line = c.peek().line;
    // A key counts as a bare column only when the token after the identifier ends the key. So "A +
    // 1" or "UPPER(A)" fall through to the expression branch.
    if (c.isIdentifier() && (c.isOp(",", 1) || c.isOp(")", 1) || c.isWord("ASC", 1) || c.isWord("DESC", 1))) {
        key.column = c.identifier();
    } else {
        // Depth tracking keeps commas inside calls from ending the key. In "SUBSTR(A, 1, 2)" the
        // inner commas are seen at depth 1, and the ')' that closes the list stops the loop only
        // at depth 0, before it is consumed.
        int depth = 0;
        while (!c.atEnd() &&
               !(depth == 0 && (c.isOp(",") || c.isOp(")") || c.isWord("ASC") || c.isWord("DESC")))) {
            if (c.isOp("(")) ++depth;
            if (c.isOp(")")) --depth;
            c.next();
        }
        // Nothing between the separators, as in "(," or "()", raises ORA-00936.
        if (key.begin == c.position()) throw c.error(936);
        key.end = c.position();
        key.expression = trimmedTextBetween(key.begin, key.end);
    }
    // DESC sets the flag; ASC is the default, so it is consumed and otherwise ignored.
    if (c.acceptWord("DESC"))
        key.descending = true;
    else
        c.acceptWord("ASC");
    return key;
}

// The options after the key list: REVERSE, storage, and the words the local
// database accepts and ignores.
void DdlExecutor::parseIndexOptions(IndexStatement& s) {
    DdlCursor& c = cursor_;
    // Options may come in any order until the statement end; any word not handled below raises
    // ORA-00922.
    while (!c.atEnd()) {
        if (c.acceptWord("REVERSE")) {
            s.reverse = true;
            continue;
        }
        // Accepted for compatibility only; none of these change the stored index.
        if (c.acceptWords({"COMPUTE", "STATISTICS"}) || c.acceptWord("ONLINE") || c.acceptWord("NOSORT") ||
            c.acceptWord("NOPARALLEL") || c.acceptWord("VISIBLE") || c.acceptWord("INVISIBLE"))
            continue;
        if (c.acceptWord("PARALLEL")) {
            // An optional degree after PARALLEL is consumed and ignored.
            if (c.peek().kind == Token::Kind::Number) c.next();
            continue;
        }
        // A local index is partitioned as its table; the engine keeps one index.
        if (c.acceptWord("LOCAL")) {
            if (c.isOp("(")) c.skipParenthesised();
            continue;
        }
        // A storage clause fills s.storage, which applyIndex later reads for the tablespace and
        // the values of indexRowFor.
        if (parseStorageClause(s.storage, true)) continue;
        throw c.error(922);
    }
}

DdlResult DdlExecutor::createIndex(bool unique, bool bitmap) {
    DdlCursor& c = cursor_;
    IndexStatement s;
    s.unique = unique;
    s.bitmap = bitmap;
    s.name = parseQualifiedName(953, "invalid index name");
    c.expectWord("ON");
    // An index on a cluster is handed to StoredCodeDdl, and none of the key or option parsing
    // below runs.
    if (c.acceptWord("CLUSTER")) return StoredCodeDdl(*this).createClusterIndex(s.name, unique, bitmap);
    s.table = parseQualifiedName();
    c.expectOp("(");
    // At least one key is required; keys are separated by commas.
    do
        s.keys.push_back(parseIndexKey());
    while (c.acceptOp(","));
    c.expectOp(")");
    parseIndexOptions(s);
    return applyIndex(s);
}

DdlResult DdlExecutor::dropIndex() {
    IndexStatement s;
    s.verb = IndexStatement::Verb::Drop;
    s.name = parseQualifiedName(953, "invalid index name");
    // At most one of ONLINE or FORCE is accepted, and either is ignored.
    cursor_.acceptWord("ONLINE") || cursor_.acceptWord("FORCE");
    cursor_.expectEnd();
    return applyIndex(s);
}

// ---------------------------------------------------------------------------
// Applying

// Each key names a column of the table, or is an expression over its columns.
void DdlExecutor::checkIndexKeys(const IndexStatement& s, const ObjectRef& table) {
    for (const IndexKey& key : s.keys) {
        if (key.expression.empty()) {
            bool found = false;
            // Names are compared by exact string equality. No match raises ORA-00904 at the key's
            // own line.
            for (const ColumnDesc& column : table.columns)
                found = found || column.name == key.column;
            if (!found) throw OracleError::ora(904, "\"" + key.column + "\": invalid identifier", key.line);
            continue;
        }
        try {
            // The expression's tokens are translated against the table under the "NEW" qualifier
            // and checked. Any error is rethrown with the key's line.
            user_sql::checkCondition(db_, table,
                                     translateCondition(cursor_.tokens(), key.begin, key.end, table, "NEW"),
                                     "NEW", key.line);
        } catch (const OracleError& e) {
            throw e.withLine(key.line);
        }
    }
}

DdlResult DdlExecutor::applyIndex(const IndexStatement& s) {
    const QualifiedName& name = s.name;
    if (s.verb == IndexStatement::Verb::Drop) {
        std::optional<PhysicalIndex> index = indexes_.findByName(name.owner, name.name);
        // Not found gives ORA-01418. An index that a constraint is enforced by cannot be dropped
        // (ORA-02429).
        if (!index) throw oracle::oraError(1418, {}, name.line);
        if (constraints_.enforcedByIndex(index->id)) throw oracle::oraError(2429, {}, name.line);
        // Function-based indexes have no physical name, so only their catalog rows are removed. IF
        // EXISTS tolerates a SQLite index that is already gone.
        if (index->physicalName) exec(db_, "DROP INDEX IF EXISTS " + quoteIdentifier(*index->physicalName));
        catalog_internal::deleteObjectRows(catalog_, index->id);
        return {"DROP INDEX", std::nullopt};
    }

    // Every check runs before any catalog row is written: table exists, keys valid, owner exists,
    // name free in the index namespace.
    ObjectRef table = requireTable(s.table);
    checkIndexKeys(s, table);
    requireUser(name.owner, name.line);
    requireFreeName(name.owner, name.name, catalog_internal::kIndexNamespace, name.line);
    const bool physical = !functionBased(s);
    if (physical) {
        std::vector<std::string> wanted;
        for (const IndexKey& key : s.keys)
            wanted.push_back(key.column);
        // Only physical indexes are checked for a duplicate. The comparison is by names in order,
        // ignoring DESC, so (A, B) clashes with an existing (A, B) but not with (B, A). A clash
        // raises ORA-01408.
        for (const std::vector<std::string>& names : indexes_.columnListsOf(table.objectId))
            if (names == wanted) throw oracle::oraError(1408, {}, name.line);
    }
    std::optional<ObjectRow> tableRow = objects_.byId(table.objectId);
    // A table with no object row is treated as not temporary.
    const bool isTemporary = tableRow && tableRow->temporary;
    IndexRow index = indexRowFor(s.storage);
    index.id =
        objects_.insert(name.owner, name.name, "INDEX", catalog_internal::kIndexNamespace, isTemporary);
    index.tableId = table.objectId;
    index.indexType = indexType(s);
    index.unique = s.unique;
    // Temporary indexes get no tablespace; other indexes default to USERS when the statement names
    // none.
    if (!isTemporary) index.tablespace = s.storage.tablespace.value_or("USERS");
    const std::string physicalIndex = "IDX$" + physicalName(name.owner, name.name);
    if (physical) index.physicalName = physicalIndex;
    indexes_.insert(index, indexColumns(s, table));
    // A function-based index ends here, with catalog rows only.
    if (!physical) return {"CREATE INDEX", std::nullopt};

    // Builds the SQLite key list, e.g. keys A and B DESC become the quoted A, then the quoted B
    // followed by DESC.
    std::string list;
    for (const IndexKey& key : s.keys)
        list += (list.empty() ? "" : ", ") + quoteIdentifier(key.column) + (key.descending ? " DESC" : "");
    try {
        exec(db_, std::string("CREATE ") + (s.unique ? "UNIQUE " : "") + "INDEX " +
                      quoteIdentifier(physicalIndex) + " ON " + quoteIdentifier(table.physicalName) + " (" +
                      list + ")");
    } catch (const OracleError& e) {
        // For a unique index, any failure (such as existing duplicate rows) is reported as
        // ORA-01452. Non-unique failures propagate unchanged.
        if (s.unique) throw oracle::oraError(1452, {}, name.line);
        throw;
    }
    return {"CREATE INDEX", std::nullopt};
}

// Supplies the default for each storage value the statement left out. pctIncrease is copied as
// given, with no default.
IndexRow DdlExecutor::indexRowFor(const StorageSpec& storage) const {
    IndexRow index;
    index.iniTrans = storage.iniTrans.value_or(2);
    index.maxTrans = storage.maxTrans.value_or(255);
    index.initialExtent = storage.initialExtent.value_or(65536);
    index.nextExtent = storage.nextExtent.value_or(1048576);
    index.minExtents = storage.minExtents.value_or(1);
    index.maxExtents = storage.maxExtents.value_or(2147483645);
    index.pctIncrease = storage.pctIncrease;
    index.pctFree = storage.pctFree.value_or(10);
    index.logging = storage.logging.value_or("YES");
    return index;
}

}  // namespace orv::localdb
