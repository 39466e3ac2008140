#pragma once
// How readers report bad input: what was wrong and at which byte offset.

#include "model/Expected.h"

#include <cstddef>
#include <string>

namespace quillet::model {

struct ReadError {
    std::size_t offset = 0;
    std::string message;
    // "byte 17790: <message>"
    std::string toString() const;
};

// Success, or the error that prevented it; true on success.
using ReadStatus = Expected<void>;

} // namespace quillet::model
