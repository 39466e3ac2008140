#pragma once
// Input that a ByteReader pulls from as far as its records go, instead of a span held whole: a
// file is then read only up to the end of its last record, however large it is.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quillet::model {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The length of the whole input in bytes, known before anything is read.
    virtual std::size_t size() const = 0;
    // Fills out with the bytes at offset. False, with why set, when they cannot all be read (a
    // read error, or the input became shorter than size() said).
    virtual bool read(std::size_t offset, std::span<std::uint8_t> out, std::string& why) = 0;
};

} // namespace quillet::model
