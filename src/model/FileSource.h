#pragma once
// A file opened for reading as a ByteSource: read on demand with positioned reads, so that only
// the bytes a reader asks for are ever held. Only regular files are opened; anything else (a
// FIFO, a device, a directory) is refused at once, without waiting on it.

#include "model/ByteSource.h"
#include "model/FileBytes.h"

#include <memory>
#include <string>

namespace quillet::model {

class FileSource final : public ByteSource {
public:
    // The opened file, or why it cannot be read.
    static Expected<std::unique_ptr<FileSource>, FileError> open(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::size_t size() const override { return m_size; }
    bool read(std::size_t offset, std::span<std::uint8_t> out, std::string& why) override;

private:
    FileSource(int fd, std::size_t size) : m_fd(fd), m_size(size) {}
    int m_fd;
    std::size_t m_size;
};

} // namespace quillet::model
