#pragma once
// Export to a Windows bitmap file: the picture recorded as for a metafile export, played on a
// white bitmap of the size asked for with its window stretched onto width − 1 by height − 1
// pixels (the aspect ratio is not kept), converted to a packed device-independent bitmap of the
// display's depth and written after the 14-byte file header.

#include "output/ExportArea.h"

#include <QImage>

#include <string>

namespace quillet::output {

// The largest bitmap exported, in pixels (a gigabyte at 32 bits a pixel).
inline constexpr long long kMaxExportBitmapPixels = 1LL << 28;

// The stretched picture on white, or why it could not be made (a size of 0, too many pixels, a
// picture the metafile cannot hold).
model::Expected<QImage, std::string> ExportBitmapImage(const ExportSource& source, int width, int height);

// Writes the bitmap file to path at the bits per pixel of a bitmap compatible with a display of
// displayDepth bits (see platform::DibDepthForDisplay).
ExportStatus ExportBitmap(const ExportSource& source, const std::string& path, int width, int height,
                          int displayDepth);

} // namespace quillet::output
