#pragma once
// The printer decides the page: its printable area in LogicalUnits.

#include "shell/AppContext.h"

class QPrinter;

namespace quillet::shell {

// The page of a printable area of width × height pixels at the given pixels per inch:
// pixels × 1440 / pixels per inch on each axis, 32-bit products, truncating, at most 32767.
PageSize PageOfPrintableArea(int width, int height, int pixelsPerInchX, int pixelsPerInchY);

// Fills page from the printer's printable area at its resolution and returns true; without a
// printer (or one whose page cannot be measured), the page is 12240 × 15840 and the result false.
bool ProbePrinter(PageSize& page, const QPrinter* printer);

} // namespace quillet::shell
