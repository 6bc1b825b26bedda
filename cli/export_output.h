#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "oracle/data_set.h"

namespace orv::cli {

// Writes the result of a statement as the session window's exports do, with
// the same writers: html and txt the statement text and its rows, xml and
// xlsx the rows. The SQL of the web page is not highlighted (no editor here).
// Goes to options.outputFile, or to out when there is none (not for xlsx).
// XML of no rows writes nothing and says so on err, as the window warns.
// Returns the exit status; a file that cannot be written is reported on err.
int writeExport(const CliOptions& options, const oracle::DataSet& dataSet, const std::string& sqlText,
                std::ostream& out, std::ostream& err);

}  // namespace orv::cli
