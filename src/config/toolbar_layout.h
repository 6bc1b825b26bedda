#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace orv::config {

// One entry of a customised toolbar: a command (by its object name) or a
// separator, shown or hidden.
struct ToolbarEntry {
    QString name;  // empty for a separator
    bool visible = true;
    bool isSeparator() const { return name.isEmpty(); }
    bool operator==(const ToolbarEntry&) const = default;
};

// A toolbar's entries as kept in "ConfigBars.ini", section "Personalizar",
// one key per toolbar: the entries in order, separated by ",", a separator
// written "|" and a hidden entry preceded by "~".
QString encodeToolbarEntries(const std::vector<ToolbarEntry>& entries);
std::vector<ToolbarEntry> decodeToolbarEntries(const QString& value);

// The stored order laid over the toolbar's present commands: stored entries
// whose command still exists, in their order, then present commands the
// stored list does not know, visible, at the end.
std::vector<ToolbarEntry> mergeToolbarEntries(const std::vector<ToolbarEntry>& stored,
                                              const QStringList& present);

// The file and section of the customised toolbars.
inline const QString kToolbarLayoutFile = QStringLiteral("ConfigBars.ini");
inline const QString kToolbarEntriesSection = QStringLiteral("Personalizar");

}  // namespace orv::config
