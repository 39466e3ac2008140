#pragma once
// The picture of a bitmap object decoded for drawing, kept with the bitmap (in its decoded
// cache) so that a repaint does not decode the bits again. Threads painting bands of the same
// repaint may ask for the same bitmap at once: the first decodes it, the others wait for it.

#include "model/GeometryBlocks.h"
#include "platform/Image.h"

namespace quillet::render {

// The decoded picture of bitmap (a null image when its bits cannot be decoded); decoded again
// when the bits or the description were replaced since.
platform::Image DecodedImage(const model::DeviceBitmap& bitmap);

} // namespace quillet::render
