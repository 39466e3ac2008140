// Feeds raw bytes to the drawing-file reader; on success the drawing is written back and read
// again, which must succeed.
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/SharedStyles.h"

#include <cstdlib>

using namespace quillet::model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NullRealiser realiser;
    SharedStyles shared(realiser);
    auto document = NewDrawingDocument(shared);
    shared.openDocuments.add(*document);
    ByteReader in(std::span(data, size));
    if (!ReadDrawing(in, *document)) {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        WriteDrawing(out, *document);
        auto again = NewDrawingDocument(shared);
        shared.openDocuments.add(*again);
        ByteReader reread(bytes);
        if (ReadDrawing(reread, *again)) {
            std::abort();
        }
        shared.openDocuments.remove(*again);
    }
    shared.openDocuments.remove(*document);
    return 0;
}
