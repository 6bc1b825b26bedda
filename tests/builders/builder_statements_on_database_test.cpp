// The statements of the view, index, sequence, synonym, user, profile and
// tablespace builders run on the demo database, each checked in the
// dictionary, and the look-ups that fill the index and user builders' lists.
#include <gtest/gtest.h>

#include "builders/logic/builder_lookups.h"
#include "builders/logic/index_statement.h"
#include "builders/logic/profile_statement.h"
#include "builders/logic/sequence_statement.h"
#include "builders/logic/synonym_statement.h"
#include "builders/logic/tablespace_statement.h"
#include "builders/logic/user_statement.h"
#include "builders/logic/view_statement.h"
#include "drivers/local_database_setup.h"
#include "config/program_folder.h"
#include "dictionary_rows.h"
#include "oracle/query.h"
#include "oracle/session.h"
#include "support/temp_program_folder.h"

using namespace orv;
using namespace orv::builders;
using Lines = QStringList;

namespace {

// Fixture that points the program folder at a temporary folder and the local driver at the shared
// demo database. TearDown logs the session off and clears the path.
class BuilderStatementsOnDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        config::ProgramFolder::setPath(folder_.path());
        config::LocalDatabaseSettings local;
        local.file = test::sharedDemoDatabasePath();
        // The driver has to use the demo database before any logOn in a test.
        drivers::useLocalDatabase(local);
    }
    void TearDown() override {
        session_.logOff();
        config::ProgramFolder::setPath(QString());
    }

    void logOn(const std::string& user, const std::string& password) {
        session_.setLogonUsername(user);
        session_.setLogonPassword(password);
        session_.logOn();
    }

    // Runs a generated statement as the builders send it: without its final ";".
    void run(Lines lines) {
        // A failed ASSERT here ends only this helper, not the test, so the test's later checks
        // still run.
        ASSERT_FALSE(lines.isEmpty());
        ASSERT_TRUE(lines.last().endsWith(';'));
        // Only the last line loses its ";"; the other lines are sent as generated.
        lines.last().chop(1);
        oracle::Query query(&session_);
        // Each generated line is added to the query as its own SQL line.
        for (const QString& line : lines)
            query.sql().push_back(line.toStdString());
        // An execution error is reported with the full SQL text and the test goes on, so the
        // dictionary checks then show which objects were made.
        try {
            query.execute();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << "\n" << query.sqlText();
        }
    }

    QStringList rows(const char* sql) { return dictionaryRows(session_, sql); }

    test::TempProgramFolder folder_;
    oracle::Session session_;
};

// As SCOTT, builds a view, two materialized views, three indexes, two sequences and a private
// synonym, each checked in the dictionary.
TEST_F(BuilderStatementsOnDatabase, SchemaObjectsOfScott) {
    logOn("SCOTT", "tiger");

    ViewForm view;
    view.name = "BLD_V_EMPLEADOS";
    view.comment = {"Empleados por departamento"};
    view.query = {"SELECT ENAME, DEPTNO", "FROM EMP;"};
    run(viewStatement(view, 2));
    // A count of 14 shows the view selects every EMP row of the demo data.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BLD_V_EMPLEADOS"), Lines{"14"});

    ViewForm materialized = view;
    materialized.name = "BLD_MV_DEPT";
    materialized.query = {"SELECT DEPTNO, DNAME FROM DEPT"};
    materialized.materialized = true;
    // Each pass appends "X" to the name. Never therefore creates BLD_MV_DEPTX and Complete creates
    // BLD_MV_DEPTXX, as the ORDER BY expects.
    for (RefreshKind refresh : {RefreshKind::Never, RefreshKind::Complete}) {
        materialized.refresh = refresh;
        materialized.name += "X";
        materialized.period = "2";
        materialized.unit = RefreshUnit::Minutes;
        run(viewStatement(materialized, 2));
    }
    EXPECT_EQ(rows("SELECT MVIEW_NAME, REFRESH_METHOD FROM USER_MVIEWS WHERE MVIEW_NAME LIKE 'BLD_MV_DEPT%' "
                   "ORDER BY MVIEW_NAME"),
              (Lines{"BLD_MV_DEPTX|NEVER", "BLD_MV_DEPTXX|COMPLETE"}));

    struct IndexCase {
        QString name;
        IndexKind kind;
        Lines columns;
    };
    // The three kinds appear in USER_INDEXES as NORMAL, NORMAL/REV and BITMAP. BLD_I_SIMPLE keeps
    // its columns in list order: JOB, then ENAME.
    for (const IndexCase& c : {IndexCase{"BLD_I_SIMPLE", IndexKind::Simple, {"JOB", "ENAME"}},
                               IndexCase{"BLD_I_INVERSO", IndexKind::ReverseKey, {"MGR"}},
                               IndexCase{"BLD_I_BITMAP", IndexKind::Bitmap, {"SAL"}}})
        run(indexStatement({c.name, "EMP", c.kind, c.columns}, 2));
    EXPECT_EQ(rows("SELECT INDEX_NAME, INDEX_TYPE FROM USER_INDEXES WHERE INDEX_NAME LIKE 'BLD_I_%' "
                   "ORDER BY INDEX_NAME"),
              (Lines{"BLD_I_BITMAP|BITMAP", "BLD_I_INVERSO|NORMAL/REV", "BLD_I_SIMPLE|NORMAL"}));
    EXPECT_EQ(rows("SELECT COLUMN_NAME FROM USER_IND_COLUMNS WHERE INDEX_NAME = 'BLD_I_SIMPLE' "
                   "ORDER BY COLUMN_POSITION"),
              (Lines{"JOB", "ENAME"}));

    // With only a name set, the dictionary shows the defaults: minimum 1, a 27-digit maximum,
    // increment 1, no cycle or order, and cache 20.
    SequenceForm bare;
    bare.name = "BLD_S_BARE";
    run(sequenceStatement(bare, 2));
    SequenceForm full;
    full.owner = "SCOTT";
    full.name = "BLD_S_FULL";
    full.comment = {"Numeración"};
    full.minimum = 5;
    full.maximum = 500;
    // A start of 10 makes the first NEXTVAL return 10, even though the minimum is 5.
    full.start = 10;
    full.increment = 5;
    full.cache = 20;
    full.cycle = full.ordered = true;
    run(sequenceStatement(full, 2));
    EXPECT_EQ(
        rows("SELECT SEQUENCE_NAME, MIN_VALUE, MAX_VALUE, INCREMENT_BY, CYCLE_FLAG, ORDER_FLAG, CACHE_SIZE "
             "FROM USER_SEQUENCES WHERE SEQUENCE_NAME LIKE 'BLD_S_%' ORDER BY 1"),
        (Lines{"BLD_S_BARE|1|999999999999999999999999999|1|N|N|20", "BLD_S_FULL|5|500|5|Y|Y|20"}));
    EXPECT_EQ(rows("SELECT BLD_S_FULL.NEXTVAL FROM DUAL"), Lines{"10"});

    // The form is given positionally, with the public flag false. A count of 4 shows the synonym
    // reaches DEPT.
    SynonymForm synonym{"SCOTT", false, "BLD_SIN_DEPT", "SCOTT", "DEPT", ""};
    run(synonymStatement(synonym, 2));
    EXPECT_EQ(rows("SELECT TABLE_OWNER, TABLE_NAME FROM USER_SYNONYMS WHERE SYNONYM_NAME = 'BLD_SIN_DEPT'"),
              Lines{"SCOTT|DEPT"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BLD_SIN_DEPT"), Lines{"4"});
}

TEST_F(BuilderStatementsOnDatabase, SecurityAndStorageObjectsOfSystem) {
    logOn("SYSTEM", "manager");

    // The public owner together with the flag true makes the dictionary owner PUBLIC.
    SynonymForm synonym{kPublicOwner, true, "BLD_SIN_EMP", "SCOTT", "EMP", ""};
    run(synonymStatement(synonym, 2));
    EXPECT_EQ(
        rows("SELECT OWNER, TABLE_OWNER, TABLE_NAME FROM DBA_SYNONYMS WHERE SYNONYM_NAME = 'BLD_SIN_EMP'"),
        Lines{"PUBLIC|SCOTT|EMP"});

    // Limits are set by position. The expected rows tie them to resources: 0 to SESSIONS_PER_USER
    // ("Ilimitado" gives UNLIMITED), 9 to FAILED_LOGIN_ATTEMPTS, and 15 to IDLE_TIME ("NULL" gives
    // DEFAULT).
    ProfileForm profile;
    profile.name = "BLD_PERFIL";
    profile.limits[0] = "Ilimitado";
    profile.limits[9] = "3";
    profile.limits[15] = "NULL";
    run(profileStatement(profile, 2));
    EXPECT_EQ(
        rows(
            "SELECT RESOURCE_NAME, LIMIT FROM DBA_PROFILES WHERE PROFILE = 'BLD_PERFIL' AND RESOURCE_NAME IN "
            "('SESSIONS_PER_USER', 'FAILED_LOGIN_ATTEMPTS', 'IDLE_TIME') ORDER BY 1"),
        (Lines{"FAILED_LOGIN_ATTEMPTS|3", "IDLE_TIME|DEFAULT", "SESSIONS_PER_USER|UNLIMITED"}));

    // One tablespace for each of the six types 0 to 5. Only type 4 comes out TEMPORARY.
    for (std::size_t type = 0; type < 6; ++type) {
        TablespaceForm tablespace;
        tablespace.name = "BLD_TS_" + QString::number(type);
        // The file names hold a space and a single quote; BLD_TS_1's data file is stored exactly
        // as written, quote included.
        tablespace.file = "bld ts'" + QString::number(type) + ".dbf";
        tablespace.type = TablespaceType(type);
        run(tablespaceStatement(tablespace, 2));
    }
    EXPECT_EQ(rows("SELECT TABLESPACE_NAME, CONTENTS, STATUS FROM DBA_TABLESPACES WHERE TABLESPACE_NAME LIKE "
                   "'BLD_TS_%' ORDER BY 1"),
              (Lines{"BLD_TS_0|PERMANENT|ONLINE", "BLD_TS_1|PERMANENT|ONLINE", "BLD_TS_2|PERMANENT|ONLINE",
                     "BLD_TS_3|PERMANENT|ONLINE", "BLD_TS_4|TEMPORARY|ONLINE", "BLD_TS_5|PERMANENT|ONLINE"}));
    EXPECT_EQ(rows("SELECT FILE_NAME FROM DBA_DATA_FILES WHERE TABLESPACE_NAME = 'BLD_TS_1'"),
              Lines{"bld ts'1.dbf"});

    // Uses the tablespaces and profile made above. The 10M default quota lands on the default
    // tablespace as 10485760 bytes, which is 10 × 1024 × 1024.
    UserForm user;
    user.name = "BLD_USUARIO";
    user.password = user.repeatedPassword = "clave";
    user.defaultTablespace = "BLD_TS_5";
    user.temporaryTablespace = "BLD_TS_4";
    user.defaultQuotaOn = true;
    user.defaultQuota = "10M";
    user.profile = "BLD_PERFIL";
    user.passwordExpired = user.locked = true;
    run(userStatement(user, 2));
    EXPECT_EQ(rows("SELECT DEFAULT_TABLESPACE, TEMPORARY_TABLESPACE, PROFILE, ACCOUNT_STATUS FROM DBA_USERS "
                   "WHERE USERNAME = 'BLD_USUARIO'"),
              Lines{"BLD_TS_5|BLD_TS_4|BLD_PERFIL|EXPIRED & LOCKED"});
    EXPECT_EQ(rows("SELECT TABLESPACE_NAME, MAX_BYTES FROM DBA_TS_QUOTAS WHERE USERNAME = 'BLD_USUARIO'"),
              Lines{"BLD_TS_5|10485760"});
}

// The look-ups used by the index and user builders, run as SCOTT.
TEST_F(BuilderStatementsOnDatabase, LookUpsFillTheLists) {
    logOn("SCOTT", "tiger");
    const Lines tables = userTableNames(session_);
    for (const char* table : {"EMP", "DEPT"})
        EXPECT_TRUE(tables.contains(table)) << table;
    // The table name is matched without regard to case, through a bind variable.
    EXPECT_EQ(tableColumnNames(session_, "dept"), (Lines{"DEPTNO", "DNAME", "LOC"}));
    // The quote-laden text is compared as a value, so it matches no table and yields no columns.
    EXPECT_EQ(tableColumnNames(session_, "DEPT' OR 'X'='X"), Lines{});
    const Lines tablespaces = userTablespaceNames(session_);
    for (const char* tablespace : {"USERS", "TEMP"})
        EXPECT_TRUE(tablespaces.contains(tablespace)) << tablespace;
}

}  // namespace
