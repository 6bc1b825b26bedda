#pragma once

// Small pieces shared by the files of table DDL (create, alter, constraints).

#include <sqlite3.h>

#include <string>
#include <vector>

#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/ddl/ddl_parser.h"
#include "localdb/sql/resolver.h"
#include "localdb/sql/sql_translator.h"

namespace orv::localdb::table_ddl {

inline bool isConstraintStart(const DdlCursor& c) {
    return c.isWord("CONSTRAINT") || c.isWord("PRIMARY") || c.isWord("UNIQUE") || c.isWord("FOREIGN") ||
           c.isWord("CHECK");
}

inline bool hasColumn(const ObjectRef& table, const std::string& name) {
    for (const ColumnDesc& column : table.columns)
        if (column.name == name) return true;
    return false;
}

inline std::string joinQuoted(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + quoteIdentifier(name);
    return out;
}

// Sets legacy ALTER TABLE behaviour while tables are rebuilt, so that renames
// leave other schema objects alone; restores it afterwards.
class LegacyAlterScope {
  public:
    explicit LegacyAlterScope(sqlite3* db) : db_(db) {
        catalog_sql::exec(db_, "PRAGMA legacy_alter_table = ON");
    }
    ~LegacyAlterScope() { sqlite3_exec(db_, "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr); }
    LegacyAlterScope(const LegacyAlterScope&) = delete;
    LegacyAlterScope& operator=(const LegacyAlterScope&) = delete;

  private:
    sqlite3* db_;
};

// Drops the engine's own enforcement triggers of a physical table (they are
// rebuilt afterwards by Catalog::rebuildEnforcement).
inline void dropEnforcementTriggers(sqlite3* db, const std::string& physicalTable) {
    std::vector<std::string> triggers;
    catalog_sql::Statement query(
        db, "SELECT name FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 AND name LIKE 'ORV$%'");
    query.bind(1, physicalTable);
    while (query.step())
        triggers.push_back(query.text(0));
    query.finish();
    for (const std::string& trigger : triggers)
        catalog_sql::exec(db, "DROP TRIGGER " + quoteIdentifier(trigger));
}

}  // namespace orv::localdb::table_ddl
