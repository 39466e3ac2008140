#pragma once
// Whole files into memory, and the error that file operations report. Saving is in SafeSave.h.

#include "model/ReadError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet::model {

struct FileError {
    std::string message; // what failed and why, naming the file
};

// The file's bytes, or why it could not be read.
std::optional<FileError> ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out);

} // namespace quillet::model
