// The base tables of the catalog and the data-dictionary views over them.

#include <sqlite3.h>

#include <ctime>
#include <string>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/catalog_views.h"
#include "localdb/catalog/engine_release.h"

namespace orv::localdb {

using catalog_sql::exec;
using catalog_sql::Statement;

namespace {

// The core dictionary tables, created as a single script. Each name carries its schema as a "SYS."
// prefix inside one quoted identifier. The column defaults supply the values that inserts leave
// out, such as ACCOUNT_STATUS 'OPEN', tablespaces USERS/TEMP and object STATUS 'VALID'. In
// SYS.COM$, a table-level comment is a row whose COL_NAME is the default ''.
const char* const kBaseTables = R"SQL(
CREATE TABLE "SYS.PROPS$" (NAME TEXT PRIMARY KEY, VALUE$ TEXT, POS INTEGER, COMMENT$ TEXT);
CREATE TABLE "SYS.USER$" (
  USER_ID INTEGER PRIMARY KEY, NAME TEXT NOT NULL UNIQUE, TYPE INTEGER NOT NULL,
  PASSWORD TEXT, ACCOUNT_STATUS TEXT NOT NULL DEFAULT 'OPEN', LOCK_DATE TEXT, EXPIRY_DATE TEXT,
  DEFAULT_TABLESPACE TEXT NOT NULL DEFAULT 'USERS', TEMPORARY_TABLESPACE TEXT NOT NULL DEFAULT 'TEMP',
  PROFILE TEXT NOT NULL DEFAULT 'DEFAULT', CREATED TEXT NOT NULL, PASSWORD_CHANGED TEXT);
CREATE TABLE "SYS.OBJ$" (
  OBJ_ID INTEGER PRIMARY KEY, OWNER TEXT NOT NULL, NAME TEXT NOT NULL, TYPE TEXT NOT NULL,
  NAMESPACE INTEGER NOT NULL, CREATED TEXT NOT NULL, LAST_DDL_TIME TEXT NOT NULL, SPEC_TIME TEXT NOT NULL,
  STATUS TEXT NOT NULL DEFAULT 'VALID', TEMPORARY TEXT NOT NULL DEFAULT 'N',
  GENERATED TEXT NOT NULL DEFAULT 'N', SECONDARY TEXT NOT NULL DEFAULT 'N',
  UNIQUE (OWNER, NAME, NAMESPACE));
CREATE TABLE "SYS.TAB$" (
  OBJ_ID INTEGER PRIMARY KEY, TABLESPACE_NAME TEXT, PCT_FREE INTEGER, PCT_USED INTEGER,
  INI_TRANS INTEGER, MAX_TRANS INTEGER, INITIAL_EXTENT INTEGER, NEXT_EXTENT INTEGER,
  MIN_EXTENTS INTEGER, MAX_EXTENTS INTEGER, PCT_INCREASE INTEGER, FREELISTS INTEGER,
  FREELIST_GROUPS INTEGER, LOGGING TEXT, CACHE TEXT, BUFFER_POOL TEXT, COMPRESSION TEXT,
  ROW_MOVEMENT TEXT, DURATION TEXT, MONITORING TEXT, READ_ONLY TEXT);
CREATE TABLE "SYS.COL$" (
  OBJ_ID INTEGER NOT NULL, COL_ID INTEGER NOT NULL, NAME TEXT NOT NULL, DATA_TYPE TEXT NOT NULL,
  DATA_LENGTH INTEGER NOT NULL, DATA_PRECISION INTEGER, DATA_SCALE INTEGER, CHAR_LENGTH INTEGER NOT NULL,
  CHAR_USED TEXT, CHAR_COL_DECL_LENGTH INTEGER, CHARACTER_SET_NAME TEXT, NULLABLE TEXT NOT NULL DEFAULT 'Y',
  DATA_DEFAULT TEXT, DEFAULT_SQL TEXT,
  PRIMARY KEY (OBJ_ID, COL_ID), UNIQUE (OBJ_ID, NAME));
CREATE TABLE "SYS.CON$" (
  CON_ID INTEGER PRIMARY KEY, OWNER TEXT NOT NULL, NAME TEXT NOT NULL, TYPE TEXT NOT NULL,
  OBJ_ID INTEGER NOT NULL, SEARCH_CONDITION TEXT, NOT_NULL INTEGER NOT NULL DEFAULT 0,
  R_CON_ID INTEGER, DELETE_RULE TEXT, STATUS TEXT NOT NULL DEFAULT 'ENABLED',
  VALIDATED TEXT NOT NULL DEFAULT 'VALIDATED', GENERATED TEXT NOT NULL,
  IS_DEFERRABLE TEXT NOT NULL DEFAULT 'NOT DEFERRABLE', IS_DEFERRED TEXT NOT NULL DEFAULT 'IMMEDIATE',
  LAST_CHANGE TEXT, INDEX_OBJ_ID INTEGER, UNIQUE (OWNER, NAME));
CREATE INDEX "SYS.CON$_OBJ" ON "SYS.CON$" (OBJ_ID);
CREATE INDEX "SYS.CON$_REF" ON "SYS.CON$" (R_CON_ID);
CREATE TABLE "SYS.CCOL$" (CON_ID INTEGER NOT NULL, COLUMN_NAME TEXT NOT NULL, POSITION INTEGER,
  PRIMARY KEY (CON_ID, COLUMN_NAME));
CREATE TABLE "SYS.COM$" (OBJ_ID INTEGER NOT NULL, COL_NAME TEXT NOT NULL DEFAULT '', COMMENTS TEXT,
  PRIMARY KEY (OBJ_ID, COL_NAME));
CREATE TABLE "SYS.IND$" (
  OBJ_ID INTEGER PRIMARY KEY, TABLE_OBJ_ID INTEGER NOT NULL, INDEX_TYPE TEXT NOT NULL,
  UNIQUENESS TEXT NOT NULL, TABLESPACE_NAME TEXT, INI_TRANS INTEGER, MAX_TRANS INTEGER,
  INITIAL_EXTENT INTEGER, NEXT_EXTENT INTEGER, MIN_EXTENTS INTEGER, MAX_EXTENTS INTEGER,
  PCT_INCREASE INTEGER, PCT_FREE INTEGER, LOGGING TEXT, STATUS TEXT NOT NULL DEFAULT 'VALID',
  LAST_ANALYZED TEXT, PHYSICAL_NAME TEXT);
CREATE INDEX "SYS.IND$_TAB" ON "SYS.IND$" (TABLE_OBJ_ID);
CREATE TABLE "SYS.ICOL$" (OBJ_ID INTEGER NOT NULL, POSITION INTEGER NOT NULL, COLUMN_NAME TEXT NOT NULL,
  DESCEND TEXT NOT NULL DEFAULT 'ASC', EXPRESSION TEXT, PRIMARY KEY (OBJ_ID, POSITION));
CREATE TABLE "SYS.VIEW$" (OBJ_ID INTEGER PRIMARY KEY, TEXT TEXT, READ_ONLY TEXT NOT NULL DEFAULT 'N',
  CHECK_OPTION TEXT NOT NULL DEFAULT 'N');
CREATE TABLE "SYS.SYN$" (OBJ_ID INTEGER PRIMARY KEY, TABLE_OWNER TEXT, TABLE_NAME TEXT NOT NULL, DB_LINK TEXT);
CREATE TABLE "SYS.SEQ$" (OBJ_ID INTEGER PRIMARY KEY, MIN_VALUE TEXT, MAX_VALUE TEXT,
  INCREMENT_BY TEXT, CYCLE_FLAG TEXT, ORDER_FLAG TEXT, CACHE_SIZE INTEGER, LAST_NUMBER TEXT);
CREATE TABLE "SYS.SOURCE$" (OBJ_ID INTEGER NOT NULL, LINE INTEGER NOT NULL, TEXT TEXT,
  PRIMARY KEY (OBJ_ID, LINE));
CREATE TABLE "SYS.ERROR$" (OBJ_ID INTEGER NOT NULL, SEQUENCE INTEGER NOT NULL, LINE INTEGER,
  POSITION INTEGER, TEXT TEXT, ATTRIBUTE TEXT, MESSAGE_NUMBER INTEGER, PRIMARY KEY (OBJ_ID, SEQUENCE));
CREATE TABLE "SYS.OBJAUTH$" (OBJ_ID INTEGER NOT NULL, GRANTOR TEXT NOT NULL, GRANTEE TEXT NOT NULL,
  PRIVILEGE TEXT NOT NULL, COLUMN_NAME TEXT, GRANTABLE TEXT NOT NULL DEFAULT 'NO',
  HIERARCHY TEXT NOT NULL DEFAULT 'NO');
CREATE TABLE "SYS.SYSAUTH$" (GRANTEE TEXT NOT NULL, PRIVILEGE TEXT NOT NULL,
  ADMIN_OPTION TEXT NOT NULL DEFAULT 'NO', PRIMARY KEY (GRANTEE, PRIVILEGE));
CREATE TABLE "SYS.ROLEAUTH$" (GRANTEE TEXT NOT NULL, GRANTED_ROLE TEXT NOT NULL,
  ADMIN_OPTION TEXT NOT NULL DEFAULT 'NO', DEFAULT_ROLE TEXT NOT NULL DEFAULT 'YES',
  PRIMARY KEY (GRANTEE, GRANTED_ROLE));
CREATE TABLE "SYS.PROFILE$" (PROFILE TEXT NOT NULL, RESOURCE_NAME TEXT NOT NULL, RESOURCE_TYPE TEXT,
  LIMIT_VALUE TEXT, PRIMARY KEY (PROFILE, RESOURCE_NAME));
CREATE TABLE "SYS.TS$" (TS_ID INTEGER PRIMARY KEY, NAME TEXT NOT NULL UNIQUE, BLOCK_SIZE INTEGER,
  STATUS TEXT, CONTENTS TEXT, LOGGING TEXT);
CREATE TABLE "SYS.JOB$" (JOB INTEGER PRIMARY KEY, LOG_USER TEXT, PRIV_USER TEXT, SCHEMA_USER TEXT,
  LAST_DATE TEXT, THIS_DATE TEXT, NEXT_DATE TEXT, TOTAL_TIME INTEGER, BROKEN TEXT, INTERVAL TEXT,
  FAILURES INTEGER, WHAT TEXT);
CREATE TABLE "SYS.NLS_PARAMETER$" (POS INTEGER PRIMARY KEY, NAME TEXT NOT NULL);
CREATE TABLE "SYS.DUAL" ("DUMMY" VARCHAR2(1));
INSERT INTO "SYS.DUAL" VALUES ('X');
)SQL";

using Cols = ViewColumns;

// The type shared by most name columns in the dictionary views.
const std::string N = "VARCHAR2(30)";

}  // namespace

namespace {

// Which ALL_ rows of the dictionary's own families a session sees: those of
// the objects it may see, named by the row's owner and object columns.
std::string visibilityCondition(const std::string& suffix) {
    // Keyed by family suffix; the columns named in each condition must appear in that family's
    // column list, because the condition is applied to the DBA_ view's output. SYNONYMS lets a row
    // through when either the synonym itself or its target is visible.
    static const std::pair<const char*, const char*> conditions[] = {
        {"TABLES", "ORA_NAME_VISIBLE(OWNER, TABLE_NAME) = 1"},
        {"TAB_COLUMNS", "ORA_NAME_VISIBLE(OWNER, TABLE_NAME) = 1"},
        {"CONSTRAINTS", "ORA_NAME_VISIBLE(OWNER, TABLE_NAME) = 1"},
        {"CONS_COLUMNS", "ORA_NAME_VISIBLE(OWNER, TABLE_NAME) = 1"},
        {"TAB_COMMENTS", "ORA_NAME_VISIBLE(OWNER, TABLE_NAME) = 1"},
        {"COL_COMMENTS", "ORA_NAME_VISIBLE(OWNER, TABLE_NAME) = 1"},
        {"OBJECTS", "ORA_OBJECT_VISIBLE(OWNER, OBJECT_ID) = 1"},
        {"INDEXES", "ORA_NAME_VISIBLE(TABLE_OWNER, TABLE_NAME) = 1"},
        {"IND_COLUMNS", "ORA_NAME_VISIBLE(TABLE_OWNER, TABLE_NAME) = 1"},
        {"VIEWS", "ORA_NAME_VISIBLE(OWNER, VIEW_NAME) = 1"},
        {"SYNONYMS",
         "(ORA_NAME_VISIBLE(OWNER, SYNONYM_NAME) = 1 OR ORA_NAME_VISIBLE(TABLE_OWNER, TABLE_NAME) = 1)"},
        {"SEQUENCES", "ORA_NAME_VISIBLE(SEQUENCE_OWNER, SEQUENCE_NAME) = 1"},
    };
    // A linear scan over twelve entries, run once for each family when the database is created.
    for (const auto& [name, condition] : conditions) {
        if (suffix == name) return condition;
    }
    // An unlisted suffix gives an empty condition, and addFamilyViews then makes ALL_ an
    // unfiltered copy of DBA_.
    return {};
}

// Replaces every occurrence of from, left to right, and returns the edited copy.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes just past the inserted text, so text newly inserted is never matched
    // again. Example: replacing "ORA_NAME_VISIBLE(" with "ORA_EVERY_OBJECT(" continues after the
    // new call name.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// DBA_ shows every row. ALL_ shows what the session may see: a family whose
// query filters with ORA_OBJECT_VISIBLE/ORA_NAME_VISIBLE keeps its query for
// ALL_ and has DBA_ made from it with the filter always true; the others
// filter the DBA_ rows by the object each row describes. USER_ is the
// session user's part of DBA_.
void addFamilyViews(std::vector<ViewSpec>& views, const FamilySpec& family) {
    // For the suffix TABLES this gives ALL_TABLES and DBA_TABLES. USER_TABLES is built further
    // down.
    std::string all = "ALL_" + family.suffix;
    std::string dba = "DBA_" + family.suffix;
    // A plain substring test: any occurrence of either function call anywhere in the select
    // counts.
    const bool filtersItself = family.select.find("ORA_OBJECT_VISIBLE(") != std::string::npos ||
                               family.select.find("ORA_NAME_VISIBLE(") != std::string::npos;
    if (filtersItself) {
        // Swapping both visibility functions for ORA_EVERY_OBJECT turns the filtered query into
        // the unfiltered DBA_ one while keeping its arguments and shape.
        std::string unfiltered = replaceAll(family.select, "ORA_OBJECT_VISIBLE(", "ORA_EVERY_OBJECT(");
        unfiltered = replaceAll(unfiltered, "ORA_NAME_VISIBLE(", "ORA_EVERY_OBJECT(");
        views.push_back({dba, family.columns, unfiltered});
        // DBA_ is pushed before ALL_ in both branches, so views that select from "SYS.DBA_..." are
        // always created after it.
        views.push_back({all, family.columns, family.select});
    } else {
        // Here the family's own select is the unfiltered DBA_ view, and ALL_ is built on top of
        // it.
        views.push_back({dba, family.columns, family.select});
        std::string condition = visibilityCondition(family.suffix);
        // Example: TABLES becomes SELECT * FROM "SYS.DBA_TABLES" WHERE ORA_NAME_VISIBLE(OWNER,
        // TABLE_NAME) = 1.
        views.push_back({all, family.columns,
                         "SELECT * FROM \"SYS." + dba + "\"" + (condition.empty() ? "" : " WHERE " + condition)});
    }
    // The USER_ view lists the family's columns in order, minus those named in userDrops, and
    // states them explicitly rather than using SELECT *.
    Cols userColumns;
    std::string list;
    for (const auto& column : family.columns) {
        bool dropped = false;
        // Compared by exact name, so a drop that names no column has no effect.
        for (const auto& drop : family.userDrops)
            dropped = dropped || drop == column.first;
        if (dropped) continue;
        userColumns.push_back(column);
        list += (list.empty() ? "" : ", ") + quoteIdentifier(column.first);
    }
    // The WHERE clause runs against the DBA_ view, so the filter column may be one that the USER_
    // projection drops. Example: USER_TABLES filters on OWNER yet does not show it.
    std::string filter = family.userFilter + " = ORA_SESSION_USER()";
    // Index columns belong to two owners, so USER_IND_COLUMNS keeps a row when the session user
    // owns either the table or the index.
    if (family.suffix == "IND_COLUMNS")
        filter = "(TABLE_OWNER = ORA_SESSION_USER() OR INDEX_OWNER = ORA_SESSION_USER())";
    // Example: USER_SYNONYMS becomes SELECT "SYNONYM_NAME", "TABLE_OWNER", "TABLE_NAME", "DB_LINK"
    // FROM "SYS.DBA_SYNONYMS" WHERE OWNER = ORA_SESSION_USER().
    views.push_back({"USER_" + family.suffix, userColumns,
                     "SELECT " + list + " FROM \"SYS." + dba + "\" WHERE " + filter});
}

namespace {

// Each FamilySpec gives, in order: the suffix, the view columns with their declared types, the
// DBA_ select, the column USER_ filters on, and the columns USER_ drops. The select must produce
// exactly as many expressions as there are columns, in the same order, because CREATE VIEW names
// the columns from this list.
std::vector<FamilySpec> families() {
    std::vector<FamilySpec> f;
    // Many statistics columns are constant or NULL. Cluster name and owner come from SYS.CLUTAB$
    // through a LEFT JOIN (first match only), PARTITIONED from whether a SYS.PARTOBJ$ row exists,
    // and IOT_TYPE from SYS.TABORG$. Those tables are not in kBaseTables; createDatabase runs
    // every area's base tables before creating any view.
    f.push_back({"TABLES",
                 {{"OWNER", N},
                  {"TABLE_NAME", N},
                  {"TABLESPACE_NAME", N},
                  {"CLUSTER_NAME", N},
                  {"IOT_NAME", N},
                  {"STATUS", "VARCHAR2(8)"},
                  {"PCT_FREE", "NUMBER"},
                  {"PCT_USED", "NUMBER"},
                  {"INI_TRANS", "NUMBER"},
                  {"MAX_TRANS", "NUMBER"},
                  {"INITIAL_EXTENT", "NUMBER"},
                  {"NEXT_EXTENT", "NUMBER"},
                  {"MIN_EXTENTS", "NUMBER"},
                  {"MAX_EXTENTS", "NUMBER"},
                  {"PCT_INCREASE", "NUMBER"},
                  {"FREELISTS", "NUMBER"},
                  {"FREELIST_GROUPS", "NUMBER"},
                  {"LOGGING", "VARCHAR2(3)"},
                  {"BACKED_UP", "VARCHAR2(1)"},
                  {"NUM_ROWS", "NUMBER"},
                  {"BLOCKS", "NUMBER"},
                  {"EMPTY_BLOCKS", "NUMBER"},
                  {"AVG_SPACE", "NUMBER"},
                  {"CHAIN_CNT", "NUMBER"},
                  {"AVG_ROW_LEN", "NUMBER"},
                  {"AVG_SPACE_FREELIST_BLOCKS", "NUMBER"},
                  {"NUM_FREELIST_BLOCKS", "NUMBER"},
                  {"DEGREE", "VARCHAR2(10)"},
                  {"INSTANCES", "VARCHAR2(10)"},
                  {"CACHE", "VARCHAR2(5)"},
                  {"TABLE_LOCK", "VARCHAR2(8)"},
                  {"SAMPLE_SIZE", "NUMBER"},
                  {"LAST_ANALYZED", "DATE"},
                  {"PARTITIONED", "VARCHAR2(3)"},
                  {"IOT_TYPE", "VARCHAR2(12)"},
                  {"TEMPORARY", "VARCHAR2(1)"},
                  {"SECONDARY", "VARCHAR2(1)"},
                  {"NESTED", "VARCHAR2(3)"},
                  {"BUFFER_POOL", "VARCHAR2(7)"},
                  {"FLASH_CACHE", "VARCHAR2(7)"},
                  {"CELL_FLASH_CACHE", "VARCHAR2(7)"},
                  {"ROW_MOVEMENT", "VARCHAR2(8)"},
                  {"GLOBAL_STATS", "VARCHAR2(3)"},
                  {"USER_STATS", "VARCHAR2(3)"},
                  {"DURATION", "VARCHAR2(15)"},
                  {"SKIP_CORRUPT", "VARCHAR2(8)"},
                  {"MONITORING", "VARCHAR2(3)"},
                  {"CLUSTER_OWNER", N},
                  {"DEPENDENCIES", "VARCHAR2(8)"},
                  {"COMPRESSION", "VARCHAR2(8)"},
                  {"COMPRESS_FOR", "VARCHAR2(12)"},
                  {"DROPPED", "VARCHAR2(3)"},
                  {"READ_ONLY", "VARCHAR2(3)"},
                  {"SEGMENT_CREATED", "VARCHAR2(3)"},
                  {"RESULT_CACHE", "VARCHAR2(7)"}},
                 R"(SELECT o.OWNER, o.NAME, t.TABLESPACE_NAME, cl.NAME, NULL, 'VALID', t.PCT_FREE, t.PCT_USED,
  t.INI_TRANS, t.MAX_TRANS, t.INITIAL_EXTENT, t.NEXT_EXTENT, t.MIN_EXTENTS, t.MAX_EXTENTS, t.PCT_INCREASE,
  t.FREELISTS, t.FREELIST_GROUPS, t.LOGGING, 'N', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
  '         1', '         1', t.CACHE, 'ENABLED', NULL, NULL,
  CASE WHEN EXISTS (SELECT 1 FROM "SYS.PARTOBJ$" p WHERE p.OBJ_ID = o.OBJ_ID) THEN 'YES' ELSE 'NO' END,
  (SELECT g.IOT_TYPE FROM "SYS.TABORG$" g WHERE g.OBJ_ID = o.OBJ_ID), o.TEMPORARY, 'N', 'NO',
  t.BUFFER_POOL, 'DEFAULT', 'DEFAULT', t.ROW_MOVEMENT, 'NO', 'NO', t.DURATION, 'DISABLED', t.MONITORING,
  cl.OWNER, 'DISABLED', t.COMPRESSION, NULL, 'NO', t.READ_ONLY, 'YES', 'DEFAULT'
FROM "SYS.OBJ$" o JOIN "SYS.TAB$" t ON t.OBJ_ID = o.OBJ_ID
  LEFT JOIN "SYS.OBJ$" cl ON cl.OBJ_ID = (SELECT k.CLU_OBJ_ID FROM "SYS.CLUTAB$" k WHERE k.TAB_OBJ_ID = o.OBJ_ID
    LIMIT 1)
WHERE o.TYPE = 'TABLE')",
                 "OWNER",
                 {"OWNER"}});
    // Covers views as well as tables. DEFAULT_LENGTH is the length of the stored default text, so
    // it is NULL when there is no default. Rows come out by object id, then column position.
    f.push_back({"TAB_COLUMNS",
                 {{"OWNER", N},
                  {"TABLE_NAME", N},
                  {"COLUMN_NAME", N},
                  {"DATA_TYPE", "VARCHAR2(106)"},
                  {"DATA_TYPE_MOD", "VARCHAR2(3)"},
                  {"DATA_TYPE_OWNER", N},
                  {"DATA_LENGTH", "NUMBER"},
                  {"DATA_PRECISION", "NUMBER"},
                  {"DATA_SCALE", "NUMBER"},
                  {"NULLABLE", "VARCHAR2(1)"},
                  {"COLUMN_ID", "NUMBER"},
                  {"DEFAULT_LENGTH", "NUMBER"},
                  {"DATA_DEFAULT", "LONG"},
                  {"NUM_DISTINCT", "NUMBER"},
                  {"LOW_VALUE", "RAW(32)"},
                  {"HIGH_VALUE", "RAW(32)"},
                  {"DENSITY", "NUMBER"},
                  {"NUM_NULLS", "NUMBER"},
                  {"NUM_BUCKETS", "NUMBER"},
                  {"LAST_ANALYZED", "DATE"},
                  {"SAMPLE_SIZE", "NUMBER"},
                  {"CHARACTER_SET_NAME", "VARCHAR2(44)"},
                  {"CHAR_COL_DECL_LENGTH", "NUMBER"},
                  {"GLOBAL_STATS", "VARCHAR2(3)"},
                  {"USER_STATS", "VARCHAR2(3)"},
                  {"AVG_COL_LEN", "NUMBER"},
                  {"CHAR_LENGTH", "NUMBER"},
                  {"CHAR_USED", "VARCHAR2(1)"},
                  {"V80_FMT_IMAGE", "VARCHAR2(3)"},
                  {"DATA_UPGRADED", "VARCHAR2(3)"},
                  {"HISTOGRAM", "VARCHAR2(15)"}},
                 R"(SELECT o.OWNER, o.NAME, c.NAME, c.DATA_TYPE, NULL, NULL, c.DATA_LENGTH, c.DATA_PRECISION,
  c.DATA_SCALE, c.NULLABLE, c.COL_ID, length(c.DATA_DEFAULT), c.DATA_DEFAULT, NULL, NULL, NULL, NULL, NULL,
  NULL, NULL, NULL, c.CHARACTER_SET_NAME, c.CHAR_COL_DECL_LENGTH, 'NO', 'NO', NULL, c.CHAR_LENGTH,
  c.CHAR_USED, 'NO', 'YES', 'NONE'
FROM "SYS.OBJ$" o JOIN "SYS.COL$" c ON c.OBJ_ID = o.OBJ_ID WHERE o.TYPE IN ('TABLE', 'VIEW')
ORDER BY o.OBJ_ID, c.COL_ID)",
                 "OWNER",
                 {"OWNER"}});
    // The referenced constraint (R_OWNER, R_CONSTRAINT_NAME) comes from a self-join on R_CON_ID,
    // and the backing index from INDEX_OBJ_ID. Both joins are LEFT joins, so these columns are
    // NULL when not set. USER_CONSTRAINTS keeps OWNER, because userDrops is empty.
    f.push_back(
        {"CONSTRAINTS",
         {{"OWNER", N},
          {"CONSTRAINT_NAME", N},
          {"CONSTRAINT_TYPE", "VARCHAR2(1)"},
          {"TABLE_NAME", N},
          {"SEARCH_CONDITION", "LONG"},
          {"R_OWNER", N},
          {"R_CONSTRAINT_NAME", N},
          {"DELETE_RULE", "VARCHAR2(9)"},
          {"STATUS", "VARCHAR2(8)"},
          {"DEFERRABLE", "VARCHAR2(14)"},
          {"DEFERRED", "VARCHAR2(9)"},
          {"VALIDATED", "VARCHAR2(13)"},
          {"GENERATED", "VARCHAR2(14)"},
          {"BAD", "VARCHAR2(3)"},
          {"RELY", "VARCHAR2(4)"},
          {"LAST_CHANGE", "DATE"},
          {"INDEX_OWNER", N},
          {"INDEX_NAME", N},
          {"INVALID", "VARCHAR2(7)"},
          {"VIEW_RELATED", "VARCHAR2(14)"}},
         R"(SELECT c.OWNER, c.NAME, c.TYPE, o.NAME, c.SEARCH_CONDITION, r.OWNER, r.NAME, c.DELETE_RULE,
  c.STATUS, c.IS_DEFERRABLE, c.IS_DEFERRED, c.VALIDATED, c.GENERATED, NULL, NULL, c.LAST_CHANGE, io.OWNER, io.NAME,
  NULL, NULL
FROM "SYS.CON$" c JOIN "SYS.OBJ$" o ON o.OBJ_ID = c.OBJ_ID
  LEFT JOIN "SYS.CON$" r ON r.CON_ID = c.R_CON_ID
  LEFT JOIN "SYS.OBJ$" io ON io.OBJ_ID = c.INDEX_OBJ_ID)",
         "OWNER",
         {}});
    // Joins constraint columns to their constraint and its table. Rows are ordered by constraint,
    // then key position.
    f.push_back({"CONS_COLUMNS",
                 {{"OWNER", N},
                  {"CONSTRAINT_NAME", N},
                  {"TABLE_NAME", N},
                  {"COLUMN_NAME", "VARCHAR2(4000)"},
                  {"POSITION", "NUMBER"}},
                 R"(SELECT c.OWNER, c.NAME, o.NAME, cc.COLUMN_NAME, cc.POSITION
FROM "SYS.CCOL$" cc JOIN "SYS.CON$" c ON c.CON_ID = cc.CON_ID JOIN "SYS.OBJ$" o ON o.OBJ_ID = c.OBJ_ID
ORDER BY cc.CON_ID, cc.POSITION)",
                 "OWNER",
                 {}});
    // Only the SYS.COM$ row with an empty COL_NAME is the table's own comment. The LEFT JOIN keeps
    // uncommented tables and views, with COMMENTS NULL.
    f.push_back(
        {"TAB_COMMENTS",
         {{"OWNER", N}, {"TABLE_NAME", N}, {"TABLE_TYPE", "VARCHAR2(11)"}, {"COMMENTS", "VARCHAR2(4000)"}},
         R"(SELECT o.OWNER, o.NAME, o.TYPE, m.COMMENTS
FROM "SYS.OBJ$" o LEFT JOIN "SYS.COM$" m ON m.OBJ_ID = o.OBJ_ID AND m.COL_NAME = ''
WHERE o.TYPE IN ('TABLE', 'VIEW'))",
         "OWNER",
         {"OWNER"}});
    // Lists every column of each table and view. A comment appears only where a SYS.COM$ row
    // matches both the object and the column name.
    f.push_back({"COL_COMMENTS",
                 {{"OWNER", N}, {"TABLE_NAME", N}, {"COLUMN_NAME", N}, {"COMMENTS", "VARCHAR2(4000)"}},
                 R"(SELECT o.OWNER, o.NAME, c.NAME, m.COMMENTS
FROM "SYS.OBJ$" o JOIN "SYS.COL$" c ON c.OBJ_ID = o.OBJ_ID
  LEFT JOIN "SYS.COM$" m ON m.OBJ_ID = o.OBJ_ID AND m.COL_NAME = c.NAME
WHERE o.TYPE IN ('TABLE', 'VIEW'))",
                 "OWNER",
                 {"OWNER"}});
    // DATA_OBJECT_ID equals OBJECT_ID for tables and indexes and is NULL otherwise. TIMESTAMP is
    // SPEC_TIME with its space turned into a colon, so "YYYY-MM-DD HH24:MI:SS" becomes
    // "YYYY-MM-DD:HH24:MI:SS".
    f.push_back({"OBJECTS",
                 {{"OWNER", N},
                  {"OBJECT_NAME", "VARCHAR2(128)"},
                  {"SUBOBJECT_NAME", N},
                  {"OBJECT_ID", "NUMBER"},
                  {"DATA_OBJECT_ID", "NUMBER"},
                  {"OBJECT_TYPE", "VARCHAR2(19)"},
                  {"CREATED", "DATE"},
                  {"LAST_DDL_TIME", "DATE"},
                  {"TIMESTAMP", "VARCHAR2(19)"},
                  {"STATUS", "VARCHAR2(7)"},
                  {"TEMPORARY", "VARCHAR2(1)"},
                  {"GENERATED", "VARCHAR2(1)"},
                  {"SECONDARY", "VARCHAR2(1)"},
                  {"NAMESPACE", "NUMBER"},
                  {"EDITION_NAME", N}},
                 R"(SELECT o.OWNER, o.NAME, NULL, o.OBJ_ID,
  CASE WHEN o.TYPE IN ('TABLE', 'INDEX') THEN o.OBJ_ID END, o.TYPE, o.CREATED, o.LAST_DDL_TIME,
  replace(o.SPEC_TIME, ' ', ':'), o.STATUS, o.TEMPORARY, o.GENERATED, o.SECONDARY, o.NAMESPACE, NULL
FROM "SYS.OBJ$" o)",
                 "OWNER",
                 {"OWNER"}});
    // The SYS.OBJ$ table is joined twice: once as the index itself (OWNER, INDEX_NAME) and once as
    // its table (TABLE_OWNER, TABLE_NAME, TABLE_TYPE). FUNCIDX_STATUS is 'ENABLED' only for index
    // types starting with FUNCTION-BASED, and NULL for the rest.
    f.push_back(
        {"INDEXES",
         {{"OWNER", N},
          {"INDEX_NAME", N},
          {"INDEX_TYPE", "VARCHAR2(27)"},
          {"TABLE_OWNER", N},
          {"TABLE_NAME", N},
          {"TABLE_TYPE", "VARCHAR2(11)"},
          {"UNIQUENESS", "VARCHAR2(9)"},
          {"COMPRESSION", "VARCHAR2(8)"},
          {"PREFIX_LENGTH", "NUMBER"},
          {"TABLESPACE_NAME", N},
          {"INI_TRANS", "NUMBER"},
          {"MAX_TRANS", "NUMBER"},
          {"INITIAL_EXTENT", "NUMBER"},
          {"NEXT_EXTENT", "NUMBER"},
          {"MIN_EXTENTS", "NUMBER"},
          {"MAX_EXTENTS", "NUMBER"},
          {"PCT_INCREASE", "NUMBER"},
          {"PCT_THRESHOLD", "NUMBER"},
          {"INCLUDE_COLUMN", "NUMBER"},
          {"FREELISTS", "NUMBER"},
          {"FREELIST_GROUPS", "NUMBER"},
          {"PCT_FREE", "NUMBER"},
          {"LOGGING", "VARCHAR2(3)"},
          {"BLEVEL", "NUMBER"},
          {"LEAF_BLOCKS", "NUMBER"},
          {"DISTINCT_KEYS", "NUMBER"},
          {"AVG_LEAF_BLOCKS_PER_KEY", "NUMBER"},
          {"AVG_DATA_BLOCKS_PER_KEY", "NUMBER"},
          {"CLUSTERING_FACTOR", "NUMBER"},
          {"STATUS", "VARCHAR2(8)"},
          {"NUM_ROWS", "NUMBER"},
          {"SAMPLE_SIZE", "NUMBER"},
          {"LAST_ANALYZED", "DATE"},
          {"DEGREE", "VARCHAR2(40)"},
          {"INSTANCES", "VARCHAR2(40)"},
          {"PARTITIONED", "VARCHAR2(3)"},
          {"TEMPORARY", "VARCHAR2(1)"},
          {"GENERATED", "VARCHAR2(1)"},
          {"SECONDARY", "VARCHAR2(1)"},
          {"BUFFER_POOL", "VARCHAR2(7)"},
          {"FLASH_CACHE", "VARCHAR2(7)"},
          {"CELL_FLASH_CACHE", "VARCHAR2(7)"},
          {"USER_STATS", "VARCHAR2(3)"},
          {"DURATION", "VARCHAR2(15)"},
          {"PCT_DIRECT_ACCESS", "NUMBER"},
          {"ITYP_OWNER", N},
          {"ITYP_NAME", N},
          {"PARAMETERS", "VARCHAR2(1000)"},
          {"GLOBAL_STATS", "VARCHAR2(3)"},
          {"DOMIDX_STATUS", "VARCHAR2(12)"},
          {"DOMIDX_OPSTATUS", "VARCHAR2(6)"},
          {"FUNCIDX_STATUS", "VARCHAR2(8)"},
          {"JOIN_INDEX", "VARCHAR2(3)"},
          {"IOT_REDUNDANT_PKEY_ELIM", "VARCHAR2(3)"},
          {"DROPPED", "VARCHAR2(3)"},
          {"VISIBILITY", "VARCHAR2(9)"},
          {"DOMIDX_MANAGEMENT", "VARCHAR2(14)"},
          {"SEGMENT_CREATED", "VARCHAR2(3)"}},
         R"(SELECT io.OWNER, io.NAME, i.INDEX_TYPE, t.OWNER, t.NAME, t.TYPE, i.UNIQUENESS, 'DISABLED', NULL,
  i.TABLESPACE_NAME, i.INI_TRANS, i.MAX_TRANS, i.INITIAL_EXTENT, i.NEXT_EXTENT, i.MIN_EXTENTS, i.MAX_EXTENTS,
  i.PCT_INCREASE, NULL, NULL, NULL, NULL, i.PCT_FREE, i.LOGGING, NULL, NULL, NULL, NULL, NULL, NULL,
  i.STATUS, NULL, NULL, i.LAST_ANALYZED, '1', '1', 'NO', io.TEMPORARY, io.GENERATED, 'N', 'DEFAULT',
  'DEFAULT', 'DEFAULT', 'NO', NULL, NULL, NULL, NULL, NULL, 'NO', NULL, NULL,
  CASE WHEN i.INDEX_TYPE LIKE 'FUNCTION-BASED%' THEN 'ENABLED' END, 'NO', 'NO', 'NO', 'VISIBLE', NULL, 'YES'
FROM "SYS.IND$" i JOIN "SYS.OBJ$" io ON io.OBJ_ID = i.OBJ_ID JOIN "SYS.OBJ$" t ON t.OBJ_ID = i.TABLE_OBJ_ID)",
         "OWNER",
         {"OWNER"}});
    // Lengths are looked up in the table's SYS.COL$ by column name. An index column that matches
    // no table column, such as an expression, falls back to 22 and 0. userFilter is overridden in
    // addFamilyViews to cover both owners.
    f.push_back({"IND_COLUMNS",
                 {{"INDEX_OWNER", N},
                  {"INDEX_NAME", N},
                  {"TABLE_OWNER", N},
                  {"TABLE_NAME", N},
                  {"COLUMN_NAME", "VARCHAR2(4000)"},
                  {"COLUMN_POSITION", "NUMBER"},
                  {"COLUMN_LENGTH", "NUMBER"},
                  {"CHAR_LENGTH", "NUMBER"},
                  {"DESCEND", "VARCHAR2(4)"}},
                 R"(SELECT io.OWNER, io.NAME, t.OWNER, t.NAME, ic.COLUMN_NAME, ic.POSITION,
  coalesce(c.DATA_LENGTH, 22), coalesce(c.CHAR_LENGTH, 0), ic.DESCEND
FROM "SYS.ICOL$" ic JOIN "SYS.IND$" i ON i.OBJ_ID = ic.OBJ_ID JOIN "SYS.OBJ$" io ON io.OBJ_ID = i.OBJ_ID
  JOIN "SYS.OBJ$" t ON t.OBJ_ID = i.TABLE_OBJ_ID
  LEFT JOIN "SYS.COL$" c ON c.OBJ_ID = i.TABLE_OBJ_ID AND c.NAME = ic.COLUMN_NAME
ORDER BY ic.OBJ_ID, ic.POSITION)",
                 "TABLE_OWNER",
                 {"INDEX_OWNER", "TABLE_OWNER"}});
    // TEXT_LENGTH is the length of the stored view text. The typed-view columns are NULL for every
    // row.
    f.push_back(
        {"VIEWS",
         {{"OWNER", N},
          {"VIEW_NAME", N},
          {"TEXT_LENGTH", "NUMBER"},
          {"TEXT", "LONG"},
          {"TYPE_TEXT_LENGTH", "NUMBER"},
          {"TYPE_TEXT", "VARCHAR2(4000)"},
          {"OID_TEXT_LENGTH", "NUMBER"},
          {"OID_TEXT", "VARCHAR2(4000)"},
          {"VIEW_TYPE_OWNER", N},
          {"VIEW_TYPE", N},
          {"SUPERVIEW_NAME", N},
          {"EDITIONING_VIEW", "VARCHAR2(1)"},
          {"READ_ONLY", "VARCHAR2(1)"}},
         R"(SELECT o.OWNER, o.NAME, length(v.TEXT), v.TEXT, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N',
  v.READ_ONLY
FROM "SYS.VIEW$" v JOIN "SYS.OBJ$" o ON o.OBJ_ID = v.OBJ_ID)",
         "OWNER",
         {"OWNER"}});
    // A synonym's own owner and name come from SYS.OBJ$, and its target from SYS.SYN$.
    f.push_back({"SYNONYMS",
                 {{"OWNER", N},
                  {"SYNONYM_NAME", N},
                  {"TABLE_OWNER", N},
                  {"TABLE_NAME", N},
                  {"DB_LINK", "VARCHAR2(128)"}},
                 R"(SELECT o.OWNER, o.NAME, s.TABLE_OWNER, s.TABLE_NAME, s.DB_LINK
FROM "SYS.SYN$" s JOIN "SYS.OBJ$" o ON o.OBJ_ID = s.OBJ_ID)",
                 "OWNER",
                 {"OWNER"}});
    // Sequence numbers are kept as their digits (up to 28): shown as integers
    // when they fit in 64 bits.
    f.push_back({"SEQUENCES",
                 {{"SEQUENCE_OWNER", N},
                  {"SEQUENCE_NAME", N},
                  {"MIN_VALUE", "NUMBER"},
                  {"MAX_VALUE", "NUMBER"},
                  {"INCREMENT_BY", "NUMBER"},
                  {"CYCLE_FLAG", "VARCHAR2(1)"},
                  {"ORDER_FLAG", "VARCHAR2(1)"},
                  {"CACHE_SIZE", "NUMBER"},
                  {"LAST_NUMBER", "NUMBER"}},
                 R"(SELECT o.OWNER, o.NAME,
  CASE WHEN length(s.MIN_VALUE) <= 18 THEN CAST(s.MIN_VALUE AS INTEGER) ELSE s.MIN_VALUE END,
  CASE WHEN length(s.MAX_VALUE) <= 18 THEN CAST(s.MAX_VALUE AS INTEGER) ELSE s.MAX_VALUE END,
  CASE WHEN length(s.INCREMENT_BY) <= 18 THEN CAST(s.INCREMENT_BY AS INTEGER) ELSE s.INCREMENT_BY END,
  s.CYCLE_FLAG, s.ORDER_FLAG, s.CACHE_SIZE,
  CASE WHEN length(s.LAST_NUMBER) <= 18 THEN CAST(s.LAST_NUMBER AS INTEGER) ELSE s.LAST_NUMBER END
FROM "SYS.SEQ$" s JOIN "SYS.OBJ$" o ON o.OBJ_ID = s.OBJ_ID)",
                 "SEQUENCE_OWNER",
                 {"SEQUENCE_OWNER"}});
    // The vector is built fresh on each call and consumed once by otherViews.
    return f;
}

// Gathers the stand-alone views, followed by every family's DBA_, ALL_ and USER_ triple.
// createDatabase then appends the views of each catalog area.
std::vector<ViewSpec> otherViews() {
    std::vector<ViewSpec> v;
    // Only TYPE 1 rows are users. Of the bootstrap accounts this means SYS and SYSTEM, but not
    // PUBLIC, which is inserted with TYPE 0.
    v.push_back({"ALL_USERS",
                 {{"USERNAME", N}, {"USER_ID", "NUMBER"}, {"CREATED", "DATE"}},
                 R"(SELECT NAME, USER_ID, CREATED FROM "SYS.USER$" WHERE TYPE = 1)"});
    // Names and their order come from SYS.NLS_PARAMETER$. Values are computed per session by
    // ORA_NLS_SESSION_PARAMETER, so the view shows the session's current settings.
    v.push_back({"NLS_SESSION_PARAMETERS",
                 {{"PARAMETER", N}, {"VALUE", "VARCHAR2(40)"}},
                 R"(SELECT NAME, ORA_NLS_SESSION_PARAMETER(NAME) FROM "SYS.NLS_PARAMETER$" ORDER BY POS)"});
    // Reads the stored properties whose names start with NLS, in their insertion order. This
    // includes the character sets and NLS_RDBMS_VERSION but leaves out CATALOG_FORMAT and the
    // counters.
    v.push_back({"NLS_DATABASE_PARAMETERS",
                 {{"PARAMETER", N}, {"VALUE", "VARCHAR2(40)"}},
                 R"(SELECT NAME, VALUE$ FROM "SYS.PROPS$" WHERE NAME LIKE 'NLS%' ORDER BY POS)"});
    // Family views come after the fixed views. Within each family, DBA_ precedes ALL_ and USER_.
    for (const FamilySpec& family : families())
        addFamilyViews(v, family);
    return v;
}

// Array order becomes POS 1 to 17 in SYS.NLS_PARAMETER$, and so the row order of
// NLS_SESSION_PARAMETERS. Every name here also has a database property in kDatabaseProperties.
const char* const kNlsSessionParameters[] = {"NLS_LANGUAGE",
                                             "NLS_TERRITORY",
                                             "NLS_CURRENCY",
                                             "NLS_ISO_CURRENCY",
                                             "NLS_NUMERIC_CHARACTERS",
                                             "NLS_CALENDAR",
                                             "NLS_DATE_FORMAT",
                                             "NLS_DATE_LANGUAGE",
                                             "NLS_SORT",
                                             "NLS_TIME_FORMAT",
                                             "NLS_TIMESTAMP_FORMAT",
                                             "NLS_TIME_TZ_FORMAT",
                                             "NLS_TIMESTAMP_TZ_FORMAT",
                                             "NLS_DUAL_CURRENCY",
                                             "NLS_COMP",
                                             "NLS_LENGTH_SEMANTICS",
                                             "NLS_NCHAR_CONV_EXCP"};

// Written to SYS.PROPS$ with POS numbered from 1 in array order. Every value is stored as text,
// including the starting values of the NEXT_OBJECT_ID and NEXT_CONSTRAINT_NUMBER counters.
const std::pair<const char*, const char*> kDatabaseProperties[] = {
    {"NLS_LANGUAGE", "AMERICAN"},
    {"NLS_TERRITORY", "AMERICA"},
    {"NLS_CURRENCY", "$"},
    {"NLS_ISO_CURRENCY", "AMERICA"},
    {"NLS_NUMERIC_CHARACTERS", ".,"},
    {"NLS_CHARACTERSET", "AL32UTF8"},
    {"NLS_CALENDAR", "GREGORIAN"},
    {"NLS_DATE_FORMAT", "DD-MON-RR"},
    {"NLS_DATE_LANGUAGE", "AMERICAN"},
    {"NLS_SORT", "BINARY"},
    {"NLS_TIME_FORMAT", "HH.MI.SSXFF AM"},
    {"NLS_TIMESTAMP_FORMAT", "DD-MON-RR HH.MI.SSXFF AM"},
    {"NLS_TIME_TZ_FORMAT", "HH.MI.SSXFF AM TZR"},
    {"NLS_TIMESTAMP_TZ_FORMAT", "DD-MON-RR HH.MI.SSXFF AM TZR"},
    {"NLS_DUAL_CURRENCY", "$"},
    {"NLS_COMP", "BINARY"},
    {"NLS_LENGTH_SEMANTICS", "BYTE"},
    {"NLS_NCHAR_CONV_EXCP", "FALSE"},
    {"NLS_NCHAR_CHARACTERSET", "AL16UTF16"},
    {"NLS_RDBMS_VERSION", kOracleRelease},
    {"CATALOG_FORMAT", ""},  // Catalog::kCatalogFormat
    {"NEXT_OBJECT_ID", "100"},
    {"NEXT_CONSTRAINT_NUMBER", "7001"},
};

}  // namespace

// Builds a complete catalog in an empty database, in a fixed order: core tables, area tables,
// properties, NLS names, bootstrap users and tablespaces, DUAL, then every view with its
// dictionary rows and public synonym, and finally each area's seed.
void Catalog::createDatabase(sqlite3* db) {
    // In autocommit mode no transaction is open, so the whole bootstrap gets its own. Otherwise it
    // runs inside the caller's transaction, and commit or rollback is left to the caller.
    bool ownTransaction = sqlite3_get_autocommit(db) != 0;
    // With IMMEDIATE, the write lock is taken at the start rather than at the first write.
    if (ownTransaction) exec(db, "BEGIN IMMEDIATE");
    try {
        // Core tables come first, because the area scripts alter them; the jobs area, for example,
        // adds columns to SYS.JOB$.
        exec(db, kBaseTables);
        // Copied into a local so that the same areas supply base tables now and views and seeds
        // later.
        const std::vector<CatalogArea> areas = catalogAreas();
        for (const CatalogArea& area : areas) {
            // An area with no table SQL is skipped rather than executed as an empty script.
            if (!area.baseTables.empty()) exec(db, area.baseTables);
        }
        {
            // One prepared statement is reused for every property, with reset between runs so it
            // can be bound again.
            Statement insert(db, "INSERT INTO \"SYS.PROPS$\" (NAME, VALUE$, POS) VALUES (?1, ?2, ?3)");
            int pos = 0;
            for (const auto& [name, value] : kDatabaseProperties) {
                // CATALOG_FORMAT's empty placeholder is replaced with the current kCatalogFormat.
                // catalogFormat later reads this value back to recognise a catalog database.
                const std::string text =
                    std::string_view(name) == "CATALOG_FORMAT" ? std::to_string(kCatalogFormat) : value;
                insert.bind(1, name).bind(2, text).bind(3, ++pos).run();
                insert.reset();
            }
            // POS counts again from 1, this time for the session parameter names.
            Statement nls(db, "INSERT INTO \"SYS.NLS_PARAMETER$\" (POS, NAME) VALUES (?1, ?2)");
            pos = 0;
            for (const char* name : kNlsSessionParameters) {
                nls.bind(1, ++pos).bind(2, name).run();
                nls.reset();
            }
        }
        // A single timestamp, so all three bootstrap users get the same CREATED value.
        std::string now = catalog_internal::nowText();
        {
            // PASSWORD is left NULL. The remaining columns take the schema's defaults: an OPEN
            // status and the DEFAULT profile.
            Statement user(db,
                           "INSERT INTO \"SYS.USER$\" (USER_ID, NAME, TYPE, DEFAULT_TABLESPACE, CREATED)"
                           " VALUES (?1, ?2, ?3, ?4, ?5)");
            // User ids are fixed: SYS 0, PUBLIC 1 and SYSTEM 5. SYS and SYSTEM are TYPE 1, PUBLIC
            // is TYPE 0.
            user.bind(1, 0).bind(2, "SYS").bind(3, 1).bind(4, "SYSTEM").bind(5, now).run();
            user.reset();
            user.bind(1, 1).bind(2, "PUBLIC").bind(3, 0).bind(4, "SYSTEM").bind(5, now).run();
            user.reset();
            user.bind(1, 5).bind(2, "SYSTEM").bind(3, 1).bind(4, "SYSTEM").bind(5, now).run();
            // The five tablespaces include USERS and TEMP, which SYS.USER$ uses as its defaults
            // for new accounts.
            exec(db,
                 "INSERT INTO \"SYS.TS$\" (TS_ID, NAME, BLOCK_SIZE, STATUS, CONTENTS, LOGGING) VALUES"
                 " (0, 'SYSTEM', 8192, 'ONLINE', 'PERMANENT', 'LOGGING'),"
                 " (1, 'SYSAUX', 8192, 'ONLINE', 'PERMANENT', 'LOGGING'),"
                 " (2, 'UNDOTBS1', 8192, 'ONLINE', 'UNDO', 'LOGGING'),"
                 " (3, 'TEMP', 8192, 'ONLINE', 'TEMPORARY', 'NOLOGGING'),"
                 " (4, 'USERS', 8192, 'ONLINE', 'PERMANENT', 'LOGGING')");
        }
        // Wraps the same connection, so the catalog_internal helpers write within this bootstrap's
        // transaction.
        Catalog catalog(db);
        // SYS.DUAL, as the bootstrap script creates it.
        long long dualId = catalog_internal::insertObject(catalog, "SYS", "DUAL", "TABLE", 1, false, false);
        // The SYS.DUAL table itself, with its single 'X' row, already exists from kBaseTables.
        // This adds its SYS.TAB$ storage row under the object id that insertObject just returned.
        exec(db,
             "INSERT INTO \"SYS.TAB$\" (OBJ_ID, TABLESPACE_NAME, PCT_FREE, INI_TRANS, MAX_TRANS,"
             " INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, LOGGING, CACHE, BUFFER_POOL,"
             " COMPRESSION, ROW_MOVEMENT, MONITORING, READ_ONLY) VALUES (" +
                 std::to_string(dualId) +
                 ", 'SYSTEM', 10, 1, 255, 16384, 1048576, 1, 2147483645, 'YES', '    N', 'DEFAULT',"
                 " 'DISABLED', 'DISABLED', 'YES', 'NO')");
        // DUAL's one column gets the same dictionary description as a declared VARCHAR2(1).
        ColumnDesc dummy = describeDataType("VARCHAR2(1)");
        dummy.name = "DUMMY";
        catalog_internal::insertColumn(catalog, dualId, 1, dummy);
        // The PUBLIC synonym makes DUAL resolvable without the SYS prefix.
        catalog_internal::insertSynonym(catalog, "PUBLIC", "DUAL", "SYS", "DUAL");

        // Area views are appended after the schema's own, so an area view may select from any
        // family view.
        std::vector<ViewSpec> views = otherViews();
        for (const CatalogArea& area : areas)
            views.insert(views.end(), area.views.begin(), area.views.end());
        // Each view is created as "SYS.name" with its column names given explicitly. It is then
        // recorded like a user view: a SYS.OBJ$ row in namespace 1, SYS.COL$ rows, its text in
        // SYS.VIEW$, and a PUBLIC synonym.
        for (const ViewSpec& view : views) {
            std::string columnList;
            for (const auto& column : view.columns)
                columnList += (columnList.empty() ? "" : ", ") + quoteIdentifier(column.first);
            // Example: DBA_JOBS becomes CREATE VIEW "SYS.DBA_JOBS" ("JOB", "LOG_USER", ...) AS its
            // select.
            exec(db, "CREATE VIEW " + quoteIdentifier("SYS." + view.name) + " (" + columnList + ") AS " +
                         view.select);
            long long id = catalog_internal::insertObject(catalog, "SYS", view.name, "VIEW", 1, false, false);
            int position = 0;
            // Column types are parsed from the declared type text, and positions start at 1.
            for (const auto& [name, type] : view.columns) {
                ColumnDesc column = describeDataType(type);
                column.name = name;
                catalog_internal::insertColumn(catalog, id, ++position, column);
            }
            // A new statement is prepared for each view, and the stored text is the select alone,
            // without the CREATE VIEW header.
            Statement text(db, "INSERT INTO \"SYS.VIEW$\" (OBJ_ID, TEXT, READ_ONLY) VALUES (?1, ?2, 'N')");
            text.bind(1, id).bind(2, view.select).run();
            catalog_internal::insertSynonym(catalog, "PUBLIC", view.name, "SYS", view.name);
        }
        // Seeds run last, once every table, view and synonym exists.
        for (const CatalogArea& area : areas) {
            if (area.seed) area.seed(db);
        }
    } catch (...) {
        // Rolls back only a transaction this call opened. It uses sqlite3_exec with its result
        // ignored, so the rethrown exception is always the original one.
        if (ownTransaction) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Reached only if every step succeeded, so a transaction this call opened is committed as a
    // whole.
    if (ownTransaction) exec(db, "COMMIT");
}

// True whenever CATALOG_FORMAT can be read, whatever its value, including the 0 that catalogFormat
// gives for non-digit text.
bool Catalog::isCatalogDatabase(sqlite3* db) {
    return catalogFormat(db).has_value();
}

// Returns nullopt when the query yields no value or throws OracleError. Otherwise it returns the
// stored format number.
std::optional<int> Catalog::catalogFormat(sqlite3* db) {
    try {
        auto format =
            catalog_sql::queryText(db, "SELECT VALUE$ FROM \"SYS.PROPS$\" WHERE NAME = 'CATALOG_FORMAT'");
        if (!format) return std::nullopt;
        int value = 0;
        // Decimal parse: "12" goes 0, then 1, then 12.
        for (char digit : *format) {
            // Any character that is not a digit makes the result 0 rather than nullopt, so the
            // database still counts as a catalog.
            if (digit < '0' || digit > '9') return 0;
            value = value * 10 + (digit - '0');
        }
        return value;
    } catch (const oracle::OracleError&) {
        return std::nullopt;
    }
}

}  // namespace orv::localdb
