// The highlighter's classification of SQL text into the fifteen token kinds.
#include "session/logic/sql_token_kinds.h"

#include <gtest/gtest.h>

#include <string>

using namespace orv::session;
using K = SqlTokenKind;

namespace {

// The kind of every byte, one letter per kind, so that a case reads as a
// picture of its text.
std::string picture(const SqlLineClassification& line) {
    // Letter n stands for the kind whose enum value is n, so the order must follow SqlTokenKind's
    // declaration. For example, a run of kind 2 and length 3 appends "PPP".
    static const char letters[] = "CTPEFIKNLSQGYBV";
    std::string out;
    for (const SqlTokenRun& run : line.runs)
        out.append(run.length, letters[static_cast<int>(run.kind)]);
    return out;
}

struct Case {
    const char* text;
    const char* kinds;
};

}  // namespace

TEST(SqlTokenKindsTest, EachByteGetsTheKindOfItsToken) {
    // Several cases cover tokens whose kind depends on context. A quote inside a REM or "--"
    // comment opens no string, and the newline joins the comment run. The name after FROM shares
    // the letter of a double-quoted name. The outer-join "(+)" and the dot that ends "&x." get the
    // punctuation letter. A bind ":emp" shares the letter of the substitution variables.
    const Case cases[] = {
        {"select x from dual", "KKKKKKSISKKKKSBBBB"},
        {"v number(5);", "ISTTTTTTYNYY"},
        {"dbms_output.put_line(sqlerrm)", "PPPPPPPPPPPYIIIIIIIIYFFFFFFFY"},
        {"when no_data_found then", "KKKKSEEEEEEEEEEEEESKKKK"},
        {"begin null; end;", "LLLLLSKKKKYSKKKY"},
        {"a := 'it''s' -- c", "ISYYSGGGGGGGSCCCC"},
        {"q'[a'b]' x", "GGGGGGGGSI"},
        {"where e = :emp and &&n", "KKKKKSISYSVVVVSKKKSVVV"},
        {"1.5e3 .5", "NNNNNSNN"},
        {"\"Mi Tabla\"", "BBBBBBBBBB"},
        {"select * from user_tables", "KKKKKKSYSKKKKSBBBBBBBBBBB"},
        {"/* a */ b", "CCCCCCCSI"},
        {"REM nota", "CCCCCCCC"},
        {"prompt hola", "QQQQQQSIIII"},
        {"set serveroutput on", "QQQSIIIIIIIIIIIISKK"},
        {"nq'<a'b>' x", "GGGGGGGGGSI"},
        {"e.d = d.d (+)", "IYISYSIYISYYY"},
        {"e.d(+) = 1", "IYIYYYSYSN"},
        {"REM it's\n'a'", "CCCCCCCCCGGG"},
        {"-- it's\nx", "CCCCCCCCI"},
        {"/* 'a */ 'b' /**/c", "CCCCCCCCSGGGSCCCCI"},
        {"&x.&&y z", "VVYVVVSI"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture(classifySqlText(c.text)), c.kinds) << c.text;
}

TEST(SqlTokenKindsTest, SetOfAnUpdateOnItsOwnLineIsNoSqlPlusCommand) {
    // Unlike "set serveroutput on", whose SET takes the same letter as "prompt", a SET followed by
    // a name and "=" keeps the keyword letter.
    EXPECT_EQ(picture(classifySqlText("set sal = 1")), "KKKSIIISYSN");
}

TEST(SqlTokenKindsTest, CommentsAndStringsCarryOnToTheNextLine) {
    SqlLineClassification first = classifySqlText("x /* open\n");
    EXPECT_EQ(first.endState, SqlLineState::InComment);
    SqlLineClassification second = classifySqlText("still */ y", first.endState);
    EXPECT_EQ(picture(second), "CCCCCCCCSI");
    EXPECT_EQ(second.endState, SqlLineState::Plain);

    SqlLineClassification string = classifySqlText("'abc\n");
    EXPECT_EQ(string.endState, SqlLineState::InString);
    EXPECT_EQ(picture(classifySqlText("d' z", string.endState)), "GGSI");

    SqlLineClassification national = classifySqlText("nq'(a\n");
    EXPECT_EQ(national.endState, SqlLineState::InQuotedString);
    // For an alternative-quote string the end state is not enough on its own. The closing
    // character, here ')' for an opening '(', is carried too and passed as the third argument.
    EXPECT_EQ(national.quoteCloser, ')');
    EXPECT_EQ(picture(classifySqlText(")' z", national.endState, national.quoteCloser)), "GGSI");

    SqlLineClassification quoted = classifySqlText("q'{a\n");
    EXPECT_EQ(quoted.endState, SqlLineState::InQuotedString);
    // The quote that opens "'}'" does not end the string; only the closer followed by a quote
    // does, so all three bytes get the string letter.
    EXPECT_EQ(picture(classifySqlText("'}' z", quoted.endState, quoted.quoteCloser)), "GGGSI");
}
