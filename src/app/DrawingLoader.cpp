/*
 * Opens a drawing in steps, from cheap checks to the full read: the file, its length, its first
 * word, then the records. Each step that fails returns at once with its own failure kind and a
 * message that names the cause.
 */
#include "app/DrawingLoader.h"

#include "model/ByteReader.h"
#include "model/DrawingFile.h"
#include "model/FileSource.h"

namespace quillet::app {

using namespace quillet::model;

namespace {

LoadResult Failed(LoadFailure failure, std::string message) {
    LoadResult result;
    result.failure = failure;
    result.message = std::move(message);
    return result;
}

} // namespace

LoadResult LoadDrawingFile(const std::string& path, DrawingDocument& document) {
    auto opened = FileSource::open(path);
    if (!opened) {
        return Failed(LoadFailure::CannotRead, opened.error().message);
    }
    const auto file = opened.take();
    // The format is told from a 16-bit word, so two bytes are the least that can be judged.
    if (file->size() < 2) {
        return Failed(LoadFailure::NotADrawing, path + ": byte 0: the file is too short to be a drawing");
    }
    std::string why;
    const std::optional<std::uint16_t> word = ReadFirstWord(*file, why);
    if (!word) {
        return Failed(LoadFailure::CannotRead, "Cannot read " + path + ": " + why);
    }
    const std::uint16_t first = *word;
    // Libraries get their own failure kind, so a caller can tell them from foreign files.
    if (first == kLibraryFormatTag) {
        return Failed(LoadFailure::IsLibrary, path + ": the file is a symbol library, not a drawing");
    }
    if (first != 0) {
        return Failed(LoadFailure::NotADrawing, path + ": byte 0: not a drawing file (first word " +
                                                    std::to_string(first) + ", expected 0)");
    }
    ByteReader in(*file);
    if (auto status = ReadDrawing(in, document); !status) {
        return Failed(LoadFailure::Damaged, path + ": " + status.error().toString());
    }
    LoadResult result;
    // Bytes left over are no failure: the result still tests true and only carries a warning.
    if (!in.atEnd()) {
        result.warning = path + ": " + TrailingBytesNote(in);
    }
    return result;
}

} // namespace quillet::app
