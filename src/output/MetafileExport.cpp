/*
 * Records a drawing as metafile bytes, either for a file of its own or for the bitmap export to
 * play, by drawing its objects into a recording device context.
 */
#include "output/MetafileExport.h"

#include "model/DrawingDocument.h"
#include "model/SafeSave.h"
#include "platform/MetafileDc.h"
#include "render/ObjectRenderer.h"

namespace quillet::output {

namespace {

constexpr std::uint8_t kDiskMetafile = 2;

} // namespace

model::Expected<std::vector<std::uint8_t>, std::string> RecordExportMetafile(const ExportSource& source) {
    const ExportArea area = PrepareExport(source);
    const render::RenderContext context = ExportContext(source);
    const auto& m = source.mapping;
    platform::MetafileDc dc({m.screenPixelsPerInchX, m.screenPixelsPerInchY});
    // The mapping is the player's to choose: only the window extent is written, first.
    dc.BasicDc::setMapMode(platform::MapMode::Anisotropic);
    // This call is recorded, while the BasicDc:: calls around it run the base class's version and
    // change only the state held here, leaving no record.
    dc.setWindowExtent({area.width, area.height});
    // Text is measured at the size it is drawn.
    dc.BasicDc::setViewportExtent({area.width, area.height});
    render::DrawObjectList(context, dc, source.all, area.offX, area.offY, source.document.objects);
    auto bytes = dc.finish();
    if (!bytes.ok()) {
        return "The drawing cannot be exported as a metafile: " + bytes.error() + ".";
    }
    std::vector<std::uint8_t> file = bytes.take();
    // The header begins with the metafile's type, low byte first, so changing one byte marks the
    // finished recording as a disk metafile.
    file[0] = kDiskMetafile;
    return file;
}

ExportStatus ExportMetafile(const ExportSource& source, const std::string& path) {
    auto bytes = RecordExportMetafile(source);
    if (!bytes.ok()) {
        return bytes.error();
    }
    if (auto status = model::WriteFileAtomically(path, bytes.value()); !status) {
        return status.error().message;
    }
    return {};
}

} // namespace quillet::output
