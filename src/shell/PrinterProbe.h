#pragma once
// The system's default printer decides the page: its printable area in LogicalUnits.

#include "shell/AppContext.h"

namespace quillet::shell {

// Fills page with the default printer's printable width and height (pixels × 1440 / pixels per
// inch, truncating) and returns true; without a printer, the page is 12240 × 15840 and the
// result false.
bool ProbePrinter(PageSize& page);

} // namespace quillet::shell
