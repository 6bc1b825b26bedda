// The dictionary of how tables are laid out: index-organized tables and
// partitioned tables with their partitions.

#include "localdb/catalog/catalog_views.h"

namespace orv::localdb {

namespace {

// There is one SYS.TABORG$ and one SYS.PARTOBJ$ row per table, and one SYS.TABPART$ row per
// partition, keyed by its position. KEY_COLUMNS holds the partition key as a comma-separated list,
// which PART_KEY_COLUMNS splits apart. The trigger clears all three tables when the table's
// SYS.OBJ$ row is deleted.
const char* const kTableLayoutTables = R"SQL(
CREATE TABLE "SYS.TABORG$" (OBJ_ID INTEGER PRIMARY KEY, IOT_TYPE TEXT NOT NULL);
CREATE TABLE "SYS.PARTOBJ$" (OBJ_ID INTEGER PRIMARY KEY, PARTITIONING_TYPE TEXT NOT NULL,
  KEY_COLUMNS TEXT NOT NULL, KEY_COUNT INTEGER NOT NULL, INTERVAL TEXT, DEF_TABLESPACE_NAME TEXT);
CREATE TABLE "SYS.TABPART$" (OBJ_ID INTEGER NOT NULL, POSITION INTEGER NOT NULL, NAME TEXT NOT NULL,
  HIGH_VALUE TEXT, TABLESPACE_NAME TEXT, PRIMARY KEY (OBJ_ID, POSITION));
CREATE TRIGGER "SYS.OBJ$_TABLE_LAYOUT" AFTER DELETE ON "SYS.OBJ$" BEGIN
  DELETE FROM "SYS.TABORG$" WHERE OBJ_ID = OLD.OBJ_ID;
  DELETE FROM "SYS.PARTOBJ$" WHERE OBJ_ID = OLD.OBJ_ID;
  DELETE FROM "SYS.TABPART$" WHERE OBJ_ID = OLD.OBJ_ID;
END;
)SQL";

const std::string N = "VARCHAR2(30)";

std::vector<FamilySpec> families() {
    std::vector<FamilySpec> f;
    // Without an interval, PARTITION_COUNT counts the table's SYS.TABPART$ rows, so three stored
    // partitions give 3. Subpartitioning is always reported as 'NONE' with zero counts, and STATUS
    // is always 'VALID'.
    f.push_back({"PART_TABLES",
                 {{"OWNER", N},
                  {"TABLE_NAME", N},
                  {"PARTITIONING_TYPE", "VARCHAR2(9)"},
                  {"SUBPARTITIONING_TYPE", "VARCHAR2(9)"},
                  {"PARTITION_COUNT", "NUMBER"},
                  {"DEF_SUBPARTITION_COUNT", "NUMBER"},
                  {"PARTITIONING_KEY_COUNT", "NUMBER"},
                  {"SUBPARTITIONING_KEY_COUNT", "NUMBER"},
                  {"STATUS", "VARCHAR2(8)"},
                  {"DEF_TABLESPACE_NAME", N},
                  {"INTERVAL", "VARCHAR2(1000)"}},
                 // An interval-partitioned table counts Oracle's largest number of partitions.
                 R"(SELECT o.OWNER, o.NAME, p.PARTITIONING_TYPE, 'NONE',
  CASE WHEN p.INTERVAL IS NULL THEN (SELECT COUNT(*) FROM "SYS.TABPART$" t WHERE t.OBJ_ID = p.OBJ_ID)
    ELSE 1048575 END,
  0, p.KEY_COUNT, 0, 'VALID', p.DEF_TABLESPACE_NAME, p.INTERVAL
FROM "SYS.PARTOBJ$" p JOIN "SYS.OBJ$" o ON o.OBJ_ID = p.OBJ_ID WHERE %VISIBLE%)",
                 "OWNER",
                 {"OWNER"}});
    // HIGH_VALUE_LENGTH is the character length of HIGH_VALUE, or 0 when it is NULL; for example
    // '100' gives 3. Partitions sort by table, then by position.
    f.push_back({"TAB_PARTITIONS",
                 {{"TABLE_OWNER", N},
                  {"TABLE_NAME", N},
                  {"COMPOSITE", "VARCHAR2(3)"},
                  {"PARTITION_NAME", N},
                  {"SUBPARTITION_COUNT", "NUMBER"},
                  {"HIGH_VALUE", "LONG"},
                  {"HIGH_VALUE_LENGTH", "NUMBER"},
                  {"PARTITION_POSITION", "NUMBER"},
                  {"TABLESPACE_NAME", N},
                  {"INTERVAL", "VARCHAR2(3)"}},
                 R"(SELECT o.OWNER, o.NAME, 'NO', t.NAME, 0, t.HIGH_VALUE, coalesce(length(t.HIGH_VALUE), 0),
  t.POSITION, t.TABLESPACE_NAME, 'NO'
FROM "SYS.TABPART$" t JOIN "SYS.OBJ$" o ON o.OBJ_ID = t.OBJ_ID WHERE %VISIBLE% ORDER BY o.OBJ_ID, t.POSITION)",
                 "TABLE_OWNER",
                 {"TABLE_OWNER"}});
    // The recursive query peels one name off KEY_COLUMNS per step: 'A,B,C' yields (1, 'A', 'B,C'),
    // then (2, 'B', 'C'), then (3, 'C', NULL), and the NULL rest ends the recursion. Spaces are
    // not trimmed, so 'A, B' gives ' B' as the second name. Every row reports OBJECT_TYPE 'TABLE'.
    f.push_back({"PART_KEY_COLUMNS",
                 {{"OWNER", N},
                  {"NAME", N},
                  {"OBJECT_TYPE", "CHAR(5)"},
                  {"COLUMN_NAME", "VARCHAR2(4000)"},
                  {"COLUMN_POSITION", "NUMBER"}},
                 R"(WITH RECURSIVE keys (OBJ_ID, POSITION, NAME, REST) AS (
  SELECT OBJ_ID, 1, CASE WHEN instr(KEY_COLUMNS, ',') > 0 THEN substr(KEY_COLUMNS, 1, instr(KEY_COLUMNS, ',') - 1)
    ELSE KEY_COLUMNS END,
    CASE WHEN instr(KEY_COLUMNS, ',') > 0 THEN substr(KEY_COLUMNS, instr(KEY_COLUMNS, ',') + 1) END
  FROM "SYS.PARTOBJ$"
  UNION ALL
  SELECT OBJ_ID, POSITION + 1, CASE WHEN instr(REST, ',') > 0 THEN substr(REST, 1, instr(REST, ',') - 1) ELSE REST END,
    CASE WHEN instr(REST, ',') > 0 THEN substr(REST, instr(REST, ',') + 1) END
  FROM keys WHERE REST IS NOT NULL)
SELECT o.OWNER, o.NAME, 'TABLE', k.NAME, k.POSITION
FROM keys k JOIN "SYS.OBJ$" o ON o.OBJ_ID = k.OBJ_ID WHERE %VISIBLE% ORDER BY o.OBJ_ID, k.POSITION)",
                 "OWNER",
                 {"OWNER"}});
    return f;
}

}  // namespace

// Built the same way as storedCodeCatalog, with the shared withVisibility filling in each select's
// %VISIBLE% mark.
CatalogArea tableLayoutCatalog() {
    CatalogArea area;
    area.baseTables = kTableLayoutTables;
    for (FamilySpec family : families()) {
        family.select = withVisibility(family.select);
        addFamilyViews(area.views, family);
    }
    return area;
}

}  // namespace orv::localdb
