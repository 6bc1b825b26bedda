#pragma once

#include "config/ini_file.h"
#include "export/logic/encoded_output.h"

namespace orv::exporting {

// Section "EXPORTACION" of the settings file, key "Codificacion": the
// encoding of the text and web-page exports, "UTF-8" (the default) or
// "Windows-1252". Any other value is UTF-8.
TextEncoding loadExportEncoding(const config::IniFile& settings);

}  // namespace orv::exporting
