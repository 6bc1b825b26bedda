/*
 * Builds the Spanish texts of the status-bar panels and the main window caption from plain values,
 * one free function per panel; none keeps state, so the window may call them in any order whenever
 * a value changes.
 */
#include "session/logic/status_texts.h"

#include <cstdio>

namespace orv::session {

std::string caretPanelText(int line, int column) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "L: %3d   C: %3d", line, column);
    return buffer;
}

std::string keyboardPanelText(bool readOnly, bool insertMode) {
    // Read-only takes precedence over the insert mode.
    if (readOnly) return "Solo lectura";
    return insertMode ? "Inserci\u00F3n" : "Reescritura";
}

std::string connectionPanelText(bool connected, const std::string& user, oracle::ConnectAs role) {
    if (!connected) return kDisconnectedPanel;
    switch (role) {
        case oracle::ConnectAs::SysDba:
            return user + "@SYSDBA";
        case oracle::ConnectAs::SysOper:
            return user + "@SYSOPER";
        case oracle::ConnectAs::Normal:
            break;
    }
    return user;
}

std::string rowsPanelText(std::size_t rows) {
    return std::to_string(rows) + " filas";
}

std::string fetchTimePanelText(std::size_t rows, std::chrono::milliseconds elapsed) {
    const long long ms = elapsed.count();
    char fraction[8];
    // The milliseconds are zero-padded after a comma: 1234 ms gives "1,234 s" and 50 ms gives
    // "0,050 s".
    std::snprintf(fraction, sizeof fraction, "%03lld", ms % 1000);
    return std::to_string(rows) + " filas le\u00EDdas en " + std::to_string(ms / 1000) + "," + fraction +
           " s";
}

std::string mainCaptionForSession(const std::string& user, oracle::ConnectAs role) {
    std::string caption = std::string(kMainCaption) + "-- " + user;
    if (role == oracle::ConnectAs::SysDba) caption += " como SYSDBA";
    if (role == oracle::ConnectAs::SysOper) caption += " como SYSOPER";
    return caption;
}

std::string runningPanelText(std::chrono::milliseconds elapsed, std::size_t rowsFetched) {
    const long long seconds = elapsed.count() / 1000;
    char clock[32];
    // 3725000 ms is 3725 s and gives "1:02:05"; 125000 ms gives "2:05", with the minutes unpadded.
    if (seconds >= 3600)
        std::snprintf(clock, sizeof clock, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(clock, sizeof clock, "%lld:%02lld", seconds / 60, seconds % 60);
    std::string text = std::string("Ejecutando... ") + clock;
    // The row count appears only once some rows have been fetched.
    if (rowsFetched > 0) text += ", " + rowsPanelText(rowsFetched);
    return text + " (Esc cancela)";
}

}  // namespace orv::session
