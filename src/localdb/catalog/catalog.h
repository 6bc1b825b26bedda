#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localdb/sql/resolver.h"
#include "oracle/oracle_error.h"

struct sqlite3;

namespace orv::localdb {

struct SessionState;

// A constraint as the catalog records it (one row of USER_CONSTRAINTS plus its
// columns in POSITION order).
struct ConstraintDesc {
    long long id = 0;
    std::string owner;
    std::string name;  // "PK_EMP", "SYS_C0011213"
    char type = 'C';   // 'P', 'U', 'R', 'C' (NOT NULL is a 'C' with notNullColumn set)
    std::string tableName;
    std::vector<std::string> columns;
    std::string searchCondition;  // CHECK: the condition as written; NOT NULL: "COL" IS NOT NULL
    std::string notNullColumn;    // set for the system NOT NULL checks
    std::string refOwner;         // 'R': the referenced key's owner and constraint name
    std::string refConstraint;
    std::string deleteRule = "NO ACTION";  // "NO ACTION", "CASCADE", "SET NULL"
    bool enabled = true;
    bool generatedName = false;
};

// The data dictionary of a local database: base tables inside schema SYS
// ("SYS.USER$", "SYS.OBJ$", "SYS.COL$", "SYS.CON$", ...), the Oracle-style
// dictionary views over them ("SYS.USER_TABLES", ...) reached through PUBLIC
// synonyms, the accounts, and the physical SQLite tables that hold each
// Oracle table ("SCOTT.EMP").
//
// Session-dependent views: USER_ views filter on ORA_SESSION_USER(), and
// NLS_SESSION_PARAMETERS reads ORA_NLS_SESSION_PARAMETER(name), which
// registerSessionFunctions() installs on each connection over the session's
// NlsSettings (the engine calls it once per connection, after the Oracle
// functions are registered).
class Catalog {
  public:
    explicit Catalog(sqlite3* db);

    // Creates the catalog of a new, empty database: base tables, dictionary
    // views, the accounts SYS, SYSTEM and PUBLIC, SYS.DUAL and the PUBLIC
    // synonyms. Passwords of SYS and SYSTEM are set afterwards with
    // setPassword(). Runs in its own transaction unless one is open.
    static void createDatabase(sqlite3* db);

    // True when the file holds a catalog made by createDatabase().
    static bool isCatalogDatabase(sqlite3* db);

    // The layout of the catalog that createDatabase() makes. A file made with
    // an older layout lacks base tables, columns and rows (roles, profiles)
    // that the engine relies on.
    static constexpr int kCatalogFormat = 3;
    // The layout a file was made with; nothing when it holds no catalog.
    static std::optional<int> catalogFormat(sqlite3* db);

    // Installs the per-connection functions the dictionary views need and that
    // are not part of the Oracle function set: ORA_NLS_SESSION_PARAMETER(name)
    // (reads session->nls; the session must outlive the connection).
    static void registerSessionFunctions(sqlite3* db, const SessionState* session);

    // Name resolution for a session: the current schema is read from the
    // session at each call, so ALTER SESSION SET CURRENT_SCHEMA takes effect.
    std::unique_ptr<NameResolver> resolverFor(const SessionState& session) const;
    // The same for a fixed schema.
    std::unique_ptr<NameResolver> resolverForSchema(const std::string& schema) const;

    // Accounts. Names are as Oracle keeps them (upper case when unquoted).
    bool userExists(const std::string& name) const;
    std::optional<int> userId(const std::string& name) const;
    // Creates a user with a salted password hash. ORA-01920 when the name is
    // taken by a user or role.
    int createUser(const std::string& name, const std::string& password);
    // ORA-01918 when the user does not exist.
    void setPassword(const std::string& name, const std::string& password);
    // Drops the user; with cascade also the user's objects. ORA-01918 when the
    // user does not exist, ORA-01922 when it owns objects and cascade is false.
    void dropUser(const std::string& name, bool cascade);
    // False for an unknown user or a wrong password (no difference shown).
    bool checkPassword(const std::string& name, const std::string& password) const;

    // Objects.
    std::optional<ObjectRef> findObject(const std::string& owner, const std::string& name) const;
    std::vector<ColumnDesc> columnsOf(long long objectId) const;
    std::vector<ConstraintDesc> constraintsOf(const std::string& owner, const std::string& table) const;
    long long nextObjectId();

    // Maps SQLite's own constraint failures on our physical tables ("UNIQUE
    // constraint failed: SCOTT.EMP.EMPNO") to Oracle's error (ORA-00001 with
    // the constraint or unique index name). nullopt when the message is not one.
    std::optional<oracle::OracleError> mapConstraintError(const std::string& sqliteMessage) const;

    // Rebuilds the SQLite indexes and triggers that enforce the enabled
    // constraints of one table (NOT NULL, keys, foreign keys in both
    // directions, checks).
    void rebuildEnforcement(const std::string& owner, const std::string& table);

    // Physical names of the global temporary tables whose rows last one
    // transaction (ON COMMIT DELETE ROWS): the engine empties them when a
    // transaction ends.
    std::vector<std::string> transactionTemporaryTables() const;

    sqlite3* db() const { return db_; }

  private:
    sqlite3* db_;
};

// Oracle's description of a declared data type, as *_TAB_COLUMNS shows it.
// base is the type name in upper case ("NUMBER", "VARCHAR2", "TIMESTAMP",
// "DOUBLE PRECISION", "LONG RAW", "INTEGER", ...); first/second are the
// arguments in parentheses; charSemantics is set by VARCHAR2(n CHAR|BYTE);
// suffix is "WITH TIME ZONE" / "WITH LOCAL TIME ZONE" for timestamps.
// Throws ORA-00902 (invalid datatype) for an unknown name and ORA-00910 /
// ORA-01727 / ORA-00907 style errors for bad lengths.
ColumnDesc describeDataType(const std::string& base, std::optional<int> first, std::optional<int> second,
                            std::optional<bool> charSemantics = std::nullopt, const std::string& suffix = {});
// The same from a type text such as "VARCHAR2(30)" or "NUMBER(7,2)".
ColumnDesc describeDataType(const std::string& typeText);
// The type text SQLite keeps for the column ("NUMBER(7,2)", "VARCHAR2(10)",
// "DATE"), which sqlite3_column_decltype reports. Character lengths are in
// the declared unit (CHAR or BYTE, which the catalog records).
std::string declaredType(const ColumnDesc& column);
// True for CHAR, VARCHAR2, NCHAR, NVARCHAR2.
bool isCharacterType(const std::string& dataType);

// The physical SQLite name of an Oracle object: "OWNER.NAME".
std::string physicalName(const std::string& owner, const std::string& name);
// A SQL identifier in double quotes with inner quotes doubled.
std::string quoteIdentifier(const std::string& name);
// A SQL string literal with inner quotes doubled.
std::string quoteLiteral(const std::string& text);

}  // namespace orv::localdb
