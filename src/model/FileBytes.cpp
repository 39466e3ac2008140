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

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::optional<FileError> ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    out.clear();
    std::optional<FileError> error;
    const auto file = FileSource::Open(path, error);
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

std::optional<FileError> WriteFileAtomically(const std::string& path,
                                             const std::vector<std::uint8_t>& bytes) {
    std::string temp = DirectoryOf(path) + "/.quillet-save-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        return FileError{"Cannot write " + path + ": " + Reason()};
    }
    auto failWith = [&](const std::string& why) {
        ::close(fd);
        ::unlink(temp.c_str());
        return FileError{"Cannot write " + path + ": " + why};
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failWith(Reason());
        }
        done += static_cast<std::size_t>(n);
    }
    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        return failWith(Reason());
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return FileError{"Cannot write " + path + ": " + Reason()};
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = Reason();
        ::unlink(temp.c_str());
        return FileError{"Cannot write " + path + ": " + why};
    }
    return std::nullopt;
}

} // namespace quillet::model
