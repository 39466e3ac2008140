#include "model/FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::model {

namespace {

std::string Reason() {
    return std::strerror(errno);
}

} // namespace

std::optional<FileError> ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return FileError{"Cannot open " + path + ": " + Reason()};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileError{"Cannot read " + path + ": not a regular file"};
    }
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const std::string why = Reason();
            ::close(fd);
            out.clear();
            return FileError{"Cannot read " + path + ": " + why};
        }
        if (n == 0) {
            break;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return std::nullopt;
}

} // namespace quillet::model
