#pragma once

// ALTER TABLE as written: the table and its clauses in order. The whole
// statement is read into this before any clause is applied, so a syntax
// error anywhere in it is raised before the table is touched.

#include <optional>
#include <string>
#include <vector>

#include "localdb/ddl/ddl_executor.h"

namespace orv::localdb {

// A key or named constraint as DROP, ENABLE and DISABLE name it.
struct ConstraintTarget {
    enum class Kind { Named, PrimaryKey, Unique };
    Kind kind = Kind::Named;
    std::string name;                  // Named
    std::vector<std::string> columns;  // Unique
};

// One column of MODIFY: what was given for it.
struct ColumnChange {
    std::string name;
    int line = 0;
    std::optional<ColumnDesc> type;
    int typeLine = 0;
    std::optional<ColumnSpec> defaultValue;  // its defaultSql and desc.defaultText
    std::vector<ConstraintDefinition> constraints;
    bool explicitNull = false;  // NULL alone: drops the column's NOT NULL
};

struct AlterTableClause {
    enum class Kind {
        Add,                 // ADD column, (columns and constraints), or a constraint
        ModifyColumns,       // MODIFY col ... | MODIFY (col ..., ...)
        ModifyConstraint,    // MODIFY CONSTRAINT name state
        DropConstraint,      // DROP CONSTRAINT name | PRIMARY KEY | UNIQUE (cols) [CASCADE]
        DropColumns,         // DROP COLUMN c | DROP (c, ...) [CASCADE CONSTRAINTS]
        RenameTable,         // RENAME TO new
        RenameConstraint,    // RENAME CONSTRAINT a TO b
        RenameColumn,        // RENAME COLUMN a TO b
        SetConstraintState,  // ENABLE | DISABLE [VALIDATE | NOVALIDATE] target [CASCADE]
        SetTriggers,         // ENABLE | DISABLE ALL TRIGGERS
        Attributes,          // storage and physical attributes
    };
    Kind kind = Kind::Attributes;
    int line = 0;
    std::vector<ColumnSpec> columns;                // Add
    std::vector<ConstraintDefinition> constraints;  // Add; the state of ModifyConstraint
    std::vector<ColumnChange> changes;              // ModifyColumns
    ConstraintTarget target;                        // DropConstraint, SetConstraintState, ModifyConstraint
    std::vector<std::string> columnNames;           // DropColumns
    std::string from, to;                           // the renames (RenameTable: to only)
    int toLine = 0;
    bool cascade = false;
    bool enable = false;  // SetConstraintState, SetTriggers
    StorageSpec storage;  // Attributes
};

struct AlterTableStatement {
    DdlExecutor::QualifiedName name;
    std::vector<AlterTableClause> clauses;
};

}  // namespace orv::localdb
