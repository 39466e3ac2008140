/*
 * Exports a whole page or the selection as a one-page PDF. The page size and offsets are settled
 * first, then the document is put into output mode and drawn through a painter whose PDF writer
 * fills a memory buffer. The path is written last, so an earlier failure leaves it untouched.
 */
#include "output/PdfExport.h"

#include "output/OutputResolution.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/SafeSave.h"
#include "platform/PainterDc.h"
#include "platform/QtStyleRealiser.h"
#include "render/ObjectRenderer.h"
#include "render/RealiserStyleValues.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace quillet::output {

ExportStatus ExportPdf(model::DrawingDocument& document, const platform::QtStyleRealiser& realiser, bool all,
                       int pageWidth, int pageHeight, const std::string& path) {
    const render::RealiserStyleValues values(realiser);
    // The page and the offsets: the whole page, or the selection's extent from its corner.
    int offX = 0;
    int offY = 0;
    int width = pageWidth;
    int height = pageHeight;
    if (!all) {
        const ExportArea area =
            PrepareExport({document, render::ViewMapping::of(document, 96, 96), values, false});
        if (area.objects == 0) {
            return std::string("Nothing is selected, so there is no page to export.");
        }
        // The corner is used as it stands, in LogicalUnits; area.offX has the view's origin and
        // ruler worked into it.
        offX = area.bounds.left;
        offY = area.bounds.top;
        // A line along an axis still gets a page a unit wide.
        width = std::max(1, area.bounds.right - area.bounds.left);
        height = std::max(1, area.bounds.bottom - area.bounds.top);
    }
    if (width <= 0 || height <= 0) {
        return "A page of " + std::to_string(width) + " × " + std::to_string(height) +
               " units cannot be made.";
    }

    QByteArray pdf;
    {
        // This block closes the painter, the writer and the buffer before pdf is read.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Resolution and layout are set ahead of begin, which opens the page with them.
        writer.setResolution(kPdfPixelsPerInch);
        writer.setCreator(QStringLiteral("Quillet"));
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(width / 1440.0, height / 1440.0), QPageSize::Inch),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return std::string("The PDF writer could not start a page.");
        }
        {
            // The inner block drops the device context and restores the document's output fields
            // before the painter ends.
            const OutputResolution output(document, kPdfPixelsPerInch, kPdfPixelsPerInch);
            document.outputMode = 1;
            platform::PainterDc dc(painter, {kPdfPixelsPerInch, kPdfPixelsPerInch});
            render::RenderContext context(document, render::ViewMapping::of(document, 96, 96), values);
            context.playMetafiles = true;
            if (all) {
                render::PrintObjectList(context, dc, 0, 0, document.objects);
            } else {
                // The false argument limits the walk to selected objects, and the offsets move the
                // selection's corner to the page's corner.
                render::DrawObjectList(context, dc, false, offX, offY, document.objects);
            }
        }
        painter.end();
    }
    if (pdf.isEmpty()) {
        return std::string("The PDF writer produced nothing.");
    }
    if (auto status = model::WriteFileAtomically(path, std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
        !status) {
        return status.error().message;
    }
    return {};
}

} // namespace quillet::output
