/*
 * Reads and writes the user folders behind the template and favourite trees. scanItemFolder walks
 * a folder recursively into sorted ItemFileNode trees. readFavouriteFile and writeFavouriteFile
 * carry a favourite's lines through an INI document under the INFO and SQL sections.
 * isSafeItemName and freeItemName check and pick names for new or renamed entries. Each line goes
 * through protectLine on writing and unprotectLine on reading, and these two undo each other for
 * every line.
 */
#include "browser/logic/item_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "config/ini_file.h"

namespace orv::browser {

namespace {
const QString kInfo = QStringLiteral("INFO");
const QString kSql = QStringLiteral("SQL");

// Settings files lose the blanks around a value and a pair of quotes around
// it, so a line that would lose something is written between quotes.
bool isQuoted(const QString& value) {
    return value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
}

// A line is wrapped when it has a blank at either end or is already quoted. For example, "  x"
// gets a quote at each end, and unprotectLine takes exactly one pair off again.
QString protectLine(const QString& line) {
    const bool blanks = !line.isEmpty() && (line.front().isSpace() || line.back().isSpace());
    return blanks || isQuoted(line) ? QLatin1Char('"') + line + QLatin1Char('"') : line;
}

QString unprotectLine(const QString& value) {
    return isQuoted(value) ? value.mid(1, value.size() - 2) : value;
}
}  // namespace

std::vector<ItemFileNode> scanItemFolder(const QString& folder) {
    std::vector<ItemFileNode> nodes;
    // Hidden is asked for so that hidden entries are listed at all; any whose name starts with "."
    // is then dropped below.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.'))) continue;
        ItemFileNode node{entry.fileName(), entry.isDir(), {}};
        // The recursion sorts each subfolder's own level before the parent level is sorted.
        if (node.folder) node.children = scanItemFolder(entry.filePath());
        nodes.push_back(std::move(node));
    }
    std::sort(nodes.begin(), nodes.end(), [](const ItemFileNode& a, const ItemFileNode& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return nodes;
}

QString templateNodeText(const QString& fileName) {
    // Everything before the first dot: "Consulta.v2.sql" gives "Consulta".
    return fileName.section(QLatin1Char('.'), 0, 0);
}

bool isSafeItemName(const QString& name) {
    return !name.trimmed().isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QStringList readFavouriteFile(const QString& path) {
    const config::IniDocument doc = config::IniFile(path).load();
    // A missing Lineas key reads as 0, which gives an empty list.
    const int count = doc.readInteger(kInfo, QStringLiteral("Lineas"), 0);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << unprotectLine(doc.readString(kSql, QString::number(i)));
    return lines;
}

void writeFavouriteFile(const QString& path, const QString& title, const QStringList& lines) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    config::IniDocument doc;
    doc.writeString(kInfo, QStringLiteral("Titulo"), title);
    doc.writeInteger(kInfo, QStringLiteral("Lineas"), static_cast<int>(lines.size()));
    for (int i = 0; i < lines.size(); ++i)
        doc.writeString(kSql, QString::number(i), protectLine(lines[i]));
    // The old file goes first: the new one holds nothing of it.
    QFile::remove(path);
    config::IniFile(path).save(doc);
}

QString freeItemName(const QString& folder, const QString& base) {
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(base))) return base;
    // Counts up until a name is free: with "Q" and "Q(1)" taken, the result is "Q(2)".
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1(%2)").arg(base).arg(n);
        if (!QFileInfo::exists(dir.filePath(candidate))) return candidate;
    }
}

}  // namespace orv::browser
