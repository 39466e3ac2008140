#pragma once
// Saving a file so that a failure, or the end of the process at any moment, leaves either the
// previous file or the new one.

#include "model/FileBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet::model {

// Nothing on success.
std::optional<FileError> WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace quillet::model
