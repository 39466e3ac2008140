#pragma once
// A small picture of a drawing's page for the desktop's file managers: the page as it would print,
// fitted into a square of the size asked for.

#include "output/PageImage.h"

#include <QImage>

namespace quillet::output {

// The page fitted into size × size pixels, its longer side size pixels
// long and its shorter one in proportion, rounded to the nearest pixel; drawn at twice the
// resolution and reduced, so that thin lines stay visible. A null image when it cannot be made.
QImage RenderPageThumbnail(model::DrawingDocument& document, const platform::QtStyleRealiser& realiser,
                           int size, int pageWidth = kDefaultPageWidth, int pageHeight = kDefaultPageHeight);

} // namespace quillet::output
