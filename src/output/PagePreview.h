#pragma once
// The page as the print preview shows it: the paper with its edge, the drawing scaled so that
// the page fills the box, each axis on its own.

#include <QImage>

namespace quillet::model {
class DrawingDocument;
}
namespace quillet::platform {
class QtStyleRealiser;
}

namespace quillet::output {

// A width × height picture; the document's output fields are restored afterwards. A null image
// when the box is empty or too large to allocate.
QImage RenderPagePreview(model::DrawingDocument& document, const platform::QtStyleRealiser& realiser,
                         int width, int height, int pageWidth, int pageHeight);

} // namespace quillet::output
