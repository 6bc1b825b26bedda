/*
 * Gives the driver one vocabulary for a client library found only at run time. The integer aliases
 * have the widths the entry points expect, and each opaque handle is its own pointer type. The
 * constants travel as handle kinds, modes, attribute numbers and external type codes. The
 * connection code compares every returned sword with the return codes below and picks among the
 * type codes when it describes columns and binds values.
 */
#pragma once

// The part of the Oracle Call Interface this driver uses, declared from
// Oracle's public documentation: the C types, the handle kinds, the constants
// and the signatures of the entry points. The client library is loaded at run
// time (client_library.h), so nothing here is linked; these are the types the
// resolved entry points are called through.

#include <cstddef>
#include <cstdint>

namespace orv::oci {

using sword = int;
using sb1 = std::int8_t;
using ub1 = std::uint8_t;
using sb2 = std::int16_t;
using ub2 = std::uint16_t;
using sb4 = std::int32_t;
using ub4 = std::uint32_t;
using sb8 = std::int64_t;
using ub8 = std::uint64_t;
using OraText = unsigned char;

// Opaque handles and descriptors, only ever used through pointers.
struct OCIEnv;
// Each handle kind is a separate incomplete type, so a server handle cannot be passed where a
// service context is wanted. Entry points that accept any handle take void*.
struct OCIError;
struct OCIServer;
struct OCISvcCtx;
struct OCISession;
struct OCIStmt;
struct OCIBind;
struct OCIDefine;
struct OCIParam;
struct OCILobLocator;
struct OCISnapshot;

// Return codes.
inline constexpr sword OCI_SUCCESS = 0;
// The connection code counts this as success. After an execute it also keeps the diagnostic as the
// result's warning.
inline constexpr sword OCI_SUCCESS_WITH_INFO = 1;
inline constexpr sword OCI_NEED_DATA = 99;
// Ends the fetch loop. The last fetch can still have filled some rows, so the loop reads the
// fetched count before it stops.
inline constexpr sword OCI_NO_DATA = 100;
inline constexpr sword OCI_ERROR = -1;
// No error record can be read for this status, so lastError gives a fixed message instead.
inline constexpr sword OCI_INVALID_HANDLE = -2;

// Handle types.
inline constexpr ub4 OCI_HTYPE_ENV = 1;
// Each connection allocates two error handles: one for ordinary calls and one kept for the break
// call made by cancel.
inline constexpr ub4 OCI_HTYPE_ERROR = 2;
inline constexpr ub4 OCI_HTYPE_SVCCTX = 3;
inline constexpr ub4 OCI_HTYPE_STMT = 4;
inline constexpr ub4 OCI_HTYPE_BIND = 5;
inline constexpr ub4 OCI_HTYPE_DEFINE = 6;
inline constexpr ub4 OCI_HTYPE_SERVER = 8;
inline constexpr ub4 OCI_HTYPE_SESSION = 9;

// Descriptor types.
inline constexpr ub4 OCI_DTYPE_LOB = 50;
inline constexpr ub4 OCI_DTYPE_PARAM = 53;

// Modes and flags.
inline constexpr ub4 OCI_DEFAULT = 0;
// THREADED and OBJECT are combined as the environment's creation mode. OCI_SYSDBA has the same bit
// as OCI_OBJECT but goes to session begin, a different parameter.
inline constexpr ub4 OCI_THREADED = 0x1;
inline constexpr ub4 OCI_OBJECT = 0x2;
inline constexpr ub4 OCI_CRED_RDBMS = 1;
inline constexpr ub4 OCI_SYSDBA = 0x2;
inline constexpr ub4 OCI_SYSOPER = 0x4;
// Passed to the password change, together with a CPW flag for SYSDBA or SYSOPER logons. In this
// mode the change also starts the session.
inline constexpr ub4 OCI_AUTH = 0x8;
inline constexpr ub4 OCI_CPW_SYSDBA = 0x10;
inline constexpr ub4 OCI_CPW_SYSOPER = 0x20;
// The statement text is prepared with the server's native syntax.
inline constexpr ub4 OCI_NTV_SYNTAX = 1;
// A ub2 because it is passed as the orientation argument of the array fetch.
inline constexpr ub2 OCI_FETCH_NEXT = 0x2;
// Used as both the character set and the national character set of the environment, so all text in
// and out is UTF-8.
inline constexpr ub2 AL32UTF8 = 873;

// Attributes.
inline constexpr ub4 OCI_ATTR_DATA_SIZE = 1;
inline constexpr ub4 OCI_ATTR_DATA_TYPE = 2;
inline constexpr ub4 OCI_ATTR_NAME = 4;
inline constexpr ub4 OCI_ATTR_PRECISION = 5;
inline constexpr ub4 OCI_ATTR_SCALE = 6;
inline constexpr ub4 OCI_ATTR_IS_NULL = 7;
inline constexpr ub4 OCI_ATTR_TYPE_NAME = 8;
// Attribute numbers are read per handle type, so SERVER shares SCALE's value and SESSION shares
// IS_NULL's. The first of each pair is set on a service context, the second is read from a
// parameter.
inline constexpr ub4 OCI_ATTR_SERVER = 6;   // on a service context
inline constexpr ub4 OCI_ATTR_SESSION = 7;  // on a service context
inline constexpr ub4 OCI_ATTR_ROW_COUNT = 9;
// Set to the configured fetch array size before a query is executed.
inline constexpr ub4 OCI_ATTR_PREFETCH_ROWS = 11;
inline constexpr ub4 OCI_ATTR_PARAM_COUNT = 18;
inline constexpr ub4 OCI_ATTR_USERNAME = 22;
inline constexpr ub4 OCI_ATTR_PASSWORD = 23;
inline constexpr ub4 OCI_ATTR_STMT_TYPE = 24;
inline constexpr ub4 OCI_ATTR_CHARSET_FORM = 32;
// Read into a ub2 after a failed execute, to place the error on a line of the text.
inline constexpr ub4 OCI_ATTR_PARSE_ERROR_OFFSET = 129;
// The number of rows the last array fetch filled, which may be fewer than asked for.
inline constexpr ub4 OCI_ATTR_ROWS_FETCHED = 197;
inline constexpr ub4 OCI_ATTR_CHAR_SIZE = 286;
// Set on the service context only when the client's major version is 18 or later.
inline constexpr ub4 OCI_ATTR_CALL_TIMEOUT = 531;

// Statement types (OCI_ATTR_STMT_TYPE).
inline constexpr ub2 OCI_STMT_SELECT = 1;
inline constexpr ub2 OCI_STMT_UPDATE = 2;
inline constexpr ub2 OCI_STMT_DELETE = 3;
inline constexpr ub2 OCI_STMT_INSERT = 4;
inline constexpr ub2 OCI_STMT_CREATE = 5;
inline constexpr ub2 OCI_STMT_DROP = 6;
inline constexpr ub2 OCI_STMT_ALTER = 7;
inline constexpr ub2 OCI_STMT_BEGIN = 8;
inline constexpr ub2 OCI_STMT_DECLARE = 9;
inline constexpr ub2 OCI_STMT_CALL = 10;
inline constexpr ub2 OCI_STMT_MERGE = 16;

// External data types (defines, binds and select-list descriptions).
inline constexpr ub2 SQLT_CHR = 1;
inline constexpr ub2 SQLT_NUM = 2;
// Integer binds travel as an 8-byte signed value.
inline constexpr ub2 SQLT_INT = 3;
// Every text define uses this null-terminated type. That is why each text width counts a
// terminator byte and the fetched length is taken with strnlen.
inline constexpr ub2 SQLT_STR = 5;
inline constexpr ub2 SQLT_LNG = 8;
inline constexpr ub2 SQLT_RID = 11;
// Date binds use this fixed 7-byte form.
inline constexpr ub2 SQLT_DAT = 12;
inline constexpr ub2 SQLT_BIN = 23;
inline constexpr ub2 SQLT_LBI = 24;
inline constexpr ub2 SQLT_AFC = 96;
inline constexpr ub2 SQLT_IBFLOAT = 100;
inline constexpr ub2 SQLT_IBDOUBLE = 101;
inline constexpr ub2 SQLT_RDD = 104;
// NTY, REF, RSET, JSON and VEC columns are not fetched. Each of their cells shows the column's
// type name instead.
inline constexpr ub2 SQLT_NTY = 108;
inline constexpr ub2 SQLT_REF = 110;
// CLOB columns are fetched as text up to lobTextLimit bytes. BLOB and BFILE columns are fetched as
// locators and shown by their length.
inline constexpr ub2 SQLT_CLOB = 112;
inline constexpr ub2 SQLT_BLOB = 113;
inline constexpr ub2 SQLT_BFILE = 114;
inline constexpr ub2 SQLT_RSET = 116;
inline constexpr ub2 SQLT_JSON = 119;
inline constexpr ub2 SQLT_VEC = 127;
inline constexpr ub2 SQLT_DATE = 184;
inline constexpr ub2 SQLT_TIMESTAMP = 187;
inline constexpr ub2 SQLT_TIMESTAMP_TZ = 188;
inline constexpr ub2 SQLT_INTERVAL_YM = 189;
inline constexpr ub2 SQLT_INTERVAL_DS = 190;
inline constexpr ub2 SQLT_TIMESTAMP_LTZ = 232;
inline constexpr ub2 SQLT_BOL = 252;

inline constexpr ub1 SQLCS_NCHAR = 2;

// Oracle errors the driver reacts to.
inline constexpr int kOraFetchedValueTruncated = 1406;
// The error that follows a break. raise and execute then reset the service context when the client
// has OCIReset.
inline constexpr int kOraUserRequestedCancel = 1013;
// Returned by session begin for an expired password. With a new password given, the logon changes
// it instead of failing.
inline constexpr int kOraPasswordExpired = 28001;

// The entry points, as the functions of the client library are called.
extern "C" {
using OCIClientVersionFn = void (*)(sword*, sword*, sword*, sword*, sword*);
using OCIEnvNlsCreateFn = sword (*)(OCIEnv**, ub4, void*, void* (*)(void*, std::size_t),
                                    void* (*)(void*, void*, std::size_t), void (*)(void*, void*), std::size_t,
                                    void**, ub2, ub2);
using OCIHandleAllocFn = sword (*)(const void*, void**, ub4, std::size_t, void**);
using OCIHandleFreeFn = sword (*)(void*, ub4);
using OCIDescriptorAllocFn = sword (*)(const void*, void**, ub4, std::size_t, void**);
using OCIDescriptorFreeFn = sword (*)(void*, ub4);
using OCIAttrGetFn = sword (*)(const void*, ub4, void*, ub4*, ub4, OCIError*);
using OCIAttrSetFn = sword (*)(void*, ub4, void*, ub4, ub4, OCIError*);
using OCIParamGetFn = sword (*)(const void*, ub4, OCIError*, void**, ub4);
using OCIErrorGetFn = sword (*)(void*, ub4, OraText*, sb4*, OraText*, ub4, ub4);
using OCIServerAttachFn = sword (*)(OCIServer*, OCIError*, const OraText*, sb4, ub4);
using OCIServerDetachFn = sword (*)(OCIServer*, OCIError*, ub4);
using OCISessionBeginFn = sword (*)(OCISvcCtx*, OCIError*, OCISession*, ub4, ub4);
using OCISessionEndFn = sword (*)(OCISvcCtx*, OCIError*, OCISession*, ub4);
using OCIPasswordChangeFn = sword (*)(OCISvcCtx*, OCIError*, const OraText*, ub4, const OraText*, ub4,
                                      const OraText*, ub4, ub4);
using OCIStmtPrepare2Fn = sword (*)(OCISvcCtx*, OCIStmt**, OCIError*, const OraText*, ub4, const OraText*,
                                    ub4, ub4, ub4);
using OCIStmtReleaseFn = sword (*)(OCIStmt*, OCIError*, const OraText*, ub4, ub4);
using OCIStmtExecuteFn = sword (*)(OCISvcCtx*, OCIStmt*, OCIError*, ub4, ub4, const OCISnapshot*,
                                   OCISnapshot*, ub4);
using OCIStmtFetch2Fn = sword (*)(OCIStmt*, OCIError*, ub4, ub2, sb4, ub4);
using OCIDefineByPosFn = sword (*)(OCIStmt*, OCIDefine**, OCIError*, ub4, void*, sb4, ub2, void*, ub2*, ub2*,
                                   ub4);
using OCIBindByNameFn = sword (*)(OCIStmt*, OCIBind**, OCIError*, const OraText*, sb4, void*, sb4, ub2, void*,
                                  ub2*, ub2*, ub4, ub4*, ub4);
using OCITransCommitFn = sword (*)(OCISvcCtx*, OCIError*, ub4);
using OCITransRollbackFn = sword (*)(OCISvcCtx*, OCIError*, ub4);
using OCIBreakFn = sword (*)(void*, OCIError*);
using OCIResetFn = sword (*)(void*, OCIError*);
using OCILobGetLength2Fn = sword (*)(OCISvcCtx*, OCIError*, OCILobLocator*, ub8*);
}

}  // namespace orv::oci
