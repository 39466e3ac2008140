/*
 * Prints a drawing as a run of separate jobs, with one set of output pens and fonts serving them
 * all. Each copy begins a job, draws with output mode on, and ends the job with the mode off
 * again.
 */
#include "output/PrintJob.h"

#include "output/OutputResolution.h"

#include "model/DrawingDocument.h"
#include "platform/PainterDc.h"
#include "render/ObjectRenderer.h"
#include "render/RealiserStyleValues.h"

namespace quillet::output {

bool PrintCopies(model::DrawingDocument& document, const platform::QtStyleRealiser& realiser,
                 PrintDevice& device, int copies, PrintMonitor& monitor) {
    const platform::Size ppi = device.pixelsPerInch();
    if (ppi.width <= 0 || ppi.height <= 0 || ppi.width > 32767 || ppi.height > 32767) {
        // Such a resolution cannot be drawn at or does not fit the 16-bit output fields, so only a
        // request for no copies succeeds.
        return copies <= 0;
    }
    const OutputResolution output(document, ppi.width, ppi.height);
    const render::RealiserStyleValues values(realiser);
    bool failed = false;
    bool cancelled = false;
    for (int copy = 0; copy < copies && !cancelled; ++copy) {
        QPainter* painter = device.beginJob(kJobName);
        if (!painter) {
            monitor.beep();
            failed = true;
            cancelled = monitor.cancelled();
            // No endJob here, as no job was begun.
            continue;
        }
        document.outputMode = 1;
        {
            platform::PainterDc dc(*painter, ppi);
            render::RenderContext context(document, render::ViewMapping::of(document, ppi.width, ppi.height),
                                          values);
            // Once true, cancelled stays true and the monitor is not asked again.
            context.cancelled = [&] { return cancelled = cancelled || monitor.cancelled(); };
            render::PrintObjectList(context, dc, 0, 0, document.objects);
        }
        document.outputMode = 0;
        cancelled = cancelled || monitor.cancelled();
        // endJob stands first in the condition so that it also runs for a cancelled job, to throw
        // it away.
        if (!device.endJob(cancelled) && !cancelled) {
            failed = true;
        }
    }
    return !failed && !cancelled;
}

} // namespace quillet::output
