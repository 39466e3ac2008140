#pragma once
// Whether metafile bytes from outside play through to their end: played onto one pixel, so that
// every record is framed and bounded as when the picture is drawn.

#include "model/ReadError.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quillet::platform {

// Why playing the bytes stops before their end, or none when they play through.
std::optional<model::ReadError> MetafilePlayFault(std::span<const std::uint8_t> bytes);

} // namespace quillet::platform
