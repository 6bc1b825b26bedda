// ALTER TABLE: add, modify, drop and rename columns and constraints, enable
// and disable constraints and triggers, and change storage attributes. The
// statement is read whole first (ddl_alter_table_parser.cpp); its clauses are
// then applied in order, each on the table as the previous ones left it.

#include <algorithm>
#include <set>

#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/trigger_store.h"
#include "localdb/ddl/alter_table_statement.h"
#include "localdb/ddl/table_ddl_support.h"
#include "localdb/sql/sql_translator.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using catalog_sql::exec;
using oracle::OracleError;
using table_ddl::hasColumn;
using table_ddl::isConstraintStart;

namespace {

// LIMIT 1 stops the scan at the first row, so the probe costs the same on a large table as on a
// small one.
bool tableHasRows(sqlite3* db, const std::string& physical) {
    return catalog_sql::queryText(db, "SELECT 1 FROM " + quoteIdentifier(physical) + " LIMIT 1").has_value();
}

// Every column copied into the rebuilt table under its own name.
std::vector<std::pair<std::string, std::string>> sameColumns(const ObjectRef& table) {
    // Pairs of (name in the rebuilt table, quoted source column in the old table), the form
    // rebuildPhysicalTable takes. Renames and drops build their own lists in the same form.
    std::vector<std::pair<std::string, std::string>> copies;
    for (const ColumnDesc& column : table.columns)
        copies.emplace_back(column.name, quoteIdentifier(column.name));
    return copies;
}

// A CHECK condition with the column renamed where it names it.
std::string renameInCondition(const std::string& condition, const std::string& from, const std::string& to) {
    // Re-tokenizes the condition and splices the new name in at each matching token's offset, so
    // spacing, literals and all other text stay as written. For example, SAL > 0 AND SAL < 10 with
    // SAL renamed to PAY becomes PAY > 0 AND PAY < 10. Only identifier tokens are compared,
    // against their value rather than their source text.
    std::vector<Token> tokens = tokenize(condition);
    std::string text;
    std::size_t last = 0;
    // A name made only of capitals, digits, _, $ and # can be written bare; any other character,
    // or an empty name, sends it through quoteIdentifier.
    const bool plain = !to.empty() && std::all_of(to.begin(), to.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '$' || ch == '#';
    });
    for (const Token& token : tokens) {
        if (token.kind == Token::Kind::End) break;
        if ((token.kind == Token::Kind::Identifier || token.kind == Token::Kind::QuotedIdentifier) &&
            token.value == from) {
            text += condition.substr(last, token.offset - last);
            // A name that was quoted in the condition stays quoted, even when the new name could
            // be bare.
            text += token.kind == Token::Kind::QuotedIdentifier || !plain ? quoteIdentifier(to) : to;
            // last moves past the replaced token's source text, which may be longer than its value
            // (the quotes), so the next splice starts after it.
            last = token.offset + token.text.size();
        }
    }
    // The text after the last match is appended; with no match the condition comes back unchanged.
    return text + condition.substr(last);
}

}  // namespace

// The whole statement is parsed before anything is applied, so a syntax error in a late clause
// fails before any change. A table that does not exist is reported only after parsing.
DdlResult DdlExecutor::alterTable() {
    AlterTableStatement statement = parseAlterTable();
    ObjectRef table = requireTable(statement.name);
    for (const AlterTableClause& clause : statement.clauses) {
        applyAlterClause(table, clause);
        // Reloaded after each clause, so the next clause sees the columns, constraints and name
        // the previous one left. A table rename updates table.name first, so this lookup finds the
        // new name.
        table = *catalog_.findObject(table.owner, table.name);
    }
    // The object is touched and enforcement rebuilt once, after every clause has been applied.
    objects_.touch(table.objectId);
    rebuildRelatedEnforcement(table);
    return {"ALTER TABLE", std::nullopt};
}

void DdlExecutor::applyAlterClause(ObjectRef& table, const AlterTableClause& clause) {
    using Kind = AlterTableClause::Kind;
    switch (clause.kind) {
        case Kind::Add:
            alterAdd(table, clause);
            break;
        case Kind::ModifyColumns:
            alterModify(table, clause.changes);
            break;
        case Kind::ModifyConstraint: {
            // The constraint is looked up by name across the table owner's schema; ORA-02443 when
            // there is none.
            auto id = constraintIdByName(table.owner, clause.target.name);
            if (!id) throw oracle::oraError(2443, {}, clause.line);
            // parseAlterModify stores exactly one state definition for MODIFY CONSTRAINT; only its
            // enabled flag is used here.
            setConstraintEnabled(table, *id, clause.constraints.front().enabled, false, clause.line);
            break;
        }
        case Kind::DropConstraint:
            dropConstraint(table, clause);
            break;
        case Kind::DropColumns:
            dropColumns(table, clause.columnNames, clause.cascade, clause.line);
            break;
        case Kind::RenameTable:
        case Kind::RenameConstraint:
        case Kind::RenameColumn:
            alterRename(table, clause);
            break;
        case Kind::SetConstraintState:
            alterConstraintState(table, clause);
            break;
        case Kind::SetTriggers:
            TriggerStore(db_).setEnabledOnTable(table.objectId, clause.enable);
            break;
        case Kind::Attributes:
            alterAttributes(table, clause.storage);
            break;
    }
}

void DdlExecutor::alterAttributes(const ObjectRef& table, const StorageSpec& storage) {
    // Each numeric storage option given is passed on as text; an option the clause did not name
    // stays nullopt.
    auto number = [](const std::optional<long long>& v) {
        return v ? std::optional<std::string>(std::to_string(*v)) : std::nullopt;
    };
    TableAttributeChange change;
    change.pctFree = number(storage.pctFree);
    change.pctUsed = number(storage.pctUsed);
    change.iniTrans = number(storage.iniTrans);
    change.maxTrans = number(storage.maxTrans);
    change.logging = storage.logging;
    change.cache = storage.cache;
    change.rowMovement = storage.rowMovement;
    change.monitoring = storage.monitoring;
    tables_.changeAttributes(table.objectId, change);
}

void DdlExecutor::alterAdd(ObjectRef& table, const AlterTableClause& clause) {
    const std::vector<ColumnSpec>& newColumns = clause.columns;
    std::vector<ConstraintDefinition> constraints = clause.constraints;
    // A new column already in the table gives ORA-01430. Duplicates within the clause itself were
    // caught by the parser as ORA-00957.
    for (const ColumnSpec& column : newColumns)
        if (hasColumn(table, column.desc.name)) throw oracle::oraError(1430, {}, column.line);
    if (!newColumns.empty()) {
        // When the table has rows, an enabled NOT NULL on a new column with no default gives
        // ORA-01758, because the existing rows would hold NULL. A disabled constraint, a default,
        // or an empty table lets it through.
        bool hasRows = tableHasRows(db_, table.physicalName);
        for (const ConstraintDefinition& definition : constraints) {
            if (!definition.notNull || !hasRows || !definition.enabled) continue;
            for (const ColumnSpec& column : newColumns)
                if (column.desc.name == definition.columns.front() && column.defaultSql.empty())
                    throw oracle::oraError(1758, {}, definition.line);
        }
        // The copy list is taken before the new columns are appended, so only the existing columns
        // are copied across.
        std::vector<std::pair<std::string, std::string>> copies = sameColumns(table);
        // New columns are numbered after the existing ones: a table with 3 columns gets the added
        // columns at 4, 5, ...
        int position = static_cast<int>(table.columns.size());
        for (const ColumnSpec& column : newColumns) {
            tables_.insertColumn(table.objectId, ++position, column.desc, column.defaultSql);
            // The in-memory column list is extended as well, so the rebuild below sees the new
            // shape without a reload.
            table.columns.push_back(column.desc);
        }
        rebuildPhysicalTable(table, copies);
    }
    // Primary keys are added first, then unique keys, then every other kind. The sort is stable,
    // so constraints of the same rank keep their written order.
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

void DdlExecutor::alterModify(ObjectRef& table, const std::vector<ColumnChange>& changes) {
    bool rebuild = false;
    // The copy list comes from the columns before any change. MODIFY keeps every name, so each
    // column is copied under its own name.
    std::vector<std::pair<std::string, std::string>> copies = sameColumns(table);
    std::vector<ConstraintDefinition> constraints;
    for (const ColumnChange& change : changes)
        rebuild = modifyColumn(table, change, constraints) || rebuild;
    if (rebuild) {
        // Reloaded so the rebuild uses the types and defaults modifyColumn has just stored.
        table = *catalog_.findObject(table.owner, table.name);
        rebuildPhysicalTable(table, copies);
    }
    // The collected constraints are added only after the rebuild, on the table's final physical
    // shape.
    for (const ConstraintDefinition& definition : constraints)
        addConstraint(table, definition, true);
}

// A new type for a column that holds data: the same family, and no value
// that would not fit (ORA-01439, ORA-01441, ORA-01440).
void DdlExecutor::checkTypeChange(const ObjectRef& table, const ColumnDesc& current, const ColumnDesc& type,
                                  int line) {
    const std::string column = quoteIdentifier(current.name);
    const std::string physical = quoteIdentifier(table.physicalName);
    // When no non-NULL value exists (empty table or all-NULL column), any type change is allowed.
    if (!catalog_sql::queryText(db_,
                                "SELECT 1 FROM " + physical + " WHERE " + column + " IS NOT NULL LIMIT 1"))
        return;
    // VARCHAR2, CHAR, NVARCHAR2 and NCHAR form one family, and NUMBER and FLOAT another; every
    // other type matches only itself. For example, DATE to VARCHAR2 on a column with data gives
    // ORA-01439.
    auto family = [](const std::string& t) -> std::string {
        if (t == "VARCHAR2" || t == "CHAR" || t == "NVARCHAR2" || t == "NCHAR") return "CHAR";
        if (t == "NUMBER" || t == "FLOAT") return "NUMBER";
        return t;
    };
    if (family(type.dataType) != family(current.dataType)) throw oracle::oraError(1439, {}, line);
    // Shortening fails only when a stored value is too long. For example, VARCHAR2(20) to
    // VARCHAR2(10) passes when the longest value has 8 characters and gives ORA-01441 at 12.
    if (isCharacterType(type.dataType) && type.charLength < current.charLength) {
        auto longest = catalog_sql::queryText(db_, "SELECT max(length(" + column + ")) FROM " + physical);
        if (longest && std::stoi(*longest) > type.charLength)
            throw OracleError::ora(1441, "cannot decrease column length because some value is too big", line);
    }
    // For NUMBER, any narrowing fails once the column holds data, whether or not the values fit.
    // NUMBER to NUMBER(10) fails, NUMBER(10,2) to NUMBER(8,2) fails, and NUMBER(10,2) to
    // NUMBER(12,3) fails because the scale changes. NUMBER(10) to NUMBER(12) passes.
    if (type.dataType == "NUMBER" && current.dataType == "NUMBER" &&
        ((type.precision && (!current.precision || *type.precision < *current.precision)) ||
         (type.scale.value_or(0) != current.scale.value_or(0) && current.precision)))
        throw OracleError::ora(1440, "column to be modified must be empty to decrease precision or scale",
                               line);
}

// One column of MODIFY: its new type and default are stored at once (true
// when the physical table must be rebuilt), its new constraints are left in
// constraints for the caller to add, and NULL drops its NOT NULL.
bool DdlExecutor::modifyColumn(ObjectRef& table, const ColumnChange& change,
                               std::vector<ConstraintDefinition>& constraints) {
    const std::string& columnName = change.name;
    const ColumnDesc* current = nullptr;
    // No break, so the last column with that name is the one used.
    for (const ColumnDesc& column : table.columns)
        if (column.name == columnName) current = &column;
    if (!current) throw OracleError::ora(904, "\"" + columnName + "\": invalid identifier", change.line);
    ColumnDesc desc = *current;
    if (change.type) {
        // The new type keeps the column's existing default and nullability, so MODIFY (c NUMBER)
        // changes the type and nothing else.
        ColumnDesc type = *change.type;
        type.defaultText = current->defaultText;
        type.nullable = current->nullable;
        checkTypeChange(table, *current, type, change.typeLine);
        desc = type;
    }
    std::string defaultSql;
    if (change.defaultValue) {
        desc.defaultText = change.defaultValue->desc.defaultText;
        defaultSql = change.defaultValue->defaultSql;
    }
    const bool defaultGiven = change.defaultValue.has_value();
    // A change that only adds constraints or says NULL leaves the column row alone.
    if (change.type || defaultGiven) tables_.modifyColumn(table.objectId, desc, defaultGiven, defaultSql);
    std::vector<ConstraintDesc> existing = catalog_.constraintsOf(table.owner, table.name);
    for (const ConstraintDefinition& constraint : change.constraints) {
        if (constraint.notNull) {
            // Adding NOT NULL to a column that already has an enabled NOT NULL gives ORA-01442; a
            // disabled one does not block it.
            for (const ConstraintDesc& other : existing)
                if (other.notNullColumn == columnName && other.enabled)
                    throw oracle::oraError(1442, {}, constraint.line);
        }
        constraints.push_back(constraint);
    }
    // NULL drops every NOT NULL constraint on the column, enabled or not; ORA-01451 when there is
    // none.
    if (change.explicitNull) {
        bool dropped = false;
        for (const ConstraintDesc& other : existing) {
            if (other.notNullColumn == columnName) {
                dropConstraintRows(other.id);
                dropped = true;
            }
        }
        if (!dropped) throw oracle::oraError(1451, {}, change.line);
    }
    // True when a type or a default was stored, and only then does alterModify rebuild the
    // physical table.
    return change.type || defaultGiven;
}

void DdlExecutor::dropConstraint(ObjectRef& table, const AlterTableClause& clause) {
    std::vector<ConstraintDesc> constraints = catalog_.constraintsOf(table.owner, table.name);
    // The target is found by name, as the primary key, or as a unique key on a column list.
    // ORA-02443 applies to a name and ORA-02441 to the other forms.
    std::optional<long long> target = findConstraint(constraints, clause.target);
    if (!target)
        throw oracle::oraError(clause.target.kind == ConstraintTarget::Kind::Named ? 2443 : 2441, {},
                               clause.line);
    std::vector<long long> children = constraints_.dependents(*target);
    // The dependents may list the target itself; it is removed here and dropped once, last.
    children.erase(std::remove(children.begin(), children.end(), *target), children.end());
    // ORA-02273 when other constraints depend on the target and CASCADE was not given.
    if (!children.empty() && !clause.cascade) throw oracle::oraError(2273, {}, clause.line);
    children.push_back(*target);
    // Dependents can sit on other tables. Each table touched is collected once and its enforcement
    // rebuilt after every row is gone.
    std::set<TableName> affected;
    for (long long id : children) {
        if (auto owner = constraints_.tableOf(id)) affected.insert(*owner);
        dropConstraintRows(id);
    }
    for (const auto& [owner, name] : affected)
        catalog_.rebuildEnforcement(owner, name);
}

// DROP COLUMN c or DROP (c, ...): the columns with their constraints (those
// of other columns too only with CASCADE CONSTRAINTS), indexes and comments.
void DdlExecutor::dropColumns(ObjectRef& table, const std::vector<std::string>& columns, bool cascade,
                              int line) {
    std::vector<ConstraintDesc> constraints = catalog_.constraintsOf(table.owner, table.name);
    for (const std::string& column : columns)
        if (!hasColumn(table, column))
            throw OracleError::ora(904, "\"" + column + "\": invalid identifier", line);
    // At least one column must remain; dropping all of them (or more) gives ORA-12983.
    if (columns.size() >= table.columns.size()) throw oracle::oraError(12983, {}, line);
    std::set<std::string> dropping(columns.begin(), columns.end());
    std::vector<long long> toDrop;
    for (const ConstraintDesc& desc : constraints) {
        // touches means the constraint covers a dropped column, and others means it also covers a
        // kept one. For example, UNIQUE(A, B) with A dropped has both and gives ORA-12991 without
        // CASCADE CONSTRAINTS.
        bool touches = false, others = false;
        for (const std::string& column : desc.columns)
            (dropping.count(column) ? touches : others) = true;
        if (!touches) continue;
        std::vector<long long> children = constraints_.dependents(desc.id);
        if (others && !cascade) throw oracle::oraError(12991, {}, line);
        // A primary or unique key that other constraints depend on gives ORA-12992 without
        // CASCADE.
        if ((desc.type == 'P' || desc.type == 'U') && !children.empty() && !cascade)
            throw oracle::oraError(12992, {}, line);
        // The dependents are dropped along with the constraint itself.
        toDrop.insert(toDrop.end(), children.begin(), children.end());
        toDrop.push_back(desc.id);
    }
    for (long long id : toDrop)
        dropConstraintRows(id);
    // Plain indexes on the columns go with them.
    for (const std::string& column : columns) {
        for (const PhysicalIndex& index : indexes_.onColumn(table.objectId, column)) {
            // An index with a physical SQLite index has it dropped; its catalog rows go either
            // way.
            if (index.physicalName) exec(db_, "DROP INDEX IF EXISTS " + quoteIdentifier(*index.physicalName));
            catalog_internal::deleteObjectRows(catalog_, index.id);
        }
        comments_.removeColumn(table.objectId, column);
    }
    tables_.dropColumns(table.objectId, columns);
    std::vector<std::pair<std::string, std::string>> copies;
    // The copy list is built from the columns before the reload and leaves out the dropped ones.
    for (const ColumnDesc& column : table.columns)
        if (!dropping.count(column.name)) copies.emplace_back(column.name, quoteIdentifier(column.name));
    table = *catalog_.findObject(table.owner, table.name);
    rebuildPhysicalTable(table, copies);
}

void DdlExecutor::alterRename(ObjectRef& table, const AlterTableClause& clause) {
    const int line = clause.line;
    if (clause.kind == AlterTableClause::Kind::RenameTable) {
        const std::string& newName = clause.to;
        // The new name must be free in the table namespace of the same owner; the error points at
        // the new name.
        requireFreeName(table.owner, newName, catalog_internal::kTableNamespace, clause.toLine);
        std::string newPhysical = physicalName(table.owner, newName);
        {
            table_ddl::LegacyAlterScope legacy(db_);
            // Our enforcement triggers carry the old name; they are rebuilt afterwards.
            table_ddl::dropEnforcementTriggers(db_, table.physicalName);
            exec(db_, "ALTER TABLE " + quoteIdentifier(table.physicalName) + " RENAME TO " +
                          quoteIdentifier(newPhysical));
        }
        // Only the catalog is renamed here. Nothing is rebuilt for a table rename; the enforcement
        // triggers dropped above are restored by alterTable.
        objects_.rename(table.objectId, newName, false);
        // Reloaded under the new name, so the table passed back already carries it.
        table = *catalog_.findObject(table.owner, newName);
        return;
    }
    const std::string& from = clause.from;
    const std::string& to = clause.to;
    if (clause.kind == AlterTableClause::Kind::RenameConstraint) {
        // Both names are checked across the owner's schema: the old one must exist (ORA-23292) and
        // the new one must be unused (ORA-02264).
        auto id = constraintIdByName(table.owner, from);
        if (!id) throw oracle::oraError(23292, {}, line);
        if (constraintIdByName(table.owner, to)) throw oracle::oraError(2264, {}, line);
        constraints_.rename(*id, to);
        return;
    }
    // The old name must be a column (ORA-00904), and the new one must not already be one
    // (ORA-00957).
    if (!hasColumn(table, from)) throw OracleError::ora(904, "\"" + from + "\": invalid identifier", line);
    if (hasColumn(table, to)) throw oracle::oraError(957, {}, line);
    tables_.renameColumn(table.objectId, from, to);
    comments_.renameColumn(table.objectId, from, to);
    constraints_.renameColumn(table.objectId, from, to);
    indexes_.renameColumn(table.objectId, from, to);
    // CHECK conditions are stored as text, so each one has the column name rewritten.
    for (const ConstraintDesc& desc : catalog_.constraintsOf(table.owner, table.name))
        if (desc.type == 'C')
            constraints_.setCondition(desc.id, renameInCondition(desc.searchCondition, from, to));
    // Each kept column is copied from its old physical name. For example, with ID and SAL,
    // renaming SAL to PAY gives (ID, "ID") and (PAY, "SAL").
    std::vector<std::pair<std::string, std::string>> copies;
    for (const ColumnDesc& column : table.columns)
        copies.emplace_back(column.name == from ? to : column.name, quoteIdentifier(column.name));
    table = *catalog_.findObject(table.owner, table.name);
    rebuildPhysicalTable(table, copies);
}

}  // namespace orv::localdb
