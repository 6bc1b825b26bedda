#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace orv::shell {

// The application's standard error report: a message box with the error's
// text, shown through the Dialogs service.
void reportError(const QString& text);
void reportError(const std::exception& error);

// Runs a command; an exception it throws stops it and goes to the standard
// error report. True when the command ran to its end.
bool runReportingErrors(const std::function<void()>& command);

}  // namespace orv::shell
