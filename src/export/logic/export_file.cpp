/*
 * Writes an export through a caller's callback into a file stream with a 1 MiB buffer. A failure
 * to open or to close the file becomes one runtime_error, and any exception deletes the file and
 * is rethrown.
 */
#include "export/logic/export_file.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace orv::exporting {

void writeFile(const std::string& path, const std::function<void(std::ostream&)>& write) {
    const std::runtime_error failure("No se puede escribir el fichero \"" + path + "\"");
    // The buffer is declared before the stream so it outlives the stream that writes into it.
    std::vector<char> buffer(1 << 20);
    std::ofstream out;
    out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.open(path, std::ios::binary | std::ios::trunc);
    if (!out) throw failure;
    try {
        write(out);
        out.close();
        // Checking after close catches errors from flushing the buffer.
        if (out.fail()) throw failure;
    } catch (...) {
        out.close();
        std::remove(path.c_str());
        throw;
    }
}

}  // namespace orv::exporting
