// PARTITION BY RANGE | LIST | HASH of CREATE TABLE, and ORGANIZATION INDEX.
// Both are recorded in the dictionary; the rows of every partition are kept
// together in the table's one physical table.

#include "localdb/ddl/ddl_executor.h"
#include "localdb/ddl/table_ddl_support.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using oracle::OracleError;

namespace {

// The text inside the parentheses at the cursor, which are consumed.
std::string parenthesisedText(DdlExecutor& x, DdlCursor& c) {
    // expectOp confirms the '(' is present (ORA-00906 otherwise), and the seek back lets
    // skipParenthesised consume the whole group. The returned text excludes both parentheses, e.g.
    // "(100, 'A')" gives "100, 'A'".
    std::size_t open = c.position();
    c.expectOp("(");
    c.seek(open);
    c.skipParenthesised();
    return x.trimmedTextBetween(open + 1, c.position() - 1);
}

std::string systemPartitionName(std::size_t position) {
    // Names are 1-based, e.g. SYS_P1, SYS_P2.
    return "SYS_P" + std::to_string(position);
}

}  // namespace

PartitioningRow DdlExecutor::parsePartitioning(const ObjectRef& table) {
    DdlCursor& c = cursor_;
    PartitioningRow partitioning;
    // REFERENCE and SYSTEM partitioning raise ORA-03001.
    if (c.isWord("REFERENCE") || c.isWord("SYSTEM"))
        throw OracleError::ora(3001, "unimplemented feature: PARTITION BY " + c.peek().value, c.peek().line);
    if (!c.acceptWord("RANGE") && !c.acceptWord("LIST") && !c.acceptWord("HASH")) throw c.error(922);
    // The type is the word just accepted.
    partitioning.type = c.tokens()[c.position() - 1].value;
    const int keyLine = c.peek().line;
    partitioning.keyColumns = parseColumnList();
    // Every key column must exist; each unknown column is reported at the key list's line.
    for (const std::string& column : partitioning.keyColumns)
        if (!table_ddl::hasColumn(table, column))
            throw OracleError::ora(904, "\"" + column + "\": invalid identifier", keyLine);
    const bool range = partitioning.type == "RANGE", list = partitioning.type == "LIST";
    // INTERVAL is read only for RANGE.
    if (range && c.acceptWord("INTERVAL")) partitioning.interval = parenthesisedText(*this, c);
    if (c.isWord("SUBPARTITION"))
        throw OracleError::ora(3001, "unimplemented feature: SUBPARTITION BY", c.peek().line);
    // PARTITIONS n creates n system-named partitions and assigns tablespaces round-robin. For
    // example, 5 partitions STORE IN (A, B) get A, B, A, B, A; no parenthesised list follows this
    // form.
    if (!range && !list && c.acceptWord("PARTITIONS")) {
        const int count = c.integer();
        std::vector<std::string> tablespaces;
        if (c.acceptWords({"STORE", "IN"})) tablespaces = parseColumnList();
        for (int i = 0; i < count; ++i) {
            PartitionRow partition{systemPartitionName(static_cast<std::size_t>(i) + 1), std::nullopt,
                                   std::nullopt};
            if (!tablespaces.empty())
                partition.tablespace = tablespaces[static_cast<std::size_t>(i) % tablespaces.size()];
            partitioning.partitions.push_back(partition);
        }
        return partitioning;
    }
    c.expectOp("(");
    do {
        c.expectWord("PARTITION");
        PartitionRow partition;
        const int line = c.peek().line;
        // An unnamed partition is named by its position, e.g. the third one becomes SYS_P3. Any
        // repeated name, given or generated, raises ORA-14006.
        partition.name = c.isIdentifier() && !c.isWord("VALUES")
                             ? c.identifier(14006, "invalid partition name")
                             : systemPartitionName(partitioning.partitions.size() + 1);
        for (const PartitionRow& other : partitioning.partitions)
            if (other.name == partition.name) throw OracleError::ora(14006, "invalid partition name", line);
        // RANGE bounds and LIST values are kept as text; HASH partitions have none.
        if (range) {
            c.expectWord("VALUES");
            c.expectWord("LESS");
            c.expectWord("THAN");
            partition.highValue = parenthesisedText(*this, c);
        } else if (list) {
            c.expectWord("VALUES");
            partition.highValue = parenthesisedText(*this, c);
        }
        StorageSpec storage;
        while (parseStorageClause(storage, false)) {
        }
        // Only the tablespace of a partition's storage clauses is kept.
        partition.tablespace = storage.tablespace;
        partitioning.partitions.push_back(partition);
    } while (c.acceptOp(","));
    c.expectOp(")");
    return partitioning;
}

// The options of ORGANIZATION INDEX that say where the rows' columns go; the
// engine records the organization and keeps the rows as any other table.
bool DdlExecutor::parseIndexOrganizationOption() {
    // Returns true when an option was consumed. The INCLUDING column and the PCTTHRESHOLD number
    // are parsed and discarded.
    DdlCursor& c = cursor_;
    if (c.acceptWord("INCLUDING")) {
        c.identifier();
        return true;
    }
    if (c.acceptWord("PCTTHRESHOLD")) {
        c.integer();
        return true;
    }
    return c.acceptWord("OVERFLOW") || c.acceptWords({"MAPPING", "TABLE"}) || c.acceptWord("NOMAPPING");
}

}  // namespace orv::localdb
