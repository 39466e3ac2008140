/*
 * Loads a regular file whole through a FileSource, and sends a byte span to a descriptor in as
 * many writes as it takes.
 */
#include "model/FileBytes.h"

#include "model/FileSource.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::model {

FileStatus ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    out.clear();
    auto opened = FileSource::open(path);
    if (!opened) {
        return opened.error();
    }
    const auto file = opened.take();
    std::string why;
    // The size was taken at open: a file that has shrunk since makes the read fail, and bytes
    // appended since are not read.
    out.resize(file->size());
    if (!file->read(0, out, why)) {
        out.clear();
        return FileError{"Cannot read " + path + ": " + why};
    }
    return {};
}

bool WriteAllBytes(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // If 3 of 10 bytes went out, the span now covers the last 7.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace quillet::model
