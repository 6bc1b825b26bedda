/*
 * Checks that oraError fills the message template for a code with its arguments and keeps the code
 * and line. The message is ORA- plus the code padded to five digits, so 942 becomes ORA-00942. A
 * code errorText does not know gives empty text.
 */
#include "oracle/error_texts.h"

#include <gtest/gtest.h>

namespace orv::oracle {
namespace {

TEST(ErrorTexts, RaisesByCodeWithArgumentsInPlace) {
    struct Case {
        int code;
        std::initializer_list<std::string_view> arguments;
        const char* message;
    };
    // Code 1918 with no argument leaves its placeholder empty, which gives user ''.
    const Case cases[] = {
        {942, {}, "ORA-00942: table or view does not exist"},
        {904, {"\"ENAMEX\""}, "ORA-00904: \"ENAMEX\": invalid identifier"},
        {2291, {"SCOTT.FK_DEPT"}, "ORA-02291: integrity constraint (SCOTT.FK_DEPT) violated - parent key not found"},
        {1918, {}, "ORA-01918: user '' does not exist"},
    };
    for (const Case& c : cases) {
        const OracleError e = oraError(c.code, c.arguments, 3);
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.message(), c.message);
        EXPECT_EQ(e.line(), 3);
    }
}

TEST(ErrorTexts, UnknownCodeHasNoText) {
    EXPECT_TRUE(errorText(99999).empty());
}

}  // namespace
}  // namespace orv::oracle
