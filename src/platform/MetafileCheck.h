#pragma once
// Whether metafile bytes from outside play through to their end: played onto one pixel, so that
// every record is framed and bounded as when the picture is drawn.

#include "model/ReadError.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quillet::platform {

// Why playing the bytes stops before their end, or none when they play through; note, when
// given, receives what the user should know about a picture that plays but does not show what
// it holds (PlayResult::note).
std::optional<model::ReadError> MetafilePlayFault(std::span<const std::uint8_t> bytes,
                                                  std::optional<std::string>* note = nullptr);

} // namespace quillet::platform
