/*
 * Carries out the disk side of the item commands: deleting after a confirmation, renaming after a
 * name check, creating an empty file or a folder, and choosing the tree icons. Each command
 * reports its own failure, through shell::reportError or a warning dialog for a bad name. It then
 * returns a bool, so the caller only has to decide whether to update its view.
 */
#include "browser/ui/item_file_commands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>

#include "browser/logic/item_files.h"
#include "shell/logic/dialogs.h"
#include "shell/logic/error_report.h"
#include "shell/logic/folder_operations.h"

namespace orv::browser {

bool confirmAndRemoveItem(const QString& path, bool isFolder) {
    // Answering no returns false before the disk is touched.
    if (!shell::dialogs().confirm(QString::fromUtf8(shell::kApplicationTitle),
                                  QStringLiteral("Est\u00E1s seguro?"), shell::ConfirmIcon::Warning))
        return false;
    const bool removed = isFolder ? shell::DeleteFolderTree(path) : QFile::remove(path);
    // A failed call still counts as success when the path no longer exists, for example when it
    // was removed elsewhere. Only a path that remains is reported.
    if (!removed && QFileInfo::exists(path)) {
        shell::reportError(QStringLiteral("No se pudo eliminar ") + path);
        return false;
    }
    return true;
}

bool renameItem(const QString& folder, const QString& oldName, const QString& typedName,
                const QString& extension) {
    // Only the typed part is checked; the extension is added after the check.
    if (!isSafeItemName(typedName)) {
        shell::dialogs().warning(
            QString::fromUtf8(shell::kApplicationTitle),
            QStringLiteral("El nombre no es v\u00E1lido: no puede estar vac\u00EDo, ser \"..\" "
                           "ni contener \"/\" o \"\\\"."));
        return false;
    }
    // For example, "informe" with ".sql" becomes "informe.sql".
    const QString newName = typedName + extension;
    // An unchanged name counts as success without renaming the entry onto itself.
    if (oldName == newName) return true;
    const QDir dir(folder);
    if (!QDir().rename(dir.filePath(oldName), dir.filePath(newName))) {
        shell::reportError(QStringLiteral("No se pudo renombrar ") + dir.filePath(oldName));
        return false;
    }
    return true;
}

bool createEmptyItemFile(const QString& path) {
    QFile file(path);
    // WriteOnly creates the file, or empties one that already exists. The QFile destructor closes
    // it.
    if (!file.open(QIODevice::WriteOnly)) {
        shell::reportError(QStringLiteral("No se pudo crear ") + path);
        return false;
    }
    return true;
}

bool createItemFolder(const QString& path) {
    // mkpath also creates any missing parent folders and returns true when the folder already
    // exists.
    if (!QDir().mkpath(path)) {
        shell::reportError(QStringLiteral("No se pudo crear la carpeta ") + path);
        return false;
    }
    return true;
}

QIcon itemFolderIcon(bool open) {
    // The theme's icon is used when the theme has it; otherwise the style's standard icon is used.
    return QIcon::fromTheme(
        open ? QStringLiteral("folder-open") : QStringLiteral("folder"),
        QApplication::style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
}

QIcon itemFileIcon() {
    return QIcon::fromTheme(QStringLiteral("text-x-generic"),
                            QApplication::style()->standardIcon(QStyle::SP_FileIcon));
}

}  // namespace orv::browser
