#pragma once
// Export to a Windows metafile file: a standard disk metafile without a placeable header and
// without a mapping-mode record. Its first record sets the window extent to the picture's size
// in display pixels; the objects follow in display pixels, the top-left corner of their
// bounding rectangle at (0, 0), metafile pictures among them played in place.

#include "output/ExportArea.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillet::output {

// The metafile's bytes, or why they could not be recorded (a picture larger than the format's
// 16-bit coordinates).
model::Expected<std::vector<std::uint8_t>, std::string> RecordExportMetafile(const ExportSource& source);

// Writes the metafile to path, replacing any file there only once the whole file is written.
ExportStatus ExportMetafile(const ExportSource& source, const std::string& path);

} // namespace quillet::output
