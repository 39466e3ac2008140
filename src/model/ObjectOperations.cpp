/*
 * Creates, measures and deletes drawing objects on top of ObjectList. Deletion goes through
 * RemoveSelectedObjects, which frees the selected objects, or TakeSelectedObjects, which hands
 * them to the caller; both then reset the document's selection. Only DeleteSelectedObjects goes on
 * to MarkChanged, so callers of the other two report the change themselves. The two SerializedSize
 * overloads call each other to follow symbols nested in symbols.
 */
#include "model/ObjectOperations.h"

#include "model/DocumentView.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"

#include <algorithm>
#include <new>
#include <optional>

namespace quillet::model {

DrawObject* CreateObject(DrawingDocument& document, ObjectType type, Allocator& allocator) {
    try {
        auto object = allocator.newObject(type);
        // The address is noted before ownership moves into the list. If pushFront throws, its
        // parameter still owns the object and frees it.
        DrawObject* raw = object.get();
        document.objects.pushFront(std::move(object));
        return raw;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Rect ObjectListBounds(const ObjectList& list) {
    // The first object sets the bounds by itself. Starting from Rect{} instead would stretch the
    // result to the origin, so one box at (100, 100) would seem to begin at (0, 0).
    std::optional<Rect> bounds;
    for (const DrawObject& object : list) {
        const Rect r = ObjectBounds(object);
        bounds = bounds ? Enclosing(*bounds, r) : r;
    }
    return bounds.value_or(Rect{});
}

Rect ObjectBounds(const DrawObject& object) {
    if (const auto* line = object.tryAs<LineGeometry>()) {
        return NormalisedBox(line->p1, line->p2);
    }
    return object.storedBox();
}

std::uint32_t SerializedSize(const DrawObject& object) {
    // Sizes are a constant for the type plus its variable data: a text of 5 characters gives 78, a
    // polygon of 3 points 62, and a segment of 3 points 52. A symbol adds the sizes of all its
    // children, at every depth.
    switch (object.type) {
    case ObjectType::Line:
        return 38;
    case ObjectType::Text:
        return static_cast<std::uint32_t>(object.as<TextGeometry>().text.size()) + 73;
    case ObjectType::Rectangle:
    case ObjectType::RoundedRect:
    case ObjectType::Circle:
        return 48;
    case ObjectType::Arc:
        return 46;
    case ObjectType::Pie:
        return 56;
    case ObjectType::Segment:
    case ObjectType::Bezier:
    case ObjectType::OpenCurve:
        return 4 * static_cast<std::uint32_t>(object.as<PointListGeometry>().points.size()) + 40;
    case ObjectType::Polygon:
    case ObjectType::ClosedCurve:
        return 4 * static_cast<std::uint32_t>(object.as<PointListGeometry>().points.size()) + 50;
    case ObjectType::Bitmap:
        return 44 + static_cast<std::uint32_t>(object.as<BitmapGeometry>().bitmap.bitByteCount());
    case ObjectType::Symbol:
        return 434 + SerializedSize(object.as<SymbolGeometry>().children);
    case ObjectType::Metafile:
        return 42 + static_cast<std::uint32_t>(object.as<MetafileGeometry>().picture.bits.size());
    }
    // Reached only by a type value that is none of the cases above.
    return 20;
}

std::uint32_t SerializedSize(const ObjectList& list) {
    std::uint32_t total = 0;
    for (const DrawObject& object : list) {
        total += SerializedSize(object);
    }
    return total;
}

void FreeObjectList(ObjectList& list) {
    list.clear();
}

void FreeDocumentObjects(DrawingDocument& document) {
    FreeObjectList(document.objects);
    document.objectListWord = 0;
    // The object it pointed to may just have been freed with the list.
    document.selectedObject = nullptr;
}

std::size_t RemoveSelectedObjects(DocumentView& view, const std::function<void(const DrawObject&)>& onKept) {
    DrawingDocument& document = view.document();
    const std::size_t deleted = document.objects.removeIf(
        [&](const DrawObject& o) {
            if (o.selected != 0) {
                return true;
            }
            // onKept can be called from inside the predicate because removeIf asks it once for
            // each object.
            if (onKept) {
                onKept(o);
            }
            return false;
        },
        [&](const DrawObject& o) { view.invalidateObjectArea(o); });
    view.invalidateSelectionHandles(document.selectionBounds);
    document.selectionState = SelectionState::None;
    // The pointer must not outlive the object it names. The selection is cleared even when nothing
    // was deleted.
    document.selectedObject = nullptr;
    return deleted;
}

ObjectList TakeSelectedObjects(DocumentView& view, const std::function<void(const DrawObject&)>& onKept) {
    DrawingDocument& document = view.document();
    ObjectList taken =
        document.objects.extractIf([](const DrawObject& o) { return o.selected != 0; },
                                   [&](const DrawObject& o) { view.invalidateObjectArea(o); }, onKept);
    view.invalidateSelectionHandles(document.selectionBounds);
    document.selectionState = SelectionState::None;
    document.selectedObject = nullptr;
    return taken;
}

std::size_t DeleteSelectedObjects(DocumentView& view) {
    const std::size_t deleted = RemoveSelectedObjects(view, {});
    // With nothing selected the document is not marked as modified.
    if (deleted > 0) {
        MarkChanged(view);
    }
    return deleted;
}

void MarkChanged(DocumentView& view) {
    // The flag is set before the view is told, so code run by documentChanged already sees it.
    view.document().modified = 1;
    view.documentChanged();
}

} // namespace quillet::model
