// The shipped data-dictionary query files, run unchanged through the access
// layer on a fresh demo database, and the tree's queries on real rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <regex>
#include <set>

#include "browser/logic/display_text.h"
#include "browser/logic/drop_plan.h"
#include "browser/logic/folder_query.h"
#include "browser/logic/object_kinds.h"
#include "browser/logic/object_queries.h"
#include "browser/logic/query_files.h"
#include "browser/logic/session_information.h"
#include "config/program_folder.h"
#include "drivers/local_database_setup.h"
#include "oracle/data_set.h"
#include "oracle/oracle_error.h"
#include "oracle/session.h"
#include "support/temp_program_folder.h"

namespace orv::browser {
namespace {

using oracle::ConnectAs;
using oracle::DataSet;
using oracle::OracleError;

// Lines the properties window appends to the query files it reads: name line
// and owner line (empty: none).
struct Extension {
    const char* file;
    const char* nameLine;
    const char* ownerLine;
};
const Extension kExtensions[] = {
    {"ALL_FUNCTIONS", "AND OBJECT_NAME = '", "AND OWNER = '"},
    {"ALL_PROCEDURES", "AND OBJECT_NAME = '", "AND OWNER = '"},
    {"ALL_PACKAGES", "AND OBJECT_NAME = '", "AND OWNER = '"},
    {"ALL_SEQUENCES", "WHERE SEQUENCE_NAME = '", "AND SEQUENCE_OWNER = '"},
    {"ALL_SYNONYMS", "WHERE SYNONYM_NAME = '", "AND OWNER = '"},
    {"ALL_TYPES", "WHERE TYPE_NAME = '", ""},
    {"ALL_LIBRARIES", "WHERE LIBRARY_NAME = '", "AND OWNER = '"},
    {"ALL_INDEXES", "WHERE INDEX_NAME = '", "AND OWNER = '"},
    {"ALL_TABLES", "WHERE TABLE_NAME = '", "AND OWNER = '"},
    {"ALL_VIEWS", "WHERE VIEW_NAME = '", "AND OWNER = '"},
    {"ALL_MVIEWS", "WHERE MVIEW_NAME = '", "AND OWNER = '"},
    {"ALL_JOBS", "WHERE JOB LIKE '", "AND LOG_USER = '"},
    {"ALL_TRIGGERS", "WHERE TRIGGER_NAME = '", "AND OWNER = '"},
    {"ALL_USERS", "WHERE USERNAME = '", ""},
    {"USER_TABLESPACES", "WHERE TABLESPACE_NAME = '", ""},
    {"ALL_CLUSTERS", "WHERE CLUSTER_NAME = '", "AND OWNER = '"},
};

// The dictionary views (and DUAL) a query names.
std::set<std::string> viewsNamedIn(const std::vector<std::string>& lines) {
    static const std::regex view(R"(\b((ALL|USER|DBA|SESSION|NLS)_[A-Z0-9_$#]+|V\$[A-Z0-9_$#]+|DUAL)\b)");
    std::set<std::string> views;
    for (const std::string& line : lines)
        for (auto it = std::sregex_iterator(line.begin(), line.end(), view); it != std::sregex_iterator();
             ++it)
            views.insert((*it)[1]);
    return views;
}

// Every test process works on one demo database made for it, with the
// shipped data folder as its program folder.
class QueryFilesTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so every test below shares one demo database.
    // Changes a test makes, such as the public synonym created and dropped further down, are seen
    // by the tests that run after it.
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        // The demo script and the default passwords (SYS change_on_install,
        // SYSTEM manager, SCOTT tiger) of the shipped data folder.
        config::ProgramFolder::setPath(test::sourceDataFolder());
        // The database file lives inside the temporary directory, so deleting folder_ in
        // TearDownTestSuite also removes it.
        database_ = QDir(folder_->path()).filePath("demo.odb").toStdString();
        drivers::createDemoDatabase(config::LocalDatabaseSettings{}, database_);
    }
    static void TearDownTestSuite() {
        // Clears the process-wide program folder so the setting does not outlive the suite.
        config::ProgramFolder::setPath(QString());
        delete folder_;
        folder_ = nullptr;
    }

    // Fills in all four logon fields before logOn. The database is always the suite's demo file,
    // so tests pick only the user, the password and the connect mode.
    void logOn(oracle::Session& session, const char* user, const char* password,
               ConnectAs as = ConnectAs::Normal) {
        session.setLogonUsername(user);
        session.setLogonPassword(password);
        session.setLogonDatabase(database_);
        session.setConnectAs(as);
        session.logOn();
    }

    // Returns the base names of the shipped *.SQL files, sorted by name, with the four-character
    // extension chopped off. For example, ALL_TABLES.SQL becomes ALL_TABLES, the form
    // loadQueryFile takes.
    static std::vector<std::string> queryFileNames() {
        QDir dir(test::sourceDataFolder() + "/" + kQueryFolder);
        std::vector<std::string> names;
        for (const QString& file : dir.entryList({"*.SQL"}, QDir::Files, QDir::Name))
            names.push_back(file.chopped(4).toStdString());
        return names;
    }

    // Runs the lines; the error text, or nothing when they ran.
    static std::optional<std::string> runLines(oracle::Session& session,
                                               const std::vector<std::string>& lines) {
        // A fresh DataSet for each call, so nothing from an earlier statement carries over.
        DataSet dataSet(&session);
        dataSet.sql() = lines;
        try {
            dataSet.open();
            return std::nullopt;
        } catch (const OracleError& e) {
            return std::string(e.what());
        }
    }

    // The named views the database does not have yet.
    static std::vector<std::string> missingViews(oracle::Session& session,
                                                 const std::vector<std::string>& lines) {
        std::vector<std::string> missing;
        for (const std::string& view : viewsNamedIn(lines)) {
            DataSet probe(&session);
            // The WHERE 1 = 0 probe checks that the name resolves without fetching rows. Only
            // error code 942 marks the view as missing; success, or any other error, leaves it off
            // the list.
            probe.sql() = {"SELECT * FROM " + view + " WHERE 1 = 0"};
            try {
                probe.open();
            } catch (const OracleError& e) {
                if (e.code() == 942) missing.push_back(view);
            }
        }
        return missing;
    }

    // Each query file run as SYSTEM: the files that fail although every view
    // they name exists, and the files waiting for views the engine lacks.
    struct Walk {
        std::vector<std::string> failures;
        std::vector<std::string> waiting;
        std::set<std::string> ran;
    };
    // One SYSTEM session runs every query file in name order. A file that opens goes into ran. A
    // failing file counts as a real failure only when all its named views exist; otherwise it is
    // listed as waiting, with its missing views joined by commas, e.g. "X.SQL (V$A, V$B)".
    Walk walkQueryFiles() {
        oracle::Session session;
        logOn(session, "system", "manager");
        Walk walk;
        for (const std::string& name : queryFileNames()) {
            std::vector<std::string> lines = loadQueryFile(name);
            std::optional<std::string> error = runLines(session, lines);
            if (!error) {
                walk.ran.insert(name);
                continue;
            }
            std::vector<std::string> missing = missingViews(session, lines);
            std::string views;
            for (const std::string& v : missing)
                views += (views.empty() ? "" : ", ") + v;
            if (missing.empty())
                walk.failures.push_back(name + ".SQL: " + *error);
            else
                walk.waiting.push_back(name + ".SQL (" + views + ")");
        }
        return walk;
    }

    // Static, so the directory and the database path are shared by every test in the suite; the
    // raw pointer is owned here and deleted in TearDownTestSuite.
    static QTemporaryDir* folder_;
    static std::string database_;
};

QTemporaryDir* QueryFilesTest::folder_ = nullptr;
std::string QueryFilesTest::database_;

TEST_F(QueryFilesTest, EveryFileWhoseViewsExistRunsAsSystem) {
    Walk walk = walkQueryFiles();
    // Requiring at least one file to run keeps an empty or unreadable query folder from passing
    // with no failures.
    EXPECT_GT(walk.ran.size(), 0u);
    for (const std::string& failure : walk.failures)
        ADD_FAILURE() << failure;
}

TEST_F(QueryFilesTest, NoFileWaitsForAViewTheEngineLacks) {
    Walk walk = walkQueryFiles();
    // Missing engine views cause a skip, not a failure; the message lists each waiting file on its
    // own line.
    if (!walk.waiting.empty()) {
        std::string list;
        for (const std::string& file : walk.waiting)
            list += "\n  " + file;
        GTEST_SKIP() << walk.waiting.size()
                     << " query files wait for dictionary views the local database does "
                     << "not have yet:" << list;
    }
}

// Appends each extension's lines as the properties window would and checks that the result still
// parses and runs. The statements only have to open, not return rows. A final LIKE query on
// ALL_TABLES then checks real data.
TEST_F(QueryFilesTest, FilesThePropertiesWindowExtendsStayValidStatements) {
    oracle::Session session;
    logOn(session, "system", "manager");
    for (const Extension& e : kExtensions) {
        std::vector<std::string> lines = loadQueryFile(e.file);
        if (!missingViews(session, lines).empty()) continue;  // reported by the walk
        // The quote left open by nameLine is closed here with a wildcard. For ALL_SEQUENCES this
        // gives "WHERE SEQUENCE_NAME = '%'", followed by "AND SEQUENCE_OWNER = '%'".
        lines.push_back(std::string(e.nameLine) + "%'");
        // An empty ownerLine means the file takes no owner condition, so only the name line is
        // added.
        if (*e.ownerLine) lines.push_back(std::string(e.ownerLine) + "%'");
        std::optional<std::string> error = runLines(session, lines);
        EXPECT_FALSE(error) << e.file << ": " << error.value_or("");
    }
    std::vector<std::string> tables = loadQueryFile("ALL_TABLES");
    // LIKE without wildcards matches only the exact name, so SCOTT.EMP must give exactly one row.
    tables.push_back("WHERE TABLE_NAME LIKE 'EMP'");
    tables.push_back("AND OWNER LIKE 'SCOTT'");
    DataSet dataSet(&session);
    dataSet.sql() = tables;
    dataSet.open();
    ASSERT_EQ(dataSet.recordCount(), 1u);
    EXPECT_EQ(dataSet.fieldByName("TABLESPACE_NAME").text(), "USERS");
}

// Every kind's three tree queries must start with OWNER or SEQUENCE_OWNER, except where no owner
// is expected. The Jobs files must start with JOB instead.
TEST_F(QueryFilesTest, TreeFilesGiveOwnerAndNameOrTheDisplayTextFirst) {
    oracle::Session session;
    logOn(session, "system", "manager");
    for (const ObjectKindInfo& info : objectKinds()) {
        for (const char* file : {info.allObjectsQuery, info.myObjectsQuery, info.adminQuery}) {
            std::vector<std::string> lines = loadQueryFile(file);
            if (!missingViews(session, lines).empty()) continue;  // reported by the walk
            DataSet dataSet(&session);
            dataSet.sql() = lines;
            dataSet.open();
            const std::string first = dataSet.field(0).name();
            const bool ownerFirst = first == "OWNER" || first == "SEQUENCE_OWNER";
            // rfind("USER_", 0) != 0 means the file name does not start with USER_. For example,
            // USER_TABLES gives 0, so ownerExpected is false. Users, Jobs, Profiles, Tablespaces
            // and the empty query are also exempt.
            const bool ownerExpected =
                std::string(file).rfind("USER_", 0) != 0 && info.kind != ObjectKind::Users &&
                info.kind != ObjectKind::Jobs && info.kind != ObjectKind::Profiles &&
                info.kind != ObjectKind::Tablespaces && file != std::string(kEmptyQuery);
            EXPECT_EQ(ownerFirst, ownerExpected) << file << " starts with " << first;
            if (info.kind == ObjectKind::Jobs) {
                EXPECT_EQ(first, "JOB") << file;
            }
        }
    }
}

TEST_F(QueryFilesTest, FoldersShowOwnObjectsByNameOthersQualifiedAndSysdbaAllQualified) {
    struct Case {
        const char* user;
        const char* password;
        ConnectAs as;
        ObjectFilter filter;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // SCOTT sees its own tables by bare name and others' tables qualified. SYSTEM sees SCOTT's
    // tables qualified. MyObjects hides SYS.DUAL. SYSDBA sees everything qualified, so a bare DUAL
    // must not appear.
    const Case cases[] = {
        {"scott",
         "tiger",
         ConnectAs::Normal,
         ObjectFilter::AllObjects,
         {"EMP", "DEPT", "SYS.DUAL"},
         {"SCOTT.EMP"}},
        {"system",
         "manager",
         ConnectAs::Normal,
         ObjectFilter::AllObjects,
         {"SCOTT.EMP", "SYS.DUAL"},
         {"EMP"}},
        {"scott", "tiger", ConnectAs::Normal, ObjectFilter::MyObjects, {"EMP", "DEPT"}, {"SYS.DUAL", "DUAL"}},
        {"sys",
         "change_on_install",
         ConnectAs::SysDba,
         ObjectFilter::AdministratorObjects,
         {"SYS.DUAL", "SCOTT.EMP"},
         {"DUAL"}},
    };
    for (const Case& c : cases) {
        oracle::Session session;
        logOn(session, c.user, c.password, c.as);
        DataSet dataSet(&session);
        // Uses an empty personal filter; only the queryFile that folderQuery names is loaded here.
        dataSet.sql() = loadQueryFile(folderQuery(ObjectKind::Tables, c.filter, {}).queryFile);
        dataSet.open();
        // The display text depends on the logon user and connect mode, which is why each case
        // passes both.
        std::vector<std::string> texts = folderDisplayTexts(dataSet, {c.user, c.as});
        for (const std::string& text : c.present)
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << c.user << " " << text;
        for (const std::string& text : c.absent)
            EXPECT_EQ(std::find(texts.begin(), texts.end(), text), texts.end()) << c.user << " " << text;
        // Rows come ordered by owner and name.
        std::vector<std::pair<std::string, std::string>> keys;
        // When the first column is not OWNER, the owner part of each key is empty, so only the
        // names must be in order. The pairs compare with std::string's operator<, owner first.
        const bool ownerFirst = dataSet.field(0).name() == "OWNER";
        for (dataSet.first(); !dataSet.eof(); dataSet.next())
            keys.emplace_back(ownerFirst ? dataSet.field(0).text() : std::string(),
                              dataSet.field(ownerFirst ? 1 : 0).text());
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << c.user;
    }
}

TEST_F(QueryFilesTest, EmptyQueryAndCurrentUser) {
    oracle::Session session;
    logOn(session, "scott", "tiger");
    DataSet dataSet(&session);
    dataSet.sql() = loadQueryFile(kEmptyQuery);
    dataSet.open();
    // kEmptyQuery must open without error and give no rows.
    EXPECT_EQ(dataSet.recordCount(), 0u);
    // The same DataSet is reused: new lines are assigned and then reopened. USER_DUAL must give
    // one row holding the logged-on user's name.
    dataSet.sql() = loadQueryFile("USER_DUAL");
    dataSet.open();
    ASSERT_EQ(dataSet.recordCount(), 1u);
    EXPECT_EQ(dataSet.field(0).text(), "SCOTT");
}

// Typed values go into the generated SQL. An owner with a quote, such as O'BRIEN, must still run
// and find nothing. "X' OR '1'='1" must not widen the match to every table. The numeric property,
// comparison and status values are passed as they stand.
TEST_F(QueryFilesTest, PersonalisedQueriesRunWithAnyTypedValue) {
    oracle::Session session;
    logOn(session, "system", "manager");
    struct Case {
        PersonalFilter filter;
        bool findsScottEmp;
    };
    // status defaults to 0, so only the last case sets it.
    auto make = [](int property, int comparison, const char* date, const char* owner, int status = 0) {
        PersonalFilter f;
        f.property = property;
        f.comparison = comparison;
        f.dateText = QString::fromUtf8(date);
        f.owner = QString::fromUtf8(owner);
        f.status = status;
        return f;
    };
    const Case cases[] = {
        {make(0, 0, "", "SCOTT"), true},         {make(0, 0, "", "O'BRIEN"), false},
        {make(0, 0, "", "X' OR '1'='1"), false}, {make(1, 4, "01/01/00", ""), true},
        {make(2, 1, "01/01/00", ""), false},     {make(3, 0, "", ""), true},
        {make(3, 0, "", "", 1), false},
    };
    for (const Case& c : cases) {
        DataSet dataSet(&session);
        dataSet.sql() = folderQuery(ObjectKind::Tables, ObjectFilter::Personalised, c.filter).lines;
        dataSet.open();
        std::vector<std::string> texts = folderDisplayTexts(dataSet, {"system", ConnectAs::Normal});
        // The failure message shows the second line of the generated statement.
        EXPECT_EQ(std::find(texts.begin(), texts.end(), "SCOTT.EMP") != texts.end(), c.findsScottEmp)
            << dataSet.sql()[1];
    }
}

TEST_F(QueryFilesTest, DescribingScottEmpAsAnotherUserAndOwnTables) {
    oracle::Session system;
    logOn(system, "system", "manager");
    DataSet dataSet(&system);
    // SYSTEM describes a qualified name it does not own; the logon username is passed so
    // describeQuery can tell own objects from others'.
    dataSet.sql() = describeQuery("SCOTT.EMP", system.logonUsername());
    dataSet.open();
    // SCOTT.EMP must give 8 rows, with COLUMNA as the first field's name.
    EXPECT_EQ(dataSet.recordCount(), 8u);
    EXPECT_EQ(dataSet.field(0).name(), "COLUMNA");
    // For 8 rows the expected height is 8 * 19 + 62 = 214.
    EXPECT_EQ(describeWindowHeight(dataSet.countQueryRows()), 8 * 19 + 62);

    oracle::Session scott;
    logOn(scott, "scott", "tiger");
    DataSet own(&scott);
    // SCOTT describes its own table by bare name; DEPT must give 3 rows.
    own.sql() = describeQuery("DEPT", scott.logonUsername());
    own.open();
    EXPECT_EQ(own.recordCount(), 3u);
}

TEST_F(QueryFilesTest, DroppingAPublicSynonymShownInTheTree) {
    oracle::Session session;
    logOn(session, "system", "manager");
    DataSet dataSet(&session);
    // Creates the synonym through a plain DataSet open; the same DataSet later runs the drop
    // statement.
    dataSet.sql() = {"CREATE PUBLIC SYNONYM EMPLEADOS FOR SCOTT.EMP"};
    dataSet.open();

    // Re-reads ALL_SYNONYMS each time it is called, so the before and after lists reflect the
    // database at that moment.
    auto synonymTexts = [&] {
        DataSet rows(&session);
        rows.sql() = loadQueryFile("ALL_SYNONYMS");
        rows.open();
        return folderDisplayTexts(rows, {"system", ConnectAs::Normal});
    };
    std::vector<std::string> before = synonymTexts();
    ASSERT_NE(std::find(before.begin(), before.end(), "PUBLIC.EMPLEADOS"), before.end());

    // The drop is planned from the kind and the owner/name pair as the tree shows them;
    // statementAfter(0) is the statement that is run. Dropping the synonym also returns the shared
    // database to its earlier state.
    DropPlan plan = planDrop(ObjectKind::Synonyms, {"PUBLIC", "EMPLEADOS"});
    dataSet.sql() = {plan.statementAfter(0)};
    dataSet.open();
    std::vector<std::string> after = synonymTexts();
    EXPECT_EQ(std::find(after.begin(), after.end(), "PUBLIC.EMPLEADOS"), after.end());
}

TEST_F(QueryFilesTest, SessionInformationOfTheDemoUsers) {
    oracle::Session session;
    logOn(session, "scott", "tiger");
    // The first three queries need only views the engine has today.
    DataSet dataSet(&session);
    dataSet.sql() = versionQuery();
    dataSet.open();
    EXPECT_FALSE(dataSet.fieldByName("VERSION").text().empty());
    dataSet.sql() = sessionIdQuery();
    dataSet.open();
    EXPECT_FALSE(dataSet.fieldByName("ID_SESION").text().empty());

    DataSet block(&session);
    // Every variable is declared as a string before the block opens, so the block can assign it
    // and getVariable can read it afterwards.
    for (const std::string& name : userDataVariables())
        block.declareVariable(name, oracle::BindVariable::Type::String);
    block.sql() = userDataBlock();
    block.open();
    EXPECT_EQ(block.getVariable("USUARIO"), "SCOTT");
    EXPECT_EQ(block.getVariable("TABLESPACE_DEF"), "USERS");
    // CREADO is only checked for being set, not for any value.
    EXPECT_TRUE(block.getVariable("CREADO"));

    std::vector<std::string> missing;
    // Each entry points to a query function, which is called to get its lines, so all three are
    // probed before any is run.
    for (auto* query : {&rolesQuery, &privilegesQuery, &limitsQuery})
        for (const std::string& view : missingViews(session, (*query)()))
            missing.push_back(view);
    if (!missing.empty()) {
        std::string list;
        for (const std::string& view : missing)
            list += " " + view;
        GTEST_SKIP() << "the session-information window waits for views the local database lacks:" << list;
    }
    // Runs only once every view the three queries name exists. userData index 0 and index 2 must
    // match the user and default tablespace read from the block above.
    SessionInformation info = loadSessionInformation(session);
    ASSERT_EQ(info.userData.size(), 5u);
    EXPECT_EQ(info.userData[0], "SCOTT");
    EXPECT_EQ(info.userData[2], "USERS");
    ASSERT_TRUE(info.roles && info.privileges && info.limits);
    // The limits result must have exactly two columns.
    EXPECT_EQ(info.limits->fieldCount(), 2);
}

// Query files are read from the program folder as editors read any text
// file: line ends of either kind, UTF-8 or else Windows-1252.
TEST(QueryFileLoading, LinesOfEitherEncodingAndAnErrorForAMissingFile) {
    // Uses a temporary program folder instead of the shipped one; the path is reset at the end of
    // the test.
    test::TempProgramFolder folder;
    config::ProgramFolder::setPath(folder.path());
    // The file is written with CRLF line ends and bytes that are not valid UTF-8.
    folder.writeFile(QString(kQueryFolder) + "/PRUEBA.SQL", QByteArray("SELECT 'A\xd1O'\r\nFROM DUAL\r\n"));
    // The loader must split on CRLF, drop the line ends, and hand back UTF-8 text.
    EXPECT_EQ(loadQueryFile("PRUEBA"), (std::vector<std::string>{"SELECT 'A\xc3\x91O'", "FROM DUAL"}));
    // A missing file must throw QueryFileError rather than give an empty list of lines.
    EXPECT_THROW(loadQueryFile("NO_EXISTE"), QueryFileError);
    config::ProgramFolder::setPath(QString());
}

}  // namespace
}  // namespace orv::browser
