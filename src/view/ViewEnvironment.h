#pragma once
// The application-wide values every drawing view reads: the screen resolution, the page size, the
// style realiser behind the documents' realised styles, the prompter for the questions and error
// boxes of the view's tools and editing operations, which view has the keyboard focus, and
// whether a tool holds the mouse.
// One instance per run, made at start-up; it must outlive every view.

#include "tools/ToolDrag.h"

namespace quillet::platform {
class Prompter;
class QtStyleRealiser;
} // namespace quillet::platform

namespace quillet::view {

class DrawingView;

// The page without a printer: 8.5 × 11 inches in LogicalUnits.
inline constexpr int kDefaultPageWidth = 12240;
inline constexpr int kDefaultPageHeight = 15840;

struct ViewEnvironment {
    ViewEnvironment(const platform::QtStyleRealiser& styleRealiser, platform::Prompter& runPrompter)
        : realiser(styleRealiser), prompter(runPrompter) {}

    // The realiser that made the shared style tables' pens, brushes and fonts.
    const platform::QtStyleRealiser& realiser;
    platform::Prompter& prompter;
    // Pixels per inch of the screen: 96 unless the screen reports another; tests fix 96.
    int screenPixelsPerInchX = 96;
    int screenPixelsPerInchY = 96;
    // Where the page size lives, in LogicalUnits. The frame points these at its own values (which
    // its printer probe rewrites on printer changes, before it calls RefitViewToPage); views read
    // them at every use.
    const int* pageWidth = &kDefaultPageWidth;
    const int* pageHeight = &kDefaultPageHeight;
    // The view of the document window that has the keyboard focus, or null. The window sets and
    // clears it on focus changes; a view clears it when it is destroyed.
    DrawingView* focusedView = nullptr;
    // Whether a tool of any view holds the mouse for an operation.
    tools::ToolDrag toolDrag;

    int PageWidth() const { return *pageWidth; }
    int PageHeight() const { return *pageHeight; }
};

} // namespace quillet::view
