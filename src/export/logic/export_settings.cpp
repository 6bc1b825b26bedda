/*
 * Reads the export encoding from the settings: Windows-1252 only for that name, ignoring case and
 * surrounding spaces; any other value or a missing key gives UTF-8.
 */
#include "export/logic/export_settings.h"

namespace orv::exporting {

TextEncoding loadExportEncoding(const config::IniFile& settings) {
    const QString value = settings.load().readString(QStringLiteral("EXPORTACION"),
                                                     QStringLiteral("Codificacion"), QStringLiteral("UTF-8"));
    return value.trimmed().compare(QStringLiteral("Windows-1252"), Qt::CaseInsensitive) == 0
               ? TextEncoding::Windows1252
               : TextEncoding::Utf8;
}

}  // namespace orv::exporting
