#pragma once
// Mirroring a device-dependent bitmap in place, in its own format: every plane's scan lines are
// reversed left to right, or the scan lines top to bottom. Pixels of 1, 2, 4, 8, 16, 24 or 32 bits
// in any number of planes; the bits a scan line holds beyond its width stay as they were.

namespace quillet::model {

struct DeviceBitmap;

enum class MirrorDirection { LeftToRight, TopToBottom };

// False, leaving the bitmap as it was, when its description does not add up (no pixels, a pixel
// size not listed above, scan lines too short for the width, or fewer bits than the description
// asks for). The decoded picture kept for drawing is dropped, so that it is decoded again.
bool MirrorDeviceBitmap(DeviceBitmap& bitmap, MirrorDirection direction);

} // namespace quillet::model
