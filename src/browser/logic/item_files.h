#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace orv::browser {

// One entry of a folder of user files (the templates of "Plantillas", the
// favourites of "Favoritos"): a subfolder with its own entries, or a file.
struct ItemFileNode {
    QString name;  // the file or folder name as on disk
    bool folder = false;
    std::vector<ItemFileNode> children;
};

// The entries of a folder and of its subfolders, each level sorted by name
// (case-insensitively); names starting with "." are left out. A missing
// folder gives nothing.
std::vector<ItemFileNode> scanItemFolder(const QString& folder);

// The text a tree shows for a template file: its name up to the first ".".
QString templateNodeText(const QString& fileName);

// Whether a name typed for a template, favourite or folder stays inside its
// folder: not empty, not "." or "..", and free of "/" and "\". Such a name is
// refused, so that a rename or a new item can never reach outside.
bool isSafeItemName(const QString& name);

// The favourite file format: an INI file with [INFO] Titulo and Lineas, and
// [SQL] 0 ... Lineas-1 holding the lines. A line with blanks at either end
// (or quotes at both) is written between quotes, which readers of settings
// files remove, so that indentation survives.
QStringList readFavouriteFile(const QString& path);
// Replaces the file (creating missing folders). Throws config::WriteError.
void writeFavouriteFile(const QString& path, const QString& title, const QStringList& lines);

// The first name among base, base(1), base(2), ... for which no file or
// folder named so exists in `folder`.
QString freeItemName(const QString& folder, const QString& base);

}  // namespace orv::browser
