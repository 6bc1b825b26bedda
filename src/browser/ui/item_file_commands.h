#pragma once

#include <QIcon>
#include <QString>

namespace orv::browser {

// The disk side of the commands that the templates tree and the favourites
// page share.

// Asks "Estás seguro?" and deletes the file, or the folder with everything in
// it. A failure is reported. True when the item is gone.
bool confirmAndRemoveItem(const QString& path, bool isFolder);

// Renames the entry `oldName` of `folder` to the name the user typed followed
// by `extension`. A typed name that would leave the folder is refused with a
// warning; a rename that fails is reported. True when the entry has its new
// name.
bool renameItem(const QString& folder, const QString& oldName, const QString& typedName,
                const QString& extension = {});

// Creates an empty file; a failure is reported. True when it exists.
bool createEmptyItemFile(const QString& path);
// Creates a folder; a failure is reported. True when it exists.
bool createItemFolder(const QString& path);

// The icons of the trees of items: a folder (open or closed) and a file, from
// the desktop's theme or else from the widget style.
QIcon itemFolderIcon(bool open = false);
QIcon itemFileIcon();

}  // namespace orv::browser
