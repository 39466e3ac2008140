// Feeds raw bytes to the library-file reader; on success the library is written back and read
// again, which must succeed and reach the end of what was written.
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/LibraryDocument.h"
#include "model/LibraryFile.h"
#include "model/SharedStyles.h"

#include <cstdlib>
#include <span>
#include <vector>

using namespace quillet::model;

namespace {

std::vector<std::uint8_t> Written(const LibraryDocument& library) {
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    WriteLibrary(out, library);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NullRealiser realiser;
    SharedStyles shared(realiser);
    ByteReader in(std::span(data, size));
    auto read = ReadLibrary(in, shared);
    if (!read) {
        return 0;
    }
    const auto bytes = Written(*read.value());
    ByteReader reread(bytes);
    auto again = ReadLibrary(reread, shared);
    if (!again || !reread.atEnd()) {
        std::abort();
    }
    return 0;
}
