/*
 * Chains the two steps of a reconstruction: resolveTable picks the owner and table a typed name
 * means, and only when that succeeds is the dictionary read and turned into lines. The indent
 * comes from the editor settings.
 */
#include "tabletools/logic/reconstruction_text.h"

#include "config/settings_store.h"
#include "tabletools/logic/reconstruction_dictionary.h"
#include "tabletools/logic/reconstruction_lines.h"

namespace orv::tabletools {

std::optional<std::vector<std::string>> createTableText(oracle::Session& session, const std::string& typed,
                                                        int indentWidth) {
    std::optional<QualifiedTable> table = resolveTable(session, typed);
    if (!table) return std::nullopt;
    // A read failure propagates from here; only an unresolved name yields nullopt.
    return reconstructionLines(readTableDefinition(session, *table), indentWidth);
}

int configuredIndentWidth() {
    // A new SettingsStore is built and the editor settings loaded on each call, so a changed tab
    // width takes effect on the next reconstruction.
    return config::SettingsStore().loadEditor().tabWidth;
}

}  // namespace orv::tabletools
