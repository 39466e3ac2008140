// Feeds raw bytes to the object-stream reader in each paste method; a stream that reads into
// objects is written again and must read again, also over those objects in place. (Dissolving symbols without
// members reads into no objects at all, and no objects write no stream.)
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/ObjectStream.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"

#include <cstdlib>

using namespace quillet::model;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    NullRealiser realiser;
    SharedStyles shared(realiser);
    auto document = NewDrawingDocument(shared);
    shared.openDocuments.add(*document);
    StreamReadOptions options;
    options.selectedValue = 1;
    options.pasteMethod = static_cast<PasteMethod>(data[0] % 3);
    ByteReader in(std::span(data + 1, size - 1));
    auto list = ReadObjectStream(in, *document, options);
    if (list && !list.value().empty()) {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        WriteObjectStream(out, *document, true, 0, 0, list.value());
        if (bytes.size() != SerializedSize(list.value())) {
            std::abort();
        }
        ByteReader reread(bytes);
        if (!ReadObjectStream(reread, *document, {})) {
            std::abort();
        }
        // Read over the objects just read, in place, the written stream gives them back as they
        // were; the raw bytes read over them may be refused but break nothing.
        ObjectList& objects = list.value();
        ByteReader over(bytes);
        const auto filled = ReadObjectStreamOver(over, *document, objects.begin(), objects.size(), 1);
        if (!filled || filled.value() != objects.size()) {
            std::abort();
        }
        std::vector<std::uint8_t> again;
        ByteWriter againOut(again);
        WriteObjectStream(againOut, *document, true, 0, 0, objects);
        if (again != bytes) {
            std::abort();
        }
        ByteReader raw(std::span(data + 1, size - 1));
        (void)ReadObjectStreamOver(raw, *document, objects.begin(), objects.size(), 1);
        document->objects.spliceFront(list.take());
        ReclaimFonts(*document);
        ReclaimBrushes(*document);
        ReclaimPens(*document);
    }
    shared.openDocuments.remove(*document);
    return 0;
}
