#pragma once
// Export to PDF: one vector page drawn as the printer draws it (output pens and fonts at the
// writer's resolution), through the QPainter device context on Qt's PDF writer. The entire
// drawing fills a page of the drawing's page size, each object where it lies on the page; the
// selection a page of its own extent, from its top-left corner.

#include "output/ExportArea.h"

#include <string>

namespace quillet::platform {
class QtStyleRealiser;
}

namespace quillet::output {

// The resolution the page is drawn at: device pixels per inch in the PDF's coordinates.
inline constexpr int kPdfPixelsPerInch = 1200;

// The document's output fields are restored afterwards; the page size is in LogicalUnits. An
// empty selection is refused, since a page needs a size.
ExportStatus ExportPdf(model::DrawingDocument& document, const platform::QtStyleRealiser& realiser, bool all,
                       int pageWidth, int pageHeight, const std::string& path);

} // namespace quillet::output
