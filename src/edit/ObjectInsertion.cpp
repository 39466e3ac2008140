/*
 * Turns stored bytes into selected document objects, and clears a selection by moving it into the
 * undo record.
 */
#include "edit/ObjectInsertion.h"

#include "edit/EditView.h"
#include "edit/Undo.h"
#include "model/ByteReader.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/ObjectStream.h"
#include "model/StyleTables.h"

#include <algorithm>

namespace quillet::edit {

std::optional<model::Rect> InsertObjectStream(EditView& view, std::span<const std::uint8_t> stream) {
    model::DrawingDocument& document = view.document();
    model::ByteReader in(stream);
    model::StreamReadOptions options;
    options.selectedValue = 1;
    model::ReadBoundsWatcher watcher;
    options.watcher = &watcher;
    auto read = model::ReadObjectStream(in, document, options);
    std::optional<model::Rect> bounds;
    if (read.ok()) {
        // A successful read without watched bounds still returns a rectangle, since an empty
        // optional means a refused read.
        bounds = watcher.bounds().value_or(model::Rect{});
        // The splice comes before ReclaimStyles, or styles that only the new objects use would
        // count as unused.
        document.objects.spliceFront(read.take());
    }
    // A refused read may have added styles before it stopped; they go again here.
    model::ReclaimStyles(document);
    return bounds;
}

void ClearSelection(EditView& view) {
    ClearIntoRecord(view);
}

} // namespace quillet::edit
