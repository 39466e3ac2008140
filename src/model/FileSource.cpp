/*
 * Opens a path for reading, accepts it once the descriptor itself proves to be a regular file, and
 * then serves reads at given offsets. The size is fixed at open. The object owns the descriptor
 * until it is destroyed, and since reads use pread there is no file position for callers to share.
 */
#include "model/FileSource.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::model {

Expected<std::unique_ptr<FileSource>, FileError> FileSource::open(const std::string& path) {
    // Opening a FIFO without O_NONBLOCK waits for a writer; with it the open returns at once, and
    // the descriptor's own type decides.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return FileError{"Cannot open " + path + ": " + std::strerror(errno)};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return FileError{"Cannot read " + path + ": " + std::strerror(errno)};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileError{"Cannot read " + path + ": not a regular file"};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<FileSource>(new FileSource(fd, static_cast<std::size_t>(info.st_size)));
}

FileSource::~FileSource() {
    ::close(m_fd);
}

bool FileSource::read(std::size_t offset, std::span<std::uint8_t> out, std::string& why) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n =
            ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            why = std::strerror(errno);
            return false;
        }
        // The loop asks for at least one byte, so zero means that the file ends before the
        // requested range does.
        if (n == 0) {
            why = "the file became shorter while it was read (it ends at byte " +
                  std::to_string(offset + done) + ")";
            return false;
        }
        // A short read goes on where it stopped: with offset 100 and 40 of 64 bytes done, the next
        // pread asks for 24 at 140.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace quillet::model
