// The dynamic performance views (V$) and the function that makes their rows.

#include "localdb/catalog/catalog_dynamic_views.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "localdb/catalog/catalog.h"
#include "localdb/catalog/catalog_internal.h"
#include "localdb/catalog/catalog_sqlite.h"
#include "localdb/catalog/engine_release.h"
#include "localdb/session/session_registry.h"
#include "oracle/oracle_error.h"

namespace orv::localdb {

using catalog_sql::exec;
using catalog_sql::Statement;

namespace {

// The product this engine names in V$VERSION.
constexpr const char* kEngineName = "Orvane Local Database";

using Cols = std::vector<std::pair<std::string, std::string>>;

// One dynamic view as createDynamicViews installs it. The columns list serves twice, as the column
// names of CREATE VIEW and as the catalog's column rows, so the select must yield exactly these
// columns in this order.
struct DynamicView {
    std::string name;        // the SYS view: "V_$SESSION"
    std::string publicName;  // its PUBLIC synonym: "V$SESSION"
    // Name and type text pairs; each type text is parsed by describeDataType, so it must be a type
    // that function accepts.
    Cols columns;
    std::string select;
};

// The values of the session rows, read once from the registry's JSON.
const char* const kSessionRows = R"(SELECT json_extract(value, '$.SADDR') AS SADDR,
  json_extract(value, '$.SID') AS SID, json_extract(value, '$.SERIAL') AS SERIAL,
  json_extract(value, '$.AUDSID') AS AUDSID, json_extract(value, '$.PADDR') AS PADDR,
  json_extract(value, '$.USER_ID') AS USER_ID, json_extract(value, '$.USERNAME') AS USERNAME,
  json_extract(value, '$.SCHEMANAME') AS SCHEMANAME, json_extract(value, '$.OSUSER') AS OSUSER,
  json_extract(value, '$.PROCESS') AS PROCESS, json_extract(value, '$.MACHINE') AS MACHINE,
  json_extract(value, '$.TERMINAL') AS TERMINAL, json_extract(value, '$.PROGRAM') AS PROGRAM,
  json_extract(value, '$.SERVER_USER') AS SERVER_USER,
  json_extract(value, '$.SERVER_PROGRAM') AS SERVER_PROGRAM,
  json_extract(value, '$.LOGON_TIME') AS LOGON_TIME, json_extract(value, '$.PGA') AS PGA,
  json_extract(value, '$.SELF') = 1 AS SELF
FROM json_each(ORA_FIXED_ROWS('SESSIONS', ORA_USERENV('SID'))))";

// Built afresh on every call. complete() and createDynamicViews both walk this list, so a view
// added here makes older databases count as incomplete and receive the view at their next
// ensureDynamicViews.
std::vector<DynamicView> dynamicViews() {
    std::vector<DynamicView> v;
    // The inner query replaces SCHEMANAME with the live current schema for the reader's own row
    // and computes IDLE in whole seconds. For example, a logon at 10:00:00 read at 10:00:30 gives
    // 0.000347 days × 86400 = 30. max(0, …) turns a logon time after SYSDATE into 0. The own row
    // reads as 0 seconds, COMMAND 3 and ACTIVE. SCHEMA# is NULL when no USER$ row of TYPE 1 has
    // that name.
    v.push_back(
        {"V_$SESSION",
         "V$SESSION",
         {{"SADDR", "RAW(8)"},
          {"SID", "NUMBER"},
          {"SERIAL#", "NUMBER"},
          {"AUDSID", "NUMBER"},
          {"PADDR", "RAW(8)"},
          {"USER#", "NUMBER"},
          {"USERNAME", "VARCHAR2(30)"},
          {"COMMAND", "NUMBER"},
          {"TADDR", "VARCHAR2(8)"},
          {"LOCKWAIT", "VARCHAR2(8)"},
          {"STATUS", "VARCHAR2(8)"},
          {"SERVER", "VARCHAR2(9)"},
          {"SCHEMA#", "NUMBER"},
          {"SCHEMANAME", "VARCHAR2(30)"},
          {"OSUSER", "VARCHAR2(30)"},
          {"PROCESS", "VARCHAR2(24)"},
          {"MACHINE", "VARCHAR2(64)"},
          {"PORT", "NUMBER"},
          {"TERMINAL", "VARCHAR2(30)"},
          {"PROGRAM", "VARCHAR2(48)"},
          {"TYPE", "VARCHAR2(10)"},
          {"SQL_ADDRESS", "RAW(8)"},
          {"SQL_HASH_VALUE", "NUMBER"},
          {"SQL_ID", "VARCHAR2(13)"},
          {"SQL_CHILD_NUMBER", "NUMBER"},
          {"PREV_SQL_ID", "VARCHAR2(13)"},
          {"MODULE", "VARCHAR2(48)"},
          {"ACTION", "VARCHAR2(32)"},
          {"CLIENT_INFO", "VARCHAR2(64)"},
          {"LOGON_TIME", "DATE"},
          {"LAST_CALL_ET", "NUMBER"},
          {"CLIENT_IDENTIFIER", "VARCHAR2(64)"},
          {"BLOCKING_SESSION", "NUMBER"},
          {"EVENT", "VARCHAR2(64)"},
          {"WAIT_CLASS", "VARCHAR2(64)"},
          {"SECONDS_IN_WAIT", "NUMBER"},
          {"STATE", "VARCHAR2(19)"},
          {"SERVICE_NAME", "VARCHAR2(64)"}},
         std::string(
             R"(SELECT ORA_HEXTORAW(SADDR), SID, SERIAL, AUDSID, ORA_HEXTORAW(PADDR), USER_ID, USERNAME,
  CASE WHEN SELF THEN 3 ELSE 0 END, NULL, NULL, CASE WHEN SELF THEN 'ACTIVE' ELSE 'INACTIVE' END,
  'DEDICATED', (SELECT u.USER_ID FROM "SYS.USER$" u WHERE u.NAME = SCHEMANAME AND u.TYPE = 1), SCHEMANAME,
  OSUSER, PROCESS, MACHINE, 0, TERMINAL, PROGRAM, 'USER', NULL, 0, NULL, NULL, NULL, PROGRAM, NULL,
  CLIENT_INFO, LOGON_TIME, IDLE, NULL, NULL,
  CASE WHEN SELF THEN 'SQL*Net message to client' ELSE 'SQL*Net message from client' END,
  CASE WHEN SELF THEN 'Network' ELSE 'Idle' END, IDLE,
  CASE WHEN SELF THEN 'WAITED SHORT TIME' ELSE 'WAITING' END, 'SYS$USERS'
FROM (SELECT SADDR, SID, SERIAL, AUDSID, PADDR, USER_ID, USERNAME, OSUSER, PROCESS, MACHINE, TERMINAL,
    PROGRAM, LOGON_TIME, SELF,
    CASE WHEN SELF THEN ORA_SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA') ELSE SCHEMANAME END AS SCHEMANAME,
    CASE WHEN SELF THEN ORA_USERENV('CLIENT_INFO') END AS CLIENT_INFO,
    CASE WHEN SELF THEN 0
      ELSE max(0, CAST(round((julianday(ORA_SYSDATE()) - julianday(LOGON_TIME)) * 86400) AS INTEGER))
    END AS IDLE
  FROM ()") + kSessionRows +
             R"())
ORDER BY SID)"});
    // One process row per session row. ADDR comes from the same PADDR text as V$SESSION.PADDR, so
    // the two views join on it. PGA is known only for the reader's own session, so
    // PGA_FREEABLE_MEM is 0 there and NULL elsewhere.
    v.push_back({"V_$PROCESS",
                 "V$PROCESS",
                 {{"ADDR", "RAW(8)"},
                  {"PID", "NUMBER"},
                  {"SPID", "VARCHAR2(24)"},
                  {"PNAME", "VARCHAR2(5)"},
                  {"USERNAME", "VARCHAR2(15)"},
                  {"SERIAL#", "NUMBER"},
                  {"TERMINAL", "VARCHAR2(30)"},
                  {"PROGRAM", "VARCHAR2(48)"},
                  {"TRACEID", "VARCHAR2(255)"},
                  {"TRACEFILE", "VARCHAR2(513)"},
                  {"BACKGROUND", "VARCHAR2(1)"},
                  {"LATCHWAIT", "VARCHAR2(8)"},
                  {"LATCHSPIN", "VARCHAR2(8)"},
                  {"PGA_USED_MEM", "NUMBER"},
                  {"PGA_ALLOC_MEM", "NUMBER"},
                  {"PGA_FREEABLE_MEM", "NUMBER"},
                  {"PGA_MAX_MEM", "NUMBER"}},
                 std::string(R"(SELECT ORA_HEXTORAW(PADDR), SID, PROCESS, NULL, SERVER_USER, SERIAL, TERMINAL,
  SERVER_PROGRAM, NULL, NULL, NULL, NULL, NULL, PGA, PGA, CASE WHEN PGA IS NOT NULL THEN 0 END, PGA
FROM ()") + kSessionRows +
                     R"()
ORDER BY SID)"});
    v.push_back({"V_$DATABASE",
                 "V$DATABASE",
                 {{"DBID", "NUMBER"},
                  {"NAME", "VARCHAR2(9)"},
                  {"CREATED", "DATE"},
                  {"RESETLOGS_CHANGE#", "NUMBER"},
                  {"RESETLOGS_TIME", "DATE"},
                  {"LOG_MODE", "VARCHAR2(12)"},
                  {"CHECKPOINT_CHANGE#", "NUMBER"},
                  {"ARCHIVE_CHANGE#", "NUMBER"},
                  {"CONTROLFILE_TYPE", "VARCHAR2(7)"},
                  {"OPEN_RESETLOGS", "VARCHAR2(11)"},
                  {"OPEN_MODE", "VARCHAR2(20)"},
                  {"PROTECTION_MODE", "VARCHAR2(20)"},
                  {"DATABASE_ROLE", "VARCHAR2(16)"},
                  {"SWITCHOVER_STATUS", "VARCHAR2(20)"},
                  {"FORCE_LOGGING", "VARCHAR2(3)"},
                  {"PLATFORM_ID", "NUMBER"},
                  {"PLATFORM_NAME", "VARCHAR2(101)"},
                  {"CURRENT_SCN", "NUMBER"},
                  {"FLASHBACK_ON", "VARCHAR2(18)"},
                  {"DB_UNIQUE_NAME", "VARCHAR2(30)"}},
                 R"(SELECT (SELECT CAST(p.VALUE$ AS INTEGER) FROM "SYS.PROPS$" p WHERE p.NAME = 'DBID'),
  ORA_SYS_CONTEXT('USERENV', 'DB_NAME'), CREATED, 1, CREATED, 'NOARCHIVELOG', SCN, 0, 'CURRENT',
  'NOT ALLOWED', 'READ WRITE', 'MAXIMUM PERFORMANCE', 'PRIMARY', 'NOT ALLOWED', 'NO', PLATFORM_ID,
  PLATFORM_NAME, SCN, 'NO', ORA_SYS_CONTEXT('USERENV', 'DB_UNIQUE_NAME')
FROM (SELECT (SELECT u.CREATED FROM "SYS.USER$" u WHERE u.USER_ID = 0) AS CREATED,
    json_extract(value, '$.SCN') AS SCN, json_extract(value, '$.PLATFORM_ID') AS PLATFORM_ID,
    json_extract(value, '$.PLATFORM_NAME') AS PLATFORM_NAME
  FROM json_each(ORA_FIXED_ROWS('DATABASE'))))"});
    // One row for the open database file. BYTES is BLOCKS × BLOCK_SIZE, for example 250 pages of
    // 4096 bytes gives 1024000. TS# is the SYSTEM tablespace's id, or NULL when TS$ has no such
    // row.
    v.push_back({"V_$DATAFILE",
                 "V$DATAFILE",
                 {{"FILE#", "NUMBER"},
                  {"CREATION_CHANGE#", "NUMBER"},
                  {"CREATION_TIME", "DATE"},
                  {"TS#", "NUMBER"},
                  {"RFILE#", "NUMBER"},
                  {"STATUS", "VARCHAR2(7)"},
                  {"ENABLED", "VARCHAR2(10)"},
                  {"CHECKPOINT_CHANGE#", "NUMBER"},
                  {"CHECKPOINT_TIME", "DATE"},
                  {"LAST_CHANGE#", "NUMBER"},
                  {"BYTES", "NUMBER"},
                  {"BLOCKS", "NUMBER"},
                  {"CREATE_BYTES", "NUMBER"},
                  {"BLOCK_SIZE", "NUMBER"},
                  {"NAME", "VARCHAR2(513)"},
                  {"PLUGGED_IN", "NUMBER"},
                  {"BLOCK1_OFFSET", "NUMBER"},
                  {"AUX_NAME", "VARCHAR2(513)"}},
                 R"(SELECT 1, 1, (SELECT u.CREATED FROM "SYS.USER$" u WHERE u.USER_ID = 0),
  (SELECT t.TS_ID FROM "SYS.TS$" t WHERE t.NAME = 'SYSTEM'), 1, 'SYSTEM', 'READ WRITE',
  json_extract(value, '$.SCN'), json_extract(value, '$.CHECKPOINT_TIME'), NULL,
  json_extract(value, '$.BLOCKS') * json_extract(value, '$.BLOCK_SIZE'), json_extract(value, '$.BLOCKS'), 0,
  json_extract(value, '$.BLOCK_SIZE'), json_extract(value, '$.NAME'), 0, json_extract(value, '$.BLOCK_SIZE'),
  'NONE'
FROM json_each(ORA_FIXED_ROWS('FILES')))"});
    // Reads the same FILES row as V$DATAFILE, so the database file is reported as the control file
    // too.
    v.push_back({"V_$CONTROLFILE",
                 "V$CONTROLFILE",
                 {{"STATUS", "VARCHAR2(7)"},
                  {"NAME", "VARCHAR2(513)"},
                  {"IS_RECOVERY_DEST_FILE", "VARCHAR2(3)"},
                  {"BLOCK_SIZE", "NUMBER"},
                  {"FILE_SIZE_BLKS", "NUMBER"}},
                 R"(SELECT NULL, json_extract(value, '$.NAME'), 'NO', json_extract(value, '$.BLOCK_SIZE'),
  json_extract(value, '$.BLOCKS')
FROM json_each(ORA_FIXED_ROWS('FILES')))"});
    // Lists each SYS view that has a PUBLIC synonym of the same name pointing at it, under the
    // synonym's name. This covers the dictionary views as well as the V$ views.
    v.push_back({"V_$FIXED_TABLE",
                 "V$FIXED_TABLE",
                 {{"NAME", "VARCHAR2(30)"},
                  {"OBJECT_ID", "NUMBER"},
                  {"TYPE", "VARCHAR2(5)"},
                  {"TABLE_NUM", "NUMBER"}},
                 R"(SELECT so.NAME, o.OBJ_ID, 'VIEW', 65537
FROM "SYS.OBJ$" o JOIN "SYS.SYN$" s ON s.TABLE_OWNER = 'SYS' AND s.TABLE_NAME = o.NAME
  JOIN "SYS.OBJ$" so ON so.OBJ_ID = s.OBJ_ID AND so.OWNER = 'PUBLIC'
WHERE o.OWNER = 'SYS' AND o.TYPE = 'VIEW')"});
    // BANNER_LEGACY repeats BANNER. Both come from the RELEASE row that releaseRows makes.
    v.push_back({"V_$VERSION",
                 "V$VERSION",
                 {{"BANNER", "VARCHAR2(80)"},
                  {"BANNER_FULL", "VARCHAR2(160)"},
                  {"BANNER_LEGACY", "VARCHAR2(80)"},
                  {"CON_ID", "NUMBER"}},
                 R"(SELECT json_extract(value, '$.BANNER'), json_extract(value, '$.BANNER_FULL'),
  json_extract(value, '$.BANNER'), 0
FROM json_each(ORA_FIXED_ROWS('RELEASE')))"});
    // This view has no V_ prefix, so its SYS name and its PUBLIC synonym share one name.
    // VERSION_FULL repeats VERSION.
    v.push_back({"PRODUCT_COMPONENT_VERSION",
                 "PRODUCT_COMPONENT_VERSION",
                 {{"PRODUCT", "VARCHAR2(80)"},
                  {"VERSION", "VARCHAR2(80)"},
                  {"VERSION_FULL", "VARCHAR2(80)"},
                  {"STATUS", "VARCHAR2(80)"}},
                 R"(SELECT json_extract(value, '$.PRODUCT'), json_extract(value, '$.VERSION'),
  json_extract(value, '$.VERSION'), 'Production'
FROM json_each(ORA_FIXED_ROWS('RELEASE')))"});
    return v;
}

// JSON text of the rows the function returns.
void appendJsonString(std::string& out, const std::string& text) {
    static const char* const hex = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Appends members to one growing text. str() adds the closing brace to a copy, so it can be called
// more than once. Keys are written without escaping, so callers pass plain literals.
class JsonObject {
  public:
    // Text values: the empty text is NULL, as everywhere in the database.
    JsonObject& text(const char* key, const std::string& value) {
        name(key);
        if (value.empty())
            out_ += "null";
        else
            appendJsonString(out_, value);
        return *this;
    }
    // Written as a bare JSON integer, which json_extract returns as an INTEGER.
    JsonObject& number(const char* key, long long value) {
        name(key);
        out_ += std::to_string(value);
        return *this;
    }
    // Used where a value is unknown, such as PGA for another session's row.
    JsonObject& null(const char* key) {
        name(key);
        out_ += "null";
        return *this;
    }
    std::string str() const { return out_ + "}"; }

  private:
    void name(const char* key) {
        // Only "{" is present before the first key (size 1), so the first key gets no leading
        // comma and every later key does.
        out_ += out_.size() > 1 ? ",\"" : "\"";
        out_ += key;
        out_ += "\":";
    }
    std::string out_ = "{";
};

// Joins items that are already JSON texts. An empty list gives "[]", which json_each reads as no
// rows.
std::string jsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const std::string& item : items) {
        if (out.size() > 1) out += ',';
        out += item;
    }
    return out + "]";
}

// A text cut to a column's width in bytes, never inside a UTF-8 character.
std::string clipped(std::string text, std::size_t maxBytes) {
    // A text within the limit is returned whole.
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    // Starting at the first byte that is cut off, steps back over continuation bytes (10xxxxxx) so
    // that a partial character is dropped whole. For example, "ab" followed by a two-byte é, with
    // maxBytes 3: byte 3 is a continuation byte, end becomes 2, and the result is "ab".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// A made-up address, as V$SESSION.SADDR and V$PROCESS.ADDR show one.
std::string address(unsigned long long base, int sid) {
    // 16 upper-case hex digits plus the terminating NUL. Each SID moves the address by 0x1000, so
    // SID 3 gives base + 0x3000. The views turn this text into RAW with ORA_HEXTORAW.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llX", base + static_cast<unsigned long long>(sid) * 0x1000ULL);
    return buffer;
}

long long pragmaNumber(sqlite3* db, const char* pragma) {
    Statement query(db, std::string("PRAGMA ") + pragma);
    return query.step() ? query.integer(0) : 0;
}

// Memory held by one connection: its page cache, schema and statements.
long long connectionMemory(sqlite3* db) {
    long long total = 0;
    // Sums the current values and ignores the high-water marks. The reset flag 0 leaves them
    // untouched. A status call that fails adds nothing.
    for (int what : {SQLITE_DBSTATUS_CACHE_USED, SQLITE_DBSTATUS_SCHEMA_USED, SQLITE_DBSTATUS_STMT_USED}) {
        int current = 0, highwater = 0;
        if (sqlite3_db_status(db, what, &current, &highwater, 0) == SQLITE_OK) total += current;
    }
    return total;
}

std::string databaseFile(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    // An empty text when SQLite gives no name for the main database.
    return file ? file : "";
}

std::string sessionRows(sqlite3* db, long long ownSid) {
    std::vector<std::string> rows;
    // The registry is opened on the database file, so it lists sessions of every process using
    // that file, not only this connection's.
    for (const SessionRecord& s : SessionRegistry(databaseFile(db)).liveSessions()) {
        // A row is the reader's own only when both the SID and the process id match.
        const bool self = s.sid == ownSid && s.processId == currentProcessId();
        JsonObject row;
        row.text("SADDR", address(0x000000007A000000ULL, s.sid))
            .number("SID", s.sid)
            .number("SERIAL", s.serial)
            .number("AUDSID", s.auditSessionId)
            .text("PADDR", address(0x000000007B000000ULL, s.sid))
            .number("USER_ID", s.userId)
            .text("USERNAME", s.username)
            .text("SCHEMANAME", s.schemaName)
            .text("OSUSER", clipped(s.osUser, 30))
            .text("PROCESS", std::to_string(s.processId))
            .text("MACHINE", clipped(s.machine, 64))
            .text("TERMINAL", clipped(s.terminal, 30))
            .text("PROGRAM", clipped(s.program, 48))
            .text("SERVER_USER", clipped(s.osUser, 15))
            .text("SERVER_PROGRAM", clipped(s.program + "@" + s.machine, 48))
            .text("LOGON_TIME", s.logonTime)
            .number("SELF", self ? 1 : 0);
        // Only this connection's memory can be measured here, so other sessions get a JSON null.
        if (self)
            row.number("PGA", connectionMemory(db));
        else
            row.null("PGA");
        rows.push_back(row.str());
    }
    return jsonArray(rows);
}

struct Platform {
    int id;
    const char* name;
    const char* system;
};

// Chosen at compile time. The system field is not read in this file.
Platform buildPlatform() {
#if defined(_WIN32)
    return {12, "Microsoft Windows x86 64-bit", "64-bit Windows"};
#elif defined(__APPLE__)
    return {21, "Apple Mac OS (x86-64)", "macOS"};
#else
    return {13, "Linux x86 64-bit", "Linux"};
#endif
}

std::string databaseRows(sqlite3* db) {
    const Platform platform = buildPlatform();
    // One row. SCN is schema_version, the same value V$DATAFILE reports.
    return jsonArray({JsonObject()
                          .number("SCN", pragmaNumber(db, "schema_version"))
                          .number("PLATFORM_ID", platform.id)
                          .text("PLATFORM_NAME", platform.name)
                          .str()});
}

// The local time a file was last written, as a canonical DATE text.
std::string lastWritten(const std::string& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    // Any failure, including an empty name, gives empty text, which JsonObject writes as null, so
    // CHECKPOINT_TIME reads NULL.
    if (error) return {};
    // file_clock has no fixed epoch, so the time is converted to system_clock before it becomes a
    // time_t.
    const auto system = std::chrono::file_clock::to_sys(written);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    std::tm local{};
#ifdef _WIN32
    // The re-entrant forms, because several connections may be reading the views at once.
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    char buffer[32];
    // "YYYY-MM-DD HH:MM:SS" is 19 characters, well within the buffer.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

std::string fileRows(sqlite3* db) {
    const std::string file = databaseFile(db);
    // One row for the main database file: its page size and page count serve as BLOCK_SIZE and
    // BLOCKS.
    return jsonArray({JsonObject()
                          .text("NAME", file)
                          .number("BLOCK_SIZE", pragmaNumber(db, "page_size"))
                          .number("BLOCKS", pragmaNumber(db, "page_count"))
                          .number("SCN", pragmaNumber(db, "schema_version"))
                          .text("CHECKPOINT_TIME", lastWritten(file))
                          .str()});
}

// The banners of V$VERSION: one, for the release this engine speaks.
std::string bannerText() {
    // The engine name, release name and release number, followed by " - Production".
    return std::string(kEngineName) + " " + kOracleReleaseName + " Release " + kOracleRelease +
           " - Production";
}

// The banner alone: what the single column of V$VERSION in a database made
// before the view had the columns of the release it names reads.
std::string versionRows() {
    // Returns an array of one bare JSON string instead of an object, so json_each's value is the
    // banner itself.
    std::string quoted;
    appendJsonString(quoted, clipped(bannerText(), 80));
    return jsonArray({quoted});
}

// The one row of V$VERSION and PRODUCT_COMPONENT_VERSION.
std::string releaseRows() {
    const std::string banner = bannerText();
    // Each text is clipped to the width its view column declares (80, or 160 for BANNER_FULL).
    // BANNER_FULL adds a second line after a newline.
    return jsonArray({JsonObject()
                          .text("BANNER", clipped(banner, 80))
                          .text("BANNER_FULL", clipped(banner + "\nVersion " + kOracleRelease, 160))
                          .text("PRODUCT", clipped(std::string(kEngineName) + " " + kOracleReleaseName, 80))
                          .text("VERSION", kOracleRelease)
                          .str()});
}

// ORA_FIXED_ROWS(kind [, own_sid]): the rows of a dynamic view as a JSON
// array, for json_each().
void fixedRowsFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    try {
        const unsigned char* raw = sqlite3_value_text(argv[0]);
        // A NULL kind becomes empty text and so falls through to "[]".
        const std::string kind = raw ? reinterpret_cast<const char*>(raw) : "";
        sqlite3* db = sqlite3_context_db_handle(context);
        std::string json;
        if (kind == "SESSIONS")
            json = sessionRows(db, argc > 1 ? sqlite3_value_int64(argv[1]) : 0);
        else if (kind == "DATABASE")
            json = databaseRows(db);
        else if (kind == "FILES")
            json = fileRows(db);
        else if (kind == "VERSION")
            json = versionRows();
        else if (kind == "RELEASE")
            json = releaseRows();
        else
            json = "[]";
        // SQLITE_TRANSIENT makes SQLite copy the text before json is destroyed at the end of the
        // block.
        sqlite3_result_text(context, json.c_str(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
    } catch (const oracle::OracleError& e) {
        sqlite3_result_error(context, e.message().c_str(), -1);
    } catch (const std::exception& e) {
        const std::string message =
            "ORA-00600: internal error code, arguments: [fixed views], [" + std::string(e.what()) + "]";
        sqlite3_result_error(context, message.c_str(), -1);
    }
}

// True when every dynamic view and the DBID are in the catalog.
bool complete(sqlite3* db) {
    // Incomplete when any view is missing from SYS, when there is no DBID, or when the stored
    // release differs from this engine's. Any of these makes ensureDynamicViews write.
    Catalog catalog(db);
    for (const DynamicView& view : dynamicViews()) {
        if (!catalog.findObject("SYS", view.name)) return false;
    }
    return catalog_sql::queryText(db, "SELECT VALUE$ FROM \"SYS.PROPS$\" WHERE NAME = 'DBID'").has_value() &&
           catalog_sql::queryText(db, "SELECT VALUE$ FROM \"SYS.PROPS$\" WHERE NAME = 'NLS_RDBMS_VERSION'") ==
               std::optional<std::string>(kOracleRelease);
}

long long newDatabaseId() {
    std::random_device device;
    // The id is drawn uniformly from 100000000 to 4294967294, both ends included.
    std::uniform_int_distribution<long long> pick(100000000LL, 4294967294LL);
    return pick(device);
}

}  // namespace

// Skips views that already exist, so repeated calls add only what is missing. For each new view it
// writes, in order: the physical view, its OBJ$ row, its COL$ rows, its VIEW$ text and, when
// absent, its PUBLIC synonym. It opens no transaction of its own.
void createDynamicViews(sqlite3* db) {
    Catalog catalog(db);
    for (const DynamicView& view : dynamicViews()) {
        if (catalog.findObject("SYS", view.name)) continue;
        std::string columnList;
        for (const auto& column : view.columns)
            columnList += (columnList.empty() ? "" : ", ") + quoteIdentifier(column.first);
        exec(db, "CREATE VIEW " + quoteIdentifier(physicalName("SYS", view.name)) + " (" + columnList +
                     ") AS " + view.select);
        const long long id = catalog_internal::insertObject(catalog, "SYS", view.name, "VIEW",
                                                            catalog_internal::kTableNamespace, false, false);
        // The pre-increment numbers columns from 1.
        int position = 0;
        for (const auto& [name, type] : view.columns) {
            ColumnDesc column = describeDataType(type);
            column.name = name;
            catalog_internal::insertColumn(catalog, id, ++position, column);
        }
        Statement text(db, "INSERT INTO \"SYS.VIEW$\" (OBJ_ID, TEXT, READ_ONLY) VALUES (?1, ?2, 'N')");
        text.bind(1, id).bind(2, view.select).run();
        // An existing PUBLIC object with that name is left in place, with no synonym added.
        if (!catalog.findObject("PUBLIC", view.publicName)) {
            catalog_internal::insertSynonym(catalog, "PUBLIC", view.publicName, "SYS", view.name);
        }
    }
    // A new random id is drawn on every call. OR IGNORE makes a conflicting insert leave the table
    // as it is instead of failing.
    Statement dbid(db, "INSERT OR IGNORE INTO \"SYS.PROPS$\" (NAME, VALUE$) VALUES ('DBID', ?1)");
    dbid.bind(1, std::to_string(newDatabaseId())).run();
    // A database made by an engine of another release reports this one's.
    Statement release(db, "UPDATE \"SYS.PROPS$\" SET VALUE$ = ?1 WHERE NAME = 'NLS_RDBMS_VERSION'");
    release.bind(1, kOracleRelease).run();
}

void ensureDynamicViews(sqlite3* db) {
    // This check runs without a transaction, so a complete database takes no write lock.
    if (complete(db)) return;
    // IMMEDIATE takes the write lock at once, so the writes in createDynamicViews cannot meet a
    // busy error partway. Masking with 0xff reduces extended codes such as SQLITE_BUSY_SNAPSHOT to
    // SQLITE_BUSY.
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Another session writing: a later logon adds the views.
    if ((rc & 0xff) == SQLITE_BUSY) return;
    if (rc != SQLITE_OK) throw catalog_sql::errorFrom(db);
    try {
        createDynamicViews(db);
        exec(db, "COMMIT");
    } catch (...) {
        // Rolls back the views, catalog rows and property changes of the failed attempt together,
        // then rethrows.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void registerDynamicViewFunctions(sqlite3* db) {
    // SQLite registers a function separately for each argument count, so both the one-argument and
    // the two-argument forms must be installed. No user data is passed; the function finds its
    // connection through the context.
    for (int arguments : {1, 2}) {
        sqlite3_create_function_v2(db, "ORA_FIXED_ROWS", arguments, SQLITE_UTF8, nullptr, fixedRowsFunction,
                                   nullptr, nullptr, nullptr);
    }
}

}  // namespace orv::localdb
