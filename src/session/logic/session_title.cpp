/*
 * Composes window and tab captions from a TitleParts: the folder is cut from the path, an untitled
 * window repeats its session number after the name, and "@user" is appended only while connected.
 * loadedFileCaption upper-cases the bare file name instead.
 */
#include "session/logic/session_title.h"

#include <algorithm>
#include <cctype>

namespace orv::session {

std::string fileNameWithoutFolder(const std::string& path) {
    // Cuts at the last separator of either kind, so "C:\dir/b.sql" gives "b.sql".
    auto cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string sessionTitle(const TitleParts& parts) {
    const std::string mark = parts.modified ? "*" : "";
    const std::string number = std::to_string(parts.sessionNumber);
    const std::string name = fileNameWithoutFolder(parts.fileName);
    if (parts.fileName == kUntitledFileName) {
        // Example: session 2, modified, not connected gives "2 - Sin titulo2*".
        std::string title = number + " - " + name + number + mark;
        return parts.connected ? title + "@" + parts.user : title;
    }
    // A titled, connected window drops the session number.
    if (parts.connected) return name + mark + "@" + parts.user;
    return number + " - " + name + mark;
}

std::string loadedFileCaption(const std::string& path, const std::string& user) {
    std::string name = fileNameWithoutFolder(path);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name + "@" + user;
}

}  // namespace orv::session
