#pragma once
// Export to SVG: the same drawing as the metafile export (the objects in display pixels, the
// top-left corner of their bounding rectangle at (0, 0), metafile pictures played in place),
// written as SVG elements and sized in inches at the display's resolution.

#include "output/ExportArea.h"

#include <string>

namespace quillet::output {

// The SVG document.
std::string RecordExportSvg(const ExportSource& source);

// Writes the SVG document to path, replacing any file there only once the whole file is written.
ExportStatus ExportSvg(const ExportSource& source, const std::string& path);

} // namespace quillet::output
