#include "app/DrawingLoader.h"

#include "model/ByteReader.h"
#include "model/DrawingFile.h"
#include "model/FileBytes.h"

#include <vector>

namespace quillet::app {

using namespace quillet::model;

LoadResult LoadDrawingFile(const std::string& path, DrawingDocument& document) {
    std::vector<std::uint8_t> bytes;
    if (auto error = ReadFileBytes(path, bytes)) {
        return {LoadFailure::CannotRead, error->message};
    }
    if (bytes.size() < 2) {
        return {LoadFailure::NotADrawing, path + ": byte 0: the file is too short to be a drawing"};
    }
    const auto first = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
    if (first == kLibraryFormatTag) {
        return {LoadFailure::IsLibrary, path + ": the file is a symbol library, not a drawing"};
    }
    if (first != 0) {
        return {LoadFailure::NotADrawing,
                path + ": byte 0: not a drawing file (first word " + std::to_string(first) + ", expected 0)"};
    }
    ByteReader in(bytes);
    if (auto error = ReadDrawing(in, document)) {
        return {LoadFailure::Damaged, path + ": " + error->ToString()};
    }
    return {};
}

} // namespace quillet::app
