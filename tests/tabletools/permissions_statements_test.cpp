// The permissions manager's statements and messages, and grants and revokes
// run on the demo database with the outcome each one reports.
#include "tabletools/logic/permissions_statements.h"

#include "data_tools_fixture.h"

using namespace orv;
using namespace orv::tabletools;

namespace {

// Each case gives the exact statement text. The privileges are joined with ", ". An "ON object"
// part appears only when the request names an object, and the object is written as given. Grants
// end in "TO" and revokes in "FROM". The grantee is double-quoted only when it is not all upper
// case: SCOTT stays bare, while Mixed becomes "Mixed".
TEST(PermissionStatements, BuiltFromTheChoices) {
    struct Case {
        PermissionAction action;
        PermissionRequest request;
        const char* statement;
    };
    const Case cases[] = {
        {PermissionAction::Grant,
         {{"CONNECT", "RESOURCE"}, std::nullopt, "SCOTT"},
         "GRANT CONNECT, RESOURCE TO SCOTT"},
        {PermissionAction::Revoke, {{"SELECT"}, "EMP", "ANA"}, "REVOKE SELECT ON EMP FROM ANA"},
        {PermissionAction::Grant,
         {{"CREATE ANY CLUSTER", "CREATE SESSION", "UPDATE ANY TABLE"}, std::nullopt, "ADAMS"},
         "GRANT CREATE ANY CLUSTER, CREATE SESSION, UPDATE ANY TABLE TO ADAMS"},
        {PermissionAction::Grant,
         {{"EXECUTE"}, "ADAMS.\"Calc\"", "SCOTT"},
         "GRANT EXECUTE ON ADAMS.\"Calc\" TO SCOTT"},
        {PermissionAction::Revoke, {{"DBA"}, std::nullopt, "Mixed"}, "REVOKE DBA FROM \"Mixed\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(permissionStatement(c.action, c.request), c.statement);
}

// The third argument is the session's user. An owner equal to it is dropped, and any other owner
// is kept as a prefix. A name that is not a plain upper-case identifier is double-quoted, with
// inner quotes doubled, so A"B becomes "A""B".
TEST(PermissionStatements, ObjectsOfOtherSchemasAreQualified) {
    EXPECT_EQ(objectEntry("SCOTT", "EMP", "SCOTT"), "EMP");
    EXPECT_EQ(objectEntry("ADAMS", "EMP", "SCOTT"), "ADAMS.EMP");
    EXPECT_EQ(objectEntry("ADAMS", "my table", "SCOTT"), "ADAMS.\"my table\"");
    EXPECT_EQ(objectEntry("SCOTT", "A\"B", "SCOTT"), "\"A\"\"B\"");
}

TEST(PermissionStatements, ChecksAndOfferedLists) {
    // The grantee is checked first. With no privilege and no user, only the user message comes
    // back. Once both are chosen, the result is nullopt.
    EXPECT_EQ(missingChoiceMessage({{}, std::nullopt, ""}), "Debe seleccionar un usuario");
    EXPECT_EQ(missingChoiceMessage({{}, std::nullopt, "SCOTT"}), "Debe seleccionar un privilegio");
    EXPECT_EQ(missingChoiceMessage({{"DBA"}, std::nullopt, "SCOTT"}), std::nullopt);

    // The counts, first and last entries pin down the fixed lists offered for each kind.
    EXPECT_EQ(offeredPrivileges(PermissionKind::Roles).size(), 16u);
    EXPECT_EQ(offeredPrivileges(PermissionKind::Privileges).size(), 106u);
    EXPECT_EQ(offeredPrivileges(PermissionKind::Privileges).front(), "CREATE ANY CLUSTER");
    EXPECT_EQ(offeredPrivileges(PermissionKind::Privileges).back(), "UPDATE ANY TABLE");
    EXPECT_EQ(offeredPrivileges(PermissionKind::Tables).size(), 7u);
    // Materialized views reuse both the privilege list and the object query of views.
    EXPECT_EQ(offeredPrivileges(PermissionKind::MaterializedViews), offeredPrivileges(PermissionKind::Views));
    EXPECT_EQ(objectsQuery(PermissionKind::MaterializedViews), objectsQuery(PermissionKind::Views));
    // System privileges name no object, so their kind has an empty object query, and roles answer
    // false to namesAnObject.
    EXPECT_TRUE(objectsQuery(PermissionKind::Privileges).empty());
    EXPECT_FALSE(namesAnObject(PermissionKind::Roles));
    EXPECT_TRUE(namesAnObject(PermissionKind::Packages));
}

// A code of 0 stands for success, which is passed as a null error pointer. Codes 990 and 1031 get
// the same text for both actions. Code 1927 is translated only on revoke. For a grant with 1927,
// and for unlisted codes such as 942, the error's own text is returned.
TEST(PermissionStatements, OutcomeMessages) {
    struct Case {
        PermissionAction action;
        int code;  // 0: success
        const char* message;
    };
    const Case cases[] = {
        {PermissionAction::Grant, 0, "El(los) privilegio(s) ha(n) sido concedido(s)"},
        {PermissionAction::Revoke, 0, "El(los) privilegio(s) ha(n) sido revocado(s)"},
        {PermissionAction::Grant, 990,
         "Error: No posee el privilegio o no tiene privilegios para concederlo"},
        {PermissionAction::Revoke, 990,
         "Error: No posee el privilegio o no tiene privilegios para concederlo"},
        {PermissionAction::Grant, 1031, "Error: No tiene privilegios para conceder ese(esos) privilegio(s)"},
        {PermissionAction::Revoke, 1031, "Error: No tiene privilegios para conceder ese(esos) privilegio(s)"},
        {PermissionAction::Revoke, 1927, "Error: No se puede revocar un privilegio no concedido"},
        {PermissionAction::Grant, 1927, "ORA-01927: cannot REVOKE privileges you did not grant"},
        {PermissionAction::Grant, 942, "ORA-00942: table or view does not exist"},
    };
    for (const Case& c : cases) {
        if (c.code == 0) {
            EXPECT_EQ(permissionOutcomeMessage(c.action, nullptr), c.message);
            continue;
        }
        // The error is built with the expected message as its text, so a passed-through message
        // compares equal.
        const oracle::OracleError error(c.code, c.message);
        EXPECT_EQ(permissionOutcomeMessage(c.action, &error), c.message) << c.code;
    }
}

class PermissionsOnDemoDatabase : public test::DataToolsTest {
  protected:
    // The code of the error the statement raises as SCOTT, 0 when it runs.
    int outcome(PermissionAction action, const PermissionRequest& request) {
        // Turning the raised OracleError into its code lets tests compare plain numbers, with 0
        // meaning the statement ran.
        try {
            run(*scott_, permissionStatement(action, request));
            return 0;
        } catch (const oracle::OracleError& e) {
            return e.code();
        }
    }
};

TEST_F(PermissionsOnDemoDatabase, GrantAndRevokeWithTheirErrors) {
    make("CREATE TABLE GRT_PERM (ID NUMBER)", "DROP TABLE GRT_PERM");
    // The owner and the current user are both SCOTT, so the object goes into the statement as a
    // bare GRT_PERM.
    const PermissionRequest select{{"SELECT"}, objectEntry("SCOTT", "GRT_PERM", "SCOTT"), "ADAMS"};
    EXPECT_EQ(outcome(PermissionAction::Grant, select), 0);
    // USER_TAB_PRIVS_MADE lists grants made by the session's user, which shows that the grant took
    // effect.
    EXPECT_EQ(column(*scott_, "SELECT PRIVILEGE FROM USER_TAB_PRIVS_MADE WHERE TABLE_NAME = 'GRT_PERM'"),
              std::vector<std::string>{"SELECT"});
    EXPECT_EQ(outcome(PermissionAction::Revoke, select), 0);
    // After the first revoke the privilege is no longer granted, so revoking it again raises 1927.
    EXPECT_EQ(outcome(PermissionAction::Revoke, select), 1927);
    // SCOTT holds no system privilege it may pass on.
    EXPECT_EQ(outcome(PermissionAction::Grant, {{"CREATE USER"}, std::nullopt, "ADAMS"}), 1031);
}

TEST_F(PermissionsOnDemoDatabase, ObjectListsNameTheOwners) {
    std::vector<std::string> tables;
    oracle::DataSet rows(scott_.get());
    // The object query yields OWNER and NAME columns, which feed objectEntry. SCOTT's own EMP must
    // therefore appear unqualified.
    rows.sql() = objectsQuery(PermissionKind::Tables);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next())
        tables.push_back(
            objectEntry(rows.fieldByName("OWNER").text(), rows.fieldByName("NAME").text(), "SCOTT"));
    EXPECT_NE(std::find(tables.begin(), tables.end(), "EMP"), tables.end());
    // For these kinds the query is only required to open without error.
    for (PermissionKind kind : {PermissionKind::Views, PermissionKind::Procedures, PermissionKind::Functions,
                                PermissionKind::Packages}) {
        rows.sql() = objectsQuery(kind);
        EXPECT_NO_THROW(rows.open()) << static_cast<int>(kind);
    }
    rows.sql() = usersQuery();
    rows.open();
    // The users query must list at least three users.
    EXPECT_GE(rows.recordCount(), 3u);
}

}  // namespace
