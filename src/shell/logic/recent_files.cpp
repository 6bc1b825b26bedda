/*
 * Keeps the recent-files list and its drop-down captions: captions number the paths from 0, and a
 * caption is turned back into its path by dropping "&" and taking the text after the first ">".
 */
#include "shell/logic/recent_files.h"

namespace orv::shell {

QStringList addRecentFile(const QStringList& files, const QString& path,
                          const std::function<bool(const QString&)>& exists) {
    QStringList result;
    // A path that no longer exists is still removed from the list but is not added back at the
    // top.
    if (exists(path)) result << path;
    for (const QString& f : files)
        if (f != path) result << f;
    return result;
}

QStringList recentFileCaptions(const QStringList& files) {
    QStringList captions;
    for (int i = 0; i < files.size(); ++i)
        captions << QStringLiteral("%1 > %2").arg(i).arg(files[i]);
    return captions;
}

QString pathFromRecentFileCaption(const QString& caption) {
    QString text = caption;
    text.remove(QLatin1Char('&'));
    int cut = text.indexOf(QLatin1Char('>'));
    // "&1 > C:/x.sql" gives "C:/x.sql"; a caption without ">" is returned whole after trimming.
    return (cut < 0 ? text : text.mid(cut + 1)).trimmed();
}

}  // namespace orv::shell
