// What the OCI driver reads from statement text on its own: the placeholders
// it binds, the command it reports, the line of an error offset, the driver a
// database name asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "oci/driver_choice.h"
#include "oci/error_position.h"
#include "oci/oracle_date.h"
#include "oci/sql_words.h"
#include "oci/statement_command.h"

namespace orv::oci {
namespace {

using Names = std::vector<std::string>;

// Names come upper-cased unless quoted, in first-seen order with duplicates dropped. Colons inside
// string literals, q-quoted literals, line comments, block comments and quoted identifiers are not
// placeholders, and ':=' is assignment.
TEST(BindPlaceholders, OnlyRealPlaceholdersOnceEach) {
    const std::vector<std::pair<const char*, Names>> cases = {
        {"SELECT :a, :B FROM t WHERE x = :a", {"A", "B"}},
        {"BEGIN :n := :n + 1; END;", {"N"}},
        {"SELECT ':no' FROM t WHERE q = q'[:tampoco]' -- :comentario\n AND y = :si", {"SI"}},
        {"SELECT /* :no */ \"COL:NO\" FROM t WHERE a = :\"Mixto\"", {"Mixto"}},
        {"SELECT 'it''s :no' FROM dual WHERE :p1 = 1", {"P1"}},
        {"x := 1", {}},
    };
    for (const auto& [sql, names] : cases)
        EXPECT_EQ(bindPlaceholders(sql), names) << sql;
}

// The command skips leading comments and ignores case. WITH counts as a query. Modifiers such as
// OR REPLACE, EDITIONABLE, UNIQUE and GLOBAL TEMPORARY are dropped, while PUBLIC and MATERIALIZED
// stay in the name. TRUNCATE and GRANT count as DDL.
TEST(DescribeCommand, NamesTheCommandAsTheFeedbackExpects) {
    using Kind = oracle::StatementResult::Kind;
    const std::vector<std::tuple<const char*, Kind, const char*>> cases = {
        {"  -- c\n select 1 from dual", Kind::Query, "SELECT"},
        {"WITH a AS (SELECT 1 FROM dual) SELECT * FROM a", Kind::Query, "SELECT"},
        {"insert into t values (1)", Kind::Dml, "INSERT"},
        {"DECLARE x NUMBER; BEGIN NULL; END;", Kind::PlSql, "PL/SQL"},
        {"CREATE OR REPLACE EDITIONABLE PACKAGE BODY p AS END;", Kind::Ddl, "CREATE PACKAGE BODY"},
        {"create unique index i on t(a)", Kind::Ddl, "CREATE INDEX"},
        {"CREATE GLOBAL TEMPORARY TABLE g (a NUMBER)", Kind::Ddl, "CREATE TABLE"},
        {"create public synonym s for t", Kind::Ddl, "CREATE PUBLIC SYNONYM"},
        {"DROP MATERIALIZED VIEW mv", Kind::Ddl, "DROP MATERIALIZED VIEW"},
        {"alter session set nls_date_format = 'DD'", Kind::SessionControl, "ALTER SESSION"},
        {"SAVEPOINT a", Kind::Transaction, "SAVEPOINT"},
        {"TRUNCATE TABLE t", Kind::Ddl, "TRUNCATE TABLE"},
        {"GRANT SELECT ON t TO u", Kind::Ddl, "GRANT"},
    };
    for (const auto& [sql, kind, command] : cases) {
        StatementCommand c = describeCommand(sql);
        EXPECT_EQ(c.kind, kind) << sql;
        EXPECT_EQ(c.command, command) << sql;
    }
}

TEST(ErrorLine, FromTheOffsetOrThePlsqlMessage) {
    const std::string sql = "SELECT a,\n  b,\n  zz\nFROM t";
    EXPECT_EQ(errorLine(sql, 0, "ORA-00904: invalid identifier"), 1);
    EXPECT_EQ(errorLine(sql, 9, "x"), 1);  // the newline itself still belongs to line 1
    EXPECT_EQ(errorLine(sql, 10, "x"), 2);
    EXPECT_EQ(errorLine(sql, 17, "x"), 3);
    EXPECT_EQ(errorLine(sql, 60000, "x"), 4);  // past the end: the last line
    EXPECT_EQ(errorLine("BEGIN\n x;\nEND;", 0, "ORA-06550: line 2, column 2:\nPLS-00201"), 2);
}

TEST(OracleDate, SevenBytesBothWays) {
    // Seven bytes: century plus 100, year of century plus 100, month, day, then hour, minute and
    // second each plus 1. 2024-02-29 13:45:00 gives 120, 124, 2, 29, 14, 46, 1, and a date with no
    // time reads as midnight, 1, 1, 1.
    EXPECT_EQ(encodeOracleDate("2024-02-29 13:45:00"), (OracleDate{120, 124, 2, 29, 14, 46, 1}));
    EXPECT_EQ(encodeOracleDate("1999-12-31"), (OracleDate{119, 199, 12, 31, 1, 1, 1}));
    EXPECT_EQ(decodeOracleDate(OracleDate{120, 100, 1, 1, 24, 60, 60}), "2000-01-01 23:59:59");
    // Slashed dates, month 13, hour 24 and year zero are rejected with nullopt rather than wrapped
    // or clamped.
    for (const char* bad : {"31/12/1999", "2024-13-01", "2024-02-29 24:00:00", "0000-01-01", ""})
        EXPECT_EQ(encodeOracleDate(bad), std::nullopt) << bad;
}

// A name ending in .odb in any case, a path to an existing file whatever its extension, or an
// empty name picks the local engine. host:port/service, bare aliases, //host forms and full
// connect descriptors go to OCI.
TEST(ChooseDriver, LocalFilesAndNamesElseOracle) {
    namespace fs = std::filesystem;
    fs::path existing = fs::temp_directory_path() / "orvane-driver-choice.dat";
    std::ofstream(existing) << "x";
    const std::vector<std::pair<std::string, DriverKind>> cases = {
        {"", DriverKind::Local},
        {"datos.odb", DriverKind::Local},
        {"/home/ana/Datos.ODB", DriverKind::Local},
        {existing.string(), DriverKind::Local},
        {"dbhost:1521/ORCLPDB1", DriverKind::Oci},
        {"ORCL", DriverKind::Oci},
        {"//host/servicio", DriverKind::Oci},
        {"(DESCRIPTION=(ADDRESS=(PROTOCOL=TCP)(HOST=h)(PORT=1521))(CONNECT_DATA=(SERVICE_NAME=s)))",
         DriverKind::Oci},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(chooseDriver(name), kind) << name;
    fs::remove(existing);
}

}  // namespace
}  // namespace orv::oci
