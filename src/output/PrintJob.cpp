#include "output/PrintJob.h"

#include "model/DrawingDocument.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "platform/PainterDc.h"
#include "render/ObjectRenderer.h"
#include "render/RealiserStyleValues.h"

namespace quillet::output {

namespace {

// Sets the document's output fields for the device while it lives, with output pens and fonts.
class OutputMapping {
public:
    OutputMapping(model::DrawingDocument& document, platform::Size pixelsPerInch)
        : m_document(document), m_mode(document.outputMode), m_x(document.outputPixelsPerInchX),
          m_y(document.outputPixelsPerInchY) {
        document.outputPixelsPerInchX = static_cast<std::int16_t>(pixelsPerInch.width);
        document.outputPixelsPerInchY = static_cast<std::int16_t>(pixelsPerInch.height);
        model::CreateOutputFonts(document);
        model::CreateOutputPens(document);
    }
    ~OutputMapping() {
        model::DeleteOutputFonts(m_document.shared());
        model::DeleteOutputPens(m_document.shared());
        m_document.outputMode = m_mode;
        m_document.outputPixelsPerInchX = m_x;
        m_document.outputPixelsPerInchY = m_y;
    }
    OutputMapping(const OutputMapping&) = delete;
    OutputMapping& operator=(const OutputMapping&) = delete;

private:
    model::DrawingDocument& m_document;
    std::int16_t m_mode, m_x, m_y;
};

} // namespace

bool PrintCopies(model::DrawingDocument& document, const platform::QtStyleRealiser& realiser,
                 PrintDevice& device, int copies, PrintMonitor& monitor) {
    const platform::Size ppi = device.pixelsPerInch();
    if (ppi.width <= 0 || ppi.height <= 0 || ppi.width > 32767 || ppi.height > 32767) {
        return copies <= 0;
    }
    const OutputMapping output(document, ppi);
    const render::RealiserStyleValues values(realiser);
    bool failed = false;
    bool cancelled = false;
    for (int copy = 0; copy < copies && !cancelled; ++copy) {
        QPainter* painter = device.beginJob(kJobName);
        if (!painter) {
            monitor.beep();
            failed = true;
            cancelled = monitor.cancelled();
            continue;
        }
        document.outputMode = 1;
        {
            platform::PainterDc dc(*painter, ppi);
            render::RenderContext context(document, render::ViewMapping::of(document, ppi.width, ppi.height),
                                          values);
            context.cancelled = [&] { return cancelled = cancelled || monitor.cancelled(); };
            render::PrintObjectList(context, dc, 0, 0, document.objects);
        }
        document.outputMode = 0;
        cancelled = cancelled || monitor.cancelled();
        if (!device.endJob(cancelled) && !cancelled) {
            failed = true;
        }
    }
    return !failed && !cancelled;
}

} // namespace quillet::output
