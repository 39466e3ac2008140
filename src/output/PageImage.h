#pragma once
// A drawing's page rendered as it would print: white, the page's size at the given resolution,
// every object through the printing walker with the output mapping and output pens and fonts.

#include <QImage>

namespace quillet::model {
class DrawingDocument;
}
namespace quillet::platform {
class QtStyleRealiser;
}

namespace quillet::output {

inline constexpr int kDefaultPageWidth = 12240;  // 8.5 inches, without a printer
inline constexpr int kDefaultPageHeight = 15840; // 11 inches

// A null image when the picture is too large to allocate. The document's output fields are
// restored afterwards.
QImage RenderPageImage(model::DrawingDocument& document, const platform::QtStyleRealiser& realiser,
                       int pixelsPerInch, int pageWidth = kDefaultPageWidth,
                       int pageHeight = kDefaultPageHeight);

} // namespace quillet::output
