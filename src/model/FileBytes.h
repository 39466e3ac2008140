#pragma once
// Whole files into memory and out to a descriptor, and the error that file operations report.
// Saving is in SafeSave.h.

#include "model/ReadError.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quillet::model {

struct FileError {
    std::string message; // what failed and why, naming the file
};

// Success, or why a file operation failed; true on success.
using FileStatus = Expected<void, FileError>;

// Reads the file's bytes into out; on failure out is empty and the status says why.
FileStatus ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out);

// Writes all of bytes to the descriptor, going on after a write that an interruption or a pipe
// cut short. False, with errno saying why, when a write fails.
bool WriteAllBytes(int fd, std::span<const std::uint8_t> bytes);

} // namespace quillet::model
