#pragma once

#include <memory>
#include <string>

namespace orv::localdb {

struct SessionPrivileges;
namespace plsql {
class UnitCache;
}

// The NLS parameters of one session, as ALTER SESSION sets them and
// NLS_SESSION_PARAMETERS shows them. The defaults are those of an Oracle
// client configured for this program: Spanish names, '.' as the decimal
// character.
struct NlsSettings {
    std::string dateFormat = "DD-MON-RR";
    std::string dateLanguage = "SPANISH";
    std::string timestampFormat = "DD-MON-RR HH24:MI:SSXFF";
    std::string timestampTzFormat = "DD-MON-RR HH24:MI:SSXFF TZR";
    std::string numericCharacters = ".,";  // decimal character, then group separator
    std::string territory = "SPAIN";
    std::string language = "SPANISH";
    std::string currency = "€";
    std::string isoCurrency = "SPAIN";
    std::string dualCurrency = "€";
    std::string calendar = "GREGORIAN";
    std::string sort = "SPANISH";
    std::string comp = "BINARY";
    std::string lengthSemantics = "BYTE";
    std::string ncharConvExcp = "FALSE";
    std::string timeFormat = "HH24:MI:SSXFF";
    std::string timeTzFormat = "HH24:MI:SSXFF TZR";

    char decimalCharacter() const { return numericCharacters.empty() ? '.' : numericCharacters[0]; }
    char groupSeparator() const { return numericCharacters.size() < 2 ? ',' : numericCharacters[1]; }
};

// Everything the SQL functions of one connection need to know about its
// session. The engine owns it and keeps it alive as long as the sqlite3
// connection the functions are registered on.
struct SessionState {
    std::string user;                     // the logged-on user, upper case ("SCOTT")
    std::string currentSchema;            // ALTER SESSION SET CURRENT_SCHEMA; starts as user
    long long sessionId = 0;              // USERENV('SESSIONID') / AUDSID
    int userId = 0;                       // UID
    int sid = 0;                          // SYS_CONTEXT('USERENV','SID')
    std::string terminal = "unknown";     // USERENV('TERMINAL')
    std::string host;                     // SYS_CONTEXT('USERENV','HOST')
    std::string osUser;                   // SYS_CONTEXT('USERENV','OS_USER')
    std::string program;                  // SYS_CONTEXT('USERENV','MODULE')
    std::string clientInfo;               // USERENV('CLIENT_INFO')
    std::string instanceName = "ORVANE";  // SYS_CONTEXT('USERENV','INSTANCE_NAME')
    std::string databaseName = "ORVANE";  // SYS_CONTEXT('USERENV','DB_NAME')
    NlsSettings nls;
    // When not empty, a canonical timestamp "YYYY-MM-DD HH24:MI:SS.FFFFFF" that
    // SYSDATE, SYSTIMESTAMP and the date defaults of TO_DATE use instead of the
    // clock: the engine sets it at the start of each statement so that every
    // row of the statement sees one value (tests set it to fix the clock).
    std::string statementTime;
    // "NORMAL", "SYSDBA" or "SYSOPER", as the session logged on.
    std::string connectAs = "NORMAL";
    // What the user may do (privileges.h); shared by the connection's SQL
    // functions and its authorizer.
    std::shared_ptr<SessionPrivileges> privileges;
    // The stored PL/SQL units the session has compiled and its packages' state.
    std::shared_ptr<plsql::UnitCache> plsqlUnits;
};

}  // namespace orv::localdb
