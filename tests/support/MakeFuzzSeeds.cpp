// Writes the seed corpus of the fuzz targets: drawing files and object streams built from the
// test fixtures. Usage: make_fuzz_seeds DIR (creates DIR/drawing, DIR/stream and DIR/library).
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/ObjectStream.h"
#include "model/SharedStyles.h"
#include "support/DrawingFixtures.h"
#include "support/LibraryFixtures.h"

#include <filesystem>
#include <fstream>
#include <iostream>

using namespace quillet::model;

namespace {

// An output stream does not create directories, so the parent of path must exist already. Binary
// mode keeps newline bytes untranslated on every platform.
void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_seeds DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // Parents are created too, and a directory that already exists is no error, so the tool can be
    // run again on the same DIR.
    std::filesystem::create_directories(dir / "drawing");
    std::filesystem::create_directories(dir / "stream");
    std::filesystem::create_directories(dir / "library");
    Save(dir / "library" / "sample.qlb", quillet::testing::SampleLibrary().bytes.data);
    Save(dir / "library" / "one-empty.qlb",
         quillet::testing::LibraryBytes(
             {}, {{1, 0, std::nullopt, {}, quillet::testing::BoxDrawing(0, 0, 0, 0)}}, 1)
             .bytes.data);

    const auto fixture = quillet::testing::EverythingDrawing();
    Save(dir / "drawing" / "everything.qlp", fixture.bytes.data);

    // The declaration order matters: locals are destroyed in reverse, so the documents go before
    // the shared styles they were made with, and those before the realiser.
    NullRealiser realiser;
    SharedStyles shared(realiser);
    auto document = NewDrawingDocument(shared);
    shared.openDocuments.add(*document);
    ByteReader in(fixture.bytes.data);
    // Reading fills the document that the object streams below are written from, so a failure ends
    // the run with 1; the seeds saved above stay on disk.
    if (!ReadDrawing(in, *document)) {
        std::cerr << "make_fuzz_seeds: the fixture does not read\n";
        return 1;
    }
    // Unlike the fixture-built seeds, this one comes from the program's own writer, applied to a
    // new document that nothing has been added to.
    std::vector<std::uint8_t> empty;
    ByteWriter emptyOut(empty);
    auto blank = NewDrawingDocument(shared);
    WriteDrawing(emptyOut, *blank);
    Save(dir / "drawing" / "empty.qlp", empty);

    // Streams: the paste method byte first, then the records of every object.
    for (std::uint8_t method = 0; method < 3; ++method) {
        // The braces make a vector of one element with the value method, not a vector of that
        // length. The files are named everything-0 to everything-2.
        std::vector<std::uint8_t> stream{method};
        ByteWriter out(stream);
        WriteObjectStream(out, *document, true, 0, 0, document->objects);
        Save(dir / "stream" / ("everything-" + std::to_string(method)), stream);
    }
    // The document leaves the list while it still exists, since it is destroyed before shared.
    shared.openDocuments.remove(*document);
    return 0;
}
