// How the enabled constraints of a table are enforced on SQLite: NULLABLE in
// SYS.COL$ follows the NOT NULL and primary keys, and triggers named
// "ORV$<table>$<suffix>" raise Oracle's errors (ORA-01400, 01407, 02290, 02291,
// 02292) or carry out ON DELETE CASCADE / SET NULL. Unique and primary keys
// are SQLite unique indexes made by the DDL, not here.

#include <set>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/lex/token.h"
#include "localdb/sql/sql_translator.h"

namespace orv::localdb {

using catalog_sql::exec;
using catalog_sql::Statement;

namespace {

// Makes an error message into the SQL string literal that RAISE(ABORT, ...) takes.
std::string messageLiteral(const std::string& message) {
    return quoteLiteral(message);
}

// Builds the quoted "OWNER"."TABLE"."COLUMN" text used in the ORA-01400 and ORA-01407 messages.
std::string qualifiedColumn(const std::string& owner, const std::string& table, const std::string& column) {
    return quoteIdentifier(owner) + "." + quoteIdentifier(table) + "." + quoteIdentifier(column);
}

// The WHEN branches of the CASE each trigger body raises from.
struct EnforcementBranches {
    std::string insertChecks, updateChecks;  // NOT NULL and CHECK on the row itself
    std::string childChecks;                 // this table's foreign keys: the parent must exist
    std::string deleteActions, deleteChecks, updateParentChecks;  // keys other rows point at
};

// Drops every trigger on the table whose name begins with ORV$, so the rebuild starts from none.
// Names are collected and the schema query is finished before any DROP, so the query is no longer
// running while the schema changes.
void dropEnforcementTriggers(sqlite3* db, const std::string& physical) {
    std::vector<std::string> old;
    Statement triggers(db,
                       "SELECT name FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1"
                       " AND name LIKE 'ORV$%'");
    triggers.bind(1, physical);
    while (triggers.step())
        old.push_back(triggers.text(0));
    triggers.finish();
    for (const std::string& name : old)
        exec(db, "DROP TRIGGER " + quoteIdentifier(name));
}

// NULLABLE follows the enabled NOT NULL and primary key constraints.
void syncNullable(sqlite3* db, const ObjectRef& object, const std::vector<ConstraintDesc>& constraints) {
    // Disabled constraints are ignored. Every column of the object is rewritten to "N" or "Y", so
    // a column whose only NOT NULL was disabled goes back to "Y". For example, an enabled primary
    // key on ID plus NOT NULL on NAME gives ID "N", NAME "N" and every other column "Y".
    std::set<std::string> notNull;
    for (const ConstraintDesc& c : constraints) {
        if (!c.enabled) continue;
        if (!c.notNullColumn.empty()) notNull.insert(c.notNullColumn);
        if (c.type == 'P') notNull.insert(c.columns.begin(), c.columns.end());
    }
    Statement update(db, "UPDATE \"SYS.COL$\" SET NULLABLE = ?3 WHERE OBJ_ID = ?1 AND NAME = ?2");
    for (const ColumnDesc& column : object.columns) {
        update.bind(1, object.objectId)
            .bind(2, column.name)
            .bind(3, notNull.count(column.name) ? "N" : "Y")
            .run();
        // Resets the update so it can be reused for the next column.
        update.reset();
    }
}

void addRowChecks(const ObjectRef& object, const std::string& owner, const std::string& table,
                  const std::vector<ConstraintDesc>& constraints, EnforcementBranches& out) {
    std::set<std::string> nullChecked;
    for (const ConstraintDesc& c : constraints) {
        if (!c.enabled) continue;
        std::vector<std::string> notNullColumns;
        if (!c.notNullColumn.empty()) notNullColumns.push_back(c.notNullColumn);
        if (c.type == 'P') notNullColumns = c.columns;
        for (const std::string& column : notNullColumns) {
            // A column covered by both a NOT NULL and a primary key gets only one pair of NULL
            // branches.
            if (!nullChecked.insert(column).second) continue;
            std::string target = qualifiedColumn(owner, table, column);
            out.insertChecks += " WHEN NEW." + quoteIdentifier(column) + " IS NULL THEN RAISE(ABORT, " +
                                messageLiteral("ORA-01400: cannot insert NULL into (" + target + ")") + ")";
            out.updateChecks += " WHEN NEW." + quoteIdentifier(column) + " IS NULL THEN RAISE(ABORT, " +
                                messageLiteral("ORA-01407: cannot update (" + target + ") to NULL") + ")";
        }
    }
    for (const ConstraintDesc& c : constraints) {
        // Skips check constraints that carry a notNullColumn, since the NULL branches above
        // already cover them.
        if (!c.enabled || c.type != 'C' || !c.notNullColumn.empty()) continue;
        std::vector<Token> tokens = tokenize(c.searchCondition);
        std::size_t end = tokens.empty() ? 0 : tokens.size() - 1;
        std::string condition = translateCondition(tokens, 0, end, object, "NEW");
        // NOT (condition) is NULL when the condition is unknown, so CASE does not take the branch
        // and a row with NULL in the checked columns passes.
        std::string raise =
            " WHEN NOT (" + condition + ") THEN RAISE(ABORT, " +
            messageLiteral("ORA-02290: check constraint (" + c.owner + "." + c.name + ") violated") + ")";
        out.insertChecks += raise;
        out.updateChecks += raise;
    }
}

// Key columns in POSITION order, used here to pair foreign key columns with the key they
// reference.
std::vector<std::string> constraintColumns(sqlite3* db, long long constraintId) {
    Statement cols(db, "SELECT COLUMN_NAME FROM \"SYS.CCOL$\" WHERE CON_ID = ?1 ORDER BY POSITION");
    cols.bind(1, constraintId);
    std::vector<std::string> names;
    while (cols.step())
        names.push_back(cols.text(0));
    return names;
}

// The columns of the key a foreign key references, and its table's physical name.
std::vector<std::string> referencedKey(sqlite3* db, const std::string& keyOwner, const std::string& keyName,
                                       std::string& parentTable) {
    // Looks up the referenced constraint by owner and name. If there is no such constraint, it
    // returns an empty list and leaves parentTable untouched, and the caller then skips that
    // foreign key.
    Statement key(
        db,
        "SELECT o.OWNER, o.NAME, c.CON_ID FROM \"SYS.CON$\" c JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = c.OBJ_ID"
        " WHERE c.OWNER = ?1 AND c.NAME = ?2");
    key.bind(1, keyOwner).bind(2, keyName);
    if (!key.step()) return {};
    parentTable = physicalName(key.text(0), key.text(1));
    return constraintColumns(db, key.integer(2));
}

// Foreign keys of this table: the parent key must exist.
void addParentKeyChecks(sqlite3* db, const std::vector<ConstraintDesc>& constraints,
                        EnforcementBranches& out) {
    for (const ConstraintDesc& c : constraints) {
        if (!c.enabled || c.type != 'R') continue;
        std::string parentTable;
        std::vector<std::string> parentColumns = referencedKey(db, c.refOwner, c.refConstraint, parentTable);
        // Skips a foreign key whose referenced key is missing or has a different number of
        // columns.
        if (parentColumns.size() != c.columns.size() || parentColumns.empty()) continue;
        std::string allPresent, match;
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            // The parent is checked only when every child column is non-NULL. For a key (A, B)
            // this gives NEW."A" IS NOT NULL AND NEW."B" IS NOT NULL.
            allPresent +=
                (i ? " AND " : "") + std::string("NEW.") + quoteIdentifier(c.columns[i]) + " IS NOT NULL";
            // Pairs the columns by position, as in p."ID" = NEW."DEPT_ID".
            match += (i ? " AND " : "") + std::string("p.") + quoteIdentifier(parentColumns[i]) + " = NEW." +
                     quoteIdentifier(c.columns[i]);
        }
        // The same branches serve both the AFTER INSERT and the AFTER UPDATE trigger of this
        // table.
        out.childChecks += " WHEN " + allPresent + " AND NOT EXISTS (SELECT 1 FROM " +
                           quoteIdentifier(parentTable) + " p WHERE " + match + ") THEN RAISE(ABORT, " +
                           messageLiteral("ORA-02291: integrity constraint (" + c.owner + "." + c.name +
                                          ") violated - parent key not found") +
                           ")";
    }
}

// Foreign keys of other tables (or this one) that point at this table's keys.
void addChildKeyRules(sqlite3* db, long long tableId, EnforcementBranches& out) {
    // Finds enabled foreign keys on any table, this one included, whose referenced key belongs to
    // this table. ORDER BY CON_ID gives the branches a fixed order.
    Statement children(db,
                       "SELECT c.OWNER, c.NAME, o.OWNER, o.NAME, c.DELETE_RULE, c.CON_ID, k.CON_ID"
                       " FROM \"SYS.CON$\" c JOIN \"SYS.CON$\" k ON k.CON_ID = c.R_CON_ID"
                       " JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = c.OBJ_ID"
                       " WHERE k.OBJ_ID = ?1 AND c.TYPE = 'R' AND c.STATUS = 'ENABLED' ORDER BY c.CON_ID");
    children.bind(1, tableId);
    while (children.step()) {
        std::vector<std::string> childColumns = constraintColumns(db, children.integer(5));
        std::vector<std::string> keyColumnsHere = constraintColumns(db, children.integer(6));
        // Skips a foreign key whose column count differs from its key's, or that has no columns.
        if (childColumns.size() != keyColumnsHere.size() || childColumns.empty()) continue;
        std::string childTable = quoteIdentifier(physicalName(children.text(2), children.text(3)));
        std::string match, keyChanged, setNull;
        for (std::size_t i = 0; i < childColumns.size(); ++i) {
            // Runs inside this table's triggers, so child rows are matched against the OLD key, as
            // in "DEPT_ID" = OLD."ID".
            match += (i ? " AND " : "") + quoteIdentifier(childColumns[i]) + " = OLD." +
                     quoteIdentifier(keyColumnsHere[i]);
            // IS NOT treats NULL as a value, so a key changing to or from NULL counts as changed.
            // An update that leaves the key alone never raises.
            keyChanged += (i ? " OR " : "") + std::string("OLD.") + quoteIdentifier(keyColumnsHere[i]) +
                          " IS NOT NEW." + quoteIdentifier(keyColumnsHere[i]);
            setNull += (i ? ", " : "") + quoteIdentifier(childColumns[i]) + " = NULL";
        }
        std::string rule = children.text(4);
        std::string childFound = messageLiteral("ORA-02292: integrity constraint (" + children.text(0) + "." +
                                                children.text(1) + ") violated - child record found");
        // CASCADE and SET NULL become statements in the AFTER DELETE body, and any other rule
        // becomes a raising branch. Every rule also adds a branch that blocks changing a
        // referenced key while children exist.
        if (rule == "CASCADE")
            out.deleteActions += "DELETE FROM " + childTable + " WHERE " + match + ";\n";
        else if (rule == "SET NULL")
            out.deleteActions += "UPDATE " + childTable + " SET " + setNull + " WHERE " + match + ";\n";
        else
            out.deleteChecks += " WHEN EXISTS (SELECT 1 FROM " + childTable + " WHERE " + match +
                                ") THEN RAISE(ABORT, " + childFound + ")";
        out.updateParentChecks += " WHEN (" + keyChanged + ") AND EXISTS (SELECT 1 FROM " + childTable +
                                  " WHERE " + match + ") THEN RAISE(ABORT, " + childFound + ")";
    }
}

// Creates only the triggers whose branches are non-empty. Names follow ORV$<physical>$<suffix>, so
// table SCOTT.EMP gets "ORV$SCOTT.EMP$BI", which dropEnforcementTriggers finds by its ORV$ prefix.
void createEnforcementTriggers(sqlite3* db, const std::string& physical, const EnforcementBranches& b) {
    auto trigger = [&](const std::string& suffix, const std::string& timing, const std::string& body) {
        exec(db, "CREATE TRIGGER " + quoteIdentifier("ORV$" + physical + "$" + suffix) + " " + timing +
                     " ON " + quoteIdentifier(physical) + " BEGIN\n" + body + "END");
    };
    // A CASE without ELSE yields NULL when no branch matches, so the SELECT does nothing. The
    // first matching branch aborts the statement with its message.
    if (!b.insertChecks.empty()) trigger("BI", "BEFORE INSERT", "SELECT CASE" + b.insertChecks + " END;\n");
    if (!b.updateChecks.empty()) trigger("BU", "BEFORE UPDATE", "SELECT CASE" + b.updateChecks + " END;\n");
    if (!b.childChecks.empty()) {
        trigger("AI", "AFTER INSERT", "SELECT CASE" + b.childChecks + " END;\n");
        trigger("AU", "AFTER UPDATE", "SELECT CASE" + b.childChecks + " END;\n");
    }
    // Cascading deletes and SET NULL updates run before the checks in the same trigger body.
    if (!b.deleteChecks.empty() || !b.deleteActions.empty())
        trigger("AD", "AFTER DELETE",
                b.deleteActions + (b.deleteChecks.empty() ? "" : "SELECT CASE" + b.deleteChecks + " END;\n"));
    // A separate trigger, so a table that is both a child and a parent has two AFTER UPDATE
    // triggers (AU and AUP).
    if (!b.updateParentChecks.empty())
        trigger("AUP", "AFTER UPDATE", "SELECT CASE" + b.updateParentChecks + " END;\n");
}

}  // namespace

// Nothing happens for a missing object or one that is not a TABLE. Rules for foreign keys into
// this table live in this table's triggers, so adding or changing a foreign key also needs a
// rebuild of the table it references.
void Catalog::rebuildEnforcement(const std::string& owner, const std::string& table) {
    auto object = findObject(owner, table);
    if (!object || object->objectType != "TABLE") return;
    const std::string physical = physicalName(owner, table);
    dropEnforcementTriggers(db_, physical);
    const std::vector<ConstraintDesc> constraints = constraintsOf(owner, table);
    syncNullable(db_, *object, constraints);
    // Reloads the columns so the object passed on to the check translation carries the NULLABLE
    // values just written.
    object->columns = columnsOf(object->objectId);

    EnforcementBranches branches;
    addRowChecks(*object, owner, table, constraints, branches);
    addParentKeyChecks(db_, constraints, branches);
    addChildKeyRules(db_, object->objectId, branches);
    createEnforcementTriggers(db_, physical, branches);
}

}  // namespace orv::localdb
