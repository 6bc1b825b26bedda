#pragma once

// A demo database made once for the test program, with sessions of SCOTT and
// SYSTEM on it, for the dictionary look-ups of the reconstruction and the
// structure outline.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "localdb/session/local_database.h"
#include "oracle/data_set.h"
#include "oracle/session.h"
#include "support/temp_program_folder.h"

namespace orv::tabletools {

class DemoDatabaseTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        localdb::LocalDatabaseOptions options;
        options.path = QDir(folder_->path()).filePath("demo.odb").toStdString();
        options.demoScript = (test::sourceDataFolder() + "/Datos/demo.sql").toStdString();
        options.initialPasswords = {{"SYS", "change_on_install"}, {"SYSTEM", "manager"}, {"SCOTT", "tiger"}};
        localdb::createDemoDatabase(options);
        database_ = new std::string(options.path);
    }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override {
        logOn(scott_, "SCOTT", "tiger");
        logOn(system_, "SYSTEM", "manager");
    }

    static void logOn(oracle::Session& session, const char* user, const char* password) {
        session.setLogonUsername(user);
        session.setLogonPassword(password);
        session.setLogonDatabase(*database_);
        session.logOn();
    }

    // Runs each statement; the test fails on the first error.
    static void run(oracle::Session& session, std::initializer_list<const char*> statements) {
        for (const char* sql : statements) {
            oracle::DataSet dataSet(&session);
            dataSet.setSql(sql);
            ASSERT_NO_THROW(dataSet.open()) << sql;
        }
    }

    oracle::Session scott_;
    oracle::Session system_;

  private:
    static inline QTemporaryDir* folder_ = nullptr;
    static inline std::string* database_ = nullptr;
};

}  // namespace orv::tabletools
