#pragma once

#include <QString>

#include "export/logic/report_file.h"
#include "oracle/connection.h"

class QWidget;

namespace orv::exporting {

// Opens a saved report: runs its query on a connection of its own with those
// credentials and shows the rows as a grid report, with the report's columns
// and page setup, in a modal preview. Errors propagate (a bad file as
// ReportFileError).
void openReport(const ReportFile& report, const oracle::LogonParams& logon);

}  // namespace orv::exporting
