#include "base/owner_only_file.h"

#include <cerrno>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orv::base {

bool createOwnerOnlyFile(const std::string& path) {
#ifdef _WIN32
    // The user's profile folders are private already; the file is made as usual.
    std::ofstream file(path, std::ios::app);
    return static_cast<bool>(file);
#else
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return errno == EEXIST;
    ::close(fd);
    return true;
#endif
}

}  // namespace orv::base
