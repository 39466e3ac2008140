#pragma once
// The platform objects that realise a style entry on a device of the given vertical resolution:
// what the shared tables create, and what anything that must draw a style exactly as the
// renderer does (the style dialogs' samples) asks for.

#include "model/StyleEntries.h"
#include "model/StyleRealiser.h"

namespace quillet::model {

FontRequest MakeFontRequest(const FontEntry& entry, int pixelsPerInch, bool draftQuality);
// width × ppi / 1440 pixels, at least 1; dash patterns only at one pixel, else inside-frame solid.
PenRequest MakePenRequest(const PenEntry& entry, int pixelsPerInch);
BrushRequest MakeBrushRequest(const BrushEntry& entry);

} // namespace quillet::model
