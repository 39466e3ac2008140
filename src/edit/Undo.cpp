#include "edit/Undo.h"

#include "edit/EditView.h"
#include "edit/ObjectInsertion.h"
#include "edit/Selection.h"
#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/ObjectStream.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <new>
#include <span>

namespace quillet::edit {

using model::DrawingDocument;
using model::DrawObject;

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kUndoneOffset = 0;
constexpr std::size_t kLengthOffset = 2;

// A buffer with room for bytes from the view's allocator, or nothing when memory is exhausted.
std::optional<std::vector<std::uint8_t>> AllocateBuffer(EditView& view, std::size_t bytes) {
    try {
        return view.allocator().newBuffer(bytes);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// The header and the selected objects of the list, front to back, at their own coordinates.
std::vector<std::uint8_t> FillBuffer(std::vector<std::uint8_t> buffer, const DrawingDocument& document) {
    model::ByteWriter out(buffer);
    out.u16(0);
    out.u32(0);
    model::WriteObjectStream(out, document, false, 0, 0, document.objects);
    out.patchU32(kLengthOffset, static_cast<std::uint32_t>(buffer.size()));
    return buffer;
}

std::uint16_t Undone(const std::vector<std::uint8_t>& buffer) {
    model::ByteReader in(buffer);
    in.skip(kUndoneOffset, "the undo header");
    return in.u16("the undone word");
}

void SetUndone(std::vector<std::uint8_t>& buffer, std::uint16_t value) {
    model::ByteWriter(buffer).patchU16(kUndoneOffset, value);
}

std::uint32_t Length(const std::vector<std::uint8_t>& buffer) {
    model::ByteReader in(buffer);
    in.skip(kLengthOffset, "the undo header");
    return in.u32("the undo length");
}

// Puts the buffer's objects back in front, selected, and makes them the selection.
void Reinsert(EditView& view, const std::vector<std::uint8_t>& buffer) {
    const std::size_t end = std::min<std::size_t>(Length(buffer), buffer.size());
    const auto bounds = InsertObjectStream(view, std::span(buffer).subspan(kHeaderSize, end - kHeaderSize));
    if (!bounds) {
        return;
    }
    DrawingDocument& document = view.document();
    const std::size_t count = CountSelected(document);
    if (count > 1) {
        document.selectionBounds = *bounds;
        document.selectionState = model::SelectionState::Several;
        // The group handles sit at the corners of the union, outside every object's area.
        view.invalidateSelectionHandles(*bounds);
    } else if (count == 1) {
        document.selectionState = model::SelectionState::One;
        document.selectedObject = &document.objects.front();
    }
    for (const DrawObject& object : document.objects) {
        if (object.selected != 0) {
            view.invalidateObjectArea(object);
        }
    }
    model::MarkChanged(view);
}

bool HoldsObjects(const std::vector<std::uint8_t>& buffer) {
    return Length(buffer) > kHeaderSize;
}

void Record(EditView& view, UndoKind kind) {
    DiscardUndo(view);
    auto buffer = SnapshotSelection(view);
    if (!buffer) {
        ShowUndoMemoryError(view);
        return;
    }
    UndoRecord& record = view.undoRecord();
    record.kind = kind;
    record.buffer = std::move(*buffer);
}

} // namespace

void ShowUndoMemoryError(EditView& view) {
    view.prompter().ask("Quillet", "Insufficient Memory For Undo Buffer", platform::PromptButtons::Ok,
                        platform::PromptIcon::Exclamation);
}

std::optional<std::vector<std::uint8_t>> SnapshotSelection(EditView& view) {
    const DrawingDocument& document = view.document();
    std::size_t size = kHeaderSize;
    for (const DrawObject& object : document.objects) {
        if (object.selected != 0) {
            size += model::SerializedSize(object);
        }
    }
    auto buffer = AllocateBuffer(view, size);
    if (!buffer) {
        return std::nullopt;
    }
    return FillBuffer(std::move(*buffer), document);
}

void DiscardUndo(EditView& view) {
    UndoRecord& record = view.undoRecord();
    record.kind = UndoKind::None;
    std::vector<std::uint8_t>().swap(record.buffer);
}

void RecordCreated(EditView& view, const DrawObject& object) {
    DiscardUndo(view);
    auto buffer = AllocateBuffer(view, kHeaderSize + model::SerializedSize(object));
    if (!buffer) {
        ShowUndoMemoryError(view);
        return;
    }
    UndoRecord& record = view.undoRecord();
    record.kind = UndoKind::Created;
    record.buffer = FillBuffer(std::move(*buffer), view.document());
}

void RecordDeleted(EditView& view) {
    Record(view, UndoKind::Deleted);
}

void RecordPasted(EditView& view) {
    Record(view, UndoKind::Pasted);
}

void RecordChanged(EditView& view) {
    Record(view, UndoKind::Changed);
}

void UndoCommand(EditView& view) {
    if (view.undoTextEdit()) {
        return;
    }
    UndoRecord& record = view.undoRecord();
    if (record.buffer.size() < kHeaderSize) {
        return;
    }
    switch (record.kind) {
    case UndoKind::None:
        return;
    case UndoKind::Created:
        if (Undone(record.buffer) == 0) {
            model::DeleteSelectedObjects(view);
            SetUndone(record.buffer, 1);
        } else if (HoldsObjects(record.buffer)) {
            Reinsert(view, record.buffer);
            SetUndone(record.buffer, 0);
        }
        return;
    case UndoKind::Deleted:
        if (Undone(record.buffer) == 0) {
            SetUndone(record.buffer, 1);
            if (HoldsObjects(record.buffer)) {
                Reinsert(view, record.buffer);
            }
        } else {
            model::DeleteSelectedObjects(view);
            SetUndone(record.buffer, 0);
        }
        return;
    case UndoKind::Pasted:
    case UndoKind::Changed: {
        auto present = SnapshotSelection(view);
        if (!present) {
            ShowUndoMemoryError(view);
            return;
        }
        model::DeleteSelectedObjects(view);
        if (HoldsObjects(record.buffer)) {
            Reinsert(view, record.buffer);
        }
        record.buffer = std::move(*present);
        return;
    }
    }
}

UndoKind UndoKindOf(EditView& view) {
    return view.undoRecord().kind;
}

} // namespace quillet::edit
