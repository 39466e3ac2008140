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

namespace {

std::string Reason() {
    return std::strerror(errno);
}

} // namespace

std::optional<FileError> ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    out.clear();
    std::optional<FileError> error;
    const auto file = FileSource::open(path, error);
    if (!file) {
        return error;
    }
    std::string why;
    out.resize(file->size());
    if (!file->read(0, out, why)) {
        out.clear();
        return FileError{"Cannot read " + path + ": " + why};
    }
    return std::nullopt;
}

} // namespace quillet::model
