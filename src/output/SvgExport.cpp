/*
 * Draws an export into SVG text and writes it to a file, using the same area, context and object
 * walk as the metafile export.
 */
#include "output/SvgExport.h"

#include "model/DrawingDocument.h"
#include "model/SafeSave.h"
#include "platform/SvgDc.h"
#include "render/ObjectRenderer.h"

namespace quillet::output {

std::string RecordExportSvg(const ExportSource& source) {
    const ExportArea area = PrepareExport(source);
    const render::RenderContext context = ExportContext(source);
    const auto& m = source.mapping;
    // At 96 pixels per inch, an area 960 pixels wide comes out 10 inches wide.
    platform::SvgDc dc({area.width, area.height}, {m.screenPixelsPerInchX, m.screenPixelsPerInchY});
    render::DrawObjectList(context, dc, source.all, area.offX, area.offY, source.document.objects);
    return dc.finish();
}

ExportStatus ExportSvg(const ExportSource& source, const std::string& path) {
    const std::string svg = RecordExportSvg(source);
    if (auto status = model::WriteFileAtomically(path, std::vector<std::uint8_t>(svg.begin(), svg.end()));
        !status) {
        return status.error().message;
    }
    return {};
}

} // namespace quillet::output
