// Reads raw bytes as a drawing file and, when they read, exports it as the Export command does:
// the metafile, a small bitmap played from it, and the SVG, metafile pictures played into each
// through the flattening device context.
#include "FuzzApplication.h"
#include "model/ByteReader.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "output/BitmapExport.h"
#include "output/MetafileExport.h"
#include "output/SvgExport.h"
#include "platform/QtStyleRealiser.h"
#include "render/RealiserStyleValues.h"

#include <cstdlib>

using namespace quillet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartApplication("fuzz_drawing_export");
    platform::QtStyleRealiser realiser;
    model::SharedStyles shared(realiser);
    auto document = model::NewDrawingDocument(shared);
    shared.openDocuments.add(*document);
    model::ByteReader in(std::span(data, size));
    if (model::ReadDrawing(in, *document)) {
        const render::RealiserStyleValues values(realiser);
        const output::ExportSource source{*document, render::ViewMapping::of(*document, 96, 96), values,
                                          true};
        (void)output::RecordExportMetafile(source);
        if (auto image = output::ExportBitmapImage(source, 24, 16);
            image.ok() && image.value().size() != QSize(24, 16)) {
            std::abort();
        }
        if (output::RecordExportSvg(source).find("</svg>") == std::string::npos) {
            std::abort();
        }
    }
    model::FreeDocumentObjects(*document);
    shared.openDocuments.remove(*document);
    return 0;
}
