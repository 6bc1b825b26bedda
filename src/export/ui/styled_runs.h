#pragma once

#include <vector>

#include "export/logic/html_report.h"

class QsciScintilla;

namespace orv::exporting {

// The editor's text cut into runs of one highlighting style, with the colour
// and font style its lexer gives each (the configured highlighting); one
// black run when the editor has no lexer.
std::vector<StyledRun> styledRuns(QsciScintilla& editor);

}  // namespace orv::exporting
