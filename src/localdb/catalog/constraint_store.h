#pragma once

// The owner of the constraint rows of the dictionary (SYS.CON$ and its key
// columns in SYS.CCOL$): DDL declares, enables, renames and drops constraints
// through here instead of SQL of its own. The rows the engine reads to
// enforce constraints come from Catalog::constraintsOf.

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace orv::localdb {

// A table named by owner and name, as constraints point at them.
using TableName = std::pair<std::string, std::string>;

// One SYS.CON$ row as DDL declares it.
struct ConstraintRow {
    std::string owner;
    std::string name;
    char type = 'C';  // 'P', 'U', 'R', 'C' (NOT NULL is a 'C' with notNull)
    long long tableId = 0;
    std::optional<std::string> condition;  // CHECK and NOT NULL
    bool notNull = false;
    std::optional<long long> refConstraintId;  // 'R': the referenced key
    std::string deleteRule = "NO ACTION";
    bool enabled = true;
    bool validated = true;
    bool generatedName = false;
    bool deferrable = false;
    bool deferred = false;
};

// A key a foreign key may reference: its constraint and its table.
struct KeyRef {
    long long id = 0;
    TableName table;
};

class ConstraintStore {
  public:
    explicit ConstraintStore(sqlite3* db) : db_(db) {}

    std::optional<long long> idByName(const std::string& owner, const std::string& name) const;
    // The new row's CON_ID; the columns numbered in order for keys, without
    // positions for checks (whose columns are those the condition names).
    long long insert(const ConstraintRow& row, const std::vector<std::string>& columns);
    // A view's WITH CHECK OPTION or WITH READ ONLY constraint ('V' or 'O').
    void insertViewConstraint(const std::string& owner, const std::string& name, char type, long long viewId,
                              bool generatedName);
    void remove(long long id);

    bool hasGeneratedName(long long id) const;
    // ENABLED and VALIDATED, or DISABLED and NOT VALIDATED; LAST_CHANGE now.
    void setEnabled(long long id, bool enabled);
    // Disabled as a dependent of a key being disabled (LAST_CHANGE kept).
    void disableDependent(long long id);
    void rename(long long id, const std::string& newName);
    void setCondition(long long id, const std::string& condition);
    void renameColumn(long long tableId, const std::string& from, const std::string& to);

    // The index that enforces a key, and linking or unlinking it.
    std::optional<long long> indexOf(long long id) const;
    void setIndex(long long id, std::optional<long long> indexId);
    bool enforcedByIndex(long long indexId) const;

    // Foreign keys that reference the key (only the enabled ones if asked).
    std::vector<long long> dependents(long long keyId, bool enabledOnly = false) const;
    std::optional<TableName> tableOf(long long id) const;
    std::optional<KeyRef> findKey(const std::string& owner, const std::string& name) const;
    std::vector<std::string> keyColumns(long long id) const;

    // Tables tied to the table by a foreign key either way (the table itself included when it refers to
    // itself).
    std::vector<TableName> relatedTables(long long tableId) const;
    // Foreign keys of other tables that reference the table, with their tables.
    std::vector<std::pair<long long, TableName>> foreignKeysInto(long long tableId) const;
    // Other tables whose keys the table's foreign keys reference.
    std::vector<TableName> parentTables(long long tableId) const;
    bool hasEnabledForeignKeysInto(long long tableId) const;

  private:
    sqlite3* db_;
};

}  // namespace orv::localdb
