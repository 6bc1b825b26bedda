#pragma once

#include <QString>
#include <functional>

class QMenu;

namespace orv::config {

// Fills the "&Favoritos" menu from the favourites folder: a sub-menu per
// folder, an entry per file (caption the file name, hint its full path).
// Choosing an entry calls `open` with the file's path.
void rebuildFavouritesMenu(QMenu& menu, const QString& folder,
                           const std::function<void(const QString&)>& open);

}  // namespace orv::config
