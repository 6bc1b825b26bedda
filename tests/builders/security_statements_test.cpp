// The statements of the user, profile and tablespace builders, and their
// checks, from filled-in forms.
#include <gtest/gtest.h>

#include "builders/logic/profile_statement.h"
#include "builders/logic/tablespace_statement.h"
#include "builders/logic/user_statement.h"

using namespace orv::builders;
using Lines = QStringList;

namespace {

// Tests the user, profile and tablespace statement builders. Each test fills a form, compares the
// lines returned for a given tab width, and steps the check functions through their messages in
// order, where an empty string means the form passes. Forms are built fresh in each test and share
// no state. plainUser gives a user form with a name and both tablespaces but no password, quotas
// or options.
UserForm plainUser() {
    UserForm form;
    form.name = "ANA";
    form.defaultTablespace = "USERS";
    form.temporaryTablespace = "TEMP";
    return form;
}

// Clause lines come in a fixed order: identification, default and temporary tablespaces, quotas,
// profile, password expiry, lock. Only the last line takes the semicolon. Each quota line names
// the tablespace it applies to, so 10M gives "QUOTA 10M ON USERS". Identified externally replaces
// the password clause, so the password typed in that form is not written.
TEST(UserStatement, Clauses) {
    UserForm bare = plainUser();
    UserForm full = plainUser();
    full.password = full.repeatedPassword = "secreto";
    full.defaultQuotaOn = true;
    full.defaultQuota = "10M";
    full.temporaryQuotaOn = true;
    full.temporaryQuota = "UNLIMITED";
    full.profile = "DEFAULT";
    full.passwordExpired = true;
    full.locked = true;
    UserForm external = plainUser();
    external.identifiedExternally = true;
    external.password = "ignorada";
    external.locked = true;
    struct Case {
        UserForm form;
        Lines expected;
    };
    const Case cases[] = {
        // No password typed: the clause is left as it is for the user to see.
        {bare,
         {"CREATE USER ANA", "  IDENTIFIED BY ", "  DEFAULT TABLESPACE USERS",
          "  TEMPORARY TABLESPACE TEMP;"}},
        {full,
         {"CREATE USER ANA", "  IDENTIFIED BY secreto", "  DEFAULT TABLESPACE USERS",
          "  TEMPORARY TABLESPACE TEMP", "  QUOTA 10M ON USERS", "  QUOTA UNLIMITED ON TEMP",
          "  PROFILE DEFAULT", "  PASSWORD EXPIRE", "  ACCOUNT LOCK;"}},
        {external,
         {"CREATE USER ANA", "  IDENTIFIED EXTERNALLY", "  DEFAULT TABLESPACE USERS",
          "  TEMPORARY TABLESPACE TEMP", "  ACCOUNT LOCK;"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(userStatement(c.form, 2), c.expected) << qPrintable(c.expected[1]);
}

// Each step fills just enough for the next message to show, so the sequence proves the order of
// the rules. A quota box that is on needs its text. The mismatched passwords a and b fail only
// while the user is identified by password; switching on external identification makes the same
// form pass.
TEST(UserStatement, ChecksInOrder) {
    UserForm form;
    EXPECT_EQ(userCheck(form), "Debe indicar un nombre");
    form.name = "ANA";
    EXPECT_EQ(userCheck(form), "Debe seleccionar un tablespace por defecto");
    form.defaultTablespace = "";  // an emptied list names none either
    EXPECT_EQ(userCheck(form), "Debe seleccionar un tablespace por defecto");
    form.defaultTablespace = "MI_TABLESPACE";  // typed names are taken as they are
    EXPECT_EQ(userCheck(form), "Debe seleccionar un tablespace temporal");
    form.temporaryTablespace = "TEMP";
    form.defaultQuotaOn = true;
    EXPECT_EQ(userCheck(form), "Debe indicar la cuota para el tablespace");
    form.defaultQuota = "1M";
    form.temporaryQuotaOn = true;
    EXPECT_EQ(userCheck(form), "Debe indicar la cuota para el tablespace temporal");
    form.temporaryQuota = "1M";
    form.password = "a";
    form.repeatedPassword = "b";
    EXPECT_EQ(userCheck(form), "ERROR: Las contraseñas no coinciden");
    form.identifiedExternally = true;
    EXPECT_EQ(userCheck(form), QString());
}

// An empty form writes only the header, which then takes the semicolon. Each limit with a value
// adds one line, with its name padded to a common column, and the last written line takes the
// semicolon.
TEST(ProfileStatement, EveryLimit) {
    ProfileForm form;
    form.name = "P";
    EXPECT_EQ(profileStatement(form, 2), (Lines{"CREATE PROFILE P LIMIT;"}));

    // Each list's second entry, then a typed value, in every list.
    for (std::size_t i = 0; i < kProfileLimitCount; ++i)
        form.limits[i] = profileLimits()[i].secondEntry;
    // The second entry of every list writes UNLIMITED, except for the verify function, which
    // writes NULL. With every limit filled, all sixteen names appear in this fixed order.
    const Lines second = {
        "CREATE PROFILE P LIMIT",
        "  SESSIONS_PER_USER          UNLIMITED",
        "  CPU_PER_SESSION            UNLIMITED",
        "  CPU_PER_CALL               UNLIMITED",
        "  CONNECT_TIME               UNLIMITED",
        "  IDLE_TIME                  UNLIMITED",
        "  LOGICAL_READS_PER_SESSION  UNLIMITED",
        "  LOGICAL_READS_PER_CALL     UNLIMITED",
        "  COMPOSITE_LIMIT            UNLIMITED",
        "  PRIVATE_SGA                UNLIMITED",
        "  FAILED_LOGIN_ATTEMPTS      UNLIMITED",
        "  PASSWORD_LIFE_TIME         UNLIMITED",
        "  PASSWORD_REUSE_TIME        UNLIMITED",
        "  PASSWORD_REUSE_MAX         UNLIMITED",
        "  PASSWORD_LOCK_TIME         UNLIMITED",
        "  PASSWORD_GRACE_TIME        UNLIMITED",
        "  PASSWORD_VERIFY_FUNCTION   NULL;",
    };
    EXPECT_EQ(profileStatement(form, 2), second);

    // Limits left empty are skipped. As the output shows, index 0 is SESSIONS_PER_USER, 2 is
    // CPU_PER_CALL and 15 the verify function. Typed "Ilimitado" is written as UNLIMITED, and
    // other text is written as typed. Tab width 4 deepens the indent but keeps the name column's
    // width.
    ProfileForm typed;
    typed.name = "P";
    typed.limits[0] = "3";
    typed.limits[2] = "Ilimitado";
    typed.limits[15] = "VERIFICA";
    EXPECT_EQ(profileStatement(typed, 4), (Lines{"CREATE PROFILE P LIMIT", "    SESSIONS_PER_USER          3",
                                                 "    CPU_PER_CALL               UNLIMITED",
                                                 "    PASSWORD_VERIFY_FUNCTION   VERIFICA;"}));
    // Only the name is required, so the typed form passes however few limits it has.
    EXPECT_EQ(profileCheck(ProfileForm()), "Debe indicar el nombre");
    EXPECT_EQ(profileCheck(typed), QString());
}

// The same name and file give a different set of clauses for each type. Autoextend adds REUSE and
// an AUTOEXTEND line, and drops the default storage. Locally managed puts the datafile on the
// first line and adds extent management. Temporary uses TEMPFILE and has no logging, online or
// permanent lines. Simple has no sizes at all. The default form already carries the sizes seen
// here.
TEST(TablespaceStatement, EveryType) {
    struct Case {
        TablespaceType type;
        Lines expected;
    };
    const Case cases[] = {
        {TablespaceType::DefaultStorage,
         {"CREATE TABLESPACE DATOS", "  DATAFILE 'datos.dbf' SIZE 500K", "  NOLOGGING",
          "  DEFAULT STORAGE (INITIAL 10K NEXT 50K)", "  MINEXTENTS 1 MAXEXTENTS 200", "  ONLINE",
          "  PERMANENT;"}},
        {TablespaceType::Autoextend,
         {"CREATE TABLESPACE DATOS", "  DATAFILE 'datos.dbf' SIZE 500K REUSE",
          "  AUTOEXTEND ON NEXT 50K MAXSIZE 10M", "  NOLOGGING", "  ONLINE", "  PERMANENT;"}},
        {TablespaceType::MinimumExtent,
         {"CREATE TABLESPACE DATOS", "  DATAFILE 'datos.dbf' SIZE 500K", "  MINIMUM EXTENT 64K",
          "  NOLOGGING", "  DEFAULT STORAGE (INITIAL 10K NEXT 50K)", "  ONLINE", "  PERMANENT;"}},
        {TablespaceType::LocallyManaged,
         {"CREATE TABLESPACE DATOS DATAFILE 'datos.dbf' SIZE 500K", "  ONLINE", "  PERMANENT",
          "  EXTENT MANAGEMENT LOCAL UNIFORM SIZE 128K", "  NOLOGGING;"}},
        {TablespaceType::Temporary,
         {"CREATE TEMPORARY TABLESPACE DATOS TEMPFILE 'datos.dbf'",
          "  EXTENT MANAGEMENT LOCAL UNIFORM SIZE 128K;"}},
        {TablespaceType::Simple,
         {"CREATE TABLESPACE DATOS", "  DATAFILE 'datos.dbf'", "  NOLOGGING", "  ONLINE", "  PERMANENT;"}},
    };
    for (const Case& c : cases) {
        TablespaceForm form;
        form.name = "DATOS";
        form.file = "datos.dbf";
        form.type = c.type;
        EXPECT_EQ(tablespaceStatement(form, 2), c.expected) << qPrintable(c.expected[0]);
    }
}

// Unchecking the boxes swaps their words: logging gives LOGGING, online false gives OFFLINE, and
// permanent false gives TEMPORARY. A size of 2 in MB is written as 2M. The quote in the file name
// is doubled inside the quoted literal. With the type left at its default, the lines follow the
// default-storage case above.
TEST(TablespaceStatement, BoxesUnitsAndQuotedFile) {
    TablespaceForm form;
    form.name = "T";
    form.file = "/datos/o'hara 1.dbf";
    form.logging = true;
    form.online = false;
    form.permanent = false;
    form[TablespaceField::Size] = {2, "MB"};
    EXPECT_EQ(tablespaceStatement(form, 2),
              (Lines{"CREATE TABLESPACE T", "  DATAFILE '/datos/o''hara 1.dbf' SIZE 2M", "  LOGGING",
                     "  DEFAULT STORAGE (INITIAL 10K NEXT 50K)", "  MINEXTENTS 1 MAXEXTENTS 200", "  OFFLINE",
                     "  TEMPORARY;"}));
    // A temporary tablespace has none of the three box lines, whatever they show.
    form.type = TablespaceType::Temporary;
    // The two lines are the CREATE line with its TEMPFILE and the extent management line.
    EXPECT_EQ(tablespaceStatement(form, 2).size(), 2u);
}

// The checks go name, then file; no other field is required.
TEST(TablespaceStatement, ChecksInOrder) {
    TablespaceForm form;
    EXPECT_EQ(tablespaceCheck(form), "Debe indicar el nombre del tablespace");
    form.name = "T";
    EXPECT_EQ(tablespaceCheck(form), "Debe indicar el nombre del fichero");
    form.file = "t.dbf";
    EXPECT_EQ(tablespaceCheck(form), QString());
}

}  // namespace
