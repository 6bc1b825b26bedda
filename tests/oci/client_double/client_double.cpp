// A stand-in for Oracle's client library, built as libclntsh.so for the tests
// of the OCI driver. It exports the entry points the driver resolves, keeps
// the documented rules of their use (handle types, iteration counts, defines
// before fetch, statements released not freed, both character sets given)
// and answers statements from a local database engine connection, so the
// driver's SQL runs on a real database.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "client_double_control.h"
#include "oci/oci_api.h"
#include "oci/oracle_date.h"
#include "oracle/result_set.h"

using namespace orv::oci;
using orv::oracle::BindVariable;
using orv::oracle::FieldInfo;
using orv::oracle::FieldType;
using orv::oracle::OracleError;
using orv::oracle::ResultSet;

namespace {

// Counts handles that currently exist: each Handle constructor adds one and its destructor takes
// one away. OrvaneDoubleLiveHandles reports the count, so a caller can check that every allocated
// handle, parameter and locator was freed.
std::atomic<int> liveHandles{0};
std::mutex expiredMutex;
// Upper-cased user names whose next logon must fail with ORA-28001. OrvaneDoubleExpirePassword
// adds names, OCISessionBegin checks them and a successful OCIPasswordChange removes them. Every
// access holds expiredMutex.
std::vector<std::string> expiredUsers;
// Factory that opens an engine connection from LogonParams. While it is null, OCISessionBegin
// fails with ORA-12154 and OCIPasswordChange returns OCI_INVALID_HANDLE.
OrvaneDoubleServer server = nullptr;
// Copied into every LogonParams built by OCISessionBegin and OCIPasswordChange.
std::string database;

// blockMutex guards blockArmed and blocked. Arming makes the next OCIStmtFetch2 on any statement
// stop and wait on its service until OCIBreak. blocked stays true after that fetch ends, until the
// next arming resets it.
std::mutex blockMutex;
std::condition_variable blockChanged;
bool blockArmed = false;
bool blocked = false;

// Common base of every handle and descriptor given out. Each arrives back as void*, is cast to
// Handle* and has its type tag checked before use. The virtual destructor makes delete through
// Handle* run the derived destructor and the count decrement.
struct Handle {
    explicit Handle(ub4 t) : type(t) { ++liveHandles; }
    virtual ~Handle() { --liveHandles; }
    ub4 type;
};

struct Env : Handle {
    Env() : Handle(OCI_HTYPE_ENV) {}
};

struct Error : Handle {
    Error() : Handle(OCI_HTYPE_ERROR) {}
    sb4 code = 0;
    std::string message;
};

struct Server : Handle {
    Server() : Handle(OCI_HTYPE_SERVER) {}
    // Recorded by OCIServerAttach. The engine connection is opened only at session begin.
    std::string connectString;
    // OCISessionBegin requires it; OCIServerDetach requires it and clears it.
    bool attached = false;
};

struct Session : Handle {
    Session() : Handle(OCI_HTYPE_SESSION) {}
    std::string user, password;
};

struct Service : Handle {
    Service() : Handle(OCI_HTYPE_SVCCTX) {}
    // Set through OCIAttrSet and not owned here; the Server and Session are freed through their
    // own handles.
    Server* server = nullptr;
    Session* session = nullptr;
    // Non-null from a successful OCISessionBegin or OCIPasswordChange until OCISessionEnd.
    // Prepare, execute, commit and rollback refuse the service while it is null.
    std::unique_ptr<orv::oracle::Connection> connection;
    // mutex, changed and breakRequested carry a cancel from OCIBreak to a fetch blocked in
    // OCIStmtFetch2.
    std::mutex mutex;
    std::condition_variable changed;
    bool breakRequested = false;
    // Statements prepared on this service and not yet released. While it is above zero, freeing
    // the service and ending its session are refused.
    int statements = 0;
    std::deque<std::string> serverOutput;  // DBMS_OUTPUT lines taken from the engine, not yet handed out
};

struct Param : Handle {
    Param() : Handle(OCI_DTYPE_PARAM) {}
    // A copy of the column's FieldInfo, so OCI_ATTR_NAME points into this Param and stays valid
    // until the Param is freed.
    FieldInfo info;
    ub2 dataType = 0;
    ub2 dataSize = 0;
};

struct Lob : Handle {
    Lob() : Handle(OCI_DTYPE_LOB) {}
    // Byte length written by OCIStmtFetch2 for the row fetched into this locator, read back by
    // OCILobGetLength2.
    ub8 length = 0;
};

// Every pointer refers to the caller's buffers, which OCIStmtExecute reads for input and writes
// for block output. The Bind is owned by its statement's binds vector and handed out as OCIBind*.
struct Bind {
    std::string name;
    void* value = nullptr;
    sb4 size = 0;
    ub2 dataType = 0;
    sb2* indicator = nullptr;
    ub2* length = nullptr;
    // A PL/SQL index-by table: value, indicator and length hold capacity
    // elements; *filled is the count in use.
    ub4 capacity = 0;
    ub4* filled = nullptr;
};

struct Define {
    // For text defines this is an array of rows, each size bytes. For BLOB and BFILE defines it is
    // an array of Lob locator pointers, one per row.
    void* value = nullptr;
    sb4 size = 0;
    ub2 dataType = 0;
    sb2* indicators = nullptr;
    ub2* lengths = nullptr;
    ub2* codes = nullptr;
};

struct Statement : Handle {
    Statement() : Handle(OCI_HTYPE_STMT) {}
    Service* service = nullptr;
    std::string sql;
    ub2 statementType = 0;
    std::vector<std::unique_ptr<Bind>> binds;
    // Keyed by 1-based column position. The std::map keeps each Define at a stable address, which
    // is handed out as OCIDefine*, and makes fetch fill the columns in position order.
    std::map<ub4, Define> defines;
    // Null until an execute of a query succeeds; fetch, define, parameter lookup and
    // OCI_ATTR_PARAM_COUNT all require it.
    std::shared_ptr<ResultSet> rows;
    // Index in rows of the next row to fetch.
    std::size_t next = 0;
    ub4 rowsFetched = 0;
    // Rows processed by the last DML execute. For a query it is the total number of rows fetched
    // so far.
    ub4 rowCount = 0;
    // Byte offset reported through OCI_ATTR_PARSE_ERROR_OFFSET. It stays 0 unless the engine error
    // names a line after the first.
    ub2 errorOffset = 0;
    ub4 prefetch = 1;
};

// Records code and text in the error handle with a zero-padded prefix; code 1017 gives "ORA-01017:
// invalid username/password; logon denied" plus a newline. If the handle is null or not an error
// handle, nothing is recorded and the caller receives OCI_INVALID_HANDLE instead of OCI_ERROR.
sword fail(void* errorHandle, int code, const std::string& text) {
    auto* error = static_cast<Error*>(errorHandle);
    if (!error || error->type != OCI_HTYPE_ERROR) return OCI_INVALID_HANDLE;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    error->code = code;
    error->message = prefix + text + "\n";
    return OCI_ERROR;
}

// Same as fail, except that the engine's message is used as it stands, with no prefix added.
sword failWith(void* errorHandle, const OracleError& e) {
    auto* error = static_cast<Error*>(errorHandle);
    if (!error || error->type != OCI_HTYPE_ERROR) return OCI_INVALID_HANDLE;
    error->code = e.code();
    error->message = e.message() + "\n";
    return OCI_ERROR;
}

// Returns null when the handle is null or its tag differs from type, so callers can test and cast
// in one step. The const_cast lets const parent and target arguments be checked the same way.
template <class T>
T* as(const void* handle, ub4 type) {
    auto* h = static_cast<Handle*>(const_cast<void*>(handle));
    return h && h->type == type ? static_cast<T*>(h) : nullptr;
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string firstWord(const std::string& sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            // Lands on the newline itself; the next pass of the loop skips it as a blank.
            i = sql.find('\n', i);
            if (i == std::string::npos) return {};
        } else if (sql.compare(i, 2, "/*") == 0) {
            i = sql.find("*/", i);
            if (i == std::string::npos) return {};
            i += 2;
        } else {
            break;
        }
    }
    std::size_t end = i;
    while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_'))
        ++end;
    return upper(sql.substr(i, end - i));
}

// An unknown or empty first word gives 0. OCIStmtExecute then treats the statement as neither a
// query nor a block: it requires a non-zero iteration count and stores the rows processed.
ub2 statementTypeOf(const std::string& sql) {
    static const std::map<std::string, ub2> types = {
        {"SELECT", 1}, {"WITH", 1},   {"UPDATE", 2},    {"DELETE", 3}, {"INSERT", 4},
        {"CREATE", 5}, {"DROP", 6},   {"ALTER", 7},     {"BEGIN", 8},  {"DECLARE", 9},
        {"CALL", 10},  {"MERGE", 16}, {"ROLLBACK", 17}, {"COMMIT", 21}};
    auto found = types.find(firstWord(sql));
    return found == types.end() ? 0 : found->second;
}

// Where Oracle would point for an error on a 1-based line: that line's first
// character that is not a blank.
ub2 offsetOfLine(const std::string& sql, int line) {
    std::size_t offset = 0;
    for (int l = 1; l < line; ++l) {
        std::size_t newline = sql.find('\n', offset);
        if (newline == std::string::npos) break;
        offset = newline + 1;
    }
    while (offset < sql.size() && (sql[offset] == ' ' || sql[offset] == '\t'))
        ++offset;
    return static_cast<ub2>(std::min<std::size_t>(offset, 65535));
}

// Maps the engine's field type to the data type reported through OCI_ATTR_DATA_TYPE. Any type not
// listed is reported as SQLT_CHR.
ub2 dataTypeOf(FieldType type) {
    switch (type) {
        case FieldType::Number:
            return SQLT_NUM;
        case FieldType::Char:
            return SQLT_AFC;
        case FieldType::Date:
            return SQLT_DAT;
        case FieldType::Timestamp:
            return SQLT_TIMESTAMP;
        case FieldType::Clob:
            return SQLT_CLOB;
        case FieldType::Blob:
            return SQLT_BLOB;
        case FieldType::Raw:
            return SQLT_BIN;
        case FieldType::Long:
            return SQLT_LNG;
        case FieldType::RowId:
            return SQLT_RDD;
        default:
            return SQLT_CHR;
    }
}

// The declared size a server would report: the column's own, else the
// longest value it holds.
ub2 dataSizeOf(const ResultSet& rows, int col) {
    // Fixed-size types return their size at once. Other columns use the declared size capped at
    // 32767. If no size is declared, every non-null value is scanned, with a minimum of 1: values
    // "ab" and "abcde" give 5, and an all-null column gives 1.
    const FieldInfo& f = rows.fields()[static_cast<std::size_t>(col)];
    switch (f.type) {
        case FieldType::Number:
            return 22;
        case FieldType::Date:
            return 7;
        case FieldType::Timestamp:
            return 11;
        case FieldType::Clob:
        case FieldType::Blob:
            return 4000;
        case FieldType::RowId:
            return 10;
        default:
            break;
    }
    if (f.size > 0) return static_cast<ub2>(std::min(f.size, 32767));
    std::size_t longest = 1;
    for (std::size_t r = 0; r < rows.rowCount(); ++r)
        if (!rows.isNull(r, col)) longest = std::max(longest, rows.raw(r, col).size());
    return static_cast<ub2>(std::min<std::size_t>(longest, 32767));
}

}  // namespace

extern "C" {

// OCISessionBegin and OCIPasswordChange read the stored factory each time they run.
__attribute__((visibility("default"))) void OrvaneDoubleSetServer(OrvaneDoubleServer s) {
    server = s;
}

__attribute__((visibility("default"))) void OrvaneDoubleSetDatabase(const char* name) {
    database = name ? name : "";
}

// Clears blocked as well, so OrvaneDoubleWaitUntilBlocked waits for the new block rather than
// returning because of an earlier one.
__attribute__((visibility("default"))) void OrvaneDoubleBlockNextFetch() {
    std::lock_guard lock(blockMutex);
    blockArmed = true;
    blocked = false;
}

// Returns once an armed fetch has entered its wait. By then that fetch holds its service mutex
// inside the wait, so a later OCIBreak cannot be missed.
__attribute__((visibility("default"))) void OrvaneDoubleWaitUntilBlocked() {
    std::unique_lock lock(blockMutex);
    blockChanged.wait(lock, [] { return blocked; });
}

// The name is upper-cased to match the upper-cased session user. Adding a name twice is harmless,
// because std::erase in OCIPasswordChange removes every copy.
__attribute__((visibility("default"))) void OrvaneDoubleExpirePassword(const char* user) {
    std::lock_guard lock(expiredMutex);
    expiredUsers.push_back(upper(user));
}

__attribute__((visibility("default"))) int OrvaneDoubleLiveHandles() {
    return liveHandles.load();
}

// Reports a fixed client version through the five out-parameters.
__attribute__((visibility("default"))) void OCIClientVersion(sword* major, sword* minor, sword* update,
                                                             sword* patch, sword* port) {
    *major = 19;
    *minor = 21;
    *update = 0;
    *patch = 0;
    *port = 0;
}

// No error handle exists yet, so failures return OCI_ERROR with no message. *env is cleared first
// so a failed call never leaves a pointer behind. A non-zero charset with a zero ncharset fails,
// and so does a mode without OCI_THREADED.
__attribute__((visibility("default"))) sword OCIEnvNlsCreate(OCIEnv** env, ub4 mode, void*,
                                                             void* (*)(void*, std::size_t),
                                                             void* (*)(void*, void*, std::size_t),
                                                             void (*)(void*, void*), std::size_t, void**,
                                                             ub2 charset, ub2 ncharset) {
    *env = nullptr;
    // Both character sets are given or neither; the driver needs threads.
    if ((charset == 0) != (ncharset == 0) || !(mode & OCI_THREADED)) return OCI_ERROR;
    *env = reinterpret_cast<OCIEnv*>(static_cast<Handle*>(new Env));
    return OCI_SUCCESS;
}

__attribute__((visibility("default"))) sword OCIHandleAlloc(const void* parent, void** handle, ub4 type,
                                                            std::size_t, void**) {
    // Only an Env may be the parent. Statements come from OCIStmtPrepare2, descriptors from
    // OCIDescriptorAlloc, and every other type is refused.
    if (!as<Env>(parent, OCI_HTYPE_ENV)) return OCI_INVALID_HANDLE;
    Handle* h = nullptr;
    switch (type) {
        case OCI_HTYPE_ERROR:
            h = new Error;
            break;
        case OCI_HTYPE_SERVER:
            h = new Server;
            break;
        case OCI_HTYPE_SVCCTX:
            h = new Service;
            break;
        case OCI_HTYPE_SESSION:
            h = new Session;
            break;
        default:
            return OCI_INVALID_HANDLE;  // statements come from OCIStmtPrepare2
    }
    *handle = h;
    return OCI_SUCCESS;
}

__attribute__((visibility("default"))) sword OCIHandleFree(void* handle, ub4 type) {
    auto* h = static_cast<Handle*>(handle);
    // The type argument must equal the handle's own tag. Statement handles are refused here
    // because they must go through OCIStmtRelease, which also updates the service's statement
    // count.
    if (!h || h->type != type || type == OCI_HTYPE_STMT) return OCI_INVALID_HANDLE;
    if (type == OCI_HTYPE_SVCCTX && static_cast<Service*>(h)->statements > 0)
        return OCI_INVALID_HANDLE;  // a statement outlives its service context
    delete h;
    return OCI_SUCCESS;
}

__attribute__((visibility("default"))) sword OCIDescriptorAlloc(const void* parent, void** descriptor,
                                                                ub4 type, std::size_t, void**) {
    // LOB locators are the only descriptors that can be allocated. Param descriptors come from
    // OCIParamGet.
    if (!as<Env>(parent, OCI_HTYPE_ENV) || type != OCI_DTYPE_LOB) return OCI_INVALID_HANDLE;
    *descriptor = static_cast<Handle*>(new Lob);
    return OCI_SUCCESS;
}

// Deletes any handle whose tag equals type. This is how a Param from OCIParamGet is freed, using
// OCI_DTYPE_PARAM.
__attribute__((visibility("default"))) sword OCIDescriptorFree(void* descriptor, ub4 type) {
    auto* h = static_cast<Handle*>(descriptor);
    if (!h || h->type != type) return OCI_INVALID_HANDLE;
    delete h;
    return OCI_SUCCESS;
}

// Accepts only these cases: server and session handles on a service, a call timeout on a service
// (accepted and ignored), user name and password on a session (value and size as text), and
// prefetch rows on a statement. Every other combination records ORA-24315. A server or session
// value of the wrong handle type also falls through to ORA-24315.
__attribute__((visibility("default"))) sword OCIAttrSet(void* target, ub4 type, void* value, ub4 size,
                                                        ub4 attr, OCIError* err) {
    if (auto* svc = as<Service>(target, OCI_HTYPE_SVCCTX); svc && type == OCI_HTYPE_SVCCTX) {
        if (attr == OCI_ATTR_SERVER && as<Server>(value, OCI_HTYPE_SERVER)) {
            svc->server = static_cast<Server*>(value);
            return OCI_SUCCESS;
        }
        if (attr == OCI_ATTR_SESSION && as<Session>(value, OCI_HTYPE_SESSION)) {
            svc->session = static_cast<Session*>(value);
            return OCI_SUCCESS;
        }
        if (attr == OCI_ATTR_CALL_TIMEOUT) return OCI_SUCCESS;
    }
    if (auto* session = as<Session>(target, OCI_HTYPE_SESSION); session && type == OCI_HTYPE_SESSION) {
        // The text is built before the attribute is checked, so value must point to size readable
        // bytes even for an unknown session attribute.
        std::string text(static_cast<const char*>(value), size);
        if (attr == OCI_ATTR_USERNAME) {
            session->user = text;
            return OCI_SUCCESS;
        }
        if (attr == OCI_ATTR_PASSWORD) {
            session->password = text;
            return OCI_SUCCESS;
        }
    }
    if (auto* stmt = as<Statement>(target, OCI_HTYPE_STMT);
        stmt && type == OCI_HTYPE_STMT && attr == OCI_ATTR_PREFETCH_ROWS) {
        stmt->prefetch = *static_cast<ub4*>(value);
        return OCI_SUCCESS;
    }
    return fail(err, 24315, "illegal attribute type");
}

// Only statement and parameter attributes are answered; anything else records ORA-24315.
__attribute__((visibility("default"))) sword OCIAttrGet(const void* target, ub4 type, void* value, ub4* size,
                                                        ub4 attr, OCIError* err) {
    if (auto* stmt = as<Statement>(target, OCI_HTYPE_STMT); stmt && type == OCI_HTYPE_STMT) {
        switch (attr) {
            case OCI_ATTR_STMT_TYPE:
                *static_cast<ub2*>(value) = stmt->statementType;
                return OCI_SUCCESS;
            case OCI_ATTR_ROW_COUNT:
                *static_cast<ub4*>(value) = stmt->rowCount;
                return OCI_SUCCESS;
            case OCI_ATTR_ROWS_FETCHED:
                *static_cast<ub4*>(value) = stmt->rowsFetched;
                return OCI_SUCCESS;
            case OCI_ATTR_PARSE_ERROR_OFFSET:
                *static_cast<ub2*>(value) = stmt->errorOffset;
                return OCI_SUCCESS;
            case OCI_ATTR_PARAM_COUNT:
                // rows is non-null only after a query has executed, so a DML statement or an
                // unexecuted statement gets ORA-24338 here.
                if (!stmt->rows) return fail(err, 24338, "statement handle not executed");
                *static_cast<ub4*>(value) = static_cast<ub4>(stmt->rows->fieldCount());
                return OCI_SUCCESS;
            default:
                break;
        }
    }
    if (auto* param = as<Param>(target, OCI_DTYPE_PARAM); param && type == OCI_DTYPE_PARAM) {
        switch (attr) {
            case OCI_ATTR_DATA_TYPE:
                *static_cast<ub2*>(value) = param->dataType;
                return OCI_SUCCESS;
            case OCI_ATTR_DATA_SIZE:
                *static_cast<ub2*>(value) = param->dataSize;
                return OCI_SUCCESS;
            case OCI_ATTR_CHAR_SIZE:
                *static_cast<ub2*>(value) = param->dataSize;
                return OCI_SUCCESS;
            case OCI_ATTR_NAME:
                *static_cast<const char**>(value) = param->info.name.c_str();
                *size = static_cast<ub4>(param->info.name.size());
                return OCI_SUCCESS;
            case OCI_ATTR_PRECISION:
                *static_cast<sb2*>(value) = static_cast<sb2>(param->info.precision);
                return OCI_SUCCESS;
            case OCI_ATTR_SCALE:
                *static_cast<sb1*>(value) = static_cast<sb1>(param->info.scale);
                return OCI_SUCCESS;
            case OCI_ATTR_IS_NULL:
                *static_cast<ub1*>(value) = param->info.nullable ? 1 : 0;
                return OCI_SUCCESS;
            default:
                break;
        }
    }
    return fail(err, 24315, "illegal attribute type");
}

// Position is 1-based and must lie within the executed result's columns. Each call allocates a new
// Param whose type and size are worked out now from the current rows. Only a free call with
// OCI_DTYPE_PARAM deletes it.
__attribute__((visibility("default"))) sword OCIParamGet(const void* handle, ub4 type, OCIError* err,
                                                         void** param, ub4 position) {
    auto* stmt = as<Statement>(handle, OCI_HTYPE_STMT);
    if (!stmt || type != OCI_HTYPE_STMT) return OCI_INVALID_HANDLE;
    if (!stmt->rows) return fail(err, 24338, "statement handle not executed");
    if (position < 1 || position > static_cast<ub4>(stmt->rows->fieldCount()))
        return fail(err, 24334, "no descriptor for this position");
    auto* p = new Param;
    int col = static_cast<int>(position) - 1;
    p->info = stmt->rows->fields()[position - 1];
    p->dataType = dataTypeOf(p->info.type);
    p->dataSize = dataSizeOf(*stmt->rows, col);
    *param = static_cast<Handle*>(p);
    return OCI_SUCCESS;
}

// Only record 1 exists. A code of 0 means nothing has been recorded, which gives OCI_NO_DATA. The
// message is cut to size - 1 bytes and NUL-terminated: with size 10, 9 bytes are copied.
__attribute__((visibility("default"))) sword OCIErrorGet(void* handle, ub4 record, OraText*, sb4* code,
                                                         OraText* buffer, ub4 size, ub4 type) {
    auto* error = as<Error>(handle, OCI_HTYPE_ERROR);
    if (!error || type != OCI_HTYPE_ERROR || record != 1 || error->code == 0) return OCI_NO_DATA;
    *code = error->code;
    std::size_t n = std::min<std::size_t>(error->message.size(), size - 1);
    std::memcpy(buffer, error->message.data(), n);
    buffer[n] = 0;
    return OCI_SUCCESS;
}

__attribute__((visibility("default"))) sword OCIServerAttach(OCIServer* handle, OCIError* err,
                                                             const OraText* link, sb4 length, ub4) {
    auto* srv = as<Server>(handle, OCI_HTYPE_SERVER);
    if (!srv) return OCI_INVALID_HANDLE;
    srv->connectString.assign(reinterpret_cast<const char*>(link), static_cast<std::size_t>(length));
    // A connect string containing this text is refused with ORA-12541, so attach failures can be
    // produced from the connect string alone.
    if (srv->connectString.find("sin-escucha") != std::string::npos)
        return fail(err, 12541, "TNS:no listener");
    srv->attached = true;
    return OCI_SUCCESS;
}

__attribute__((visibility("default"))) sword OCIServerDetach(OCIServer* handle, OCIError*, ub4) {
    auto* srv = as<Server>(handle, OCI_HTYPE_SERVER);
    if (!srv || !srv->attached) return OCI_INVALID_HANDLE;
    srv->attached = false;
    return OCI_SUCCESS;
}

// The session must be the one set on the service, and the service's server must be attached.
// SYSDBA wins when both SYSDBA and SYSOPER bits are set. Engine logon errors are passed through as
// they are.
__attribute__((visibility("default"))) sword OCISessionBegin(OCISvcCtx* handle, OCIError* err,
                                                             OCISession* sessionHandle, ub4 credentials,
                                                             ub4 mode) {
    auto* svc = as<Service>(handle, OCI_HTYPE_SVCCTX);
    auto* session = as<Session>(sessionHandle, OCI_HTYPE_SESSION);
    if (!svc || !session || svc->session != session || !svc->server || !svc->server->attached)
        return OCI_INVALID_HANDLE;
    if (credentials != OCI_CRED_RDBMS) return fail(err, 1017, "invalid username/password; logon denied");
    if (!server) return fail(err, 12154, "TNS:could not resolve the connect identifier specified");
    orv::oracle::LogonParams params;
    params.username = session->user;
    params.password = session->password;
    params.database = database;
    params.connectAs = (mode & OCI_SYSDBA)    ? orv::oracle::ConnectAs::SysDba
                       : (mode & OCI_SYSOPER) ? orv::oracle::ConnectAs::SysOper
                                              : orv::oracle::ConnectAs::Normal;
    try {
        svc->connection = server(params);
    } catch (const OracleError& e) {
        return failWith(err, e);
    }
    // The expiry check runs only after the engine accepted the credentials. The connection is then
    // dropped, leaving connection null, which OCIPasswordChange requires.
    std::lock_guard lock(expiredMutex);
    if (std::find(expiredUsers.begin(), expiredUsers.end(), upper(session->user)) != expiredUsers.end()) {
        svc->connection.reset();
        return fail(err, 28001, "the password has expired");
    }
    return OCI_SUCCESS;
}

__attribute__((visibility("default"))) sword OCIPasswordChange(OCISvcCtx* handle, OCIError* err,
                                                               const OraText* user, ub4 userLength,
                                                               const OraText* oldPassword, ub4 oldLength,
                                                               const OraText* newPassword, ub4 newLength,
                                                               ub4 mode) {
    // Usable only on a service with a session and no open connection, as left by an expired logon,
    // and only in OCI_AUTH mode. It logs on with the old password, runs ALTER USER with the
    // upper-cased quoted user name, and on success keeps the connection, so the session counts as
    // begun.
    auto* svc = as<Service>(handle, OCI_HTYPE_SVCCTX);
    if (!svc || !svc->session || svc->connection || !(mode & OCI_AUTH) || !server) return OCI_INVALID_HANDLE;
    orv::oracle::LogonParams params;
    params.username.assign(reinterpret_cast<const char*>(user), userLength);
    params.password.assign(reinterpret_cast<const char*>(oldPassword), oldLength);
    params.database = database;
    params.connectAs = (mode & OCI_CPW_SYSDBA)    ? orv::oracle::ConnectAs::SysDba
                       : (mode & OCI_CPW_SYSOPER) ? orv::oracle::ConnectAs::SysOper
                                                  : orv::oracle::ConnectAs::Normal;
    std::string changed(reinterpret_cast<const char*>(newPassword), newLength);
    // On any engine error the connection is dropped, so the service returns to the state it had
    // before the call.
    try {
        svc->connection = server(params);
        std::vector<BindVariable> none;
        svc->connection->execute(
            "ALTER USER \"" + upper(params.username) + "\" IDENTIFIED BY \"" + changed + "\"", none);
    } catch (const OracleError& e) {
        svc->connection.reset();
        return failWith(err, e);
    }
    std::lock_guard lock(expiredMutex);
    std::erase(expiredUsers, upper(params.username));
    return OCI_SUCCESS;
}

__attribute__((visibility("default"))) sword OCISessionEnd(OCISvcCtx* handle, OCIError*, OCISession*, ub4) {
    auto* svc = as<Service>(handle, OCI_HTYPE_SVCCTX);
    // Refused while statements remain prepared, because each Statement keeps a pointer to its
    // service.
    if (!svc || !svc->connection || svc->statements > 0) return OCI_INVALID_HANDLE;
    svc->connection.reset();
    return OCI_SUCCESS;
}

// Each statement is tied to this service and counted in it until released. Its type is fixed here
// from the SQL's first word. A syntax other than native is refused with ORA-01002.
__attribute__((visibility("default"))) sword OCIStmtPrepare2(OCISvcCtx* handle, OCIStmt** stmtp,
                                                             OCIError* err, const OraText* text, ub4 length,
                                                             const OraText*, ub4, ub4 language, ub4) {
    auto* svc = as<Service>(handle, OCI_HTYPE_SVCCTX);
    if (!svc || !svc->connection) return OCI_INVALID_HANDLE;
    if (language != OCI_NTV_SYNTAX) return fail(err, 1002, "fetch out of sequence");
    auto* stmt = new Statement;
    stmt->service = svc;
    stmt->sql.assign(reinterpret_cast<const char*>(text), length);
    stmt->statementType = statementTypeOf(stmt->sql);
    ++svc->statements;
    *stmtp = reinterpret_cast<OCIStmt*>(static_cast<Handle*>(stmt));
    return OCI_SUCCESS;
}

// Deleting the Statement also destroys its Bind and Define records. Pointers handed out for them
// must not be used afterwards.
__attribute__((visibility("default"))) sword OCIStmtRelease(OCIStmt* handle, OCIError*, const OraText*, ub4,
                                                            ub4) {
    auto* stmt = as<Statement>(handle, OCI_HTYPE_STMT);
    if (!stmt) return OCI_INVALID_HANDLE;
    --stmt->service->statements;
    delete stmt;
    return OCI_SUCCESS;
}

// The name drops one leading colon and is upper-cased, so ":lines" and "LINES" are the same bind.
// Accepted are SQLT_INT of 4 or 8 bytes, SQLT_CHR, SQLT_STR and 7-byte SQLT_DAT.
__attribute__((visibility("default"))) sword OCIBindByName(OCIStmt* handle, OCIBind** bindp, OCIError* err,
                                                           const OraText* placeholder, sb4 length,
                                                           void* value, sb4 size, ub2 type, void* indicator,
                                                           ub2* lengthp, ub2*, ub4 maxElements, ub4* elements,
                                                           ub4) {
    auto* stmt = as<Statement>(handle, OCI_HTYPE_STMT);
    if (!stmt) return OCI_INVALID_HANDLE;
    std::string name(reinterpret_cast<const char*>(placeholder), static_cast<std::size_t>(length));
    if (!name.empty() && name[0] == ':') name.erase(0, 1);
    name = upper(name);
    if (type == SQLT_DAT && size != 7)
        return fail(err, 3115, "unsupported network datatype or representation");
    if (type != SQLT_INT && type != SQLT_CHR && type != SQLT_STR && type != SQLT_DAT)
        return fail(err, 3115, "unsupported network datatype or representation");
    if (type == SQLT_INT && size != 4 && size != 8)
        return fail(err, 3115, "unsupported network datatype or representation");
    // An array is a PL/SQL index-by table: it needs the count pointer, and
    // its elements are texts with their lengths.
    if (maxElements > 0 && (!elements || (type != SQLT_CHR && type != SQLT_STR) || !lengthp || !indicator))
        return fail(err, 3115, "unsupported network datatype or representation");
    auto bind = std::make_unique<Bind>();
    bind->capacity = maxElements;
    bind->filled = elements;
    bind->name = name;
    bind->value = value;
    bind->size = size;
    bind->dataType = type;
    bind->indicator = static_cast<sb2*>(indicator);
    bind->length = lengthp;
    *bindp = reinterpret_cast<OCIBind*>(bind.get());
    // Binding a name again replaces and destroys the earlier Bind. The new one is added at the
    // end, so binds are kept in order of their last binding.
    std::erase_if(stmt->binds, [&](const std::unique_ptr<Bind>& b) { return b->name == name; });
    stmt->binds.push_back(std::move(bind));
    return OCI_SUCCESS;
}

// Allowed only after a query has executed, and every execute clears the defines, so they must be
// made again after each execute. Only SQLT_STR, SQLT_BLOB and SQLT_BFILE are accepted. Defining a
// position again overwrites its Define in place.
__attribute__((visibility("default"))) sword OCIDefineByPos(OCIStmt* handle, OCIDefine** definep,
                                                            OCIError* err, ub4 position, void* value,
                                                            sb4 size, ub2 type, void* indicators,
                                                            ub2* lengths, ub2* codes, ub4) {
    auto* stmt = as<Statement>(handle, OCI_HTYPE_STMT);
    if (!stmt) return OCI_INVALID_HANDLE;
    if (!stmt->rows) return fail(err, 24338, "statement handle not executed");
    if (position < 1 || position > static_cast<ub4>(stmt->rows->fieldCount()))
        return fail(err, 1007, "variable not in select list");
    if (type != SQLT_STR && type != SQLT_BLOB && type != SQLT_BFILE)
        return fail(err, 3115, "unsupported network datatype or representation");
    Define& d = stmt->defines[position];
    d = Define{value, size, type, static_cast<sb2*>(indicators), lengths, codes};
    *definep = reinterpret_cast<OCIDefine*>(&d);
    return OCI_SUCCESS;
}

namespace {

// The one array call the driver makes: DBMS_OUTPUT.GET_LINES into an
// index-by table, numlines in (how many wanted) and out (how many given).
sword readServerOutput(Service& svc, Statement& stmt, OCIError* err) {
    // The SQL must match this text exactly once upper-cased. Any change in spacing or in the names
    // fails with PLS-00306.
    if (upper(stmt.sql) != "BEGIN DBMS_OUTPUT.GET_LINES(:LINES, :NUMLINES); END;")
        return fail(err, 6550, "line 1, column 7:\nPLS-00306: wrong number or types of arguments in call");
    Bind* lines = nullptr;
    Bind* count = nullptr;
    for (const auto& b : stmt.binds)
        (b->name == "LINES" ? lines : count) = b.get();
    // The count must be an 8-byte integer, because it is read and written as sb8.
    if (!lines || !count || lines->capacity == 0 || count->dataType != SQLT_INT || count->size != 8)
        return fail(err, 1008, "not all variables bound");
    // The engine's pending lines are first moved to the service's queue. Lines not handed out now
    // stay queued for the next call.
    for (std::string& line : svc.connection->takeServerOutput())
        svc.serverOutput.push_back(std::move(line));
    const sb8 wanted = *static_cast<sb8*>(count->value);
    ub4 given = 0;
    // Hands out min(capacity, wanted, queued) lines. With capacity 3, wanted 5 and 2 lines queued,
    // 2 are given and both *filled and the count become 2. A line longer than an element fails
    // with ORA-06502. That line stays queued, while earlier lines of the same call are already
    // consumed.
    while (given < lines->capacity && static_cast<sb8>(given) < wanted && !svc.serverOutput.empty()) {
        const std::string& line = svc.serverOutput.front();
        const std::size_t room =
            static_cast<std::size_t>(lines->size) - (lines->dataType == SQLT_STR ? 1 : 0);
        if (line.size() > room)
            return fail(err, 6502, "PL/SQL: numeric or value error: character string buffer too small");
        // Elements are laid out lines->size bytes apart. For SQLT_STR one byte of each element is
        // kept for the terminating NUL.
        char* element = static_cast<char*>(lines->value) + static_cast<std::size_t>(given) * lines->size;
        std::memcpy(element, line.data(), line.size());
        if (lines->dataType == SQLT_STR) element[line.size()] = 0;
        lines->length[given] = static_cast<ub2>(line.size());
        lines->indicator[given] = 0;
        svc.serverOutput.pop_front();
        ++given;
    }
    *lines->filled = given;
    *static_cast<sb8*>(count->value) = given;
    return OCI_SUCCESS;
}

}  // namespace

__attribute__((visibility("default"))) sword OCIStmtExecute(OCISvcCtx* handle, OCIStmt* stmtHandle,
                                                            OCIError* err, ub4 iterations, ub4,
                                                            const OCISnapshot*, OCISnapshot*, ub4) {
    auto* svc = as<Service>(handle, OCI_HTYPE_SVCCTX);
    auto* stmt = as<Statement>(stmtHandle, OCI_HTYPE_STMT);
    // The statement must be executed on the service it was prepared on. Iteration count 0 is
    // allowed only for queries; any other non-zero count runs the statement once.
    if (!svc || !stmt || stmt->service != svc) return OCI_INVALID_HANDLE;
    const bool isQuery = stmt->statementType == 1;
    const bool isBlock = stmt->statementType == 8 || stmt->statementType == 9 || stmt->statementType == 10;
    if (!isQuery && iterations == 0) return fail(err, 24333, "zero iteration count");

    // Any bind with a capacity sends the whole call to readServerOutput. Nothing is executed on
    // the engine and the statement's previous results are left in place.
    if (std::any_of(stmt->binds.begin(), stmt->binds.end(), [](const auto& b) { return b->capacity > 0; }))
        return readServerOutput(*svc, *stmt, err);

    std::vector<BindVariable> variables;
    for (const auto& b : stmt->binds) {
        BindVariable v;
        v.name = b->name;
        v.type = b->dataType == SQLT_INT   ? BindVariable::Type::Integer
                 : b->dataType == SQLT_DAT ? BindVariable::Type::Date
                                           : BindVariable::Type::String;
        // An indicator of -1 leaves value empty, which passes a null. Integers are read as 4 or 8
        // bytes according to the bound size. SQLT_STR reads up to the first NUL within size.
        // SQLT_CHR reads *length bytes, or size bytes when no length pointer was bound.
        if (!b->indicator || *b->indicator != -1) {
            if (b->dataType == SQLT_DAT)
                v.value = decodeOracleDate(*static_cast<const OracleDate*>(b->value));
            else if (b->dataType == SQLT_INT)
                v.value = std::to_string(b->size == 8 ? *static_cast<sb8*>(b->value)
                                                      : *static_cast<sb4*>(b->value));
            else if (b->dataType == SQLT_STR)
                v.value = std::string(
                    static_cast<const char*>(b->value),
                    strnlen(static_cast<const char*>(b->value), static_cast<std::size_t>(b->size)));
            else
                v.value = std::string(static_cast<const char*>(b->value),
                                      b->length ? *b->length : static_cast<std::size_t>(b->size));
        }
        variables.push_back(std::move(v));
    }

    // Results and defines are cleared before the engine runs, so a failed execute leaves the
    // statement unexecuted and a later fetch gets ORA-01002.
    stmt->rows.reset();
    stmt->next = 0;
    stmt->rowsFetched = stmt->rowCount = 0;
    stmt->errorOffset = 0;
    stmt->defines.clear();
    orv::oracle::StatementResult result;
    try {
        result = svc->connection->execute(stmt->sql, variables);
    } catch (const OracleError& e) {
        stmt->errorOffset = e.line() > 1 ? offsetOfLine(stmt->sql, e.line()) : 0;
        return failWith(err, e);
    }
    if (isQuery) {
        // A query always gets a result set, empty if the engine gave none, because a non-null rows
        // is what marks the statement as executed.
        stmt->rows = result.rows ? result.rows : std::make_shared<ResultSet>();
    } else {
        stmt->rowCount = static_cast<ub4>(result.rowsProcessed);
    }
    // For BEGIN, DECLARE and CALL statements, each bind receives the engine's value for its name
    // back into the caller's buffer. A null sets the indicator to -1 and leaves the buffer
    // unchanged.
    if (isBlock) {
        for (const auto& b : stmt->binds) {
            auto v = std::find_if(variables.begin(), variables.end(),
                                  [&](const BindVariable& x) { return x.name == b->name; });
            if (b->indicator) *b->indicator = v->value ? 0 : -1;
            if (!v->value) continue;
            if (b->dataType == SQLT_DAT) {
                // Only the first 19 characters are encoded into the 7-byte date. Text that does
                // not parse gives ORA-01861, and binds after this one are not written back.
                std::optional<OracleDate> date = encodeOracleDate(v->value->substr(0, 19));
                if (!date) return fail(err, 1861, "literal does not match format string");
                *static_cast<OracleDate*>(b->value) = *date;
                continue;
            }
            if (b->dataType == SQLT_INT) {
                // A 4-byte integer bind receives the value narrowed to sb4.
                long long n = std::stoll(*v->value);
                if (b->size == 8)
                    *static_cast<sb8*>(b->value) = n;
                else
                    *static_cast<sb4*>(b->value) = static_cast<sb4>(n);
                continue;
            }
            // SQLT_STR keeps one byte for the NUL. With size 5, a 4-character value fits and a
            // 5-character value fails with ORA-06502.
            std::size_t room = static_cast<std::size_t>(b->size) - (b->dataType == SQLT_STR ? 1 : 0);
            if (v->value->size() > room)
                return fail(err, 6502, "PL/SQL: numeric or value error: character string buffer too small");
            std::memcpy(b->value, v->value->data(), v->value->size());
            if (b->dataType == SQLT_STR) static_cast<char*>(b->value)[v->value->size()] = 0;
            if (b->length) *b->length = static_cast<ub2>(v->value->size());
        }
    }
    // The engine's warning is recorded in the error handle while the call still reports success,
    // with information.
    if (result.warning) {
        failWith(err, *result.warning);
        return OCI_SUCCESS_WITH_INFO;
    }
    return OCI_SUCCESS;
}

__attribute__((visibility("default"))) sword OCIStmtFetch2(OCIStmt* handle, OCIError* err, ub4 count,
                                                           ub2 orientation, sb4, ub4) {
    auto* stmt = as<Statement>(handle, OCI_HTYPE_STMT);
    if (!stmt) return OCI_INVALID_HANDLE;
    // Only an executed query can be fetched. Only OCI_FETCH_NEXT is supported, and a result with
    // columns needs at least one define.
    if (!stmt->rows) return fail(err, 1002, "fetch out of sequence");
    if (orientation != OCI_FETCH_NEXT) return fail(err, 24391, "invalid fetch operation");
    if (stmt->defines.empty() && stmt->rows->fieldCount() > 0)
        return fail(err, 24374, "define not done before fetch or execute and fetch");
    {
        std::unique_lock lock(blockMutex);
        // An armed block is consumed by this fetch. blocked is set and waiters are woken. The
        // service mutex is taken before blockMutex is released, so a break sent after
        // OrvaneDoubleWaitUntilBlocked returns reaches this wait. The break is consumed and
        // ORA-01013 is returned without moving next.
        if (blockArmed) {
            blockArmed = false;
            blocked = true;
            blockChanged.notify_all();
            Service* svc = stmt->service;
            std::unique_lock serviceLock(svc->mutex);
            lock.unlock();
            svc->changed.wait(serviceLock, [svc] { return svc->breakRequested; });
            svc->breakRequested = false;
            stmt->rowsFetched = 0;
            return fail(err, 1013, "user requested cancel of current operation");
        }
    }
    const ResultSet& rows = *stmt->rows;
    // Fetches at most the remaining rows. With 5 rows, next at 3 and count 4, rows 3 and 4 fill
    // slots 0 and 1, next becomes 5, and the call returns OCI_NO_DATA because fewer than count
    // rows were given.
    std::size_t n = std::min<std::size_t>(count, rows.rowCount() - stmt->next);
    sword status = OCI_SUCCESS;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t row = stmt->next + i;
        for (auto& [position, d] : stmt->defines) {
            int col = static_cast<int>(position) - 1;
            const bool isNull = rows.isNull(row, col);
            // Every define array is indexed by slot i of this fetch, not by the row number in the
            // result.
            d.indicators[i] = isNull ? -1 : 0;
            if (d.codes) d.codes[i] = 0;
            if (d.dataType == SQLT_BLOB || d.dataType == SQLT_BFILE) {
                // The caller's value array holds one locator per slot. A slot holding a non-LOB
                // handle ends the fetch with OCI_INVALID_HANDLE, leaving next unchanged.
                auto* lob = as<Lob>(static_cast<void**>(d.value)[i], OCI_DTYPE_LOB);
                if (!lob) return OCI_INVALID_HANDLE;
                lob->length = isNull ? 0 : rows.raw(row, col).size() / 2;  // held as hexadecimal text
                continue;
            }
            char* cell = static_cast<char*>(d.value) + i * static_cast<std::size_t>(d.size);
            if (isNull) {
                // A null writes an empty string and an indicator of -1, and leaves the length
                // untouched.
                cell[0] = 0;
                continue;
            }
            std::string text = rows.text(row, col);
            std::size_t room = static_cast<std::size_t>(d.size) - 1;
            // A value longer than size - 1 is cut to fit. The indicator then gives the full
            // length, or -2 above 32767, and the column code becomes 1406. With size 4 and
            // "hello", "hel" is stored with indicator 5.
            if (text.size() > room) {
                d.indicators[i] = text.size() > 32767 ? -2 : static_cast<sb2>(text.size());
                if (d.codes) d.codes[i] = 1406;
                text.resize(room);
                status = OCI_SUCCESS_WITH_INFO;
            }
            std::memcpy(cell, text.data(), text.size());
            cell[text.size()] = 0;
            if (d.lengths) d.lengths[i] = static_cast<ub2>(text.size());
        }
    }
    stmt->next += n;
    stmt->rowsFetched = static_cast<ub4>(n);
    // rowCount becomes the total fetched since the execute, not this call's count.
    stmt->rowCount = static_cast<ub4>(stmt->next);
    // A short fetch returns OCI_NO_DATA even if a value was truncated; ORA-24345 is recorded only
    // when the call filled all count slots.
    if (n < count) return OCI_NO_DATA;
    if (status == OCI_SUCCESS_WITH_INFO) fail(err, 24345, "A Truncation or null fetch error occurred");
    return status;
}

// Commits the engine connection, and records any engine error in the error handle.
__attribute__((visibility("default"))) sword OCITransCommit(OCISvcCtx* handle, OCIError* err, ub4) {
    auto* svc = as<Service>(handle, OCI_HTYPE_SVCCTX);
    if (!svc || !svc->connection) return OCI_INVALID_HANDLE;
    try {
        svc->connection->commit();
    } catch (const OracleError& e) {
        return failWith(err, e);
    }
    return OCI_SUCCESS;
}

// Rolls back the engine connection, and records any engine error in the error handle.
__attribute__((visibility("default"))) sword OCITransRollback(OCISvcCtx* handle, OCIError* err, ub4) {
    auto* svc = as<Service>(handle, OCI_HTYPE_SVCCTX);
    if (!svc || !svc->connection) return OCI_INVALID_HANDLE;
    try {
        svc->connection->rollback();
    } catch (const OracleError& e) {
        return failWith(err, e);
    }
    return OCI_SUCCESS;
}

// Sets the flag under the service mutex and wakes a blocked fetch. With no fetch waiting, the flag
// stays set, and the next armed fetch on this service returns ORA-01013 at once unless OCIReset
// clears it first.
__attribute__((visibility("default"))) sword OCIBreak(void* handle, OCIError*) {
    auto* svc = as<Service>(handle, OCI_HTYPE_SVCCTX);
    if (!svc) return OCI_INVALID_HANDLE;
    std::lock_guard lock(svc->mutex);
    svc->breakRequested = true;
    svc->changed.notify_all();
    return OCI_SUCCESS;
}

// Clears a break that no fetch has consumed yet.
__attribute__((visibility("default"))) sword OCIReset(void* handle, OCIError*) {
    auto* svc = as<Service>(handle, OCI_HTYPE_SVCCTX);
    if (!svc) return OCI_INVALID_HANDLE;
    std::lock_guard lock(svc->mutex);
    svc->breakRequested = false;
    return OCI_SUCCESS;
}

// Reports the length from the last fetch into this locator: half the length of the hexadecimal
// text, so the byte count. A locator never fetched into reports 0.
__attribute__((visibility("default"))) sword OCILobGetLength2(OCISvcCtx*, OCIError*, OCILobLocator* locator,
                                                              ub8* length) {
    auto* lob = as<Lob>(locator, OCI_DTYPE_LOB);
    if (!lob) return OCI_INVALID_HANDLE;
    *length = lob->length;
    return OCI_SUCCESS;
}

}  // extern "C"
