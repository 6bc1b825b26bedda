// Statements that are very long or nested very deep: flat chains of one
// operator work however long they are, deep nesting ends in an Oracle error.
// Each case runs on a thread with a small stack, so that a parser or a tree
// walk that recursed once per term or per level would crash the test.

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <ostream>
#include <string>

#include "scott_database_test.h"

namespace orv::localdb {

namespace {

// Runs work on a thread with a stack of `bytes`; an exception it throws is
// rethrown here.
void onSmallStack(const std::function<void()>& work, std::size_t bytes = 2 * 1024 * 1024) {
    // Carries the work and any caught exception across the void* argument of pthread_create. It
    // lives on this frame, so the thread must be joined before the function returns.
    struct Job {
        const std::function<void()>* work;
        std::exception_ptr error;
    } job{&work, nullptr};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Sets the new thread's stack size; the default argument asks for 2 MiB.
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    // The lambda captures nothing, so it converts to the plain function pointer that
    // pthread_create takes.
    auto body = [](void* p) -> void* {
        auto* j = static_cast<Job*>(p);
        // An exception escaping the thread's start routine would end the process. Catching it here
        // lets it be rethrown on the calling thread.
        try {
            (*j->work)();
        } catch (...) {
            j->error = std::current_exception();
        }
        return nullptr;
    };
    // On failure, ASSERT_EQ returns from this function, so the work never runs.
    ASSERT_EQ(pthread_create(&thread, &attributes, body, &job), 0);
    // The join must finish before job.error is read.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    if (job.error) std::rethrow_exception(job.error);
}

// For example, repeated("a", 3, "+") gives "a+a+a", and a count of 0 gives an empty string.
std::string repeated(const std::string& item, int count, const std::string& separator) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i) out += separator;
        out += item;
    }
    return out;
}

// Plain concatenation: times("(", 3) gives "((("..
std::string times(const std::string& text, int count) {
    return repeated(text, count, "");
}

struct LongCase {
    const char* name;
    std::string sql;
    std::string expected;  // the first value of the first row, or "ORA-nnnnn"
};

// Makes gtest print only the case name instead of the very long SQL.
void PrintTo(const LongCase& c, std::ostream* os) {
    *os << c.name;
}

class LongStatements : public ScottDatabaseTest, public ::testing::WithParamInterface<LongCase> {};

TEST_P(LongStatements, EndInTheAnswerOrAnOracleError) {
    const LongCase& c = GetParam();
    runAll({"CREATE TABLE T (A VARCHAR2(10), B NUMBER, C DATE)",
            "INSERT INTO T VALUES ('uno', 1, DATE '2024-01-31')", "INSERT INTO T VALUES ('dos', 2, NULL)",
            "CREATE TABLE R (X VARCHAR2(4000))"});
    std::string got;
    // OracleError is caught inside the worker and becomes the result. Any other exception is
    // rethrown by onSmallStack and fails the test.
    onSmallStack([&] {
        try {
            // A starts-with check: PL/SQL blocks write their answer into R, which is then read
            // back.
            if (c.sql.rfind("declare", 0) == 0) {
                run(c.sql);
                got = scalar("select x from r");
            } else {
                got = scalar(c.sql);
            }
        } catch (const oracle::OracleError& e) {
            // Keeps just the "ORA-nnnnn" prefix of the message.
            got = e.message().substr(0, 9);
        }
    });
    EXPECT_EQ(got, c.expected);
}

// Worked values: 100 minus 3000 ones gives -2900. 2024-01-31 plus 40 days passes February 29 and
// lands on March 11. UNION removes duplicates, so 1000 copies still count 2. An IN list allows
// 1000 items but not 1001. 250 parentheses stay under the 255-level limit, while 8000 exceed it.
INSTANTIATE_TEST_SUITE_P(
    Engine, LongStatements,
    ::testing::Values(
        LongCase{"SumOf4500Ones", "select " + repeated("1", 4500, "+") + " from dual", "4500"},
        LongCase{"DifferenceChain", "select 100" + times("-1", 3000) + " from dual", "-2900"},
        LongCase{"ShortDivisionChain", "select 64/2/2/2 from dual", "8"},
        LongCase{"DateArithmeticChain",
                 "select to_char(c" + times("+1", 40) + ", 'YYYYMMDD') from t where b = 1", "20240311"},
        LongCase{"CsvLineOf17Columns",
                 "select " + repeated("a", 9, "||','||") + "||','||" + repeated("b", 8, "||','||") +
                     " from t where b = 1",
                 "uno,uno,uno,uno,uno,uno,uno,uno,uno,1,1,1,1,1,1,1,1"},
        LongCase{"ConcatenationOf5000Terms", "select length(" + repeated("'ab'", 5000, "||") + ") from dual",
                 "10000"},
        LongCase{"OrChainOf5000Terms",
                 "select count(*) from t where " + repeated("b = 7", 4999, " or ") + " or b = 2", "1"},
        LongCase{"AndChainOf5000Terms", "select count(*) from t where " + repeated("b > 0", 5000, " and "),
                 "2"},
        LongCase{"UnionAllOf3000Selects",
                 "select count(*) from (" + repeated("select 1 x from dual", 3000, " union all ") + ")",
                 "3000"},
        LongCase{"UnionOf1000Selects",
                 "select count(*) from (" + repeated("select b from t", 1000, " union ") + ")", "2"},
        LongCase{"InListOf1000", "select count(*) from t where b in (" + repeated("2", 1000, ",") + ")", "1"},
        LongCase{"InListOf1001", "select count(*) from t where b in (" + repeated("2", 1001, ",") + ")",
                 "ORA-01795"},
        LongCase{"ParenthesesWithinTheLimit",
                 "select " + times("(", 250) + "7" + times(")", 250) + " from dual", "7"},
        LongCase{"FunctionCalls", "select " + times("abs(", 20) + "-7" + times(")", 20) + " from dual", "7"},
        LongCase{"Subqueries",
                 "select " + times("(select ", 10) + "7" + times(" from dual)", 10) + " from dual", "7"},
        // SQLite's parser nests calls and subqueries less deep than Oracle.
        LongCase{"FunctionCallsBeyondSqlite",
                 "select " + times("abs(", 120) + "-7" + times(")", 120) + " from dual", "ORA-03095"},
        LongCase{"NestedParentheses", "select " + times("(", 8000) + "1" + times(")", 8000) + " from dual",
                 "ORA-03095"},
        LongCase{"NestedScalarSubqueries",
                 "select " + times("(select ", 2048) + "1" + times(" from dual)", 2048) + " from dual",
                 "ORA-03095"},
        LongCase{"NestedFunctionCalls",
                 "select " + times("abs(", 3000) + "1" + times(")", 3000) + " from dual", "ORA-03095"},
        LongCase{"SignChain", "select " + times("- ", 5000) + "1 from dual", "ORA-03095"},
        LongCase{"NotChain", "select 1 from dual where " + times("not ", 5000) + "1 = 1", "ORA-03095"},
        LongCase{"AlternatingOperators", "select 1" + times("-1+1", 3000) + " from dual", "ORA-03095"},
        LongCase{"NestedJoins", "select count(*) from " + times("(", 3000) + "dual" + times(")", 3000),
                 "ORA-03095"},
        LongCase{
            "PlsqlSumOf4500Ones",
            "declare x number; begin x := " + repeated("1", 4500, "+") + "; insert into r values (x); end;",
            "4500"},
        LongCase{"PlsqlConditionChain",
                 "declare x number := 2; begin if " + repeated("x = 7", 3000, " or ") +
                     " or x = 2 then insert into r values ('si'); end if; end;",
                 "si"},
        LongCase{"PlsqlConcatenationChain",
                 "declare s varchar2(4000); begin s := " + repeated("'ab'", 1500, "||") +
                     "; insert into r values (length(s)); end;",
                 "3000"},
        LongCase{"PlsqlBlocksWithinTheLimit",
                 "declare x number := 7; " + times("begin ", 250) + "insert into r values (x); " +
                     times("end; ", 250),
                 "7"},
        LongCase{"PlsqlNestedBlocks",
                 "declare x number; " + times("begin ", 9000) + "null; " + times("end; ", 9000), "ORA-06550"},
        LongCase{"PlsqlNestedParentheses",
                 "declare x number; begin x := " + times("(", 9000) + "1" + times(")", 9000) + "; end;",
                 "ORA-06550"},
        LongCase{"PlsqlNestedIfs",
                 "declare x number; begin " + times("if 1 = 1 then ", 5000) + "null; " +
                     times("end if; ", 5000) + "end;",
                 "ORA-06550"}),
    [](const ::testing::TestParamInfo<LongCase>& info) { return std::string(info.param.name); });

// 300 levels exceed the stated maximum of 255, while 200 are still evaluated.
TEST_F(ScottDatabaseTest, TooDeepNestingNamesTheLimit) {
    oracle::OracleError e = errorOf("select " + times("(", 300) + "1" + times(")", 300) + " from dual");
    EXPECT_EQ(e.message(), "ORA-03095: expression level is too deep, maximum 255");
    EXPECT_EQ(scalar("select " + times("(", 200) + "7" + times(")", 200) + " from dual"), "7");
}

}  // namespace

}  // namespace orv::localdb
