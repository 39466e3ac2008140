#pragma once
// Opening a drawing file into a document, with the checks of the open command: the first word
// tells a drawing (0) from a library (17393); anything else is not ours. Only regular files are
// read, and only as far as their records go.

#include "model/ReadError.h"

#include <string>

namespace quillet::model {
class DrawingDocument;
}

namespace quillet::app {

enum class LoadFailure { None, CannotRead, NotADrawing, IsLibrary, Damaged };

struct LoadResult {
    LoadFailure failure = LoadFailure::None;
    std::string message; // one line: what is wrong and, for a damaged file, at which byte
    std::string warning; // one line when a drawing was read but bytes follow its last record
    explicit operator bool() const { return failure == LoadFailure::None; }
};

// Reads the file into the document; on any failure the document is unchanged.
LoadResult LoadDrawingFile(const std::string& path, model::DrawingDocument& document);

} // namespace quillet::app
