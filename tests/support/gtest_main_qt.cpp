// The main of every test executable: a QApplication exists for the whole run
// so that widget tests can create windows (on the offscreen platform), and the
// access layer opens connections with the program's drivers.
#include <gtest/gtest.h>

#include <QApplication>

#include "drivers/open_connection.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests make thousands of accounts (a demo database per process):
    // their password hashes take the lightest cost, never used by the program.
    if (qEnvironmentVariableIsEmpty("ORVANE_PASSWORD_HASH")) qputenv("ORVANE_PASSWORD_HASH", "ligero");
    QApplication app(argc, argv);
    orv::drivers::installDrivers();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
