// Runs one model operation REPS times on a generated drawing of N objects, for counting
// instructions under callgrind (bench/instruction_ratios.sh): instruction counts do not depend on
// caches or on what else the machine is doing, so they show the scaling of the algorithms alone.
//
// usage: model_counts read|write|stream|reclaim|delete|groups N REPS

#include "GeneratedDrawing.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawingFile.h"
#include "model/GroupNumbers.h"
#include "model/ObjectOperations.h"
#include "model/ObjectStream.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace quillet::model;

namespace {} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: model_counts read|write|stream|reclaim|delete|groups N REPS\n");
        return 2;
    }
    const std::string op = argv[1];
    const auto n = static_cast<std::size_t>(std::atol(argv[2]));
    const int reps = std::atoi(argv[3]);
    NullRealiser realiser;
    SharedStyles shared(realiser);
    auto doc = NewDrawingDocument(shared);
    shared.openDocuments.add(*doc);
    quillet::bench::FillMixed(*doc, n, op == "groups" ? 10000 : 0);
    std::vector<std::uint8_t> file;
    ByteWriter fileOut(file);
    WriteDrawing(fileOut, *doc);
    std::size_t sink = 0;
    for (int i = 0; i < reps; ++i) {
        if (op == "read") {
            auto other = NewDrawingDocument(shared);
            shared.openDocuments.add(*other);
            ByteReader in(file);
            sink += ReadDrawing(in, *other) ? other->objects.size() : 0;
            shared.openDocuments.remove(*other);
        } else if (op == "write") {
            std::vector<std::uint8_t> bytes;
            ByteWriter out(bytes);
            WriteDrawing(out, *doc);
            sink += bytes.size();
        } else if (op == "stream") {
            std::vector<std::uint8_t> bytes;
            ByteWriter out(bytes);
            WriteObjectStream(out, *doc, true, 0, 0, doc->objects);
            ByteReader in(bytes);
            sink += ReadObjectStream(in, *doc, {1}).ok();
        } else if (op == "reclaim") {
            ReclaimFonts(*doc);
            ReclaimBrushes(*doc);
            ReclaimPens(*doc);
        } else if (op == "delete") {
            quillet::bench::NullView view(*doc);
            sink += DeleteSelectedObjects(view);
        } else if (op == "groups") {
            sink += UnusedGroupNumber(*doc);
        } else {
            std::fprintf(stderr, "model_counts: unknown operation %s\n", op.c_str());
            return 2;
        }
    }
    shared.openDocuments.remove(*doc);
    std::printf("%zu\n", sink);
    return 0;
}
