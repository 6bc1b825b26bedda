#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "export/logic/encoded_output.h"
#include "export/logic/session_report.h"

namespace orv::exporting {

// Text with the characters special to HTML (& < > ") written as entities.
std::string htmlEscape(std::string_view text);

// A stretch of editor text in one highlighting style.
struct StyledRun {
    std::string text;          // may hold line breaks ("\n" or "\r\n")
    std::uint32_t colour = 0;  // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The highlighted SQL of a session as an HTML fragment:
//   "\r\n<body text=\"#000000\" bgcolor=\"#FFFFFF\">\r\n"
//   "<pre><code><font size=3 face=\"Courier New\">" + runs + "</font>\r\n</code></pre>\r\n"
// Each run is its escaped text wrapped in b, i, u and, unless it is black,
// font color tags; line ends become CR LF.
std::string sqlHtmlFragment(const std::vector<StyledRun>& runs);

// Writes the web-page report of a session (CR LF line ends): the banner as
// title, comment and bold line; the user (only with rows) and the time; the
// heading "Sentencia(s):" and the SQL fragment; with rows, the heading
// "Filas seleccionadas: (N Filas en total)" and a table of a header row and one
// row per record, NULL as "&nbsp;". The page declares its encoding.
void writeHtmlReport(const SessionReport& report, std::string_view sqlFragment, std::ostream& out,
                     TextEncoding encoding = TextEncoding::Utf8);

}  // namespace orv::exporting
