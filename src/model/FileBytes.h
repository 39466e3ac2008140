#pragma once
// Whole files in and out of memory. Saving writes a temporary file beside the target and renames
// it into place, so a failed save leaves the previous file intact.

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
// Nothing on success.
std::optional<FileError> WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace quillet::model
