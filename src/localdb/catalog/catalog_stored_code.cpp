// The dictionary of stored code and of the schema objects that live beside
// it: source lines, compilation errors, subprograms, types, libraries,
// triggers, clusters, materialized views and their logs.

#include "localdb/catalog/catalog_views.h"

namespace orv::localdb {

namespace {

// These are base tables for stored-code metadata, all tied to SYS.OBJ$ by OBJ_ID except SYS.MLOG$,
// which is keyed by its master table's owner and name. The trigger removes dependents when an OBJ$
// row is deleted. Its first five statements find the triggers defined on the deleted object
// through SYS.TRIGGER$, so they must run before SYS.TRIGGER$ loses those rows; moved later, their
// subqueries would match nothing and the triggers' source, errors and OBJ$ rows would stay.
// SYS.CLUTAB$ is cleared whether the deleted object was the clustered table or the cluster.
const char* const kStoredCodeTables = R"SQL(
CREATE TABLE "SYS.PROCEDURE$" (OBJ_ID INTEGER NOT NULL, SUBPROGRAM_ID INTEGER NOT NULL, PROCEDURE_NAME TEXT,
  OVERLOAD TEXT, AGGREGATE TEXT NOT NULL DEFAULT 'NO', PIPELINED TEXT NOT NULL DEFAULT 'NO',
  PARALLEL TEXT NOT NULL DEFAULT 'NO', DETERMINISTIC TEXT NOT NULL DEFAULT 'NO',
  AUTHID TEXT NOT NULL DEFAULT 'DEFINER', PRIMARY KEY (OBJ_ID, SUBPROGRAM_ID));
CREATE TABLE "SYS.TYPE$" (OBJ_ID INTEGER PRIMARY KEY, TYPE_OID TEXT, TYPECODE TEXT, ATTRIBUTES INTEGER,
  METHODS INTEGER, INCOMPLETE TEXT NOT NULL DEFAULT 'NO', FINAL TEXT NOT NULL DEFAULT 'YES',
  INSTANTIABLE TEXT NOT NULL DEFAULT 'YES', SUPERTYPE_OWNER TEXT, SUPERTYPE_NAME TEXT,
  LOCAL_ATTRIBUTES INTEGER, LOCAL_METHODS INTEGER);
CREATE TABLE "SYS.LIBRARY$" (OBJ_ID INTEGER PRIMARY KEY, FILE_SPEC TEXT, DYNAMIC TEXT NOT NULL DEFAULT 'Y');
CREATE TABLE "SYS.TRIGGER$" (OBJ_ID INTEGER PRIMARY KEY, TABLE_OBJ_ID INTEGER, TRIGGER_TYPE TEXT,
  TRIGGERING_EVENT TEXT, TABLE_OWNER TEXT, BASE_OBJECT_TYPE TEXT, TABLE_NAME TEXT, COLUMN_NAME TEXT,
  REFERENCING_NAMES TEXT, WHEN_CLAUSE TEXT, STATUS TEXT NOT NULL DEFAULT 'ENABLED', DESCRIPTION TEXT,
  ACTION_TYPE TEXT, TRIGGER_BODY TEXT);
CREATE INDEX "SYS.TRIGGER$_TAB" ON "SYS.TRIGGER$" (TABLE_OBJ_ID);
CREATE TABLE "SYS.TRIGGERCOL$" (OBJ_ID INTEGER NOT NULL, COLUMN_NAME TEXT NOT NULL, COLUMN_LIST TEXT,
  COLUMN_USAGE TEXT, PRIMARY KEY (OBJ_ID, COLUMN_NAME));
CREATE TABLE "SYS.CLU$" (OBJ_ID INTEGER PRIMARY KEY, TABLESPACE_NAME TEXT, PCT_FREE INTEGER, PCT_USED INTEGER,
  KEY_SIZE INTEGER, INI_TRANS INTEGER, MAX_TRANS INTEGER, INITIAL_EXTENT INTEGER, NEXT_EXTENT INTEGER,
  MIN_EXTENTS INTEGER, MAX_EXTENTS INTEGER, PCT_INCREASE INTEGER, FREELISTS INTEGER, FREELIST_GROUPS INTEGER,
  CLUSTER_TYPE TEXT, FUNCTION TEXT, HASHKEYS INTEGER, CACHE TEXT, BUFFER_POOL TEXT, SINGLE_TABLE TEXT);
CREATE TABLE "SYS.CLUTAB$" (TAB_OBJ_ID INTEGER NOT NULL, CLU_OBJ_ID INTEGER NOT NULL, POSITION INTEGER NOT NULL,
  TAB_COLUMN_NAME TEXT NOT NULL, CLU_COLUMN_NAME TEXT NOT NULL, PRIMARY KEY (TAB_OBJ_ID, POSITION));
CREATE INDEX "SYS.CLUTAB$_CLU" ON "SYS.CLUTAB$" (CLU_OBJ_ID);
CREATE TABLE "SYS.MVIEW$" (OBJ_ID INTEGER PRIMARY KEY, TABLE_OBJ_ID INTEGER NOT NULL, QUERY TEXT,
  MASTER_OWNER TEXT, MASTER TEXT, UPDATABLE TEXT, REWRITE_ENABLED TEXT, REFRESH_MODE TEXT,
  REFRESH_METHOD TEXT, BUILD_MODE TEXT, FAST_REFRESHABLE TEXT, LAST_REFRESH_TYPE TEXT,
  LAST_REFRESH_DATE TEXT, STALENESS TEXT, START_WITH TEXT, NEXT TEXT, WITH_ROWID TEXT);
CREATE TABLE "SYS.MLOG$" (MASTER_OWNER TEXT NOT NULL, MASTER TEXT NOT NULL, LOG_TABLE TEXT, ROWIDS TEXT,
  PRIMARY_KEY TEXT, OBJECT_ID TEXT, FILTER_COLUMNS TEXT, SEQUENCE TEXT, INCLUDE_NEW_VALUES TEXT,
  PRIMARY KEY (MASTER_OWNER, MASTER));
-- Whatever removes an object takes its rows here with it, and a table takes
-- its triggers and its materialized view log.
CREATE TRIGGER "SYS.OBJ$_STORED_CODE" AFTER DELETE ON "SYS.OBJ$" BEGIN
  DELETE FROM "SYS.SOURCE$" WHERE OBJ_ID IN (SELECT OBJ_ID FROM "SYS.TRIGGER$" WHERE TABLE_OBJ_ID = OLD.OBJ_ID);
  DELETE FROM "SYS.ERROR$" WHERE OBJ_ID IN (SELECT OBJ_ID FROM "SYS.TRIGGER$" WHERE TABLE_OBJ_ID = OLD.OBJ_ID);
  DELETE FROM "SYS.PROCEDURE$" WHERE OBJ_ID IN (SELECT OBJ_ID FROM "SYS.TRIGGER$" WHERE TABLE_OBJ_ID = OLD.OBJ_ID);
  DELETE FROM "SYS.TRIGGERCOL$" WHERE OBJ_ID IN (SELECT OBJ_ID FROM "SYS.TRIGGER$" WHERE TABLE_OBJ_ID = OLD.OBJ_ID);
  DELETE FROM "SYS.OBJ$" WHERE OBJ_ID IN (SELECT OBJ_ID FROM "SYS.TRIGGER$" WHERE TABLE_OBJ_ID = OLD.OBJ_ID);
  DELETE FROM "SYS.TRIGGER$" WHERE TABLE_OBJ_ID = OLD.OBJ_ID OR OBJ_ID = OLD.OBJ_ID;
  DELETE FROM "SYS.TRIGGERCOL$" WHERE OBJ_ID = OLD.OBJ_ID;
  DELETE FROM "SYS.PROCEDURE$" WHERE OBJ_ID = OLD.OBJ_ID;
  DELETE FROM "SYS.TYPE$" WHERE OBJ_ID = OLD.OBJ_ID;
  DELETE FROM "SYS.LIBRARY$" WHERE OBJ_ID = OLD.OBJ_ID;
  DELETE FROM "SYS.CLU$" WHERE OBJ_ID = OLD.OBJ_ID;
  DELETE FROM "SYS.CLUTAB$" WHERE TAB_OBJ_ID = OLD.OBJ_ID OR CLU_OBJ_ID = OLD.OBJ_ID;
  DELETE FROM "SYS.MVIEW$" WHERE OBJ_ID = OLD.OBJ_ID;
  DELETE FROM "SYS.MLOG$" WHERE OLD.TYPE = 'TABLE' AND MASTER_OWNER = OLD.OWNER AND MASTER = OLD.NAME;
END;
)SQL";

// Column type shared by the identifier columns, meaning owners and object names, in the view
// layouts below.
const std::string N = "VARCHAR2(30)";

// Builds one FamilySpec per view family. Each holds its name, its columns with their declared
// types, a SELECT whose values follow that column list in count and order, and the column that
// holds the owner. Each SELECT carries a %VISIBLE% mark in place of its visibility test and joins
// the deciding SYS.OBJ$ row under the alias o, so that the test can name it.
std::vector<FamilySpec> families() {
    std::vector<FamilySpec> f;
    // There is one row per stored source line; ordering by object and then LINE returns each
    // unit's text from top to bottom.
    f.push_back({"SOURCE",
                 {{"OWNER", N},
                  {"NAME", N},
                  {"TYPE", "VARCHAR2(12)"},
                  {"LINE", "NUMBER"},
                  {"TEXT", "VARCHAR2(4000)"}},
                 R"(SELECT o.OWNER, o.NAME, o.TYPE, s.LINE, s.TEXT
FROM "SYS.SOURCE$" s JOIN "SYS.OBJ$" o ON o.OBJ_ID = s.OBJ_ID
WHERE %VISIBLE% ORDER BY o.OBJ_ID, s.LINE)",
                 "OWNER",
                 {"OWNER"}});
    // Errors are listed per object in SEQUENCE order, with line, position and message number
    // exactly as stored.
    f.push_back({"ERRORS",
                 {{"OWNER", N},
                  {"NAME", N},
                  {"TYPE", "VARCHAR2(12)"},
                  {"SEQUENCE", "NUMBER"},
                  {"LINE", "NUMBER"},
                  {"POSITION", "NUMBER"},
                  {"TEXT", "VARCHAR2(4000)"},
                  {"ATTRIBUTE", "VARCHAR2(9)"},
                  {"MESSAGE_NUMBER", "NUMBER"}},
                 R"(SELECT o.OWNER, o.NAME, o.TYPE, e.SEQUENCE, e.LINE, e.POSITION, e.TEXT, e.ATTRIBUTE,
  e.MESSAGE_NUMBER
FROM "SYS.ERROR$" e JOIN "SYS.OBJ$" o ON o.OBJ_ID = e.OBJ_ID
WHERE %VISIBLE% ORDER BY o.OBJ_ID, e.SEQUENCE)",
                 "OWNER",
                 {"OWNER"}});
    // OBJECT_ID and OBJECT_TYPE come from the owning SYS.OBJ$ row, not from SYS.PROCEDURE$.
    // IMPLTYPEOWNER and IMPLTYPENAME are always NULL and INTERFACE is always 'NO'. Rows sort by
    // object, then by SUBPROGRAM_ID.
    f.push_back({"PROCEDURES",
                 {{"OWNER", N},
                  {"OBJECT_NAME", N},
                  {"PROCEDURE_NAME", N},
                  {"OBJECT_ID", "NUMBER"},
                  {"SUBPROGRAM_ID", "NUMBER"},
                  {"OVERLOAD", "VARCHAR2(40)"},
                  {"OBJECT_TYPE", "VARCHAR2(19)"},
                  {"AGGREGATE", "VARCHAR2(3)"},
                  {"PIPELINED", "VARCHAR2(3)"},
                  {"IMPLTYPEOWNER", N},
                  {"IMPLTYPENAME", N},
                  {"PARALLEL", "VARCHAR2(3)"},
                  {"INTERFACE", "VARCHAR2(3)"},
                  {"DETERMINISTIC", "VARCHAR2(3)"},
                  {"AUTHID", "VARCHAR2(12)"}},
                 R"(SELECT o.OWNER, o.NAME, p.PROCEDURE_NAME, o.OBJ_ID, p.SUBPROGRAM_ID, p.OVERLOAD, o.TYPE,
  p.AGGREGATE, p.PIPELINED, NULL, NULL, p.PARALLEL, 'NO', p.DETERMINISTIC, p.AUTHID
FROM "SYS.PROCEDURE$" p JOIN "SYS.OBJ$" o ON o.OBJ_ID = p.OBJ_ID
WHERE %VISIBLE% ORDER BY o.OBJ_ID, p.SUBPROGRAM_ID)",
                 "OWNER",
                 {"OWNER"}});
    // PREDEFINED is fixed at 'NO' and TYPEID at NULL. With no ORDER BY, rows come back in whatever
    // order SQLite produces.
    f.push_back(
        {"TYPES",
         {{"OWNER", N},
          {"TYPE_NAME", N},
          {"TYPE_OID", "RAW(16)"},
          {"TYPECODE", N},
          {"ATTRIBUTES", "NUMBER"},
          {"METHODS", "NUMBER"},
          {"PREDEFINED", "VARCHAR2(3)"},
          {"INCOMPLETE", "VARCHAR2(3)"},
          {"FINAL", "VARCHAR2(3)"},
          {"INSTANTIABLE", "VARCHAR2(3)"},
          {"SUPERTYPE_OWNER", N},
          {"SUPERTYPE_NAME", N},
          {"LOCAL_ATTRIBUTES", "NUMBER"},
          {"LOCAL_METHODS", "NUMBER"},
          {"TYPEID", "RAW(16)"}},
         R"(SELECT o.OWNER, o.NAME, t.TYPE_OID, t.TYPECODE, t.ATTRIBUTES, t.METHODS, 'NO', t.INCOMPLETE,
  t.FINAL, t.INSTANTIABLE, t.SUPERTYPE_OWNER, t.SUPERTYPE_NAME, t.LOCAL_ATTRIBUTES, t.LOCAL_METHODS, NULL
FROM "SYS.TYPE$" t JOIN "SYS.OBJ$" o ON o.OBJ_ID = t.OBJ_ID WHERE %VISIBLE%)",
         "OWNER",
         {"OWNER"}});
    // STATUS is read from SYS.OBJ$, so a library's status follows its object row rather than
    // anything in SYS.LIBRARY$.
    f.push_back({"LIBRARIES",
                 {{"OWNER", N},
                  {"LIBRARY_NAME", N},
                  {"FILE_SPEC", "VARCHAR2(2000)"},
                  {"DYNAMIC", "VARCHAR2(1)"},
                  {"STATUS", "VARCHAR2(7)"}},
                 R"(SELECT o.OWNER, o.NAME, l.FILE_SPEC, l.DYNAMIC, o.STATUS
FROM "SYS.LIBRARY$" l JOIN "SYS.OBJ$" o ON o.OBJ_ID = l.OBJ_ID WHERE %VISIBLE%)",
                 "OWNER",
                 {"OWNER"}});
    // The table owner and name come from the live SYS.OBJ$ row named by TABLE_OBJ_ID when the LEFT
    // JOIN finds one, and otherwise from the TABLE_OWNER and TABLE_NAME stored in the trigger row.
    // Each of the five timing flags tests TRIGGER_TYPE against one exact string: 'BEFORE EACH ROW'
    // yields BEFORE_ROW 'YES' and 'NO' in the other four, and a type matching none of them yields
    // 'NO' in all five. CROSSEDITION, FIRE_ONCE and APPLY_SERVER_ONLY are constants.
    f.push_back(
        {"TRIGGERS",
         {{"OWNER", N},
          {"TRIGGER_NAME", N},
          {"TRIGGER_TYPE", "VARCHAR2(16)"},
          {"TRIGGERING_EVENT", "VARCHAR2(227)"},
          {"TABLE_OWNER", N},
          {"BASE_OBJECT_TYPE", "VARCHAR2(16)"},
          {"TABLE_NAME", N},
          {"COLUMN_NAME", "VARCHAR2(4000)"},
          {"REFERENCING_NAMES", "VARCHAR2(128)"},
          {"WHEN_CLAUSE", "VARCHAR2(4000)"},
          {"STATUS", "VARCHAR2(8)"},
          {"DESCRIPTION", "VARCHAR2(4000)"},
          {"ACTION_TYPE", "VARCHAR2(11)"},
          {"TRIGGER_BODY", "LONG"},
          {"CROSSEDITION", "VARCHAR2(7)"},
          {"BEFORE_STATEMENT", "VARCHAR2(3)"},
          {"BEFORE_ROW", "VARCHAR2(3)"},
          {"AFTER_ROW", "VARCHAR2(3)"},
          {"AFTER_STATEMENT", "VARCHAR2(3)"},
          {"INSTEAD_OF_ROW", "VARCHAR2(3)"},
          {"FIRE_ONCE", "VARCHAR2(3)"},
          {"APPLY_SERVER_ONLY", "VARCHAR2(3)"}},
         R"(SELECT o.OWNER, o.NAME, t.TRIGGER_TYPE, t.TRIGGERING_EVENT, coalesce(tb.OWNER, t.TABLE_OWNER),
  t.BASE_OBJECT_TYPE, coalesce(tb.NAME, t.TABLE_NAME), t.COLUMN_NAME, t.REFERENCING_NAMES, t.WHEN_CLAUSE, t.STATUS, t.DESCRIPTION, t.ACTION_TYPE,
  t.TRIGGER_BODY, 'NO',
  CASE WHEN t.TRIGGER_TYPE = 'BEFORE STATEMENT' THEN 'YES' ELSE 'NO' END,
  CASE WHEN t.TRIGGER_TYPE = 'BEFORE EACH ROW' THEN 'YES' ELSE 'NO' END,
  CASE WHEN t.TRIGGER_TYPE = 'AFTER EACH ROW' THEN 'YES' ELSE 'NO' END,
  CASE WHEN t.TRIGGER_TYPE = 'AFTER STATEMENT' THEN 'YES' ELSE 'NO' END,
  CASE WHEN t.TRIGGER_TYPE = 'INSTEAD OF' THEN 'YES' ELSE 'NO' END, 'YES', 'NO'
FROM "SYS.TRIGGER$" t JOIN "SYS.OBJ$" o ON o.OBJ_ID = t.OBJ_ID LEFT JOIN "SYS.OBJ$" tb ON tb.OBJ_ID = t.TABLE_OBJ_ID
WHERE %VISIBLE%)",
         "OWNER",
         {"OWNER"}});
    // The inner join to SYS.TRIGGER$ supplies the table link, so a column row whose trigger has no
    // SYS.TRIGGER$ row is left out. Table owner and name fall back to the stored values, as in
    // TRIGGERS. Visibility is tested on the trigger object, TRIGGER_OWNER is the owner column, and
    // within one trigger the rows follow rowid order.
    f.push_back(
        {"TRIGGER_COLS",
         {{"TRIGGER_OWNER", N},
          {"TRIGGER_NAME", N},
          {"TABLE_OWNER", N},
          {"TABLE_NAME", N},
          {"COLUMN_NAME", "VARCHAR2(4000)"},
          {"COLUMN_LIST", "VARCHAR2(3)"},
          {"COLUMN_USAGE", "VARCHAR2(17)"}},
         R"(SELECT o.OWNER, o.NAME, coalesce(tb.OWNER, t.TABLE_OWNER), coalesce(tb.NAME, t.TABLE_NAME), c.COLUMN_NAME,
  c.COLUMN_LIST, c.COLUMN_USAGE
FROM "SYS.TRIGGERCOL$" c JOIN "SYS.TRIGGER$" t ON t.OBJ_ID = c.OBJ_ID JOIN "SYS.OBJ$" o ON o.OBJ_ID = c.OBJ_ID
  LEFT JOIN "SYS.OBJ$" tb ON tb.OBJ_ID = t.TABLE_OBJ_ID
WHERE %VISIBLE% ORDER BY c.OBJ_ID, c.rowid)",
         "TRIGGER_OWNER",
         {}});
    // AVG_BLOCKS_PER_KEY is always NULL. DEGREE and INSTANCES are the constant 1, right-aligned in
    // ten characters to fill their VARCHAR2(10) width. FLASH_CACHE, CELL_FLASH_CACHE and
    // DEPENDENCIES are fixed strings as well.
    f.push_back(
        {"CLUSTERS",
         {{"OWNER", N},
          {"CLUSTER_NAME", N},
          {"TABLESPACE_NAME", N},
          {"PCT_FREE", "NUMBER"},
          {"PCT_USED", "NUMBER"},
          {"KEY_SIZE", "NUMBER"},
          {"INI_TRANS", "NUMBER"},
          {"MAX_TRANS", "NUMBER"},
          {"INITIAL_EXTENT", "NUMBER"},
          {"NEXT_EXTENT", "NUMBER"},
          {"MIN_EXTENTS", "NUMBER"},
          {"MAX_EXTENTS", "NUMBER"},
          {"PCT_INCREASE", "NUMBER"},
          {"FREELISTS", "NUMBER"},
          {"FREELIST_GROUPS", "NUMBER"},
          {"AVG_BLOCKS_PER_KEY", "NUMBER"},
          {"CLUSTER_TYPE", "VARCHAR2(5)"},
          {"FUNCTION", "VARCHAR2(15)"},
          {"HASHKEYS", "NUMBER"},
          {"DEGREE", "VARCHAR2(10)"},
          {"INSTANCES", "VARCHAR2(10)"},
          {"CACHE", "VARCHAR2(5)"},
          {"BUFFER_POOL", "VARCHAR2(7)"},
          {"FLASH_CACHE", "VARCHAR2(7)"},
          {"CELL_FLASH_CACHE", "VARCHAR2(7)"},
          {"SINGLE_TABLE", "VARCHAR2(5)"},
          {"DEPENDENCIES", "VARCHAR2(8)"}},
         R"(SELECT o.OWNER, o.NAME, c.TABLESPACE_NAME, c.PCT_FREE, c.PCT_USED, c.KEY_SIZE, c.INI_TRANS,
  c.MAX_TRANS, c.INITIAL_EXTENT, c.NEXT_EXTENT, c.MIN_EXTENTS, c.MAX_EXTENTS, c.PCT_INCREASE, c.FREELISTS,
  c.FREELIST_GROUPS, NULL, c.CLUSTER_TYPE, c.FUNCTION, c.HASHKEYS, '         1', '         1', c.CACHE,
  c.BUFFER_POOL, 'DEFAULT', 'DEFAULT', c.SINGLE_TABLE, 'DISABLED'
FROM "SYS.CLU$" c JOIN "SYS.OBJ$" o ON o.OBJ_ID = c.OBJ_ID WHERE %VISIBLE%)",
         "OWNER",
         {"OWNER"}});
    // Here o is the cluster and tobj the clustered table, so visibility is judged on the cluster
    // alone and TABLE_NAME carries no owner. Rows are grouped by cluster, then by table, then by
    // key position.
    f.push_back({"CLU_COLUMNS",
                 {{"OWNER", N},
                  {"CLUSTER_NAME", N},
                  {"CLU_COLUMN_NAME", N},
                  {"TABLE_NAME", N},
                  {"TAB_COLUMN_NAME", "VARCHAR2(4000)"}},
                 R"(SELECT o.OWNER, o.NAME, k.CLU_COLUMN_NAME, tobj.NAME, k.TAB_COLUMN_NAME
FROM "SYS.CLUTAB$" k JOIN "SYS.OBJ$" o ON o.OBJ_ID = k.CLU_OBJ_ID JOIN "SYS.OBJ$" tobj ON tobj.OBJ_ID = k.TAB_OBJ_ID
WHERE %VISIBLE% ORDER BY k.CLU_OBJ_ID, k.TAB_OBJ_ID, k.POSITION)",
                 "OWNER",
                 {"OWNER"}});
    // The materialized view column list, held in a local and handed to the MVIEWS family below.
    const ViewColumns mviewColumns = {{"OWNER", N},
                                      {"MVIEW_NAME", N},
                                      {"CONTAINER_NAME", N},
                                      {"QUERY", "LONG"},
                                      {"QUERY_LEN", "NUMBER"},
                                      {"UPDATABLE", "VARCHAR2(1)"},
                                      {"UPDATE_LOG", N},
                                      {"MASTER_ROLLBACK_SEG", N},
                                      {"MASTER_LINK", "VARCHAR2(128)"},
                                      {"REWRITE_ENABLED", "VARCHAR2(1)"},
                                      {"REWRITE_CAPABILITY", "VARCHAR2(9)"},
                                      {"REFRESH_MODE", "VARCHAR2(6)"},
                                      {"REFRESH_METHOD", "VARCHAR2(8)"},
                                      {"BUILD_MODE", "VARCHAR2(9)"},
                                      {"FAST_REFRESHABLE", "VARCHAR2(18)"},
                                      {"LAST_REFRESH_TYPE", "VARCHAR2(8)"},
                                      {"LAST_REFRESH_DATE", "DATE"},
                                      {"STALENESS", "VARCHAR2(19)"},
                                      {"AFTER_FAST_REFRESH", "VARCHAR2(19)"},
                                      {"UNKNOWN_PREBUILT", "VARCHAR2(1)"},
                                      {"UNKNOWN_PLSQL_FUNC", "VARCHAR2(1)"},
                                      {"UNKNOWN_EXTERNAL_TABLE", "VARCHAR2(1)"},
                                      {"UNKNOWN_CONSIDER_FRESH", "VARCHAR2(1)"},
                                      {"UNKNOWN_IMPORT", "VARCHAR2(1)"},
                                      {"UNKNOWN_TRUSTED_FD", "VARCHAR2(1)"},
                                      {"COMPILE_STATE", "VARCHAR2(19)"},
                                      {"USE_NO_INDEX", "VARCHAR2(1)"},
                                      {"STALE_SINCE", "DATE"},
                                      {"NUM_PCT_TABLES", "NUMBER"},
                                      {"NUM_FRESH_PCT_REGIONS", "NUMBER"},
                                      {"NUM_STALE_PCT_REGIONS", "NUMBER"}};
    // CONTAINER_NAME repeats the view's own name. QUERY_LEN is SQLite's length of QUERY, counted
    // in characters and NULL when QUERY is NULL. AFTER_FAST_REFRESH copies STALENESS only when
    // REFRESH_METHOD is 'FAST' and reads 'NA' otherwise. REWRITE_CAPABILITY, COMPILE_STATE, the
    // UNKNOWN_ flags and the PCT counts are constants.
    f.push_back({"MVIEWS",
                 mviewColumns,
                 R"(SELECT o.OWNER, o.NAME, o.NAME, m.QUERY, length(m.QUERY), m.UPDATABLE, NULL, NULL, NULL,
  m.REWRITE_ENABLED, 'GENERAL', m.REFRESH_MODE, m.REFRESH_METHOD, m.BUILD_MODE, m.FAST_REFRESHABLE,
  m.LAST_REFRESH_TYPE, m.LAST_REFRESH_DATE, m.STALENESS,
  CASE WHEN m.REFRESH_METHOD = 'FAST' THEN m.STALENESS ELSE 'NA' END, 'N', 'N', 'N', 'N', 'N', 'N', 'VALID',
  'N', NULL, 0, 0, 0
FROM "SYS.MVIEW$" m JOIN "SYS.OBJ$" o ON o.OBJ_ID = m.OBJ_ID WHERE %VISIBLE%)",
                 "OWNER",
                 {}});
    // Draws on the same SYS.MVIEW$ rows as MVIEWS, under older column names. CAN_USE_LOG is 'YES'
    // when SYS.MLOG$ has a log for the same master owner and name. The REFRESH_METHOD column is
    // derived from WITH_ROWID, while the stored REFRESH_METHOD goes into TYPE. For example, a row
    // with WITH_ROWID 'N' and REFRESH_METHOD 'COMPLETE' shows REFRESH_METHOD 'PRIMARY KEY', TYPE
    // 'COMPLETE' and FR_OPERATIONS 'NA'. UPDATABLE turns 'Y' into 'YES' and any other value, NULL
    // included, into 'NO'.
    f.push_back({"SNAPSHOTS",
                 {{"OWNER", N},
                  {"NAME", N},
                  {"TABLE_NAME", N},
                  {"MASTER_VIEW", N},
                  {"MASTER_OWNER", N},
                  {"MASTER", N},
                  {"MASTER_LINK", "VARCHAR2(128)"},
                  {"CAN_USE_LOG", "VARCHAR2(3)"},
                  {"UPDATABLE", "VARCHAR2(3)"},
                  {"REFRESH_METHOD", "VARCHAR2(11)"},
                  {"LAST_REFRESH", "DATE"},
                  {"ERROR", "NUMBER"},
                  {"FR_OPERATIONS", "VARCHAR2(10)"},
                  {"CR_OPERATIONS", "VARCHAR2(10)"},
                  {"TYPE", "VARCHAR2(8)"},
                  {"NEXT", "VARCHAR2(200)"},
                  {"START_WITH", "DATE"},
                  {"REFRESH_GROUP", "NUMBER"},
                  {"UPDATE_TRIG", N},
                  {"UPDATE_LOG", N},
                  {"QUERY", "LONG"},
                  {"MASTER_ROLLBACK_SEG", N},
                  {"STATUS", "VARCHAR2(7)"},
                  {"REFRESH_MODE", "VARCHAR2(8)"},
                  {"PREBUILT", "VARCHAR2(3)"}},
                 R"(SELECT o.OWNER, o.NAME, o.NAME, NULL, m.MASTER_OWNER, m.MASTER, NULL,
  CASE WHEN EXISTS (SELECT 1 FROM "SYS.MLOG$" l WHERE l.MASTER_OWNER = m.MASTER_OWNER AND l.MASTER = m.MASTER)
    THEN 'YES' ELSE 'NO' END,
  CASE WHEN m.UPDATABLE = 'Y' THEN 'YES' ELSE 'NO' END,
  CASE WHEN m.WITH_ROWID = 'Y' THEN 'ROWID' ELSE 'PRIMARY KEY' END, m.LAST_REFRESH_DATE, 0,
  CASE WHEN m.REFRESH_METHOD = 'FAST' THEN 'REGENERATE' ELSE 'NA' END, 'REGENERATE', m.REFRESH_METHOD,
  m.NEXT, m.START_WITH, NULL, NULL, NULL, m.QUERY, NULL, 'VALID', m.REFRESH_MODE, 'NO'
FROM "SYS.MVIEW$" m JOIN "SYS.OBJ$" o ON o.OBJ_ID = m.OBJ_ID WHERE %VISIBLE%)",
                 "OWNER",
                 {}});
    // SYS.MLOG$ has no OBJ_ID, so each log is joined to its master's SYS.OBJ$ row by owner and
    // name, limited to TYPE 'TABLE'. Visibility is therefore that of the master table, and a log
    // whose master has no such row is not listed. LOG_TRIGGER is always NULL.
    f.push_back({"MVIEW_LOGS",
                 {{"LOG_OWNER", N},
                  {"MASTER", N},
                  {"LOG_TABLE", N},
                  {"LOG_TRIGGER", N},
                  {"ROWIDS", "VARCHAR2(3)"},
                  {"PRIMARY_KEY", "VARCHAR2(3)"},
                  {"OBJECT_ID", "VARCHAR2(3)"},
                  {"FILTER_COLUMNS", "VARCHAR2(3)"},
                  {"SEQUENCE", "VARCHAR2(3)"},
                  {"INCLUDE_NEW_VALUES", "VARCHAR2(3)"}},
                 R"(SELECT l.MASTER_OWNER, l.MASTER, l.LOG_TABLE, NULL, l.ROWIDS, l.PRIMARY_KEY, l.OBJECT_ID,
  l.FILTER_COLUMNS, l.SEQUENCE, l.INCLUDE_NEW_VALUES
FROM "SYS.MLOG$" l JOIN "SYS.OBJ$" o ON o.OWNER = l.MASTER_OWNER AND o.NAME = l.MASTER AND o.TYPE = 'TABLE'
WHERE %VISIBLE%)",
                 "LOG_OWNER",
                 {}});
    return f;
}

// ALL_ views show what the session may see.
const char* const kVisibleObject = "ORA_OBJECT_VISIBLE(o.OWNER, o.OBJ_ID) = 1";

}  // namespace

// Replaces only the first %VISIBLE% mark with kVisibleObject; every SELECT in this file and in the
// table layout catalog carries exactly one, and a string without the mark comes back unchanged.
// The predicate names the alias o, so any select must give the SYS.OBJ$ row that decides
// visibility the alias o.
std::string withVisibility(std::string select) {
    const std::string mark = "%VISIBLE%";
    std::size_t at = select.find(mark);
    if (at != std::string::npos) select.replace(at, mark.size(), kVisibleObject);
    return select;
}

// Pairs the base-table script with the views of every family. The visibility predicate is spliced
// into each select on a copy before addFamilyViews receives it, so no raw mark gets past this
// loop.
CatalogArea storedCodeCatalog() {
    CatalogArea area;
    area.baseTables = kStoredCodeTables;
    for (FamilySpec family : families()) {
        family.select = withVisibility(family.select);
        addFamilyViews(area.views, family);
    }
    return area;
}

}  // namespace orv::localdb
