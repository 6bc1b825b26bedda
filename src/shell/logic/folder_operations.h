#pragma once

#include <QString>

namespace orv::shell {

// Result codes of ShellCopyFiles.
enum CopyFilesResult : int {
    kCopyDone = 0,
    kCopySourceMissing = 1,  // the source (or the folder of a pattern) does not exist
    kCopyFailed = 2,         // a file or folder could not be copied
    kCopyIntoItself = 3,     // a folder would be copied into itself or one of its subfolders
};

// Copies files and folders without asking anything, replacing what is there.
// `source` is a file, a folder, or a folder followed by a wildcard pattern of
// names ("Plantillas/Sql/*.tpl"; "*.*" stands for every name, with or without
// a dot). A pattern or a source copied onto an existing folder lands inside it;
// a single file or folder copied to a new path takes that path as its name.
// Folders are copied with all their content. Returns one of CopyFilesResult.
int ShellCopyFiles(const QString& source, const QString& destination);

// Deletes a folder with every file and subfolder in it. Symbolic links are
// removed, never followed. Returns false when the path is not a folder or
// something could not be deleted.
bool DeleteFolderTree(const QString& folder);

// 0 when nothing named `folderPath` exists; otherwise the smallest n >= 1 such
// that nothing named folderPath + "(n)" exists.
int NextFolderSuffix(const QString& folderPath);

// 0 when nothing named path + ".tpl" exists; otherwise the smallest n >= 1
// such that nothing named path + "(n).tpl" exists.
int NextTemplateSuffix(const QString& pathWithoutExtension);

}  // namespace orv::shell
