// Feeds raw bytes to the drawing-file reader; on success the drawing is written back and read
// again, which must succeed. The same bytes read through a source, as files are read, must give
// the same result at the same offset.
#include "model/ByteReader.h"
#include "model/ByteSource.h"
#include "model/ByteWriter.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/SharedStyles.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

using namespace quillet::model;

namespace {

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::size_t size() const override { return m_bytes.size(); }
    bool read(std::size_t offset, std::span<std::uint8_t> out, std::string& why) override {
        if (offset > m_bytes.size() || out.size() > m_bytes.size() - offset) {
            why = "read past the end";
            return false;
        }
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

// The status and end position of reading the input through a source.
void ExpectTheSameThroughASource(std::span<const std::uint8_t> input, SharedStyles& shared,
                                 const ReadStatus& expected, std::size_t expectedEnd) {
    auto document = NewDrawingDocument(shared);
    shared.openDocuments.add(*document);
    MemorySource source(input);
    ByteReader in(source);
    const ReadStatus status = ReadDrawing(in, *document);
    if (status.ok() != expected.ok() || (!status && status.error().offset != expected.error().offset) ||
        (status && in.position() != expectedEnd)) {
        std::abort();
    }
    shared.openDocuments.remove(*document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NullRealiser realiser;
    SharedStyles shared(realiser);
    auto document = NewDrawingDocument(shared);
    shared.openDocuments.add(*document);
    ByteReader in(std::span(data, size));
    const ReadStatus status = ReadDrawing(in, *document);
    ExpectTheSameThroughASource(std::span(data, size), shared, status, in.position());
    if (status) {
        std::vector<std::uint8_t> bytes;
        ByteWriter out(bytes);
        WriteDrawing(out, *document);
        auto again = NewDrawingDocument(shared);
        shared.openDocuments.add(*again);
        ByteReader reread(bytes);
        if (!ReadDrawing(reread, *again)) {
            std::abort();
        }
        shared.openDocuments.remove(*again);
    }
    shared.openDocuments.remove(*document);
    return 0;
}
