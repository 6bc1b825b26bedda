// Reading ALTER TABLE into an AlterTableStatement. Nothing here writes: the
// catalog is only read, for the table's columns (defaults are translated
// against them) and the tablespaces the storage clauses name.

#include "localdb/ddl/alter_table_statement.h"
#include "localdb/ddl/table_ddl_support.h"
#include "oracle/error_texts.h"

namespace orv::localdb {

using table_ddl::isConstraintStart;

namespace {

// DROP and ENABLE/DISABLE of a key may say what becomes of its index.
void skipIndexDisposition(DdlCursor& c) {
    // At most one of KEEP INDEX or DROP INDEX is accepted. The result is discarded, so the choice
    // is not recorded.
    c.acceptWords({"KEEP", "INDEX"}) || c.acceptWords({"DROP", "INDEX"});
}

}  // namespace

// Clauses follow one another with no separator and are read until the end of the tokens. Each
// clause records the line of its first token.
AlterTableStatement DdlExecutor::parseAlterTable() {
    DdlCursor& c = cursor_;
    AlterTableStatement statement;
    statement.name = parseQualifiedName();
    // Defaults are translated against the table as it stands; a missing
    // table is reported once the statement has been read.
    ObjectRef table{statement.name.owner, statement.name.name, "TABLE", {}, 0, {}};
    if (auto found = catalog_.findObject(statement.name.owner, statement.name.name);
        found && found->objectType == "TABLE")
        table = *found;
    bool any = false;
    while (!c.atEnd()) {
        any = true;
        AlterTableClause clause;
        clause.line = c.peek().line;
        if (c.acceptWord("ADD")) {
            parseAlterAdd(clause, table);
        } else if (c.acceptWord("MODIFY")) {
            parseAlterModify(clause, table);
        } else if (c.acceptWord("DROP")) {
            parseAlterDrop(clause);
        } else if (c.acceptWord("RENAME")) {
            parseAlterRename(clause);
        } else if ((c.isWord("ENABLE") || c.isWord("DISABLE")) && !c.isWord("ROW", 1)) {
            clause.enable = c.next().isWord("ENABLE");
            if (c.acceptWords({"ALL", "TRIGGERS"})) {
                clause.kind = AlterTableClause::Kind::SetTriggers;
            } else {
                // VALIDATE and NOVALIDATE are accepted and not recorded.
                c.acceptWord("VALIDATE") || c.acceptWord("NOVALIDATE");
                clause.line = c.peek().line;
                // TABLE LOCK adds no clause. Since any is already set, a statement made only of it
                // passes with no clauses.
                if (c.acceptWords({"TABLE", "LOCK"})) continue;  // table locks are always allowed here
                clause.kind = AlterTableClause::Kind::SetConstraintState;
                clause.target = parseConstraintTarget(1735);
                clause.cascade = c.acceptWord("CASCADE");
                skipIndexDisposition(c);
            }
        } else {
            // Anything else must be at least one storage clause, otherwise ORA-01735. Further
            // storage clauses in a row join the same Attributes clause.
            clause.kind = AlterTableClause::Kind::Attributes;
            if (!parseStorageClause(clause.storage, false)) throw c.error(1735);
            while (parseStorageClause(clause.storage, false)) {
            }
        }
        statement.clauses.push_back(std::move(clause));
    }
    // ALTER TABLE t with nothing after it gives ORA-01735.
    if (!any) throw c.error(1735);
    return statement;
}

// Reads CONSTRAINT name, PRIMARY KEY or UNIQUE (columns). Anything else raises the caller's error:
// ORA-01735 for ENABLE/DISABLE and ORA-00905 for DROP.
ConstraintTarget DdlExecutor::parseConstraintTarget(int otherwise) {
    DdlCursor& c = cursor_;
    ConstraintTarget target;
    if (c.acceptWord("CONSTRAINT")) {
        target.name = c.identifier();
    } else if (c.acceptWords({"PRIMARY", "KEY"})) {
        target.kind = ConstraintTarget::Kind::PrimaryKey;
    } else if (c.acceptWord("UNIQUE")) {
        target.kind = ConstraintTarget::Kind::Unique;
        target.columns = parseColumnList();
    } else {
        throw c.error(otherwise);
    }
    return target;
}

void DdlExecutor::parseAlterAdd(AlterTableClause& clause, const ObjectRef& table) {
    DdlCursor& c = cursor_;
    clause.kind = AlterTableClause::Kind::Add;
    // Without parentheses exactly one column or constraint is read. Inline constraints from
    // parseColumn go into the same constraint list as out-of-line ones.
    bool list = c.acceptOp("(");
    do {
        if (isConstraintStart(c)) {
            clause.constraints.push_back(parseOutOfLineConstraint());
        } else {
            c.acceptWord("COLUMN");
            ColumnSpec column = parseColumn(table, clause.constraints);
            // An added column must have a type (ORA-02263). A name repeated within the clause
            // gives ORA-00957.
            if (!column.typeGiven) throw oracle::oraError(2263, {}, column.line);
            for (const ColumnSpec& other : clause.columns)
                if (other.desc.name == column.desc.name) throw oracle::oraError(957, {}, column.line);
            clause.columns.push_back(column);
        }
    } while (list && c.acceptOp(","));
    if (list) c.expectOp(")");
}

void DdlExecutor::parseAlterModify(AlterTableClause& clause, const ObjectRef& table) {
    DdlCursor& c = cursor_;
    // MODIFY CONSTRAINT stores its state as a single ConstraintDefinition, which applyAlterClause
    // reads with front().
    if (c.acceptWord("CONSTRAINT")) {
        clause.kind = AlterTableClause::Kind::ModifyConstraint;
        clause.line = c.peek().line;
        clause.target.name = c.identifier();
        ConstraintDefinition state;
        parseConstraintState(state);
        clause.constraints.push_back(state);
        return;
    }
    clause.kind = AlterTableClause::Kind::ModifyColumns;
    bool list = c.acceptOp("(");
    do
        clause.changes.push_back(parseColumnChange(table));
    while (list && c.acceptOp(","));
    if (list) c.expectOp(")");
}

ColumnChange DdlExecutor::parseColumnChange(const ObjectRef& table) {
    DdlCursor& c = cursor_;
    ColumnChange change;
    change.line = c.peek().line;
    change.name = c.identifier();
    // A type is read unless the next token starts a default, a constraint, NULL or the end of the
    // item. So MODIFY (c DEFAULT 0) keeps the type.
    if (!(c.isOp(",") || c.isOp(")") || c.atEnd() || isConstraintStart(c) || c.isWord("NOT") ||
          c.isWord("NULL") || c.isWord("DEFAULT"))) {
        change.typeLine = c.peek().line;
        change.type = parseDataType();
        change.type->name = change.name;
    }
    if (c.acceptWord("DEFAULT")) {
        ColumnSpec value;
        parseDefault(value, table);
        change.defaultValue = value;
    }
    while (parseInlineConstraint(change.name, change.constraints)) {
    }
    // True only when the item ends with a bare NULL. MODIFY (c NULL) sets it; c NOT NULL, c
    // DEFAULT NULL and c NULL CHECK (...) do not.
    change.explicitNull = c.tokens()[c.position() - 1].isWord("NULL") &&
                          !c.tokens()[c.position() - 2].isWord("NOT") && change.constraints.empty() &&
                          !change.defaultValue;
    return change;
}

void DdlExecutor::parseAlterDrop(AlterTableClause& clause) {
    DdlCursor& c = cursor_;
    clause.line = c.peek().line;
    // CONSTRAINT, PRIMARY or UNIQUE means a constraint. Otherwise DROP COLUMN c names one column
    // and DROP (c, ...) several; anything else gives ORA-00905.
    if (c.isWord("CONSTRAINT") || c.isWord("PRIMARY") || c.isWord("UNIQUE")) {
        clause.kind = AlterTableClause::Kind::DropConstraint;
        clause.target = parseConstraintTarget(905);
        clause.cascade = c.acceptWord("CASCADE");
        skipIndexDisposition(c);
        return;
    }
    clause.kind = AlterTableClause::Kind::DropColumns;
    if (c.acceptWord("COLUMN"))
        clause.columnNames.push_back(c.identifier());
    else if (c.isOp("("))
        clause.columnNames = parseColumnList();
    else
        throw c.error(905);
    clause.cascade = c.acceptWords({"CASCADE", "CONSTRAINTS"});
}

void DdlExecutor::parseAlterRename(AlterTableClause& clause) {
    DdlCursor& c = cursor_;
    // RENAME TO renames the table, reporting a bad name as ORA-00903. Otherwise CONSTRAINT or
    // COLUMN must follow, then old TO new.
    if (c.acceptWord("TO")) {
        clause.kind = AlterTableClause::Kind::RenameTable;
        clause.toLine = c.peek().line;
        clause.to = c.identifier(903, "invalid table name");
        return;
    }
    if (c.acceptWord("CONSTRAINT")) {
        clause.kind = AlterTableClause::Kind::RenameConstraint;
    } else {
        c.expectWord("COLUMN");
        clause.kind = AlterTableClause::Kind::RenameColumn;
    }
    clause.line = c.peek().line;
    clause.from = c.identifier();
    c.expectWord("TO");
    clause.toLine = c.peek().line;
    clause.to = c.identifier();
}

}  // namespace orv::localdb
