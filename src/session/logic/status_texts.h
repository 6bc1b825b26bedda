#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "oracle/connection.h"

namespace orv::session {

// The caption of the main window with no session active.
inline constexpr const char* kMainCaption = "Orvane v 2.0 <<Cliente de Oracle>>";

// Status panel texts with no session: "···" (three middle dots) and "¬ @".
inline constexpr const char* kNoSessionPanel = "\u00B7\u00B7\u00B7";
inline constexpr const char* kDisconnectedPanel = "\u00AC @";

// Panel 0: "L: %3d   C: %3d" with the caret's line and column.
std::string caretPanelText(int line, int column);
// Panel 2: "Solo lectura", "Inserción" or "Reescritura".
std::string keyboardPanelText(bool readOnly, bool insertMode);
// Panel 3: the user name, with "@SYSDBA" or "@SYSOPER" for those roles; "¬ @"
// when not connected.
std::string connectionPanelText(bool connected, const std::string& user, oracle::ConnectAs role);
// Panel 4: "<n> filas".
std::string rowsPanelText(std::size_t rows);
// After a statement run, panel 5: "<n> filas leídas en <s>,<ms> s".
std::string fetchTimePanelText(std::size_t rows, std::chrono::milliseconds elapsed);
// Panel 4 while a run is on: "Ejecutando... m:ss (Esc cancela)", the elapsed
// time in whole seconds, with hours when there are any; once a query has
// fetched rows, "Ejecutando... m:ss, <n> filas (Esc cancela)".
std::string runningPanelText(std::chrono::milliseconds elapsed, std::size_t rowsFetched = 0);
// The main caption while a session is active: "<caption>-- USER", plus
// " como SYSDBA" or " como SYSOPER" for those roles.
std::string mainCaptionForSession(const std::string& user, oracle::ConnectAs role);

}  // namespace orv::session
