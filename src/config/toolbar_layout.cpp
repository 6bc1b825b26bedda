/*
 * Converts a toolbar's entries to and from the comma-separated text kept for each toolbar, and
 * lays a stored order over the commands the toolbar has now. Encoding and decoding share two
 * marks, "|" for a separator and a leading "~" for a hidden entry.
 */
#include "config/toolbar_layout.h"

namespace orv::config {

namespace {
const QString kSeparator = QStringLiteral("|");
const QChar kHidden = QLatin1Char('~');
}  // namespace

QString encodeToolbarEntries(const std::vector<ToolbarEntry>& entries) {
    QStringList parts;
    for (const ToolbarEntry& entry : entries) {
        // A separator has an empty name, so it is written "|"; a hidden entry gets "~" in front,
        // e.g. a hidden separator becomes "~|".
        const QString text = entry.isSeparator() ? kSeparator : entry.name;
        parts << (entry.visible ? text : kHidden + text);
    }
    return parts.join(QLatin1Char(','));
}

std::vector<ToolbarEntry> decodeToolbarEntries(const QString& value) {
    std::vector<ToolbarEntry> entries;
    // Empty parts are skipped and each part is trimmed, so " a, ,~|" gives "a" and a hidden
    // separator.
    for (QString part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        ToolbarEntry entry;
        if (part.startsWith(kHidden)) {
            entry.visible = false;
            part.remove(0, 1);
        }
        // A part that was only "~" names nothing and is dropped.
        if (part.isEmpty()) continue;
        entry.name = part == kSeparator ? QString() : part;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<ToolbarEntry> mergeToolbarEntries(const std::vector<ToolbarEntry>& stored,
                                              const QStringList& present) {
    std::vector<ToolbarEntry> out;
    QStringList placed;
    for (const ToolbarEntry& entry : stored) {
        // Separators are kept wherever they stand, even repeated; a command is kept once, at its
        // first stored place, and only while the toolbar still has it.
        if (entry.isSeparator()) {
            out.push_back(entry);
        } else if (present.contains(entry.name) && !placed.contains(entry.name)) {
            out.push_back(entry);
            placed << entry.name;
        }
    }
    for (const QString& name : present)
        if (!placed.contains(name)) out.push_back({name, true});
    return out;
}

}  // namespace orv::config
