// The security part of the catalog: users, roles, profiles, tablespaces and
// their files, quotas, and the grants of system privileges, roles and object
// privileges, with the dictionary views that show them.

#include <sqlite3.h>

#include <string>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/catalog_views.h"
#include "localdb/catalog/privileges.h"

namespace orv::localdb {

using catalog_internal::resolvedLimit;
using catalog_sql::exec;
using catalog_sql::Statement;

// Builds the text of a scalar subquery, not a value: profileColumn and resource are SQL
// expressions pasted in as they are, so a name must arrive already quoted, as in
// "'PASSWORD_LIFE_TIME'", or as a column such as m.NAME. The subquery joins the profile's row to
// the DEFAULT profile's row for the same resource. A stored limit of 'DEFAULT' is swapped for
// DEFAULT's value. For example, a profile with PASSWORD_LIFE_TIME 'DEFAULT' resolves to '180'. If
// either row is missing, the inner join yields nothing and the subquery gives NULL.
std::string catalog_internal::resolvedLimit(const std::string& profileColumn, const std::string& resource) {
    return "(SELECT CASE WHEN p.LIMIT_VALUE = 'DEFAULT' THEN d.LIMIT_VALUE ELSE p.LIMIT_VALUE END"
           " FROM \"SYS.PROFILE$\" p JOIN \"SYS.PROFILE$\" d ON d.PROFILE = 'DEFAULT' AND d.RESOURCE_NAME = "
           "p.RESOURCE_NAME WHERE p.PROFILE = " +
           profileColumn + " AND p.RESOURCE_NAME = " + resource + ")";
}

namespace {

// Users and roles share SYS.USER$ (TYPE 1 users, TYPE 0 roles and PUBLIC);
// AUTHENTICATION says how each logs on or is enabled, LCOUNT counts a user's
// failed logons since the last good one.
const char* const kSecurityTables = R"SQL(
ALTER TABLE "SYS.USER$" ADD COLUMN AUTHENTICATION TEXT NOT NULL DEFAULT 'PASSWORD';
ALTER TABLE "SYS.USER$" ADD COLUMN LCOUNT INTEGER NOT NULL DEFAULT 0;
ALTER TABLE "SYS.TS$" ADD COLUMN INITIAL_EXTENT INTEGER;
ALTER TABLE "SYS.TS$" ADD COLUMN NEXT_EXTENT INTEGER;
ALTER TABLE "SYS.TS$" ADD COLUMN MIN_EXTENTS INTEGER;
ALTER TABLE "SYS.TS$" ADD COLUMN MAX_EXTENTS INTEGER;
ALTER TABLE "SYS.TS$" ADD COLUMN PCT_INCREASE INTEGER;
ALTER TABLE "SYS.TS$" ADD COLUMN MIN_EXTLEN INTEGER;
ALTER TABLE "SYS.TS$" ADD COLUMN EXTENT_MANAGEMENT TEXT;
ALTER TABLE "SYS.TS$" ADD COLUMN ALLOCATION_TYPE TEXT;
ALTER TABLE "SYS.TS$" ADD COLUMN SEGMENT_SPACE_MANAGEMENT TEXT;
ALTER TABLE "SYS.TS$" ADD COLUMN FORCE_LOGGING TEXT NOT NULL DEFAULT 'NO';
ALTER TABLE "SYS.TS$" ADD COLUMN BIGFILE TEXT NOT NULL DEFAULT 'NO';
ALTER TABLE "SYS.TS$" ADD COLUMN RETENTION TEXT;
CREATE TABLE "SYS.FILE$" (FILE_ID INTEGER PRIMARY KEY, FILE_NAME TEXT NOT NULL UNIQUE, TS_NAME TEXT NOT NULL,
  BYTES INTEGER NOT NULL, AUTOEXTENSIBLE TEXT NOT NULL DEFAULT 'NO', MAXBYTES INTEGER NOT NULL DEFAULT 0,
  INCREMENT_BY INTEGER NOT NULL DEFAULT 0, TEMPORARY TEXT NOT NULL DEFAULT 'N',
  ONLINE_STATUS TEXT NOT NULL DEFAULT 'ONLINE');
CREATE TABLE "SYS.TSQ$" (USERNAME TEXT NOT NULL, TS_NAME TEXT NOT NULL, MAX_BYTES INTEGER NOT NULL,
  PRIMARY KEY (USERNAME, TS_NAME));
CREATE TABLE "SYS.RESOURCE_MAP$" (RESOURCE_NO INTEGER PRIMARY KEY, NAME TEXT NOT NULL UNIQUE, TYPE TEXT NOT NULL);
)SQL";

// The type given to every name column in the views below, so all name widths change together.
const std::string N = "VARCHAR2(30)";

// The roles every database has, with what they hold.
struct PredefinedRole {
    // Written as the role's NAME in SYS.USER$, and used as the grantee when its privileges and
    // roles are granted.
    const char* name;
    // Stored as USER_ID of the role row; DBA_ROLES lists roles in this order.
    int id;
    // System privilege names granted to the role without admin option.
    std::vector<const char*> privileges;
    // Names of other predefined roles granted to this role, without admin option and as default
    // roles.
    std::vector<const char*> roles;
};

// Returns a new vector on each call; seedSecurity reads it twice, once to create the role rows and
// once to make their grants. DBA holds no privileges of its own here, because seedSecurity grants
// it every system privilege separately.
std::vector<PredefinedRole> predefinedRoles() {
    return {
        {"CONNECT", 2, {"CREATE SESSION"}, {}},
        {"RESOURCE",
         3,
         {"CREATE CLUSTER", "CREATE INDEXTYPE", "CREATE OPERATOR", "CREATE PROCEDURE", "CREATE SEQUENCE",
          "CREATE TABLE", "CREATE TRIGGER", "CREATE TYPE"},
         {}},
        {"DBA", 4, {}, {"SELECT_CATALOG_ROLE", "EXECUTE_CATALOG_ROLE", "DELETE_CATALOG_ROLE"}},
        {"SELECT_CATALOG_ROLE", 6, {}, {}},
        {"EXECUTE_CATALOG_ROLE", 7, {}, {}},
        {"DELETE_CATALOG_ROLE", 8, {}, {}},
        {"EXP_FULL_DATABASE",
         9,
         {"SELECT ANY TABLE", "BACKUP ANY TABLE", "EXECUTE ANY PROCEDURE", "EXECUTE ANY TYPE", "RESUMABLE",
          "CREATE SESSION", "CREATE TABLE"},
         {"SELECT_CATALOG_ROLE", "EXECUTE_CATALOG_ROLE"}},
        {"IMP_FULL_DATABASE",
         10,
         {"CREATE ANY TABLE", "ALTER ANY TABLE",       "DROP ANY TABLE",        "INSERT ANY TABLE",
          "SELECT ANY TABLE", "UPDATE ANY TABLE",      "DELETE ANY TABLE",      "CREATE ANY INDEX",
          "CREATE ANY VIEW",  "CREATE ANY SEQUENCE",   "CREATE ANY PROCEDURE",  "CREATE ANY TRIGGER",
          "CREATE ANY TYPE",  "CREATE ANY SYNONYM",    "CREATE PUBLIC SYNONYM", "CREATE USER",
          "ALTER USER",       "CREATE ROLE",           "CREATE PROFILE",        "GRANT ANY PRIVILEGE",
          "GRANT ANY ROLE",   "EXECUTE ANY PROCEDURE", "CREATE SESSION",        "RESUMABLE"},
         {"SELECT_CATALOG_ROLE", "EXECUTE_CATALOG_ROLE"}},
        {"AQ_ADMINISTRATOR_ROLE", 11, {"ENQUEUE ANY QUEUE", "MANAGE ANY QUEUE"}, {}},
        {"AQ_USER_ROLE", 12, {}, {}},
        {"RECOVERY_CATALOG_OWNER",
         13,
         {"CREATE SESSION", "ALTER SESSION", "CREATE SYNONYM", "CREATE VIEW", "CREATE DATABASE LINK",
          "CREATE TABLE", "CREATE CLUSTER", "CREATE SEQUENCE", "CREATE TRIGGER", "CREATE PROCEDURE",
          "CREATE TYPE"},
         {}},
        {"JAVAUSERPRIV", 14, {}, {}},
        {"JAVAIDPRIV", 15, {}, {}},
        {"JAVASYSPRIV", 16, {}, {}},
        {"JAVADEBUGPRIV", 17, {}, {}},
        {"SNMPAGENT", 18, {"ANALYZE ANY"}, {}},
    };
}

// The resources of a profile, in the order the dictionary lists them, with
// the limits of the DEFAULT profile.
struct ProfileResource {
    // Becomes both SYS.RESOURCE_MAP$.NAME and the RESOURCE_NAME of the DEFAULT profile row.
    const char* name;
    // KERNEL or PASSWORD; this decides whether USER_RESOURCE_LIMITS or USER_PASSWORD_LIMITS lists
    // the resource.
    const char* type;
    // Stored as text in LIMIT_VALUE, numbers included; "NULL" is stored as that four-letter
    // string, not as SQL NULL.
    const char* defaultLimit;
};

// The array index becomes RESOURCE_NO, from COMPOSITE_LIMIT at 0 to PASSWORD_GRACE_TIME at 15.
// Reordering entries therefore reorders DBA_PROFILES and both USER_*_LIMITS views.
const ProfileResource kResources[] = {
    {"COMPOSITE_LIMIT", "KERNEL", "UNLIMITED"},
    {"SESSIONS_PER_USER", "KERNEL", "UNLIMITED"},
    {"CPU_PER_SESSION", "KERNEL", "UNLIMITED"},
    {"CPU_PER_CALL", "KERNEL", "UNLIMITED"},
    {"LOGICAL_READS_PER_SESSION", "KERNEL", "UNLIMITED"},
    {"LOGICAL_READS_PER_CALL", "KERNEL", "UNLIMITED"},
    {"IDLE_TIME", "KERNEL", "UNLIMITED"},
    {"CONNECT_TIME", "KERNEL", "UNLIMITED"},
    {"PRIVATE_SGA", "KERNEL", "UNLIMITED"},
    {"FAILED_LOGIN_ATTEMPTS", "PASSWORD", "10"},
    {"PASSWORD_LIFE_TIME", "PASSWORD", "180"},
    {"PASSWORD_REUSE_TIME", "PASSWORD", "UNLIMITED"},
    {"PASSWORD_REUSE_MAX", "PASSWORD", "UNLIMITED"},
    {"PASSWORD_VERIFY_FUNCTION", "PASSWORD", "NULL"},
    {"PASSWORD_LOCK_TIME", "PASSWORD", "1"},
    {"PASSWORD_GRACE_TIME", "PASSWORD", "7"},
};

// EXPIRY_DATE: when the password was expired by hand, that moment; otherwise
// the last change plus the profile's PASSWORD_LIFE_TIME.
std::string expiryDate() {
    // Resolves PASSWORD_LIFE_TIME for the user's own profile; the same subquery text is pasted
    // twice below.
    std::string lifeTime = resolvedLimit("u.PROFILE", "'PASSWORD_LIFE_TIME'");
    // A hand-set EXPIRY_DATE wins. Otherwise the limit is used only when GLOB '[0-9.]*' accepts
    // it, and that pattern tests only the first character. '180' passes and gives PASSWORD_CHANGED
    // plus 180 days. 'UNLIMITED' fails, so the CASE gives NULL and the user has no expiry. A NULL
    // PASSWORD_CHANGED also makes datetime return NULL.
    return "coalesce(u.EXPIRY_DATE, CASE WHEN " + lifeTime +
           " GLOB '[0-9.]*' THEN datetime(u.PASSWORD_CHANGED, '+' || " + lifeTime + " || ' days') END)";
}

// The grantees whose grants a session enjoys: its user, PUBLIC and its roles.
const char* const kSessionGrantees =
    "(ORA_SESSION_USER(), 'PUBLIC') OR GRANTEE IN (SELECT ROLE FROM \"SYS.SESSION_ROLES\")";

// Each ViewSpec pairs a view name, its column names and types, and a SELECT whose outputs line up
// with those columns by position. Several views read other views through their "SYS." name, namely
// SYS.DBA_TABLESPACES, SYS.DBA_TS_QUOTAS and SYS.SESSION_ROLES. Renaming one of those views means
// changing the views that read it as well.
std::vector<ViewSpec> securityViews() {
    std::vector<ViewSpec> v;
    // Built once and pasted into both DBA_USERS and USER_USERS, so the two views work out expiry
    // the same way.
    const std::string expiry = expiryDate();
    // Only TYPE 1 rows, which are users, are listed. PASSWORD shows 'EXTERNAL' for externally
    // authenticated users and NULL otherwise, so no stored secret is ever exposed.
    // PASSWORD_VERSIONS is filled only for PASSWORD authentication. The resource group,
    // EXTERNAL_NAME and EDITIONS_ENABLED are constants.
    v.push_back({"DBA_USERS",
                 {{"USERNAME", N},
                  {"USER_ID", "NUMBER"},
                  {"PASSWORD", N},
                  {"ACCOUNT_STATUS", "VARCHAR2(32)"},
                  {"LOCK_DATE", "DATE"},
                  {"EXPIRY_DATE", "DATE"},
                  {"DEFAULT_TABLESPACE", N},
                  {"TEMPORARY_TABLESPACE", N},
                  {"CREATED", "DATE"},
                  {"PROFILE", N},
                  {"INITIAL_RSRC_CONSUMER_GROUP", N},
                  {"EXTERNAL_NAME", "VARCHAR2(4000)"},
                  {"PASSWORD_VERSIONS", "VARCHAR2(8)"},
                  {"EDITIONS_ENABLED", "VARCHAR2(1)"},
                  {"AUTHENTICATION_TYPE", "VARCHAR2(8)"}},
                 "SELECT u.NAME, u.USER_ID, CASE WHEN u.AUTHENTICATION = 'EXTERNAL' THEN 'EXTERNAL' END,"
                 " u.ACCOUNT_STATUS, u.LOCK_DATE, " +
                     expiry +
                     ", u.DEFAULT_TABLESPACE, u.TEMPORARY_TABLESPACE, u.CREATED, u.PROFILE,"
                     " 'DEFAULT_CONSUMER_GROUP', NULL,"
                     " CASE WHEN u.AUTHENTICATION = 'PASSWORD' THEN '10G 11G ' END, 'N', u.AUTHENTICATION"
                     " FROM \"SYS.USER$\" u WHERE u.TYPE = 1 ORDER BY u.USER_ID"});
    // The same columns as DBA_USERS minus PASSWORD, PROFILE and the version columns, kept to USER$
    // user rows named as the session user.
    v.push_back(
        {"USER_USERS",
         {{"USERNAME", N},
          {"USER_ID", "NUMBER"},
          {"ACCOUNT_STATUS", "VARCHAR2(32)"},
          {"LOCK_DATE", "DATE"},
          {"EXPIRY_DATE", "DATE"},
          {"DEFAULT_TABLESPACE", N},
          {"TEMPORARY_TABLESPACE", N},
          {"CREATED", "DATE"},
          {"INITIAL_RSRC_CONSUMER_GROUP", N},
          {"EXTERNAL_NAME", "VARCHAR2(4000)"}},
         "SELECT u.NAME, u.USER_ID, u.ACCOUNT_STATUS, u.LOCK_DATE, " + expiry +
             ", u.DEFAULT_TABLESPACE, u.TEMPORARY_TABLESPACE, u.CREATED, 'DEFAULT_CONSUMER_GROUP', NULL"
             " FROM \"SYS.USER$\" u WHERE u.TYPE = 1 AND u.NAME = ORA_SESSION_USER()"});

    // Shared by DBA_TABLESPACES and USER_TABLESPACES. Its order must match the select list of
    // DBA_TABLESPACES column for column.
    const ViewColumns tablespaceColumns = {{"TABLESPACE_NAME", N},
                                           {"BLOCK_SIZE", "NUMBER"},
                                           {"INITIAL_EXTENT", "NUMBER"},
                                           {"NEXT_EXTENT", "NUMBER"},
                                           {"MIN_EXTENTS", "NUMBER"},
                                           {"MAX_EXTENTS", "NUMBER"},
                                           {"MAX_SIZE", "NUMBER"},
                                           {"PCT_INCREASE", "NUMBER"},
                                           {"MIN_EXTLEN", "NUMBER"},
                                           {"STATUS", "VARCHAR2(9)"},
                                           {"CONTENTS", "VARCHAR2(9)"},
                                           {"LOGGING", "VARCHAR2(9)"},
                                           {"FORCE_LOGGING", "VARCHAR2(3)"},
                                           {"EXTENT_MANAGEMENT", "VARCHAR2(10)"},
                                           {"ALLOCATION_TYPE", "VARCHAR2(9)"},
                                           {"PLUGGED_IN", "VARCHAR2(3)"},
                                           {"SEGMENT_SPACE_MANAGEMENT", "VARCHAR2(6)"},
                                           {"DEF_TAB_COMPRESSION", "VARCHAR2(8)"},
                                           {"RETENTION", "VARCHAR2(11)"},
                                           {"BIGFILE", "VARCHAR2(3)"},
                                           {"PREDICATE_EVALUATION", "VARCHAR2(7)"},
                                           {"ENCRYPTED", "VARCHAR2(3)"},
                                           {"COMPRESS_FOR", "VARCHAR2(12)"}};
    // MAX_SIZE, PLUGGED_IN, DEF_TAB_COMPRESSION, PREDICATE_EVALUATION, ENCRYPTED and COMPRESS_FOR
    // are constants. The other values come from SYS.TS$ columns added by kSecurityTables and
    // filled by seedSecurity. A NULL RETENTION, as in every non-undo tablespace after seeding,
    // shows as 'NOT APPLY'.
    v.push_back(
        {"DBA_TABLESPACES", tablespaceColumns,
         R"(SELECT NAME, BLOCK_SIZE, INITIAL_EXTENT, NEXT_EXTENT, MIN_EXTENTS, MAX_EXTENTS, 2147483645,
  PCT_INCREASE, MIN_EXTLEN, STATUS, CONTENTS, LOGGING, FORCE_LOGGING, EXTENT_MANAGEMENT, ALLOCATION_TYPE, 'NO',
  SEGMENT_SPACE_MANAGEMENT, 'DISABLED', coalesce(RETENTION, 'NOT APPLY'), BIGFILE, 'HOST', 'NO', NULL
FROM "SYS.TS$" ORDER BY TS_ID)"});
    {
        // The column list and the select list are built in one pass, so the view keeps them in
        // step.
        ViewColumns userColumns;
        std::string list;
        for (const auto& column : tablespaceColumns) {
            // PLUGGED_IN is left out of both lists at once; dropping it from only one would shift
            // every later column.
            if (column.first == "PLUGGED_IN") continue;
            userColumns.push_back(column);
            list += (list.empty() ? "" : ", ") + quoteIdentifier(column.first);
        }
        // Reads the DBA view by its quoted name instead of the table, with no session filter, so
        // every user sees every tablespace.
        v.push_back({"USER_TABLESPACES", userColumns, "SELECT " + list + " FROM \"SYS.DBA_TABLESPACES\""});
    }
    // The shared first five columns. BLOCKS is BYTES / 8192 in integer arithmetic; for example,
    // system01.dbf's 754974720 bytes give 92160 blocks.
    const std::string fileColumns = "f.FILE_NAME, f.FILE_ID, f.TS_NAME, f.BYTES, f.BYTES / 8192, ";
    // Lists permanent files only. USER_BYTES is BYTES minus 65536, held at zero or more by the
    // two-argument scalar max; for example, users01.dbf gives 5242880 − 65536 = 5177344 bytes, or
    // 632 blocks. RELATIVE_FNO repeats FILE_ID. Files of the SYSTEM tablespace always report
    // ONLINE_STATUS 'SYSTEM', whatever is stored.
    v.push_back(
        {"DBA_DATA_FILES",
         {{"FILE_NAME", "VARCHAR2(513)"},
          {"FILE_ID", "NUMBER"},
          {"TABLESPACE_NAME", N},
          {"BYTES", "NUMBER"},
          {"BLOCKS", "NUMBER"},
          {"STATUS", "VARCHAR2(9)"},
          {"RELATIVE_FNO", "NUMBER"},
          {"AUTOEXTENSIBLE", "VARCHAR2(3)"},
          {"MAXBYTES", "NUMBER"},
          {"MAXBLOCKS", "NUMBER"},
          {"INCREMENT_BY", "NUMBER"},
          {"USER_BYTES", "NUMBER"},
          {"USER_BLOCKS", "NUMBER"},
          {"ONLINE_STATUS", "VARCHAR2(7)"}},
         "SELECT " + fileColumns +
             "'AVAILABLE', f.FILE_ID, f.AUTOEXTENSIBLE, f.MAXBYTES, f.MAXBYTES / 8192, f.INCREMENT_BY,"
             " max(f.BYTES - 65536, 0), max(f.BYTES - 65536, 0) / 8192,"
             " CASE WHEN f.TS_NAME = 'SYSTEM' THEN 'SYSTEM' ELSE f.ONLINE_STATUS END"
             " FROM \"SYS.FILE$\" f WHERE f.TEMPORARY = 'N' ORDER BY f.FILE_ID"});
    // Lists temporary files. It takes STATUS from ONLINE_STATUS, uses a fixed RELATIVE_FNO of 1,
    // and subtracts 1048576 rather than 65536. For example, temp01.dbf's 20971520 bytes give
    // 19922944 user bytes, or 2432 blocks.
    v.push_back({"DBA_TEMP_FILES",
                 {{"FILE_NAME", "VARCHAR2(513)"},
                  {"FILE_ID", "NUMBER"},
                  {"TABLESPACE_NAME", N},
                  {"BYTES", "NUMBER"},
                  {"BLOCKS", "NUMBER"},
                  {"STATUS", "CHAR(7)"},
                  {"RELATIVE_FNO", "NUMBER"},
                  {"AUTOEXTENSIBLE", "VARCHAR2(3)"},
                  {"MAXBYTES", "NUMBER"},
                  {"MAXBLOCKS", "NUMBER"},
                  {"INCREMENT_BY", "NUMBER"},
                  {"USER_BYTES", "NUMBER"},
                  {"USER_BLOCKS", "NUMBER"}},
                 "SELECT " + fileColumns +
                     "f.ONLINE_STATUS, 1, f.AUTOEXTENSIBLE, f.MAXBYTES, f.MAXBYTES / 8192, f.INCREMENT_BY,"
                     " max(f.BYTES - 1048576, 0), max(f.BYTES - 1048576, 0) / 8192"
                     " FROM \"SYS.FILE$\" f WHERE f.TEMPORARY = 'Y' ORDER BY f.FILE_ID"});
    // Gives one row per permanent file larger than 65536 bytes whose tablespace exists in SYS.TS$
    // and is not OFFLINE. Files with no matching tablespace row drop out through the inner join.
    // The free space reported equals the file's USER_BYTES, at a fixed BLOCK_ID of 9.
    v.push_back(
        {"DBA_FREE_SPACE",
         {{"TABLESPACE_NAME", N},
          {"FILE_ID", "NUMBER"},
          {"BLOCK_ID", "NUMBER"},
          {"BYTES", "NUMBER"},
          {"BLOCKS", "NUMBER"},
          {"RELATIVE_FNO", "NUMBER"}},
         "SELECT f.TS_NAME, f.FILE_ID, 9, max(f.BYTES - 65536, 0), max(f.BYTES - 65536, 0) / 8192, f.FILE_ID"
         " FROM \"SYS.FILE$\" f JOIN \"SYS.TS$\" t ON t.NAME = f.TS_NAME"
         " WHERE f.TEMPORARY = 'N' AND t.STATUS <> 'OFFLINE' AND f.BYTES > 65536 ORDER BY f.FILE_ID"});
    // Usage (BYTES and BLOCKS) is always reported as 0. A negative MAX_BYTES shows as MAX_BLOCKS
    // -1 and is not divided; any other value is divided by 8192, so 10485760 gives 1280.
    v.push_back({"DBA_TS_QUOTAS",
                 {{"TABLESPACE_NAME", N},
                  {"USERNAME", N},
                  {"BYTES", "NUMBER"},
                  {"MAX_BYTES", "NUMBER"},
                  {"BLOCKS", "NUMBER"},
                  {"MAX_BLOCKS", "NUMBER"},
                  {"DROPPED", "VARCHAR2(3)"}},
                 "SELECT q.TS_NAME, q.USERNAME, 0, q.MAX_BYTES, 0,"
                 " CASE WHEN q.MAX_BYTES < 0 THEN -1 ELSE q.MAX_BYTES / 8192 END, 'NO'"
                 " FROM \"SYS.TSQ$\" q ORDER BY q.USERNAME, q.TS_NAME"});
    // Reads the DBA view and keeps only the session user's rows, dropping USERNAME.
    v.push_back(
        {"USER_TS_QUOTAS",
         {{"TABLESPACE_NAME", N},
          {"BYTES", "NUMBER"},
          {"MAX_BYTES", "NUMBER"},
          {"BLOCKS", "NUMBER"},
          {"MAX_BLOCKS", "NUMBER"},
          {"DROPPED", "VARCHAR2(3)"}},
         "SELECT TABLESPACE_NAME, BYTES, MAX_BYTES, BLOCKS, MAX_BLOCKS, DROPPED FROM \"SYS.DBA_TS_QUOTAS\""
         " WHERE USERNAME = ORA_SESSION_USER()"});

    // Profiles.
    v.push_back(
        {"DBA_PROFILES",
         {{"PROFILE", N},
          {"RESOURCE_NAME", "VARCHAR2(32)"},
          {"RESOURCE_TYPE", "VARCHAR2(8)"},
          {"LIMIT", "VARCHAR2(40)"}},
         "SELECT p.PROFILE, p.RESOURCE_NAME, m.TYPE, p.LIMIT_VALUE FROM \"SYS.PROFILE$\" p"
         " JOIN \"SYS.RESOURCE_MAP$\" m ON m.NAME = p.RESOURCE_NAME ORDER BY p.PROFILE, m.RESOURCE_NO"});
    // Builds two views from one template: KERNEL resources make USER_RESOURCE_LIMITS and PASSWORD
    // resources make USER_PASSWORD_LIMITS. The type string is pasted into the SQL as a quoted
    // literal.
    for (const char* type : {"KERNEL", "PASSWORD"}) {
        const std::string name =
            std::string(type) == "KERNEL" ? "USER_RESOURCE_LIMITS" : "USER_PASSWORD_LIMITS";
        // The profile comes from the session user's SYS.USER$ row. If no such row exists, that
        // subquery is NULL and every LIMIT is NULL. 'DEFAULT' limits are resolved against the
        // DEFAULT profile.
        v.push_back({name,
                     {{"RESOURCE_NAME", "VARCHAR2(32)"}, {"LIMIT", "VARCHAR2(40)"}},
                     "SELECT m.NAME, " +
                         resolvedLimit("(SELECT PROFILE FROM \"SYS.USER$\" WHERE NAME = ORA_SESSION_USER())",
                                       "m.NAME") +
                         " FROM \"SYS.RESOURCE_MAP$\" m WHERE m.TYPE = '" + type +
                         "' ORDER BY m.RESOURCE_NO"});
    }

    // Roles and the privileges of the session.
    v.push_back(
        {"DBA_ROLES",
         {{"ROLE", N}, {"PASSWORD_REQUIRED", "VARCHAR2(8)"}, {"AUTHENTICATION_TYPE", "VARCHAR2(11)"}},
         "SELECT NAME, CASE AUTHENTICATION WHEN 'NONE' THEN 'NO' WHEN 'PASSWORD' THEN 'YES' ELSE "
         "AUTHENTICATION"
         " END, AUTHENTICATION FROM \"SYS.USER$\" WHERE TYPE = 0 AND NAME <> 'PUBLIC' ORDER BY USER_ID"});
    // The recursion starts from the session user's direct grants marked DEFAULT_ROLE 'YES', plus
    // every role granted to PUBLIC whatever its flag. It then follows SYS.ROLEAUTH$ from each role
    // found. UNION rather than UNION ALL drops repeated roles, which also ends the recursion on
    // cyclic grants. For example, SYSTEM gets DBA, then through DBA the three catalog roles.
    v.push_back(
        {"SESSION_ROLES",
         {{"ROLE", N}},
         "WITH RECURSIVE r(ROLE) AS (SELECT GRANTED_ROLE FROM \"SYS.ROLEAUTH$\""
         " WHERE (GRANTEE = ORA_SESSION_USER() AND DEFAULT_ROLE = 'YES') OR GRANTEE = 'PUBLIC' UNION"
         " SELECT a.GRANTED_ROLE FROM \"SYS.ROLEAUTH$\" a JOIN r ON a.GRANTEE = r.ROLE) SELECT ROLE FROM r"});
    // kSessionGrantees follows "GRANTEE IN " and completes a tuple test, then ORs in the session
    // roles. DISTINCT folds a privilege reached through several grantees into one row.
    v.push_back({"SESSION_PRIVS",
                 {{"PRIVILEGE", "VARCHAR2(40)"}},
                 std::string("SELECT DISTINCT PRIVILEGE FROM \"SYS.SYSAUTH$\" WHERE GRANTEE IN ") +
                     kSessionGrantees});
    // Every system privilege grant, unfiltered.
    v.push_back({"DBA_SYS_PRIVS",
                 {{"GRANTEE", N}, {"PRIVILEGE", "VARCHAR2(40)"}, {"ADMIN_OPTION", "VARCHAR2(3)"}},
                 "SELECT GRANTEE, PRIVILEGE, ADMIN_OPTION FROM \"SYS.SYSAUTH$\""});
    // Only direct grants to the session user or PUBLIC; privileges held through roles are not
    // shown. GRANTEE is renamed USERNAME.
    v.push_back({"USER_SYS_PRIVS",
                 {{"USERNAME", N}, {"PRIVILEGE", "VARCHAR2(40)"}, {"ADMIN_OPTION", "VARCHAR2(3)"}},
                 "SELECT GRANTEE, PRIVILEGE, ADMIN_OPTION FROM \"SYS.SYSAUTH$\""
                 " WHERE GRANTEE IN (ORA_SESSION_USER(), 'PUBLIC')"});
    // Every role grant, unfiltered, including its DEFAULT_ROLE flag.
    v.push_back({"DBA_ROLE_PRIVS",
                 {{"GRANTEE", N},
                  {"GRANTED_ROLE", N},
                  {"ADMIN_OPTION", "VARCHAR2(3)"},
                  {"DEFAULT_ROLE", "VARCHAR2(3)"}},
                 "SELECT GRANTEE, GRANTED_ROLE, ADMIN_OPTION, DEFAULT_ROLE FROM \"SYS.ROLEAUTH$\""});
    // Direct role grants to the session user or PUBLIC; OS_GRANTED is always 'NO'.
    v.push_back({"USER_ROLE_PRIVS",
                 {{"USERNAME", N},
                  {"GRANTED_ROLE", N},
                  {"ADMIN_OPTION", "VARCHAR2(3)"},
                  {"DEFAULT_ROLE", "VARCHAR2(3)"},
                  {"OS_GRANTED", "VARCHAR2(3)"}},
                 "SELECT GRANTEE, GRANTED_ROLE, ADMIN_OPTION, DEFAULT_ROLE, 'NO' FROM \"SYS.ROLEAUTH$\""
                 " WHERE GRANTEE IN (ORA_SESSION_USER(), 'PUBLIC')"});
    // System privileges of the roles SESSION_ROLES finds enabled, including roles reached through
    // other roles.
    v.push_back({"ROLE_SYS_PRIVS",
                 {{"ROLE", N}, {"PRIVILEGE", "VARCHAR2(40)"}, {"ADMIN_OPTION", "VARCHAR2(3)"}},
                 "SELECT GRANTEE, PRIVILEGE, ADMIN_OPTION FROM \"SYS.SYSAUTH$\""
                 " WHERE GRANTEE IN (SELECT ROLE FROM \"SYS.SESSION_ROLES\")"});
    // Role grants made to the session's enabled roles, so nested grants show one level per row.
    v.push_back({"ROLE_ROLE_PRIVS",
                 {{"ROLE", N}, {"GRANTED_ROLE", N}, {"ADMIN_OPTION", "VARCHAR2(3)"}},
                 "SELECT GRANTEE, GRANTED_ROLE, ADMIN_OPTION FROM \"SYS.ROLEAUTH$\""
                 " WHERE GRANTEE IN (SELECT ROLE FROM \"SYS.SESSION_ROLES\")"});
    // The FROM and JOIN shared by every object-grant view. The inner join drops grants whose
    // object has no SYS.OBJ$ row. A NULL COLUMN_NAME marks a table-level grant and a non-NULL one
    // a column grant; the two families below split on it.
    const std::string grants = " FROM \"SYS.OBJAUTH$\" a JOIN \"SYS.OBJ$\" o ON o.OBJ_ID = a.OBJ_ID";
    // This view has no COLUMN_NAME filter, so it mixes table-level and column grants of the
    // session roles.
    v.push_back({"ROLE_TAB_PRIVS",
                 {{"ROLE", N},
                  {"OWNER", N},
                  {"TABLE_NAME", N},
                  {"COLUMN_NAME", N},
                  {"PRIVILEGE", "VARCHAR2(40)"},
                  {"GRANTABLE", "VARCHAR2(3)"}},
                 "SELECT a.GRANTEE, o.OWNER, o.NAME, a.COLUMN_NAME, a.PRIVILEGE, a.GRANTABLE" + grants +
                     " WHERE a.GRANTEE IN (SELECT ROLE FROM \"SYS.SESSION_ROLES\")"});

    // Object grants, table level.
    const ViewColumns tabPrivColumns = {{"GRANTEE", N},
                                        {"OWNER", N},
                                        {"TABLE_NAME", N},
                                        {"GRANTOR", N},
                                        {"PRIVILEGE", "VARCHAR2(40)"},
                                        {"GRANTABLE", "VARCHAR2(3)"},
                                        {"HIERARCHY", "VARCHAR2(3)"}};
    // Ends in a WHERE clause, so every view built from it adds its own filter starting with AND.
    const std::string tabPrivSelect =
        "SELECT a.GRANTEE, o.OWNER, o.NAME, a.GRANTOR, a.PRIVILEGE, a.GRANTABLE, a.HIERARCHY" + grants +
        " WHERE a.COLUMN_NAME IS NULL";
    v.push_back({"DBA_TAB_PRIVS", tabPrivColumns, tabPrivSelect});
    // Rows where the session user is grantee, owner or grantor; grants reaching it through PUBLIC
    // or roles are not included.
    v.push_back({"USER_TAB_PRIVS", tabPrivColumns,
                 tabPrivSelect + " AND ORA_SESSION_USER() IN (a.GRANTEE, o.OWNER, a.GRANTOR)"});
    // This view uses its own column order, with GRANTOR first and OWNER shown as TABLE_SCHEMA. The
    // parentheses group the OR chain so that the table-level filter applies to both halves.
    v.push_back(
        {"ALL_TAB_PRIVS",
         {{"GRANTOR", N},
          {"GRANTEE", N},
          {"TABLE_SCHEMA", N},
          {"TABLE_NAME", N},
          {"PRIVILEGE", "VARCHAR2(40)"},
          {"GRANTABLE", "VARCHAR2(3)"},
          {"HIERARCHY", "VARCHAR2(3)"}},
         "SELECT a.GRANTOR, a.GRANTEE, o.OWNER, o.NAME, a.PRIVILEGE, a.GRANTABLE, a.HIERARCHY" + grants +
             " WHERE a.COLUMN_NAME IS NULL AND (ORA_SESSION_USER() IN (o.OWNER, a.GRANTOR) OR a.GRANTEE IN " +
             kSessionGrantees + ")"});
    // Grants on objects the session user owns, plus grants it made on others' objects.
    v.push_back({"ALL_TAB_PRIVS_MADE", tabPrivColumns,
                 tabPrivSelect + " AND ORA_SESSION_USER() IN (o.OWNER, a.GRANTOR)"});
    // Only objects the session user owns, so its grants on other owners' objects are not listed;
    // OWNER is dropped.
    v.push_back({"USER_TAB_PRIVS_MADE",
                 {{"GRANTEE", N},
                  {"TABLE_NAME", N},
                  {"GRANTOR", N},
                  {"PRIVILEGE", "VARCHAR2(40)"},
                  {"GRANTABLE", "VARCHAR2(3)"},
                  {"HIERARCHY", "VARCHAR2(3)"}},
                 "SELECT a.GRANTEE, o.NAME, a.GRANTOR, a.PRIVILEGE, a.GRANTABLE, a.HIERARCHY" + grants +
                     " WHERE a.COLUMN_NAME IS NULL AND o.OWNER = ORA_SESSION_USER()"});
    // The parentheses are needed because kSessionGrantees contains a bare OR. Without them, AND
    // would bind only to its first half, and column grants to session roles would leak into this
    // table-level view.
    v.push_back({"ALL_TAB_PRIVS_RECD", tabPrivColumns,
                 tabPrivSelect + " AND (a.GRANTEE IN " + kSessionGrantees + ")"});
    // Only direct grants to the session user; grants through PUBLIC or roles are not included.
    v.push_back({"USER_TAB_PRIVS_RECD",
                 {{"OWNER", N},
                  {"TABLE_NAME", N},
                  {"GRANTOR", N},
                  {"PRIVILEGE", "VARCHAR2(40)"},
                  {"GRANTABLE", "VARCHAR2(3)"},
                  {"HIERARCHY", "VARCHAR2(3)"}},
                 "SELECT o.OWNER, o.NAME, a.GRANTOR, a.PRIVILEGE, a.GRANTABLE, a.HIERARCHY" + grants +
                     " WHERE a.COLUMN_NAME IS NULL AND a.GRANTEE = ORA_SESSION_USER()"});

    // Object grants, column level.
    const ViewColumns colPrivColumns = {{"GRANTEE", N},
                                        {"OWNER", N},
                                        {"TABLE_NAME", N},
                                        {"COLUMN_NAME", N},
                                        {"GRANTOR", N},
                                        {"PRIVILEGE", "VARCHAR2(40)"},
                                        {"GRANTABLE", "VARCHAR2(3)"}};
    // The column-level twin of tabPrivSelect. It has COLUMN_NAME but no HIERARCHY, and it also
    // ends in WHERE so that suffixes start with AND.
    const std::string colPrivSelect =
        "SELECT a.GRANTEE, o.OWNER, o.NAME, a.COLUMN_NAME, a.GRANTOR, a.PRIVILEGE, a.GRANTABLE" + grants +
        " WHERE a.COLUMN_NAME IS NOT NULL";
    v.push_back({"DBA_COL_PRIVS", colPrivColumns, colPrivSelect});
    // Column grants where the session user is grantee, owner or grantor.
    v.push_back({"USER_COL_PRIVS", colPrivColumns,
                 colPrivSelect + " AND ORA_SESSION_USER() IN (a.GRANTEE, o.OWNER, a.GRANTOR)"});
    // The column-level form of ALL_TAB_PRIVS, with the same column order and the same parentheses
    // around the OR chain.
    v.push_back({"ALL_COL_PRIVS",
                 {{"GRANTOR", N},
                  {"GRANTEE", N},
                  {"TABLE_SCHEMA", N},
                  {"TABLE_NAME", N},
                  {"COLUMN_NAME", N},
                  {"PRIVILEGE", "VARCHAR2(40)"},
                  {"GRANTABLE", "VARCHAR2(3)"}},
                 "SELECT a.GRANTOR, a.GRANTEE, o.OWNER, o.NAME, a.COLUMN_NAME, a.PRIVILEGE, a.GRANTABLE" +
                     grants +
                     " WHERE a.COLUMN_NAME IS NOT NULL AND (ORA_SESSION_USER() IN (o.OWNER, a.GRANTOR) OR "
                     "a.GRANTEE IN " +
                     kSessionGrantees + ")"});
    // Column grants on the session user's objects or made by it.
    v.push_back({"ALL_COL_PRIVS_MADE", colPrivColumns,
                 colPrivSelect + " AND ORA_SESSION_USER() IN (o.OWNER, a.GRANTOR)"});
    // Only column grants on objects the session user owns; OWNER is dropped.
    v.push_back({"USER_COL_PRIVS_MADE",
                 {{"GRANTEE", N},
                  {"TABLE_NAME", N},
                  {"COLUMN_NAME", N},
                  {"GRANTOR", N},
                  {"PRIVILEGE", "VARCHAR2(40)"},
                  {"GRANTABLE", "VARCHAR2(3)"}},
                 "SELECT a.GRANTEE, o.NAME, a.COLUMN_NAME, a.GRANTOR, a.PRIVILEGE, a.GRANTABLE" + grants +
                     " WHERE a.COLUMN_NAME IS NOT NULL AND o.OWNER = ORA_SESSION_USER()"});
    // Parenthesized for the same reason as ALL_TAB_PRIVS_RECD.
    v.push_back({"ALL_COL_PRIVS_RECD", colPrivColumns,
                 colPrivSelect + " AND (a.GRANTEE IN " + kSessionGrantees + ")"});
    // Only column grants made directly to the session user.
    v.push_back({"USER_COL_PRIVS_RECD",
                 {{"OWNER", N},
                  {"TABLE_NAME", N},
                  {"COLUMN_NAME", N},
                  {"GRANTOR", N},
                  {"PRIVILEGE", "VARCHAR2(40)"},
                  {"GRANTABLE", "VARCHAR2(3)"}},
                 "SELECT o.OWNER, o.NAME, a.COLUMN_NAME, a.GRANTOR, a.PRIVILEGE, a.GRANTABLE" + grants +
                     " WHERE a.COLUMN_NAME IS NOT NULL AND a.GRANTEE = ORA_SESSION_USER()"});
    return v;
}

// Fills the resource map and the DEFAULT profile, sets the extent and space attributes of existing
// SYS.TS$ rows, records five files, creates the predefined roles and makes the built-in grants.
// The first UPDATE sets every tablespace; the second then overrides temporary ones with
// 1048576-byte uniform extents, so swapping the two would undo the override.
void seedSecurity(sqlite3* db) {
    // One timestamp taken up front becomes CREATED for every seeded role.
    const std::string now = catalog_internal::nowText();
    {
        Statement resource(db,
                           "INSERT INTO \"SYS.RESOURCE_MAP$\" (RESOURCE_NO, NAME, TYPE) VALUES (?1, ?2, ?3)");
        // PROFILE is fixed to 'DEFAULT' in the SQL, so these rows define only the DEFAULT profile
        // that resolvedLimit falls back to.
        Statement limit(db,
                        "INSERT INTO \"SYS.PROFILE$\" (PROFILE, RESOURCE_NAME, RESOURCE_TYPE, LIMIT_VALUE)"
                        " VALUES ('DEFAULT', ?1, ?2, ?3)");
        // Counts from 0 in array order, giving each resource its RESOURCE_NO.
        int number = 0;
        for (const ProfileResource& r : kResources) {
            resource.bind(1, number++).bind(2, r.name).bind(3, r.type).run();
            // Each statement is reset after running so that it can be bound and run again for the
            // next resource.
            resource.reset();
            limit.bind(1, r.name).bind(2, r.type).bind(3, r.defaultLimit).run();
            limit.reset();
        }
    }
    // The tablespaces of a new database and their files (recorded, never created).
    exec(db, R"SQL(
UPDATE "SYS.TS$" SET INITIAL_EXTENT = 65536, MIN_EXTENTS = 1, MAX_EXTENTS = 2147483645, MIN_EXTLEN = 65536,
  EXTENT_MANAGEMENT = 'LOCAL', ALLOCATION_TYPE = 'SYSTEM',
  SEGMENT_SPACE_MANAGEMENT = CASE WHEN CONTENTS = 'PERMANENT' AND NAME <> 'SYSTEM' THEN 'AUTO' ELSE 'MANUAL' END,
  RETENTION = CASE WHEN CONTENTS = 'UNDO' THEN 'NOGUARANTEE' END;
UPDATE "SYS.TS$" SET INITIAL_EXTENT = 1048576, NEXT_EXTENT = 1048576, PCT_INCREASE = 0, MIN_EXTLEN = 1048576,
  ALLOCATION_TYPE = 'UNIFORM', MAX_EXTENTS = NULL WHERE CONTENTS = 'TEMPORARY';
INSERT INTO "SYS.FILE$" (FILE_ID, FILE_NAME, TS_NAME, BYTES, AUTOEXTENSIBLE, MAXBYTES, INCREMENT_BY, TEMPORARY) VALUES
  (1, 'system01.dbf', 'SYSTEM', 754974720, 'YES', 34359721984, 1280, 'N'),
  (2, 'sysaux01.dbf', 'SYSAUX', 629145600, 'YES', 34359721984, 1280, 'N'),
  (3, 'undotbs01.dbf', 'UNDOTBS1', 104857600, 'YES', 34359721984, 640, 'N'),
  (4, 'users01.dbf', 'USERS', 5242880, 'YES', 34359721984, 160, 'N'),
  (5, 'temp01.dbf', 'TEMP', 20971520, 'YES', 34359721984, 80, 'Y');
)SQL");
    {
        // Roles are TYPE 0 rows with AUTHENTICATION 'NONE', so DBA_ROLES reports PASSWORD_REQUIRED
        // 'NO' for each.
        Statement role(
            db,
            "INSERT INTO \"SYS.USER$\" (USER_ID, NAME, TYPE, CREATED, AUTHENTICATION, ACCOUNT_STATUS)"
            " VALUES (?1, ?2, 0, ?3, 'NONE', 'OPEN')");
        // OR IGNORE skips a row that conflicts with a constraint of SYS.SYSAUTH$ instead of
        // failing. Where a grantee and privilege pair is unique, the first grant's ADMIN_OPTION
        // therefore stays.
        Statement privilege(db,
                            "INSERT OR IGNORE INTO \"SYS.SYSAUTH$\" (GRANTEE, PRIVILEGE, ADMIN_OPTION)"
                            " VALUES (?1, ?2, ?3)");
        // Every seeded role grant is marked DEFAULT_ROLE 'YES', so SESSION_ROLES enables it at
        // logon.
        Statement granted(
            db,
            "INSERT OR IGNORE INTO \"SYS.ROLEAUTH$\" (GRANTEE, GRANTED_ROLE, ADMIN_OPTION, DEFAULT_ROLE)"
            " VALUES (?1, ?2, ?3, 'YES')");
        // Binds, runs and resets the shared statement for one grant, turning the admin flag into
        // 'YES' or 'NO'.
        auto grantPrivilege = [&](const std::string& grantee, const std::string& name, bool admin) {
            privilege.bind(1, grantee).bind(2, name).bind(3, admin ? "YES" : "NO").run();
            privilege.reset();
        };
        // Does the same as grantPrivilege, but for role grants.
        auto grantRole = [&](const std::string& grantee, const std::string& name, bool admin) {
            granted.bind(1, grantee).bind(2, name).bind(3, admin ? "YES" : "NO").run();
            granted.reset();
        };
        const std::vector<PredefinedRole> roles = predefinedRoles();
        // Every role row is written before any grant is made, even though DBA names catalog roles
        // listed after it.
        for (const PredefinedRole& r : roles) {
            role.bind(1, r.id).bind(2, r.name).bind(3, now).run();
            role.reset();
        }
        for (const PredefinedRole& r : roles) {
            for (const char* name : r.privileges)
                grantPrivilege(r.name, name, false);
            for (const char* name : r.roles)
                grantRole(r.name, name, false);
            // SYS is granted every predefined role with admin option.
            grantRole("SYS", r.name, true);
        }
        // DBA gets every system privilege with admin option and SYS gets each one without it. This
        // loop is the only place the seeded DBA role receives system privileges.
        for (const std::string& name : systemPrivilegeNames()) {
            grantPrivilege("DBA", name, true);
            grantPrivilege("SYS", name, false);
        }
        // Both are granted to SYS with admin option. If systemPrivilegeNames also yields one of
        // these names, the earlier row with 'NO' may keep this grant from taking effect.
        grantPrivilege("SYS", "SYSDBA", true);
        grantPrivilege("SYS", "SYSOPER", true);
        // SYSTEM gets DBA and queue administration, both with admin option, plus UNLIMITED
        // TABLESPACE.
        grantRole("SYSTEM", "DBA", true);
        grantRole("SYSTEM", "AQ_ADMINISTRATOR_ROLE", true);
        grantPrivilege("SYSTEM", "UNLIMITED TABLESPACE", true);
    }
}

}  // namespace

// Bundles this area's DDL, views and seed routine. The DDL alters SYS.USER$ and SYS.TS$, and the
// seed writes SYS.PROFILE$, SYS.SYSAUTH$ and SYS.ROLEAUTH$. None of those five tables is created
// here, so they must exist before this area is applied.
CatalogArea securityCatalog() {
    CatalogArea area;
    area.baseTables = kSecurityTables;
    area.views = securityViews();
    area.seed = seedSecurity;
    return area;
}

}  // namespace orv::localdb
