/*
 * Tests Session's logon life cycle, its listeners and its transaction calls against fake
 * connections. The fixture's connection opener rejects any password other than "tiger" with
 * ORA-01017; otherwise it records the logon parameters and returns a FakeConnection with a fresh
 * Log, so each logon can be inspected on its own. The change and after-logon listeners append to
 * events, which the tests compare to check the order of notifications, and each test starts
 * disconnected.
 */
#include "oracle/session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_connection.h"

namespace orv::oracle {
namespace {

using testing::FakeConnection;

// A session whose logons open fake connections; each logon gets a fresh log.
class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The password is checked before anything is recorded, so a rejected logon adds no log and
        // leaves lastParams as it was.
        session.setConnectionOpener([this](const LogonParams& params) -> std::unique_ptr<Connection> {
            if (params.password != "tiger")
                throw OracleError::ora(1017, "invalid username/password; logon denied");
            lastParams = params;
            logs.push_back(std::make_shared<FakeConnection::Log>());
            return std::make_unique<FakeConnection>(logs.back(), params.username);
        });
        session.setLogonUsername("SCOTT");
        session.setLogonPassword("tiger");
        session.addChangeListener(
            [this] { events.push_back(session.connected() ? "change:on" : "change:off"); });
        session.addAfterLogOnListener([this] { events.push_back("afterlogon"); });
    }

    Session session;
    LogonParams lastParams;
    std::vector<std::shared_ptr<FakeConnection::Log>> logs;
    std::vector<std::string> events;
};

// Every call made while disconnected must throw AccessError: returning normally or throwing
// OracleError fails the test, and the empty catch accepts AccessError.
TEST_F(SessionTest, NotConnectedRaisesAccessErrorNotOracleError) {
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"commit", [&] { session.commit(); }},
        {"rollback", [&] { session.rollback(); }},
        {"savepoint", [&] { session.savepoint("A"); }},
        {"rollbackToSavepoint", [&] { session.rollbackToSavepoint("A"); }},
        {"connection", [&] { session.connection(); }},
        {"connectedUser", [&] { session.connectedUser(); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const OracleError&) {
            ADD_FAILURE() << "an OracleError";
        } catch (const AccessError&) {
        }
    }
}

TEST_F(SessionTest, LogOnPassesTheLogonValuesAndNotifies) {
    session.setLogonDatabase("datos.odb");
    session.setConnectAs(ConnectAs::SysDba);
    session.logOn();
    EXPECT_TRUE(session.connected());
    EXPECT_EQ(lastParams.username, "SCOTT");
    EXPECT_EQ(lastParams.database, "datos.odb");
    EXPECT_EQ(lastParams.connectAs, ConnectAs::SysDba);
    EXPECT_EQ(session.connectedUser(), "SCOTT");
    EXPECT_EQ(events, (std::vector<std::string>{"change:on", "afterlogon"}));
}

// The second logOn closes the first connection, firing change:off before the new change:on and
// afterlogon.
TEST_F(SessionTest, LogOnWhileConnectedClosesTheOldConnectionFirst) {
    session.logOn();
    session.logOn();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_TRUE(logs[0]->closed);
    EXPECT_FALSE(logs[1]->closed);
    EXPECT_EQ(events,
              (std::vector<std::string>{"change:on", "afterlogon", "change:off", "change:on", "afterlogon"}));
}

// A failed relogon has already closed the old connection, leaves the session disconnected and
// fires only change:off, with neither change:on nor afterlogon.
TEST_F(SessionTest, FailedLogOnRaisesOracleErrorAndLeavesTheSessionDisconnected) {
    session.logOn();
    events.clear();
    session.setLogonPassword("wrong");
    try {
        session.logOn();
        FAIL() << "no error";
    } catch (const OracleError& e) {
        EXPECT_EQ(e.code(), 1017);
    }
    EXPECT_FALSE(session.connected());
    EXPECT_TRUE(logs[0]->closed);
    EXPECT_EQ(events, (std::vector<std::string>{"change:off"}));
}

TEST_F(SessionTest, LogOffNotifiesOnceAndIsHarmlessWhenDisconnected) {
    session.logOn();
    events.clear();
    session.logOff();
    session.logOff();
    EXPECT_FALSE(session.connected());
    EXPECT_EQ(events, (std::vector<std::string>{"change:off"}));
}

// Commit and rollback reach the connection as calls and are counted, while savepoints are sent as
// SQL statements naming the savepoint.
TEST_F(SessionTest, TransactionCallsReachTheConnection) {
    session.logOn();
    session.commit();
    session.rollback();
    session.savepoint("ANTES");
    session.rollbackToSavepoint("ANTES");
    EXPECT_EQ(logs[0]->commits, 1);
    EXPECT_EQ(logs[0]->rollbacks, 1);
    EXPECT_EQ(logs[0]->statements,
              (std::vector<std::string>{"savepoint ANTES", "rollback to savepoint ANTES"}));
}

// The listener is removed after logOn, so it counts only that change and not the one from logOff.
TEST_F(SessionTest, RemovedListenerIsNotCalled) {
    int calls = 0;
    Session::ListenerId id = session.addChangeListener([&] { ++calls; });
    session.logOn();
    session.removeListener(id);
    session.logOff();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace orv::oracle
