#pragma once
// The clipboard's pictures and text in the forms other programs use: a PNG drawn through a Dc for
// Copy; for Paste, any image Qt reads turned into a device bitmap, and UTF-8 text as code points.

#include "model/GeometryBlocks.h"
#include "platform/DcTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::platform {

class Dc;

// A width × height picture on white with what draw adds, as PNG bytes; empty when it cannot be
// made (no memory, no size).
std::vector<std::uint8_t> DrawPng(int width, int height, Size pixelsPerInch,
                                  const std::function<void(Dc&)>& draw);

// Whether an image of this MIME type (image/png, image/bmp …) can be read.
bool ReadsImageType(std::string_view mimeType);

// A pasted image as a 24 bpp device bitmap, or why it cannot be one (a sentence for the user).
struct PastedImage {
    std::optional<model::DeviceBitmap> bitmap;
    std::string problem;
};
// Checks the size the image's header announces before decoding it, so that an image larger than
// a bitmap holds is refused without being decoded.
// The format is found from the bytes themselves.
PastedImage ReadPastedImage(std::span<const std::uint8_t> bytes);

// UTF-8 as code points; a malformed sequence becomes U+FFFD.
std::u32string Utf8CodePoints(std::span<const std::uint8_t> bytes);

} // namespace quillet::platform
