#pragma once

#include <string>

namespace orv::session {

// The file name of a session window that was never loaded nor saved.
inline constexpr const char* kUntitledFileName = "Sin titulo";

// What a session window's title is made of.
struct TitleParts {
    int sessionNumber = 0;
    std::string fileName = kUntitledFileName;  // full path, or "Sin titulo"
    bool modified = false;
    bool connected = false;
    std::string user;
};

// The caption shared by a session window and its tab:
//   untitled, connected:     "1 - Sin titulo1*@SCOTT"
//   untitled, not connected: "1 - Sin titulo1*"
//   titled, connected:       "a.sql*@SCOTT"
//   titled, not connected:   "1 - a.sql*"
// where "*" appears only while the text is modified.
std::string sessionTitle(const TitleParts& parts);

// The file name without its folder; both "/" and "\" separate folders.
std::string fileNameWithoutFolder(const std::string& path);

// The caption a window shows right after loading a file: the file name in
// upper case, "@" and the given user name.
std::string loadedFileCaption(const std::string& path, const std::string& user);

}  // namespace orv::session
