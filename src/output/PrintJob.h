#pragma once
// Printing a drawing: one job per copy, each the page drawn at true size (1440 LogicalUnits per
// inch at the device's resolution, the page's top-left corner at logical 0, 0) through the
// printing walker into a vector device context, with the output pens and fonts.

#include "platform/DcTypes.h"

#include <string_view>

class QPainter;

namespace quillet::model {
class DrawingDocument;
}
namespace quillet::platform {
class QtStyleRealiser;
}

namespace quillet::output {

// Where the jobs go: a printer, or a stand-in in tests.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // The device's pixels per inch, in the painter's coordinates.
    virtual platform::Size pixelsPerInch() const = 0;
    // Starts a job of one page named name; the painter to draw the page with, or null when the
    // job could not be started.
    virtual QPainter* beginJob(std::string_view name) = 0;
    // Ends the job begun last: sends it, or throws it away when abandon is set. False when a job
    // to be sent could not be.
    virtual bool endJob(bool abandon) = 0;
};

// What the printing asks of the program while it runs.
class PrintMonitor {
public:
    virtual ~PrintMonitor() = default;
    // Asked before every object and between copies; lets the program handle its events first, so
    // that the user can cancel.
    virtual bool cancelled() = 0;
    // A job could not be started.
    virtual void beep() = 0;
};

// The job name of every copy: the frame's title.
inline constexpr std::string_view kJobName = "Quillet";

// Prints copies jobs of the document's page. A job that cannot be started beeps, one that cannot
// be sent is silent; either makes the result false, and the following copies are printed as
// usual. Cancelling throws away the job being drawn and starts no other. Returns true when every
// copy was sent (copies 0 sends nothing and succeeds) and nothing was cancelled. The document's
// output fields are as they were afterwards.
bool PrintCopies(model::DrawingDocument& document, const platform::QtStyleRealiser& realiser,
                 PrintDevice& device, int copies, PrintMonitor& monitor);

} // namespace quillet::output
