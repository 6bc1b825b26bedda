#pragma once

// Sessions on the shared demo database for the tests of the permissions,
// comments, properties and data tools. Tests make their own tables (named
// GRT_...) and drop them, since other tests of the program share the database.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/program_folder.h"
#include "drivers/local_database_setup.h"
#include "localdb/session/local_database.h"
#include "oracle/data_set.h"
#include "oracle/session.h"
#include "support/temp_program_folder.h"

namespace orv::test {

// The values of the first column of a query's rows (empty text for NULL).
inline std::vector<std::string> firstColumn(oracle::Session& session, const std::string& query) {
    oracle::DataSet dataSet(&session);
    dataSet.setSql(query);
    dataSet.open();
    std::vector<std::string> values;
    for (dataSet.first(); !dataSet.eof(); dataSet.next())
        values.push_back(dataSet.field(0).text());
    return values;
}

class DataToolsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        config::ProgramFolder::setPath(folder_.path());
        config::LocalDatabaseSettings local;
        local.file = sharedDemoDatabasePath();
        drivers::useLocalDatabase(local);
        localdb::LocalDatabaseOptions options = localdb::defaultDatabase();
        // A lock another session holds is met at once rather than waited for.
        options.busyTimeoutMs = 100;
        localdb::setDefaultDatabase(options);
        scott_ = logOn("SCOTT", "tiger");
    }
    void TearDown() override {
        for (auto statement = cleanUp_.rbegin(); statement != cleanUp_.rend(); ++statement) {
            try {
                run(*scott_, *statement);
            } catch (const std::exception&) {
                // Already gone: the test dropped or renamed it itself.
            }
        }
        scott_.reset();
        config::ProgramFolder::setPath(QString());
    }

    static std::unique_ptr<oracle::Session> logOn(const char* user, const char* password) {
        auto session = std::make_unique<oracle::Session>();
        session->setLogonUsername(user);
        session->setLogonPassword(password);
        session->logOn();
        return session;
    }
    static void run(oracle::Session& session, const std::string& statement) {
        oracle::DataSet dataSet(&session);
        dataSet.setSql(statement);
        dataSet.open();
    }
    static std::vector<std::string> column(oracle::Session& session, const std::string& query) {
        return firstColumn(session, query);
    }
    // Runs a statement as SCOTT and `undo` when the test ends (the last made
    // undone first).
    void make(const std::string& statement, const std::string& undo) {
        run(*scott_, statement);
        cleanUp_.push_back(undo);
    }

    TempProgramFolder folder_;
    std::unique_ptr<oracle::Session> scott_;
    std::vector<std::string> cleanUp_;
};

}  // namespace orv::test
