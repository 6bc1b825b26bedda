#pragma once

// The DDL executor: parses one statement with a DdlCursor and applies it to
// the catalog and the physical SQLite tables.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/comment_store.h"
#include "localdb/catalog/constraint_store.h"
#include "localdb/catalog/index_store.h"
#include "localdb/catalog/object_store.h"
#include "localdb/catalog/table_layout_store.h"
#include "localdb/catalog/table_store.h"
#include "localdb/ddl/ddl.h"
#include "localdb/ddl/ddl_parser.h"
#include "localdb/sql/resolver.h"
#include "localdb/sql/sql_translator.h"

namespace orv::localdb {

// A column as a CREATE TABLE or ALTER TABLE declares it.
struct ColumnSpec {
    ColumnDesc desc;
    std::string defaultSql;  // SQLite expression of the DEFAULT, empty when none
    bool typeGiven = true;
    int line = 0;
};

// A constraint as declared, before it is stored.
struct ConstraintDefinition {
    std::string name;  // empty: a system name is generated
    char type = 'C';   // 'P', 'U', 'R', 'C'; NOT NULL is 'C' with notNull
    bool notNull = false;
    std::vector<std::string> columns;
    std::string condition;  // CHECK condition text as written
    std::optional<std::string> refOwner;
    std::string refTable;
    std::vector<std::string> refColumns;
    std::string deleteRule = "NO ACTION";
    bool enabled = true;
    bool validate = true;
    bool deferrable = false;
    bool deferred = false;
    // USING INDEX [schema.]name, or USING INDEX (CREATE INDEX ...): the index
    // that enforces a key; the text of the CREATE INDEX when it comes with it.
    std::string indexOwner, indexName, createIndexSql;
    int indexLine = 0;
    int line = 0;
};

// Storage attributes recorded in the catalog.
struct StorageSpec {
    std::optional<std::string> tablespace;
    std::optional<long long> pctFree, pctUsed, iniTrans, maxTrans, initialExtent, nextExtent, minExtents,
        maxExtents, pctIncrease, freelists, freelistGroups;
    std::optional<std::string> logging, cache, bufferPool, compression, rowMovement, onCommit, monitoring;
};

struct CreateTableStatement;
struct AlterTableStatement;
struct AlterTableClause;
struct ColumnChange;
struct ConstraintTarget;
struct SequenceStatement;
struct IndexKey;
struct IndexStatement;
struct ViewStatement;
struct ViewQuery;

class DdlExecutor {
  public:
    DdlExecutor(const std::vector<Token>& tokens, std::string_view sql, DdlContext& context);
    DdlResult run();

    // Shared pieces (ddl_table.cpp, ddl_alter_table.cpp).
    DdlResult createTable(bool temporary);
    DdlResult alterTable();
    DdlResult dropTable();
    DdlResult truncateTable();

  private:
    friend class StoredCodeDdl;  // ddl_stored_code.cpp and its companions share the parsers below

    // ddl_view.cpp
    DdlResult createView(bool orReplace, bool force);
    DdlResult dropView();
    ViewQuery translateViewQuery(const ViewStatement& statement, const std::vector<Token>& queryTokens);
    DdlResult applyView(const ViewStatement& statement);

    // ddl.cpp
    DdlResult comment();
    DdlResult createSynonym(bool orReplace, bool isPublic);
    DdlResult dropSynonym(bool isPublic);
    DdlResult renameObject();
    std::vector<ColumnDesc> columnsForQuery(const std::vector<Token>& queryTokens,
                                            const std::vector<ResultColumn>& result);

    // ddl_index.cpp
    DdlResult createIndex(bool unique, bool bitmap);
    DdlResult dropIndex();
    IndexKey parseIndexKey();
    void parseIndexOptions(IndexStatement& statement);
    void checkIndexKeys(const IndexStatement& statement, const ObjectRef& table);
    DdlResult applyIndex(const IndexStatement& statement);

    // ddl_sequence.cpp
    DdlResult createSequence();
    DdlResult alterSequence();
    DdlResult dropSequence();
    DdlResult applySequence(const SequenceStatement& statement);

    // ddl_table_clauses.cpp
    ColumnSpec parseColumn(const ObjectRef& table, std::vector<ConstraintDefinition>& constraints);
    ColumnDesc parseDataType();
    void parseDefault(ColumnSpec& column, const ObjectRef& table);
    bool parseInlineConstraint(const std::string& column, std::vector<ConstraintDefinition>& constraints);
    ConstraintDefinition parseOutOfLineConstraint();
    std::string parseCheckCondition();
    void parseReferences(ConstraintDefinition& definition);
    void parseConstraintState(ConstraintDefinition& definition);
    std::vector<std::string> parseColumnList();
    bool parseStorageClause(StorageSpec& storage, bool forIndex);

    // ddl_table_constraints.cpp
    void addConstraint(ObjectRef& table, ConstraintDefinition definition, bool validateRows);
    long long referencedKey(const ObjectRef& table, ConstraintDefinition& definition,
                            const std::vector<ConstraintDesc>& existing);
    void requireReferences(const std::string& owner, const ObjectRef& parent,
                           const std::vector<std::string>& keyColumns, int line);
    std::vector<std::string> checkedColumns(const ObjectRef& table, const ConstraintDefinition& definition);
    void validateConstraint(const ObjectRef& table, const ConstraintDesc& constraint, int line);
    void createKeyIndex(const ObjectRef& table, long long constraintId, const std::string& name,
                        bool generated, const std::vector<std::string>& columns);
    void attachKeyIndex(const ObjectRef& table, long long constraintId, const ConstraintDefinition& key,
                        bool generated);
    void dropKeyIndex(long long constraintId);
    void dropConstraintRows(long long constraintId);
    static std::optional<long long> findConstraint(const std::vector<ConstraintDesc>& constraints,
                                                   const ConstraintTarget& target);
    void alterConstraintState(ObjectRef& table, const AlterTableClause& clause);
    void setConstraintEnabled(ObjectRef& table, long long constraintId, bool enable, bool cascade, int line);

    // ddl_table.cpp
    CreateTableStatement parseCreateTable(bool temporary);
    void parseCreateTableQuery(CreateTableStatement& statement);
    void applyCreateTable(CreateTableStatement& statement);
    void rebuildPhysicalTable(const ObjectRef& table,
                              const std::vector<std::pair<std::string, std::string>>& copies);
    void recreateIndexes(long long tableId);
    void rebuildRelatedEnforcement(const ObjectRef& table);
    std::string physicalColumnDecl(const ColumnDesc& column, const std::string& defaultSql) const;

    // ddl_partitions.cpp
    PartitioningRow parsePartitioning(const ObjectRef& table);
    bool parseIndexOrganizationOption();

    // ddl_alter_table_parser.cpp
    AlterTableStatement parseAlterTable();
    ConstraintTarget parseConstraintTarget(int otherwise);
    void parseAlterAdd(AlterTableClause& clause, const ObjectRef& table);
    void parseAlterModify(AlterTableClause& clause, const ObjectRef& table);
    ColumnChange parseColumnChange(const ObjectRef& table);
    void parseAlterDrop(AlterTableClause& clause);
    void parseAlterRename(AlterTableClause& clause);

    // ddl_alter_table.cpp
    void applyAlterClause(ObjectRef& table, const AlterTableClause& clause);
    void alterAttributes(const ObjectRef& table, const StorageSpec& storage);
    void alterAdd(ObjectRef& table, const AlterTableClause& clause);
    void alterModify(ObjectRef& table, const std::vector<ColumnChange>& changes);
    bool modifyColumn(ObjectRef& table, const ColumnChange& change,
                      std::vector<ConstraintDefinition>& constraints);
    void checkTypeChange(const ObjectRef& table, const ColumnDesc& current, const ColumnDesc& type, int line);
    void dropConstraint(ObjectRef& table, const AlterTableClause& clause);
    void dropColumns(ObjectRef& table, const std::vector<std::string>& columns, bool cascade, int line);
    void alterRename(ObjectRef& table, const AlterTableClause& clause);

  public:
    // Helpers used by both files.
    struct QualifiedName {
        std::string owner;
        std::string name;
        int line = 0;
    };
    QualifiedName parseQualifiedName(int invalidCode = 903,
                                     const std::string& invalidText = "invalid table name");
    // A synonym's [schema.]name, or its bare name after PUBLIC (ddl_synonym.cpp).
    QualifiedName parseSynonymName(bool isPublic);
    ObjectRef requireTable(const QualifiedName& name);
    void requireUser(const std::string& owner, int line);
    void requireFreeName(const std::string& owner, const std::string& name, int nameSpace, int line);
    std::string textBetween(std::size_t begin, std::size_t end) const;  // source text of tokens [begin, end)
    // The same without trailing blanks.
    std::string trimmedTextBetween(std::size_t begin, std::size_t end) const;
    // An index row with the storage clauses given and Oracle's defaults for the rest (ddl_index.cpp).
    IndexRow indexRowFor(const StorageSpec& storage) const;
    std::vector<Token> subTokens(std::size_t begin, std::size_t end) const;
    std::optional<long long> constraintIdByName(const std::string& owner, const std::string& name);

    DdlCursor cursor_;
    std::string_view sql_;
    DdlContext& context_;
    sqlite3* db_;
    Catalog& catalog_;
    // The stores DDL writes the dictionary through.
    ObjectStore objects_;
    TableStore tables_;
    ConstraintStore constraints_;
    IndexStore indexes_;
    CommentStore comments_;
};

// DDL of the other object kinds, each family in a file of its own. A runner
// gives nullopt, with the cursor back where it was, when the statement is not
// one of its kinds; the matching predicate tells isDdlStatement the same.
std::optional<DdlResult> runStoredCodeDdl(DdlExecutor& executor);  // ddl_stored_code.cpp
bool isStoredCodeDdl(const std::vector<Token>& tokens);
std::optional<DdlResult> runSecurityDdl(DdlExecutor& executor);  // ddl_security.cpp
bool isSecurityDdl(const std::vector<Token>& tokens);

}  // namespace orv::localdb
