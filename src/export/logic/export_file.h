#pragma once

#include <fstream>
#include <functional>
#include <string>

namespace orv::exporting {

// Writes a file through a stream: throws std::runtime_error ("No se puede
// escribir el fichero ...") when it cannot be created or written; a file left
// half written by a failure is removed.
void writeFile(const std::string& path, const std::function<void(std::ostream&)>& write);

}  // namespace orv::exporting
