// Session information (USER, UID, USERENV, SYS_CONTEXT), ROWID, RAW and the
// remaining functions (SYS_GUID, VSIZE, EMPTY_BLOB, EMPTY_CLOB, time zones).

#include <cstring>
#include <string>

#include "localdb/functions/date_format.h"
#include "localdb/functions/number_format.h"
#include "localdb/functions/scalar_function_bodies.h"
#include "localdb/sql/rowid.h"

namespace orv::localdb::sqlfn {

namespace {

// Joins the session's NLS language and territory with an underscore and adds a fixed character-set
// suffix; AMERICAN and AMERICA give "AMERICAN_AMERICA.AL32UTF8".
std::string languageText(const SessionState& s) {
    return s.nls.language + "_" + s.nls.territory + ".AL32UTF8";
}

// Three languages map to fixed codes. Any other language gives the first two letters of its
// upper-cased name, or the whole name if it is shorter; FRENCH gives "FR".
std::string languageAbbreviation(const SessionState& s) {
    const std::string language = upperAscii(s.nls.language);
    if (language == "SPANISH") return "E";
    if (language == "AMERICAN") return "US";
    if (language == "ENGLISH") return "GB";
    return language.substr(0, 2);
}

// Only the user named exactly SYS counts, with a case-sensitive comparison.
bool isDba(const SessionState& s) {
    return s.user == "SYS";
}

}  // namespace

// Session information.

void fnUser(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, session(ctx).user);
}

void fnUid(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, session(ctx).userId);
}

// A null parameter is an error here, whereas SYS_CONTEXT returns null for null arguments. The
// parameter is trimmed and upper-cased before matching, so ' sid ' selects SID. ENTRYID and
// INSTANCE give the fixed values 0 and 1.
void fnUserenv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const SessionState& s = session(ctx);
    if (isNull(argv[0])) fail(2003, "invalid USERENV parameter");
    const std::string p = trimmedUpper(TextArg(argv[0], s.nls, false).str());
    if (p == "SESSIONID") return sqlite3_result_int64(ctx, s.sessionId);
    if (p == "SID") return sqlite3_result_int(ctx, s.sid);
    if (p == "TERMINAL") return resultText(ctx, s.terminal);
    if (p == "LANGUAGE") return resultText(ctx, languageText(s));
    if (p == "LANG") return resultText(ctx, languageAbbreviation(s));
    if (p == "ISDBA") return resultText(ctx, isDba(s) ? "TRUE" : "FALSE");
    if (p == "CLIENT_INFO") return resultText(ctx, s.clientInfo);
    if (p == "ENTRYID") return sqlite3_result_int(ctx, 0);
    if (p == "INSTANCE") return sqlite3_result_int(ctx, 1);
    if (p == "SCHEMAID") return sqlite3_result_int(ctx, s.userId);
    // A parameter not matched above raises ORA-02003.
    fail(2003, "invalid USERENV parameter");
}

// Every result here is text, numbers included, unlike USERENV. A namespace other than USERENV, or
// a null argument, gives null rather than an error.
void fnSysContext(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const SessionState& s = session(ctx);
    if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(ctx);
    const std::string ns = trimmedUpper(TextArg(argv[0], s.nls, false).str());
    const std::string a = trimmedUpper(TextArg(argv[1], s.nls, false).str());
    if (ns != "USERENV") return sqlite3_result_null(ctx);
    // CURRENT_SCHEMA falls back to the login user while no schema has been set for the session.
    const std::string schema = s.currentSchema.empty() ? s.user : s.currentSchema;
    if (a == "SESSION_USER" || a == "CURRENT_USER" || a == "AUTHENTICATED_IDENTITY")
        return resultText(ctx, s.user);
    if (a == "CURRENT_SCHEMA") return resultText(ctx, schema);
    if (a == "SESSION_USERID" || a == "CURRENT_USERID" || a == "CURRENT_SCHEMAID")
        return resultText(ctx, std::to_string(s.userId));
    if (a == "SESSIONID") return resultText(ctx, std::to_string(s.sessionId));
    if (a == "SID") return resultText(ctx, std::to_string(s.sid));
    if (a == "TERMINAL") return resultText(ctx, s.terminal);
    if (a == "HOST" || a == "SERVER_HOST") return resultText(ctx, s.host);
    if (a == "OS_USER") return resultText(ctx, s.osUser);
    if (a == "MODULE") return resultText(ctx, s.program);
    if (a == "CLIENT_INFO") return resultText(ctx, s.clientInfo);
    if (a == "DB_NAME" || a == "DB_UNIQUE_NAME" || a == "SERVICE_NAME")
        return resultText(ctx, s.databaseName);
    if (a == "INSTANCE_NAME") return resultText(ctx, s.instanceName);
    if (a == "INSTANCE") return resultText(ctx, "1");
    if (a == "LANGUAGE") return resultText(ctx, languageText(s));
    if (a == "LANG") return resultText(ctx, languageAbbreviation(s));
    if (a == "ISDBA") return resultText(ctx, isDba(s) ? "TRUE" : "FALSE");
    if (a == "NLS_DATE_FORMAT") return resultText(ctx, s.nls.dateFormat);
    if (a == "NLS_DATE_LANGUAGE") return resultText(ctx, s.nls.dateLanguage);
    if (a == "NLS_TERRITORY") return resultText(ctx, s.nls.territory);
    if (a == "NLS_CURRENCY") return resultText(ctx, s.nls.currency);
    if (a == "NLS_CALENDAR") return resultText(ctx, s.nls.calendar);
    if (a == "NLS_SORT") return resultText(ctx, s.nls.sort);
    // These three answers are fixed text that does not depend on the session.
    if (a == "AUTHENTICATION_METHOD") return resultText(ctx, "PASSWORD");
    if (a == "IP_ADDRESS") return resultText(ctx, "127.0.0.1");
    if (a == "NETWORK_PROTOCOL") return resultText(ctx, "beq");
    // Recognized attributes that have no value here give null. An unknown attribute raises
    // ORA-02003 below instead.
    if (a == "ACTION" || a == "CLIENT_IDENTIFIER" || a == "DB_DOMAIN" || a == "PROXY_USER" ||
        a == "PROXY_USERID" || a == "EXTERNAL_NAME" || a == "BG_JOB_ID" || a == "FG_JOB_ID")
        return sqlite3_result_null(ctx);
    fail(2003, "invalid USERENV parameter");
}

// ROWID, RAW and miscellany.

void fnRowid(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // If either argument is null, the result is null. Both arguments are converted to integers
    // before encoding.
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, encodeRowid(toInteger(argv[0]), toInteger(argv[1])));
}

void fnRowidRow(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    // Only text values are decoded. A number or blob is rejected with ORA-01410 before decodeRowid
    // sees it.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) fail(1410, "invalid ROWID");
    sqlite3_result_int64(ctx, decodeRowid(rawText(argv[0])).rowid);
}

void fnRowidObject(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) fail(1410, "invalid ROWID");
    sqlite3_result_int64(ctx, decodeRowid(rawText(argv[0])).objectId);
}

void fnCharToRowid(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    const TextArg t(argv[0], session(ctx).nls, false);
    // The decoded value is not used, and the text is returned exactly as given, not re-encoded.
    decodeRowid(t.str());
    resultText(ctx, t.str());
}

void fnRawToHex(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    // A blob is hex-encoded from its raw bytes. Any other type is first converted to text under
    // the session's NLS settings, and the bytes of that text are encoded.
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB)
        return resultText(ctx, hexOf(sqlite3_value_blob(argv[0]), sqlite3_value_bytes(argv[0])));
    const TextArg t(argv[0], session(ctx).nls, false);
    resultText(ctx, hexOf(t.str().data(), static_cast<int>(t.str().size())));
}

void fnHexToRaw(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    // A blob argument is returned unchanged.
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) return sqlite3_result_value(ctx, argv[0]);
    const TextArg t(argv[0], session(ctx).nls, false);
    std::string_view hex = t.str();
    std::string bytes;
    const auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        fail(1465, "invalid hex number");
    };
    std::size_t i = 0;
    // For an odd-length string, the first digit alone forms the first byte: "ABC" gives the bytes
    // 0x0A and 0xBC. Every later pair forms one byte, high digit first. An empty string gives an
    // empty blob.
    if (hex.size() % 2 == 1) bytes += static_cast<char>(digit(hex[i++]));
    for (; i < hex.size(); i += 2)
        bytes += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
    sqlite3_result_blob(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void fnSysGuid(sqlite3_context* ctx, int, sqlite3_value**) {
    unsigned char bytes[16];
    // Sixteen bytes from SQLite's random generator; SQLITE_TRANSIENT makes SQLite copy the stack
    // buffer before this function returns.
    sqlite3_randomness(sizeof bytes, bytes);
    sqlite3_result_blob(ctx, bytes, sizeof bytes, SQLITE_TRANSIENT);
}

void fnConnectByStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The first argument counts as linked when it is neither null nor zero. A linked row whose
    // second argument is positive raises ORA-01436; otherwise the result is 1 if linked and 0 if
    // not.
    const bool linked = sqlite3_value_type(argv[0]) != SQLITE_NULL && sqlite3_value_int64(argv[0]) != 0;
    if (linked && sqlite3_value_int64(argv[1]) > 0) fail(1436, "CONNECT BY loop in user data");
    sqlite3_result_int(ctx, linked ? 1 : 0);
}

// ORA__ROW_COUNT_CHECK(rows, value): the value, while a subquery that must
// give one row has given no more (ORA-01427).
void fnSingleRow(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The first argument is the row count so far. A count of 0 or 1 passes the second argument
    // through unchanged.
    if (sqlite3_value_int64(argv[0]) > 1) fail(1427, "single-row subquery returns more than one row");
    sqlite3_result_value(ctx, argv[1]);
}

void fnVsize(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0])) return sqlite3_result_null(ctx);
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            // A number counts one byte plus one byte for every two digits of its printed text,
            // rounded up: 12345 has five digits and gives 1 + 3 = 4. Every digit in the text is
            // counted, zeros included.
            const std::string digits = numberToText(toDouble(argv[0]));
            std::size_t significant = 0;
            for (char c : digits)
                if (c >= '0' && c <= '9') ++significant;
            return sqlite3_result_int64(ctx, 1 + static_cast<long long>((significant + 1) / 2));
        }
        case SQLITE_BLOB:
            return sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
        default:
            // A date value whose text is 19 bytes long reports 7; a date text of any other length
            // reports 11. Other text reports its byte count.
            if (isDateValue(argv[0])) return sqlite3_result_int(ctx, rawText(argv[0]).size() == 19 ? 7 : 11);
            return sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
    }
}

void fnEmptyBlob(sqlite3_context* ctx, int, sqlite3_value**) {
    // A zero-length blob, which is not the same as null.
    sqlite3_result_zeroblob(ctx, 0);
}

void fnEmptyClob(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_null(ctx);
}

void fnTimeZone(sqlite3_context* ctx, int, sqlite3_value**) {
    // The result is the fixed text +00:00 for every session.
    resultText(ctx, "+00:00");
}

}  // namespace orv::localdb::sqlfn
