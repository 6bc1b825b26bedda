#pragma once

#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::browser {

// The folder of the data-dictionary query files, beside the program.
inline constexpr const char* kQueryFolder = "Consultas DD";

// A query file that is missing or cannot be read.
class QueryFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The path of the query file of a view (or pseudo-view) name:
// the program folder, "Consultas DD", the name and ".SQL".
QString queryFilePath(const std::string& viewName);

// The lines of a view's query file (UTF-8, or Windows-1252 when the bytes are
// not UTF-8). Throws QueryFileError when the file cannot be read.
std::vector<std::string> loadQueryFile(const std::string& viewName);

}  // namespace orv::browser
