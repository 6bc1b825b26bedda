/*
 * Shows error texts in a message box titled with the program title, through the Dialogs service,
 * and runs commands so that any exception they throw is reported instead of propagating.
 */
#include "shell/logic/error_report.h"

#include "shell/logic/dialogs.h"

namespace orv::shell {

void reportError(const QString& text) {
    dialogs().error(QString::fromUtf8(kApplicationTitle), text);
}

void reportError(const std::exception& error) {
    reportError(QString::fromUtf8(error.what()));
}

bool runReportingErrors(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        reportError(e);
    } catch (...) {
        reportError(QStringLiteral("Error desconocido"));
    }
    return false;
}

}  // namespace orv::shell
