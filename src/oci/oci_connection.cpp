/*
 * Runs statements through the run-time-loaded client. logOn loads the client, allocates handles,
 * attaches, begins the session (changing an expired password when one is given), then sets the
 * session formats and reads the user name. execute prepares, binds only the placeholders the text
 * holds, and executes. For a query it hands the statement to fetchRows, which either fills a
 * ResultSet or streams to the sink that executeStreaming installs. Otherwise it reads the row
 * count and, for PL/SQL, writes OUT values back. Failures become OracleError through lastError,
 * raise and check, and callsRunning_ lets cancel break only while a call is in flight.
 */
#include "oci/oci_connection.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>
#include <utility>

#include "oci/error_position.h"
#include "oci/oracle_date.h"
#include "oci/sql_words.h"
#include "oci/statement_command.h"

namespace orv::oci {

using oracle::BindVariable;
using oracle::FieldInfo;
using oracle::FieldType;
using oracle::OracleError;
using oracle::ResultSet;
using oracle::StatementResult;

namespace {

// The dates and numbers of a session look as on the local database.
constexpr const char* kSessionFormats =
    "ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MON-RR' NLS_DATE_LANGUAGE = 'SPANISH' "
    "NLS_TIMESTAMP_FORMAT = 'DD-MON-RR HH24:MI:SSXFF' NLS_TIMESTAMP_TZ_FORMAT = 'DD-MON-RR HH24:MI:SSXFF "
    "TZR' "
    "NLS_NUMERIC_CHARACTERS = '.,'";

// The most a PL/SQL block can return in a string OUT value.
constexpr std::size_t kPlsqlStringCapacity = 32767;
// The buffers of one array fetch stay under this many bytes.
constexpr std::size_t kFetchBufferBytes = 8u << 20;

// Success with info counts as success here. Callers that care about the diagnostic test for
// OCI_SUCCESS_WITH_INFO themselves.
bool succeeded(sword status) {
    return status == OCI_SUCCESS || status == OCI_SUCCESS_WITH_INFO;
}

// The process's one environment: threaded, all text in AL32UTF8.
OCIEnv* environment(const ClientFunctions& f) {
    // The first caller creates the environment and later callers get the same one, for every
    // connection. A failed creation leaves env null, so the next call tries again.
    static std::mutex mutex;
    static OCIEnv* env = nullptr;
    std::lock_guard lock(mutex);
    if (env) return env;
    OCIEnv* created = nullptr;
    sword status = f.envNlsCreate(&created, OCI_THREADED | OCI_OBJECT, nullptr, nullptr, nullptr, nullptr, 0,
                                  nullptr, AL32UTF8, AL32UTF8);
    if (!succeeded(status) || !created) {
        std::string detail;
        // No error handle exists yet, so the diagnostic is read from the environment handle
        // itself, and only if one was returned.
        if (created) {
            sb4 code = 0;
            OraText buffer[2048] = {};
            f.errorGet(created, 1, nullptr, &code, buffer, sizeof buffer, OCI_HTYPE_ENV);
            // The buffer starts zeroed, so the text stops at a terminator even when errorGet
            // writes nothing.
            detail = ": " + std::string(reinterpret_cast<char*>(buffer));
        }
        throw OracleError(0,
                          "No se ha podido crear el entorno del cliente de Oracle (" + f.path + ")" + detail);
    }
    env = created;
    return env;
}

std::string trimmedMessage(const OraText* text) {
    std::string message(reinterpret_cast<const char*>(text));
    // Server messages end with a newline, and sometimes with trailing spaces or a carriage return.
    // These are stripped.
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ' || message.back() == '\r'))
        message.pop_back();
    return message;
}

// Drops an incomplete UTF-8 sequence that a truncated value ends with.
std::size_t completeUtf8Length(const char* text, std::size_t size) {
    // Walks back over continuation bytes to the lead byte, then keeps the tail only if it is
    // complete. Example: bytes E2 82 (size 2): start becomes 1, the lead E2 needs 3 bytes, only 2
    // are present, so the result is 0. Bytes C3 A9: the lead needs 2 and 2 are there, so the size
    // stays 2. A text made only of continuation bytes is returned unchanged.
    std::size_t start = size;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0) return size;
    unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return size - (start - 1) >= needed ? size : start - 1;
}

// Counts a call in flight for cancel(). The destructor also runs when the call throws, so the
// count falls back on every exit.
struct CallScope {
    std::atomic<int>& running;
    explicit CallScope(std::atomic<int>& r) : running(r) { ++running; }
    ~CallScope() { --running; }
};

// Interval columns count as Varchar2 because they are shown as their text. NTY, REF, JSON and any
// other code not listed give Unknown.
FieldType fieldTypeOf(ub2 sqlType) {
    switch (sqlType) {
        case SQLT_NUM:
        case SQLT_IBFLOAT:
        case SQLT_IBDOUBLE:
            return FieldType::Number;
        case SQLT_CHR:
            return FieldType::Varchar2;
        case SQLT_AFC:
            return FieldType::Char;
        case SQLT_DAT:
        case SQLT_DATE:
            return FieldType::Date;
        case SQLT_TIMESTAMP:
        case SQLT_TIMESTAMP_TZ:
        case SQLT_TIMESTAMP_LTZ:
            return FieldType::Timestamp;
        case SQLT_INTERVAL_YM:
        case SQLT_INTERVAL_DS:
            return FieldType::Varchar2;
        case SQLT_CLOB:
            return FieldType::Clob;
        case SQLT_BLOB:
        case SQLT_BFILE:
            return FieldType::Blob;
        case SQLT_BIN:
            return FieldType::Raw;
        case SQLT_LNG:
        case SQLT_LBI:
            return FieldType::Long;
        case SQLT_RDD:
        case SQLT_RID:
            return FieldType::RowId;
        default:
            return FieldType::Unknown;
    }
}

// How one select-list column is fetched.
enum class Fetched { Text, Locator, TypeName };

// Text columns hold one batch of values, each `width` bytes long, in data. Locator columns hold
// one locator per row. Both get per-row indicators, lengths and codes. TypeName columns get no
// buffers at all.
struct Column {
    FieldInfo info;
    ub2 sqlType = 0;
    Fetched fetched = Fetched::Text;
    std::size_t width = 0;  // bytes per value of a text define, with its terminator
    std::string typeName;   // object and other types shown by name
    std::vector<char> data;
    std::vector<sb2> indicators;
    std::vector<ub2> lengths;
    std::vector<ub2> codes;
    std::vector<OCILobLocator*> locators;
};

// The bytes one text value may need, terminator included. Example: VARCHAR2(10 CHAR) gives 10*4+1
// = 41, and RAW(16) gives 16*2+1 = 33 because it comes back as hex. A CLOB with the default limit
// gives 32769. The limit is capped at 65534 so the width still fits the ub2 length each row
// reports.
std::size_t textWidth(ub2 sqlType, ub2 dataSize, ub2 charSize, unsigned lobLimit) {
    switch (sqlType) {
        case SQLT_CHR:
        case SQLT_AFC:
            // AL32UTF8 takes up to 4 bytes a character, whatever the database's set.
            return std::size_t(charSize > 0 ? charSize : dataSize) * 4 + 1;
        case SQLT_BIN:
            return std::size_t(dataSize) * 2 + 1;
        case SQLT_RDD:
        case SQLT_RID:
            return 4001;
        case SQLT_LNG:
        case SQLT_LBI:
        case SQLT_CLOB:
            return std::min<std::size_t>(lobLimit, 65534) + 1;
        case SQLT_TIMESTAMP_TZ:
        case SQLT_TIMESTAMP_LTZ:
            return 129;
        default:
            return 81;  // numbers, dates, timestamps, intervals, booleans
    }
}

}  // namespace

// The attached and begun flags let the destructor undo only the steps that finished. breakErr is
// kept apart so a break from another thread does not use the error handle of the call it
// interrupts.
struct OciConnection::Handles {
    OCIEnv* env = nullptr;
    OCIError* err = nullptr;
    OCIError* breakErr = nullptr;  // used only by cancel()
    OCIServer* server = nullptr;
    OCISvcCtx* svc = nullptr;
    OCISession* session = nullptr;
    bool attached = false;
    bool begun = false;
};

// A prepared statement, released when it goes.
class OciConnection::Statement {
  public:
    // Releasing in the destructor frees the statement on every path out of execute, including the
    // throws from raise.
    Statement(const ClientFunctions& f, OCIError* err) : f_(f), err_(err) {}
    ~Statement() {
        if (stmt) f_.stmtRelease(stmt, err_, nullptr, 0, OCI_DEFAULT);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    OCIStmt* stmt = nullptr;

  private:
    const ClientFunctions& f_;
    OCIError* err_;
};

// Only stores the client and the options. No handle exists until attachAndBegin runs.
OciConnection::OciConnection(const ClientFunctions& client, DriverOptions options)
    : f_(client), options_(std::move(options)), h_(std::make_unique<Handles>()) {}

// The connection is owned before attachAndBegin runs, so a throw part-way through frees whatever
// handles were already allocated.
std::unique_ptr<OciConnection> OciConnection::logOn(const oracle::LogonParams& params,
                                                    DriverOptions options) {
    const ClientFunctions& client = loadClient();
    std::unique_ptr<OciConnection> connection(new OciConnection(client, std::move(options)));
    connection->attachAndBegin(params);
    connection->afterLogOn();
    return connection;
}

// Undoes the logon in reverse. Uncommitted work is rolled back before the session ends, and the
// main error handle is freed last because the detach still reports through it.
OciConnection::~OciConnection() {
    Handles& h = *h_;
    if (h.begun) {
        f_.transRollback(h.svc, h.err, OCI_DEFAULT);
        f_.sessionEnd(h.svc, h.err, h.session, OCI_DEFAULT);
    }
    if (h.session) f_.handleFree(h.session, OCI_HTYPE_SESSION);
    if (h.attached) f_.serverDetach(h.server, h.err, OCI_DEFAULT);
    if (h.server) f_.handleFree(h.server, OCI_HTYPE_SERVER);
    if (h.svc) f_.handleFree(h.svc, OCI_HTYPE_SVCCTX);
    if (h.breakErr) f_.handleFree(h.breakErr, OCI_HTYPE_ERROR);
    if (h.err) f_.handleFree(h.err, OCI_HTYPE_ERROR);
}

void OciConnection::attachAndBegin(const oracle::LogonParams& params) {
    Handles& h = *h_;
    h.env = environment(f_);
    // Every handle comes from the shared environment. A failure names the handle type by its
    // number.
    auto allocate = [&](void** handle, ub4 type) {
        if (!succeeded(f_.handleAlloc(h.env, handle, type, 0, nullptr)))
            throw OracleError(
                0, "El cliente de Oracle no ha podido reservar un manejador de tipo " + std::to_string(type));
    };
    // The error handle comes first because every later call reports through it.
    allocate(reinterpret_cast<void**>(&h.err), OCI_HTYPE_ERROR);
    allocate(reinterpret_cast<void**>(&h.breakErr), OCI_HTYPE_ERROR);
    allocate(reinterpret_cast<void**>(&h.server), OCI_HTYPE_SERVER);
    allocate(reinterpret_cast<void**>(&h.svc), OCI_HTYPE_SVCCTX);
    allocate(reinterpret_cast<void**>(&h.session), OCI_HTYPE_SESSION);

    const std::string& db = params.database;
    check(f_.serverAttach(h.server, h.err, reinterpret_cast<const OraText*>(db.data()),
                          static_cast<sb4>(db.size()), OCI_DEFAULT));
    // Set right after the attach succeeds, so a throw in the later steps still leads the
    // destructor to detach.
    h.attached = true;
    check(f_.attrSet(h.svc, OCI_HTYPE_SVCCTX, h.server, 0, OCI_ATTR_SERVER, h.err));
    // Mutable copies, because attrSet takes a non-const pointer to the value.
    std::string user = params.username;
    std::string password = params.password;
    check(f_.attrSet(h.session, OCI_HTYPE_SESSION, user.data(), static_cast<ub4>(user.size()),
                     OCI_ATTR_USERNAME, h.err));
    check(f_.attrSet(h.session, OCI_HTYPE_SESSION, password.data(), static_cast<ub4>(password.size()),
                     OCI_ATTR_PASSWORD, h.err));
    check(f_.attrSet(h.svc, OCI_HTYPE_SVCCTX, h.session, 0, OCI_ATTR_SESSION, h.err));

    // A SYSDBA or SYSOPER logon picks the session mode and also adds the matching flag to the
    // password-change mode.
    ub4 mode = OCI_DEFAULT;
    ub4 changeMode = OCI_AUTH;
    if (params.connectAs == oracle::ConnectAs::SysDba) {
        mode = OCI_SYSDBA;
        changeMode |= OCI_CPW_SYSDBA;
    } else if (params.connectAs == oracle::ConnectAs::SysOper) {
        mode = OCI_SYSOPER;
        changeMode |= OCI_CPW_SYSOPER;
    }
    sword status = f_.sessionBegin(h.svc, h.err, h.session, OCI_CRED_RDBMS, mode);
    if (!succeeded(status)) {
        OracleError error = lastError(status);
        const std::string& newPassword = params.newPassword;
        // Rethrows unless all three hold: the password expired, a new password was given, and the
        // client has the change entry point.
        if (error.code() != kOraPasswordExpired || newPassword.empty() || !f_.passwordChange) throw error;
        check(f_.passwordChange(
            h.svc, h.err, reinterpret_cast<const OraText*>(user.data()), static_cast<ub4>(user.size()),
            reinterpret_cast<const OraText*>(password.data()), static_cast<ub4>(password.size()),
            reinterpret_cast<const OraText*>(newPassword.data()), static_cast<ub4>(newPassword.size()),
            changeMode));
    }
    // Reached after a normal session begin or a password change in OCI_AUTH mode, both of which
    // leave a started session.
    h.begun = true;
    connectAs_ = params.connectAs;
    // With an older client, or a timeout of 0, the service context gets no call timeout.
    if (options_.callTimeoutMs > 0 && f_.majorVersion >= 18) {
        ub4 timeout = options_.callTimeoutMs;
        check(f_.attrSet(h.svc, OCI_HTYPE_SVCCTX, &timeout, 0, OCI_ATTR_CALL_TIMEOUT, h.err));
    }
}

// The session formats must be set before any user query. user_ is set only when the query gives
// exactly one non-null row.
void OciConnection::afterLogOn() {
    std::vector<BindVariable> none;
    execute(kSessionFormats, none);
    StatementResult who = execute("SELECT USER FROM DUAL", none);
    if (who.rows && who.rows->rowCount() == 1 && !who.rows->isNull(0, 0))
        user_ = std::string(who.rows->raw(0, 0));
}

// Reads only the first diagnostic record of the main error handle. An empty message becomes one
// that names the status. An error line is computed only when statement text is passed.
OracleError OciConnection::lastError(int status, std::string_view sql, unsigned offset) {
    if (status == OCI_INVALID_HANDLE)
        return OracleError(0, "El cliente de Oracle ha recibido un manejador no válido");
    sb4 code = 0;
    OraText buffer[4096] = {};
    f_.errorGet(h_->err, 1, nullptr, &code, buffer, sizeof buffer, OCI_HTYPE_ERROR);
    std::string message = trimmedMessage(buffer);
    if (message.empty()) message = "Error del cliente de Oracle (estado " + std::to_string(status) + ")";
    return OracleError(code, message, sql.empty() ? 0 : errorLine(sql, offset, message));
}

// After a break the server returns ORA-01013. Resetting the service context then lets the
// connection be used again.
void OciConnection::raise(int status, std::string_view sql, unsigned offset) {
    OracleError error = lastError(status, sql, offset);
    if (error.code() == kOraUserRequestedCancel && f_.reset) f_.reset(h_->svc, h_->err);
    throw error;
}

void OciConnection::check(int status) {
    if (!succeeded(status)) raise(status);
}

// Does nothing when no call is running or the logon never got a service context. The break goes
// through breakErr, the error handle set aside for it.
void OciConnection::cancel() {
    if (callsRunning_.load() == 0 || !h_->svc) return;
    f_.breakCall(h_->svc, h_->breakErr);
}

// Counted as a running call, so cancel() can interrupt it.
void OciConnection::commit() {
    CallScope scope(callsRunning_);
    check(f_.transCommit(h_->svc, h_->err, OCI_DEFAULT));
}

void OciConnection::rollback() {
    CallScope scope(callsRunning_);
    check(f_.transRollback(h_->svc, h_->err, OCI_DEFAULT));
}

namespace {

// The buffer one bind variable is passed in and, for PL/SQL, read back from.
struct BindBuffer {
    // These values are pointed to by the bind and are read back after a PL/SQL execute. integer
    // and isDate choose which of them is bound.
    BindVariable* variable = nullptr;
    bool integer = false;
    sb8 number = 0;
    bool isDate = false;
    OracleDate date{};
    std::string text;
    sb2 indicator = 0;
    ub2 length = 0;
};

// Accepts only a text that is wholly an integer: "42" parses, while "4.2" and "42 " do not.
bool parseInteger(const std::string& text, sb8& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

StatementResult OciConnection::executeStreaming(const std::string& sql, std::vector<BindVariable>& binds,
                                                oracle::RowSink& sink) {
    // The sink stays installed only for this one call. Unhook clears it on every exit, including
    // when the statement is not a query.
    streamTo_ = &sink;
    struct Unhook {
        oracle::RowSink*& sink;
        ~Unhook() { sink = nullptr; }
    } unhook{streamTo_};
    return execute(sql, binds);
}

StatementResult OciConnection::execute(const std::string& sql, std::vector<BindVariable>& binds) {
    // Held until the result is built, so cancel() can break the prepare, the execute and the
    // fetches.
    CallScope scope(callsRunning_);
    Handles& h = *h_;
    Statement statement(f_, h.err);
    sword status =
        f_.stmtPrepare2(h.svc, &statement.stmt, h.err, reinterpret_cast<const OraText*>(sql.data()),
                        static_cast<ub4>(sql.size()), nullptr, 0, OCI_NTV_SYNTAX, OCI_DEFAULT);
    if (!succeeded(status)) raise(status, sql, 0);
    OCIStmt* stmt = statement.stmt;
    ub2 type = 0;
    check(f_.attrGet(stmt, OCI_HTYPE_STMT, &type, nullptr, OCI_ATTR_STMT_TYPE, h.err));
    const bool isQuery = type == OCI_STMT_SELECT;
    const bool isPlsql = type == OCI_STMT_BEGIN || type == OCI_STMT_DECLARE || type == OCI_STMT_CALL;

    // Only the placeholders the text holds are bound: the server refuses
    // names it does not know, and reports those left unbound (ORA-01008).
    std::vector<std::unique_ptr<BindBuffer>> buffers;
    // Each placeholder is matched by exact name, and when several variables share a name the first
    // wins. A placeholder with no variable is skipped and left for the server to report.
    for (const std::string& name : bindPlaceholders(sql)) {
        auto variable =
            std::find_if(binds.begin(), binds.end(), [&](const BindVariable& b) { return b.name == name; });
        if (variable == binds.end()) continue;
        auto buffer = std::make_unique<BindBuffer>();
        BindBuffer& b = *buffer;
        b.variable = &*variable;
        // An indicator of -1 passes a null, whatever the buffer holds.
        b.indicator = variable->value ? 0 : -1;
        // An integer variable binds as an integer only if it is null or its text parses fully;
        // otherwise it goes as text. Example: "42" is bound as the number 42, while "4.2" is bound
        // as text.
        b.integer = variable->type == BindVariable::Type::Integer &&
                    (!variable->value || parseInteger(*variable->value, b.number));
        // Dates travel in Oracle's own 7-byte form: their canonical text
        // would be read with the session's NLS_DATE_FORMAT.
        if (variable->type == BindVariable::Type::Date) {
            // A null date is bound as an empty date with indicator -1. A text that does not encode
            // gives nullopt and is bound as text instead.
            std::optional<OracleDate> encoded =
                variable->value ? encodeOracleDate(*variable->value) : OracleDate{};
            b.isDate = encoded.has_value();
            if (encoded) b.date = *encoded;
        }
        std::string placeholder = ":" + name;
        OCIBind* bind = nullptr;
        if (b.integer) {
            status = f_.bindByName(stmt, &bind, h.err, reinterpret_cast<const OraText*>(placeholder.data()),
                                   static_cast<sb4>(placeholder.size()), &b.number, sizeof b.number, SQLT_INT,
                                   &b.indicator, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
        } else if (b.isDate) {
            status = f_.bindByName(stmt, &bind, h.err, reinterpret_cast<const OraText*>(placeholder.data()),
                                   static_cast<sb4>(placeholder.size()), b.date.data(), sizeof b.date,
                                   SQLT_DAT, &b.indicator, nullptr, nullptr, 0, nullptr, OCI_DEFAULT);
        } else {
            // length counts the real bytes, up to 32767. For PL/SQL the buffer grows to 32767 so
            // an OUT value that long fits. The buffer never has 0 bytes. Example: "abc" gets 3
            // bytes in SQL and 32767 bytes in a PL/SQL block, with length 3 in both.
            b.text = variable->value.value_or("");
            b.length = static_cast<ub2>(std::min<std::size_t>(b.text.size(), kPlsqlStringCapacity));
            b.text.resize(std::max<std::size_t>(isPlsql ? kPlsqlStringCapacity : b.text.size(), 1));
            status = f_.bindByName(stmt, &bind, h.err, reinterpret_cast<const OraText*>(placeholder.data()),
                                   static_cast<sb4>(placeholder.size()), b.text.data(),
                                   static_cast<sb4>(b.text.size()), SQLT_CHR, &b.indicator, &b.length,
                                   nullptr, 0, nullptr, OCI_DEFAULT);
        }
        if (!succeeded(status)) raise(status);
        // Each buffer is held by a unique_ptr, so the addresses given to the client stay put as
        // the vector grows.
        buffers.push_back(std::move(buffer));
    }

    if (isQuery) {
        // Prefetching this many rows lets the first fetch be served without another round trip.
        ub4 prefetch = options_.fetchArraySize;
        check(f_.attrSet(stmt, OCI_HTYPE_STMT, &prefetch, 0, OCI_ATTR_PREFETCH_ROWS, h.err));
    }
    // A query runs with 0 iterations, so its rows come only through the fetches. Any other
    // statement runs once.
    status = f_.stmtExecute(h.svc, stmt, h.err, isQuery ? 0 : 1, 0, nullptr, nullptr, OCI_DEFAULT);
    if (!succeeded(status)) {
        ub2 offset = 0;
        // The error is read before the offset. The attrGet reports through the same error handle
        // and could otherwise replace the record.
        OracleError error = lastError(status);
        f_.attrGet(stmt, OCI_HTYPE_STMT, &offset, nullptr, OCI_ATTR_PARSE_ERROR_OFFSET, h.err);
        if (error.code() == kOraUserRequestedCancel && f_.reset) f_.reset(h.svc, h.err);
        throw error.withLine(errorLine(sql, offset, error.message()));
    }

    // Kind and command name come from the statement's text, and a query then overrides both.
    StatementCommand command = describeCommand(sql);
    StatementResult result;
    result.kind = command.kind;
    result.command = command.command;
    if (status == OCI_SUCCESS_WITH_INFO) result.warning = lastError(status);
    if (isQuery) {
        result.kind = StatementResult::Kind::Query;
        result.command = "SELECT";
        std::size_t rowCount = 0;
        // The sink is taken and cleared, so only this query streams.
        result.rows = fetchRows(stmt, std::exchange(streamTo_, nullptr), rowCount);
        result.rowsProcessed = static_cast<long long>(rowCount);
        return result;
    }
    ub4 rows = 0;
    check(f_.attrGet(stmt, OCI_HTYPE_STMT, &rows, nullptr, OCI_ATTR_ROW_COUNT, h.err));
    result.rowsProcessed = rows;
    // Only PL/SQL blocks write values back into the caller's variables: null resets the value, an
    // integer or date becomes its text, and any other value is copied with its returned length.
    if (isPlsql) {
        for (const auto& buffer : buffers) {
            BindVariable& v = *buffer->variable;
            if (buffer->indicator == -1)
                v.value.reset();
            else if (buffer->integer)
                v.value = std::to_string(buffer->number);
            else if (buffer->isDate)
                v.value = decodeOracleDate(buffer->date);
            else
                v.value = std::string(buffer->text.data(), buffer->length);
        }
    }
    return result;
}

}  // namespace orv::oci

namespace orv::oci {

// Describes every select-list column, sizes one batch of buffers within kFetchBufferBytes, defines
// them, then fetches batch by batch into the sink or a ResultSet. rowCount receives the number of
// rows delivered.
std::shared_ptr<ResultSet> OciConnection::fetchRows(OCIStmt* stmt, oracle::RowSink* sink,
                                                    std::size_t& rowCount) {
    Handles& h = *h_;
    ub4 count = 0;
    check(f_.attrGet(stmt, OCI_HTYPE_STMT, &count, nullptr, OCI_ATTR_PARAM_COUNT, h.err));
    std::vector<Column> columns(count);
    for (ub4 pos = 1; pos <= count; ++pos) {
        Column& c = columns[pos - 1];
        void* param = nullptr;
        check(f_.paramGet(stmt, OCI_HTYPE_STMT, h.err, &param, pos));
        ub2 dataSize = 0, charSize = 0;
        sb2 precision = 0;
        sb1 scale = 0;
        ub1 nullable = 1;
        OraText* name = nullptr;
        ub4 nameLength = 0;
        check(f_.attrGet(param, OCI_DTYPE_PARAM, &c.sqlType, nullptr, OCI_ATTR_DATA_TYPE, h.err));
        check(f_.attrGet(param, OCI_DTYPE_PARAM, &dataSize, nullptr, OCI_ATTR_DATA_SIZE, h.err));
        check(f_.attrGet(param, OCI_DTYPE_PARAM, &name, &nameLength, OCI_ATTR_NAME, h.err));
        check(f_.attrGet(param, OCI_DTYPE_PARAM, &precision, nullptr, OCI_ATTR_PRECISION, h.err));
        check(f_.attrGet(param, OCI_DTYPE_PARAM, &scale, nullptr, OCI_ATTR_SCALE, h.err));
        check(f_.attrGet(param, OCI_DTYPE_PARAM, &nullable, nullptr, OCI_ATTR_IS_NULL, h.err));
        // Only character columns report a length in characters. It takes priority over the byte
        // size for both the width and the column's size.
        if (c.sqlType == SQLT_CHR || c.sqlType == SQLT_AFC)
            check(f_.attrGet(param, OCI_DTYPE_PARAM, &charSize, nullptr, OCI_ATTR_CHAR_SIZE, h.err));
        c.info.name = name ? std::string(reinterpret_cast<char*>(name), nameLength) : std::string();
        c.info.type = fieldTypeOf(c.sqlType);
        c.info.size = charSize > 0 ? charSize : dataSize;
        c.info.precision = precision;
        c.info.scale = scale;
        c.info.nullable = nullable != 0;
        // BLOB and BFILE columns are fetched as locators. Every other type not named below, CLOB
        // included, is fetched as text.
        if (c.sqlType == SQLT_BLOB || c.sqlType == SQLT_BFILE) {
            c.fetched = Fetched::Locator;
        } else if (c.sqlType == SQLT_NTY || c.sqlType == SQLT_REF || c.sqlType == SQLT_RSET ||
                   c.sqlType == SQLT_JSON || c.sqlType == SQLT_VEC) {
            // No text form: every cell shows the column's type by name.
            c.fetched = Fetched::TypeName;
            OraText* typeName = nullptr;
            ub4 typeNameLength = 0;
            if (succeeded(f_.attrGet(param, OCI_DTYPE_PARAM, &typeName, &typeNameLength, OCI_ATTR_TYPE_NAME,
                                     h.err)) &&
                typeName && typeNameLength > 0)
                c.typeName = "(" + std::string(reinterpret_cast<char*>(typeName), typeNameLength) + ")";
            else
                c.typeName = "(tipo " + std::to_string(c.sqlType) + ")";
        } else {
            c.width = textWidth(c.sqlType, dataSize, charSize, options_.lobTextLimit);
        }
        // The parameter descriptor is freed as soon as its attributes have been read.
        f_.descriptorFree(param, OCI_DTYPE_PARAM);
    }

    // Each column costs its width plus a locator pointer and 8 bytes for its indicator, length and
    // code. batch is 8 MiB divided by the row's cost, kept between 1 and fetchArraySize. Example:
    // one CLOB column at the default limit on a 64-bit build costs 1+32769+8+8 = 32786, so the
    // batch is 255 rather than 256.
    std::size_t rowBytes = 1;
    for (const Column& c : columns)
        rowBytes += c.width + sizeof(void*) + 8;
    const ub4 batch = static_cast<ub4>(
        std::clamp<std::size_t>(kFetchBufferBytes / rowBytes, 1, std::max(1u, options_.fetchArraySize)));

    // Declared before any locator is allocated, so the locators are freed on every exit, even when
    // a later allocation throws. Null entries are skipped.
    struct LocatorRelease {
        const ClientFunctions& f;
        std::vector<Column>& columns;
        ~LocatorRelease() {
            for (Column& c : columns)
                for (OCILobLocator* l : c.locators)
                    if (l) f.descriptorFree(l, OCI_DTYPE_LOB);
        }
    } release{f_, columns};

    std::vector<FieldInfo> fields;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Column& c = columns[i];
        // Every column, TypeName ones included, appears in the result's fields.
        fields.push_back(c.info);
        if (c.fetched == Fetched::TypeName) continue;
        c.indicators.assign(batch, 0);
        c.lengths.assign(batch, 0);
        c.codes.assign(batch, 0);
        OCIDefine* define = nullptr;
        const ub4 pos = static_cast<ub4>(i + 1);
        if (c.fetched == Fetched::Locator) {
            c.locators.assign(batch, nullptr);
            for (OCILobLocator*& l : c.locators)
                if (!succeeded(
                        f_.descriptorAlloc(h.env, reinterpret_cast<void**>(&l), OCI_DTYPE_LOB, 0, nullptr)))
                    throw OracleError(0, "El cliente de Oracle no ha podido reservar un localizador de LOB");
            // The define gets the array of locator pointers, one element per row, each
            // sizeof(OCILobLocator*) long.
            check(f_.defineByPos(stmt, &define, h.err, pos, c.locators.data(), sizeof(OCILobLocator*),
                                 c.sqlType, c.indicators.data(), c.lengths.data(), c.codes.data(),
                                 OCI_DEFAULT));
        } else {
            // The client writes each row's value as null-terminated text into its own width-sized
            // slot.
            c.data.assign(c.width * batch, 0);
            check(f_.defineByPos(stmt, &define, h.err, pos, c.data.data(), static_cast<sb4>(c.width),
                                 SQLT_STR, c.indicators.data(), c.lengths.data(), c.codes.data(),
                                 OCI_DEFAULT));
        }
    }

    // The rows go to the sink one at a time, or are held in a result set.
    auto fetchInto = [&](auto& rows) {
        while (true) {
            // A success with info, such as a value cut to fit, is accepted here. Only a real error
            // throws.
            sword status = f_.stmtFetch2(stmt, h.err, batch, OCI_FETCH_NEXT, 0, OCI_DEFAULT);
            if (!succeeded(status) && status != OCI_NO_DATA) raise(status);
            ub4 fetched = 0;
            check(f_.attrGet(stmt, OCI_HTYPE_STMT, &fetched, nullptr, OCI_ATTR_ROWS_FETCHED, h.err));
            for (ub4 r = 0; r < fetched; ++r) {
                rows.beginRow();
                for (Column& c : columns) {
                    if (c.fetched == Fetched::TypeName) {
                        rows.appendValue(c.typeName);
                    } else if (c.indicators[r] == -1) {
                        rows.appendNull();
                    } else if (c.fetched == Fetched::Locator) {
                        ub8 length = 0;
                        // Each BLOB or BFILE cell costs one more call to read its length.
                        check(f_.lobGetLength2(h.svc, h.err, c.locators[r], &length));
                        rows.appendValue("(" + std::string(c.sqlType == SQLT_BFILE ? "BFILE" : "BLOB") +
                                         ", " + std::to_string(length) + " bytes)");
                    } else {
                        const char* value = c.data.data() + std::size_t(r) * c.width;
                        // strnlen is bounded by the slot, so a value that fills it with no
                        // terminator still stops at the slot's end.
                        std::size_t size = strnlen(value, c.width);
                        // A nonzero indicator that is not -1 means the value was cut, possibly
                        // inside a UTF-8 character.
                        if (c.indicators[r] != 0) size = completeUtf8Length(value, size);  // truncated
                        // An empty text is kept as a null.
                        if (size == 0)
                            rows.appendNull();
                        else
                            rows.appendValue(std::string_view(value, size));
                    }
                }
                rows.endRow();
            }
            // A short batch means the rows are exhausted, which saves a last fetch that would
            // return no data.
            if (status == OCI_NO_DATA || fetched < batch) break;
        }
    };
    // A streamed query returns no ResultSet. Its row count comes from the stream.
    if (sink) {
        oracle::StreamedRows streamed(*sink, std::move(fields));
        fetchInto(streamed);
        rowCount = streamed.rowCount();
        return nullptr;
    }
    auto rows = std::make_shared<ResultSet>(std::move(fields));
    fetchInto(*rows);
    rows->shrinkToFit();
    rowCount = rows->rowCount();
    return rows;
}

}  // namespace orv::oci

namespace orv::oci {

std::unique_ptr<oracle::Connection> connect(const oracle::LogonParams& params) {
    // The options are copied at logon, so setting them later does not change connections already
    // open.
    return OciConnection::logOn(params, driverOptions());
}

// Drains the server output in rounds of up to 100 lines. Each round prepares the block again and
// asks for kCapacity lines, and the server writes back how many it gave. A short round ends the
// loop. Example: 250 waiting lines are read as 100, 100, then 50. With exactly 100 lines, a second
// round returns 0 and the loop stops.
std::vector<std::string> OciConnection::takeServerOutput() {
    // GET_LINES(lines OUT CHARARR, numlines IN OUT INTEGER): CHARARR is a
    // PL/SQL index-by table of VARCHAR2(32767), bound as an array of
    // capacity elements whose filled count the server writes back.
    static const std::string sql = "BEGIN DBMS_OUTPUT.GET_LINES(:LINES, :NUMLINES); END;";
    static constexpr ub4 kCapacity = 100;
    static constexpr sb4 kElementBytes = static_cast<sb4>(kPlsqlStringCapacity);
    CallScope scope(callsRunning_);
    Handles& h = *h_;
    std::vector<std::string> lines;
    // About 3.2 MB, allocated once and reused every round.
    std::vector<char> texts(static_cast<std::size_t>(kCapacity) * kElementBytes);
    std::vector<sb2> indicators(kCapacity);
    std::vector<ub2> lengths(kCapacity);
    for (;;) {
        Statement statement(f_, h.err);
        sword status =
            f_.stmtPrepare2(h.svc, &statement.stmt, h.err, reinterpret_cast<const OraText*>(sql.data()),
                            static_cast<ub4>(sql.size()), nullptr, 0, OCI_NTV_SYNTAX, OCI_DEFAULT);
        if (!succeeded(status)) raise(status, sql, 0);
        ub4 filled = 0;
        sb8 wanted = kCapacity;
        sb2 wantedIndicator = 0;
        OCIBind* bind = nullptr;
        static const std::string linesName = ":LINES", countName = ":NUMLINES";
        // An array bind: kCapacity elements of kElementBytes each, and the client writes the
        // number of elements it filled into `filled`.
        check(f_.bindByName(statement.stmt, &bind, h.err, reinterpret_cast<const OraText*>(linesName.data()),
                            static_cast<sb4>(linesName.size()), texts.data(), kElementBytes, SQLT_CHR,
                            indicators.data(), lengths.data(), nullptr, kCapacity, &filled, OCI_DEFAULT));
        check(f_.bindByName(statement.stmt, &bind, h.err, reinterpret_cast<const OraText*>(countName.data()),
                            static_cast<sb4>(countName.size()), &wanted, sizeof wanted, SQLT_INT,
                            &wantedIndicator, nullptr, nullptr, 0, nullptr, OCI_DEFAULT));
        status = f_.stmtExecute(h.svc, statement.stmt, h.err, 1, 0, nullptr, nullptr, OCI_DEFAULT);
        if (!succeeded(status)) raise(status, sql, 0);
        // Never trusts a count larger than the array.
        const ub4 read = std::min<ub4>(filled, kCapacity);
        for (ub4 i = 0; i < read; ++i) {
            const char* text = texts.data() + static_cast<std::size_t>(i) * kElementBytes;
            // A null line becomes an empty string, so the lines keep their positions.
            lines.emplace_back(indicators[i] == -1 ? std::string() : std::string(text, lengths[i]));
        }
        if (wanted < static_cast<sb8>(kCapacity)) break;
    }
    return lines;
}

}  // namespace orv::oci
