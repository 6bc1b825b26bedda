#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace orv::shell {

// The recent-files list after opening a file: the path first when it exists
// on disk, then every other entry in its old order (exact comparison).
QStringList addRecentFile(const QStringList& files, const QString& path,
                          const std::function<bool(const QString&)>& exists);

// The captions of the recent-files drop-down: "0 > path", "1 > path", ...
QStringList recentFileCaptions(const QStringList& files);

// The path of a drop-down caption: "&" removed, the text after the first ">",
// trimmed.
QString pathFromRecentFileCaption(const QString& caption);

}  // namespace orv::shell
