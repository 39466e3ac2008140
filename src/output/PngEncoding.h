#pragma once
// A page picture as PNG bytes, written for speed: a picture of at most 256 colours (nearly every
// drawing) as a palette image, one byte a pixel, anything else as 8-bit RGB; both at zlib's
// fastest level. Reading the bytes back gives every pixel of the picture.

#include <QByteArray>
#include <QImage>

namespace quillet::output {

// Empty when the picture is null or cannot be encoded.
QByteArray EncodePng(const QImage& picture);

} // namespace quillet::output
