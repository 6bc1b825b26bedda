#pragma once

#include <QIcon>

#include "browser/logic/object_kinds.h"

namespace orv::browser {

// The images of the object tree, drawn in code: the folder image and one
// image per object kind. Each image is a small coloured badge with a glyph
// that tells the kinds apart at a glance.
QIcon folderIcon();
QIcon objectKindIcon(ObjectKind kind);

// The image of an image index as the tree uses them (kFolderIcon for folders,
// kFirstObjectIcon + kind for objects); an empty icon for any other index.
QIcon treeImage(int imageIndex);

}  // namespace orv::browser
