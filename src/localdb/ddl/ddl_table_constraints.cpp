// Constraints of tables: declaring them (with the unique index of a key),
// validating the rows, enabling, disabling and dropping them.

#include <algorithm>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/privileges.h"
#include "localdb/ddl/alter_table_statement.h"
#include "localdb/ddl/table_ddl_support.h"
#include "localdb/ddl/user_sql.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using oracle::OracleError;
using table_ddl::hasColumn;
using table_ddl::joinQuoted;

// Registers a new unique index for a key under the constraint's own name, so that name must be
// free among the owner's indexes. The catalog rows come first: an INDEX object, marked temporary
// when the table row is temporary (a missing table row counts as not temporary). Then the index
// row with the table's tablespace and physical name "IDX$" plus the physical form of the name,
// then the constraint's link to it. Only then is the physical UNIQUE index built on the key's
// columns, in key order.
void DdlExecutor::createKeyIndex(const ObjectRef& table, long long constraintId, const std::string& name,
                                 bool generated, const std::vector<std::string>& columns) {
    requireFreeName(table.owner, name, catalog_internal::kIndexNamespace, 0);
    std::optional<ObjectRow> tableRow = objects_.byId(table.objectId);
    IndexRow index;
    index.id = objects_.insert(table.owner, name, "INDEX", catalog_internal::kIndexNamespace,
                               tableRow && tableRow->temporary, generated);
    index.tableId = table.objectId;
    index.unique = true;
    index.tablespace = tables_.tablespaceOf(table.objectId);
    index.physicalName = "IDX$" + physicalName(table.owner, name);
    std::vector<IndexColumn> indexed;
    // One index column per key column, in the key's order, each with false and no third value.
    for (const std::string& column : columns)
        indexed.push_back({column, false, std::nullopt});
    indexes_.insert(index, indexed);
    constraints_.setIndex(constraintId, index.id);
    exec(db_, "CREATE UNIQUE INDEX " + quoteIdentifier(*index.physicalName) + " ON " +
                  quoteIdentifier(table.physicalName) + " (" + joinQuoted(columns) + ")");
}

namespace {

// The physical name of an index a key adopted rather than created: the key
// leaves such an index behind when it is dropped or disabled.
const std::string kAdoptedIndexPrefix = "KEPT$";

// A prefix test: rfind from position 0 matches only at the start. For example, "KEPT$X" is
// adopted, while "IDX$X" and an absent name are not.
bool isAdopted(const std::optional<std::string>& physicalName) {
    return physicalName && physicalName->rfind(kAdoptedIndexPrefix, 0) == 0;
}

}  // namespace

// The index that enforces a primary or unique key: the one USING INDEX
// names, else an existing unique index on exactly the key's columns, else a
// new one under the constraint's name.
void DdlExecutor::attachKeyIndex(const ObjectRef& table, long long constraintId,
                                 const ConstraintDefinition& key, bool generated) {
    // An index fits when it is unique, has a physical index and holds the key's columns in any
    // order. Index (B,A) fits key (A,B), but (A) does not, because is_permutation needs equal
    // lengths.
    const std::vector<TableIndex> indexes = indexes_.indexesOf(table.objectId);
    auto fits = [&](const TableIndex& index) {
        return index.unique && index.physicalName &&
               std::is_permutation(index.columns.begin(), index.columns.end(), key.columns.begin(),
                                   key.columns.end());
    };
    const TableIndex* chosen = nullptr;
    // With USING INDEX, the index owner defaults to the table's owner. An unknown name raises
    // 1418. A name that is not one of this table's indexes, or that does not fit, raises 14196.
    if (!key.indexName.empty()) {
        auto named =
            indexes_.findByName(key.indexOwner.empty() ? table.owner : key.indexOwner, key.indexName);
        if (!named) throw oracle::oraError(1418, {}, key.indexLine);
        for (const TableIndex& index : indexes)
            if (index.id == named->id) chosen = &index;
        if (!chosen || !fits(*chosen))
            throw OracleError::ora(14196, "Specified index cannot be used to enforce the constraint.",
                                   key.indexLine);
    } else {
        // Without USING INDEX, the key takes the first fitting index in the order indexesOf lists
        // them.
        for (const TableIndex& index : indexes)
            if (!chosen && fits(index)) chosen = &index;
    }
    // No usable index: the key gets a new one of its own, which dropKeyIndex later removes.
    if (!chosen) {
        createKeyIndex(table, constraintId, key.name, generated, key.columns);
        return;
    }
    // An existing index becomes adopted. Its physical index is dropped, its physical name is reset
    // to the KEPT$ form, and the table's indexes are rebuilt from the catalog. An index that is
    // already adopted is linked as it is.
    if (!isAdopted(chosen->physicalName)) {
        std::optional<ObjectRow> index = objects_.byId(chosen->id);
        exec(db_, "DROP INDEX IF EXISTS " + quoteIdentifier(*chosen->physicalName));
        indexes_.setPhysicalName(chosen->id, kAdoptedIndexPrefix + physicalName(index->owner, index->name));
        recreateIndexes(table.objectId);
    }
    constraints_.setIndex(constraintId, chosen->id);
}

// Removes the key's own index, both the physical index and its catalog rows. It returns without
// change when the constraint has no index, the index row is gone, or the index is adopted (KEPT$).
// It does not clear the constraint's link; callers remove the constraint or reset the link
// afterwards.
void DdlExecutor::dropKeyIndex(long long constraintId) {
    std::optional<long long> indexId = constraints_.indexOf(constraintId);
    if (!indexId) return;
    std::optional<PhysicalIndex> index = indexes_.find(*indexId);
    if (!index || isAdopted(index->physicalName)) return;
    if (index->physicalName) exec(db_, "DROP INDEX IF EXISTS " + quoteIdentifier(*index->physicalName));
    catalog_internal::deleteObjectRows(catalog_, index->id);
}

// The index goes first because dropKeyIndex finds it through the constraint's link, which remove
// would delete.
void DdlExecutor::dropConstraintRows(long long constraintId) {
    dropKeyIndex(constraintId);
    constraints_.remove(constraintId);
}

// Checks the table's current rows against one constraint. Each rule runs a probe query with LIMIT
// 1, and found is true when that query returns any row. The first violation throws the matching
// error; a constraint type not handled below passes without a check.
void DdlExecutor::validateConstraint(const ObjectRef& table, const ConstraintDesc& c, int line) {
    const std::string physical = quoteIdentifier(table.physicalName);
    const std::string label = c.owner + "." + c.name;
    auto found = [&](const std::string& sql) { return catalog_sql::queryText(db_, sql).has_value(); };
    // A NOT NULL constraint is checked on its single column only and returns before the key, check
    // and foreign key rules.
    if (!c.notNullColumn.empty()) {
        if (found("SELECT 1 FROM " + physical + " WHERE " + quoteIdentifier(c.notNullColumn) +
                  " IS NULL LIMIT 1"))
            throw OracleError::ora(2296, "cannot enable (" + label + ") - null values found", line);
        return;
    }
    // For columns A and B this gives "A" IS NULL OR "B" IS NULL, and "A" IS NOT NULL AND "B" IS
    // NOT NULL, with quoted names.
    std::string anyNull, allPresent;
    for (const std::string& column : c.columns) {
        anyNull += (anyNull.empty() ? "" : " OR ") + quoteIdentifier(column) + " IS NULL";
        allPresent += (allPresent.empty() ? "" : " AND ") + quoteIdentifier(column) + " IS NOT NULL";
    }
    // A primary key first rejects any null in a key column (1449). Duplicates are then counted
    // only among rows whose key columns are all present, so a unique key lets rows with some null
    // key column repeat. Duplicates raise 2437 for a primary key and 2299 for a unique key.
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
    // The stored condition is translated again with R as the row alias, and rows where it is not
    // true are sought. NOT of an unknown result is unknown, so rows whose condition evaluates to
    // NULL pass.
    if (c.type == 'C') {
        std::vector<Token> tokens = tokenize(c.searchCondition);
        std::string condition = translateCondition(tokens, 0, tokens.size() - 1, table, "R");
        if (found("SELECT 1 FROM " + physical + " R WHERE NOT (" + condition + ") LIMIT 1"))
            throw OracleError::ora(2293, "cannot validate (" + label + ") - check constraint violated", line);
        return;
    }
    // A referenced key that can no longer be found skips the check. Columns pair by position, up
    // to the shorter list. For a foreign key (X,Y) to key (A,B) the match is P."A" = R."X" AND
    // P."B" = R."Y". Only child rows with every foreign key column present must find a parent.
    if (c.type == 'R') {
        std::optional<KeyRef> key = constraints_.findKey(c.refOwner, c.refConstraint);
        if (!key) return;
        std::string parent = quoteIdentifier(physicalName(key->table.first, key->table.second));
        std::vector<std::string> parentColumns = constraints_.keyColumns(key->id);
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

// The key a foreign key references: the primary key when it names no
// columns, else the key on those columns (in any order, which then orders the
// foreign key's own columns as the key's).
long long DdlExecutor::referencedKey(const ObjectRef& table, ConstraintDefinition& definition,
                                     const std::vector<ConstraintDesc>& existing) {
    // The parent owner defaults to the child's owner. A self-reference reuses the table itself
    // instead of looking it up.
    QualifiedName parentName{definition.refOwner.value_or(table.owner), definition.refTable, definition.line};
    ObjectRef parent =
        (parentName.owner == table.owner && parentName.name == table.name) ? table : requireTable(parentName);
    std::vector<ConstraintDesc> keys = catalog_.constraintsOf(parent.owner, parent.name);
    const ConstraintDesc* key = nullptr;
    // The first pass needs the key's exact column order; with no referenced columns it takes the
    // primary key.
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
                // Reorders the foreign key's columns to pair with the key's by position, as
                // validateConstraint pairs them. For example, key (A,B) with foreign key (X,Y)
                // REFERENCES (B,A) becomes (Y,X). Lists of unequal length are skipped here.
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
    // Failure choice: no primary key to default to raises 2268, a referenced column the parent
    // lacks raises 904, and otherwise no key on those columns raises 2270.
    if (!key) {
        if (definition.refColumns.empty()) throw oracle::oraError(2268, {}, definition.line);
        for (const std::string& column : definition.refColumns)
            if (!hasColumn(parent, column))
                throw OracleError::ora(904, "\"" + column + "\": invalid identifier", definition.line);
        throw oracle::oraError(2270, {}, definition.line);
    }
    // An exact-order match can still differ in column count from the foreign key; that raises
    // 2256.
    if (key->columns.size() != definition.columns.size()) throw oracle::oraError(2256, {}, definition.line);
    if (parent.owner != table.owner) requireReferences(table.owner, parent, key->columns, definition.line);
    // The same columns referencing the same key as an existing foreign key on this table raise
    // 2275.
    for (const ConstraintDesc& other : existing)
        if (other.type == 'R' && other.columns == definition.columns && other.refOwner == key->owner &&
            other.refConstraint == key->name)
            throw oracle::oraError(2275, {}, definition.line);
    return key->id;
}

// A foreign key to another schema's table needs the REFERENCES privilege on
// the key's columns, granted to the child table's owner itself or to PUBLIC
// (roles never hold it): ORA-01031, or ORA-00942 when the owner cannot see
// the parent at all.
void DdlExecutor::requireReferences(const std::string& owner, const ObjectRef& parent,
                                    const std::vector<std::string>& keyColumns, int line) {
    // Only direct grants count here. When the loaded set reports itself unchecked, no privilege is
    // required at all.
    const PrivilegeSet direct = loadDefinerPrivileges(db_, owner);
    if (!direct.checked()) return;
    const PrivilegeSet::ObjectGrants* grants = direct.grantsOn(parent.owner, parent.name);
    if (grants && grants->privileges.count("REFERENCES")) return;
    // Without the whole-table privilege, column grants of REFERENCES must cover every key column.
    if (grants) {
        auto columns = grants->columnGrants.find("REFERENCES");
        if (columns != grants->columnGrants.end() &&
            std::all_of(keyColumns.begin(), keyColumns.end(),
                        [&](const std::string& column) { return columns->second.count(column) > 0; }))
            return;
    }
    // The full privilege set decides only which error is raised.
    const PrivilegeSet full = loadPrivileges(db_, owner, "NORMAL");
    const bool visible = canSeeObject(full, parent.owner, parent.name, parent.objectId, parent.objectType);
    throw oracle::oraError(visible ? 1031 : 942, {}, line);
}

// The columns a CHECK condition names, in the order it names them first.
std::vector<std::string> DdlExecutor::checkedColumns(const ObjectRef& table,
                                                     const ConstraintDefinition& definition) {
    // The condition is first checked as SQL with NEW as the row alias; any OracleError is rethrown
    // at the constraint's line. The tokens are then scanned for identifiers that are columns of
    // the table, each kept once. For example, "B > A AND B < 10" gives B, A.
    std::vector<std::string> columns;
    std::vector<Token> tokens = tokenize(definition.condition);
    try {
        user_sql::checkCondition(db_, table, translateCondition(tokens, 0, tokens.size() - 1, table, "NEW"),
                                 "NEW", definition.line);
    } catch (const OracleError& e) {
        throw e.withLine(definition.line);
    }
    for (const Token& token : tokens) {
        if ((token.kind == Token::Kind::Identifier || token.kind == Token::Kind::QuotedIdentifier) &&
            hasColumn(table, token.value) &&
            std::find(columns.begin(), columns.end(), token.value) == columns.end())
            columns.push_back(token.value);
    }
    return columns;
}

// Declares a constraint. It runs any USING INDEX statement, settles the name, checks columns and
// conflicts, resolves a foreign key's target, inserts the row, and then, only if the constraint is
// enabled, validates rows when asked and attaches a key's index.
void DdlExecutor::addConstraint(ObjectRef& table, ConstraintDefinition definition, bool validateRows) {
    // The CREATE INDEX of USING INDEX runs as its own DDL first, so attachKeyIndex can find it by
    // name. Its errors are reported at the index clause's line.
    if (!definition.createIndexSql.empty()) {
        std::vector<Token> tokens = tokenize(definition.createIndexSql);
        DdlExecutor createIndex(tokens, definition.createIndexSql, context_);
        try {
            createIndex.run();
        } catch (const OracleError& e) {
            throw e.withLine(definition.indexLine);
        }
    }
    bool generated = definition.name.empty();
    if (generated) {
        definition.name = catalog_internal::nextConstraintName(catalog_);
    } else if (constraintIdByName(table.owner, definition.name)) {
        throw oracle::oraError(2264, {}, definition.line);
    }
    for (const std::string& column : definition.columns)
        if (!hasColumn(table, column))
            throw OracleError::ora(904, "\"" + column + "\": invalid identifier", definition.line);
    // Read before the insert, so the list excludes the new constraint.
    std::vector<ConstraintDesc> existing = catalog_.constraintsOf(table.owner, table.name);
    // A second primary key raises 2260. A key on the same column list, in the same order, as an
    // existing key raises 2261.
    if (definition.type == 'P' || definition.type == 'U') {
        for (const ConstraintDesc& other : existing) {
            if (definition.type == 'P' && other.type == 'P')
                throw oracle::oraError(2260, {}, definition.line);
            if ((other.type == 'P' || other.type == 'U') && other.columns == definition.columns)
                throw oracle::oraError(2261, {}, definition.line);
        }
    }
    ConstraintRow row;
    if (definition.type == 'R') {
        // Must precede the column list below, since referencedKey may reorder definition.columns.
        row.refConstraintId = referencedKey(table, definition, existing);
        row.deleteRule = definition.deleteRule;
    }
    const bool check = definition.type == 'C' && !definition.notNull;
    // A CHECK constraint records the columns its condition names. NOT NULL and the other types
    // record their declared columns.
    const std::vector<std::string> columns = check ? checkedColumns(table, definition) : definition.columns;
    row.owner = table.owner;
    row.name = definition.name;
    row.type = definition.type;
    row.tableId = table.objectId;
    if (definition.type == 'C') row.condition = definition.condition;
    row.notNull = definition.notNull;
    row.enabled = definition.enabled;
    row.validated = definition.validate;
    row.generatedName = generated;
    row.deferrable = definition.deferrable;
    row.deferred = definition.deferred;
    // The row is inserted before validation because validateConstraint takes the constraint as the
    // catalog describes it, which is read back by id.
    long long id = constraints_.insert(row, columns);
    if (definition.enabled) {
        if (validateRows) {
            for (const ConstraintDesc& desc : catalog_.constraintsOf(table.owner, table.name))
                if (desc.id == id) validateConstraint(table, desc, definition.line);
        }
        // A key gets its index only after its rows passed validation.
        if (definition.type == 'P' || definition.type == 'U')
            attachKeyIndex(table, id, definition, generated);
    }
}

// Changes a constraint's enabled flag and the work that comes with it. Disabling an already
// disabled constraint returns at once. Enabling an already enabled one only sets the flag again.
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
    // Enabling a disabled constraint validates its rows. A key then gets an index through a
    // definition holding only its name and columns, so an existing fitting index is adopted or a
    // new one is made.
    if (enable) {
        if (!target->enabled) {
            validateConstraint(table, *target, line);
            if (target->type == 'P' || target->type == 'U') {
                ConstraintDefinition key;
                key.name = target->name;
                key.columns = target->columns;
                attachKeyIndex(table, constraintId, key, constraints_.hasGeneratedName(constraintId));
            }
        }
    } else if (target->type == 'P' || target->type == 'U') {
        // Disabling a key finds its dependents. Without CASCADE any dependent raises 2297; with it
        // each is disabled. The key's own index is dropped, adopted ones stay, and the link is
        // cleared.
        std::vector<long long> dependent = constraints_.dependents(constraintId, true);
        if (!dependent.empty() && !cascade)
            throw OracleError::ora(
                2297,
                "cannot disable constraint (" + target->owner + "." + target->name + ") - dependencies exist",
                line);
        for (long long child : dependent)
            constraints_.disableDependent(child);
        dropKeyIndex(constraintId);
        constraints_.setIndex(constraintId, std::nullopt);
    }
    constraints_.setEnabled(constraintId, enable);
}

// The last matching constraint wins, since each match overwrites id. A UNIQUE target needs the
// same columns in the same order.
std::optional<long long> DdlExecutor::findConstraint(const std::vector<ConstraintDesc>& constraints,
                                                     const ConstraintTarget& target) {
    std::optional<long long> id;
    for (const ConstraintDesc& desc : constraints) {
        switch (target.kind) {
            case ConstraintTarget::Kind::Named:
                if (desc.name == target.name) id = desc.id;
                break;
            case ConstraintTarget::Kind::PrimaryKey:
                if (desc.type == 'P') id = desc.id;
                break;
            case ConstraintTarget::Kind::Unique:
                if (desc.type == 'U' && desc.columns == target.columns) id = desc.id;
                break;
        }
    }
    return id;
}

void DdlExecutor::alterConstraintState(ObjectRef& table, const AlterTableClause& clause) {
    const ConstraintTarget& target = clause.target;
    const int line = clause.line;
    std::optional<long long> id = findConstraint(catalog_.constraintsOf(table.owner, table.name), target);
    // A missing target raises 2441 for PRIMARY KEY and 2442 for UNIQUE. A missing named target
    // raises 2430 when enabling and 2431 when disabling.
    if (!id) {
        if (target.kind == ConstraintTarget::Kind::PrimaryKey) throw oracle::oraError(2441, {}, line);
        if (target.kind == ConstraintTarget::Kind::Unique) throw oracle::oraError(2442, {}, line);
        const std::string verb = clause.enable ? "enable" : "disable";
        throw OracleError::ora(clause.enable ? 2430 : 2431,
                               "cannot " + verb + " constraint (" + target.name + ") - no such constraint",
                               line);
    }
    setConstraintEnabled(table, *id, clause.enable, clause.cascade, line);
}

}  // namespace orv::localdb
