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
#include "model/StyleTables.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <new>
#include <span>
#include <string>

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

// Makes the count objects in front, the only selected ones and of union bounds, the selection,
// and tells the change.
void SelectRestored(EditView& view, std::size_t count, model::Rect bounds) {
    DrawingDocument& document = view.document();
    if (count > 1) {
        document.selectionBounds = bounds;
        document.selectionState = model::SelectionState::Several;
        // The group handles sit at the corners of the union, outside every object's area.
        view.invalidateSelectionHandles(bounds);
    } else if (count == 1) {
        document.selectionState = model::SelectionState::One;
        document.selectedObject = &document.objects.front();
    }
    model::MarkChanged(view);
}

// The selection as Reinsert leaves it: the objects read are in front, selected, and bounds is
// their union. One walk counts the selection and invalidates each selected object's area.
void ShowRestored(EditView& view, model::Rect bounds) {
    std::size_t count = 0;
    for (const DrawObject& object : view.document().objects) {
        if (object.selected != 0) {
            ++count;
            view.invalidateObjectArea(object);
        }
    }
    SelectRestored(view, count, bounds);
}

std::span<const std::uint8_t> StreamOf(const std::vector<std::uint8_t>& buffer) {
    const std::size_t end = std::min<std::size_t>(Length(buffer), buffer.size());
    return std::span(buffer).subspan(kHeaderSize, end - kHeaderSize);
}

// Puts the buffer's objects back in front, selected, and makes them the selection.
void Reinsert(EditView& view, const std::vector<std::uint8_t>& buffer) {
    const auto bounds = InsertObjectStream(view, StreamOf(buffer));
    if (bounds) {
        ShowRestored(view, *bounds);
    }
}

// Marks an object of the selection that the buffer's stream has not yet been read into.
constexpr std::uint16_t kNotYetRead = 0xFFFF;

// Invalidates each object's area just before a record is read over it, and finds the union of
// the objects read and counts their use of styles while each is at hand.
class ReplaceWatcher final : public model::ReadOverWatcher {
public:
    explicit ReplaceWatcher(EditView& view) : m_view(view) {}
    void before(const DrawObject& object) override {
        m_view.invalidateObjectArea(object);
        ++m_reached;
    }
    void after(const DrawObject& object) override {
        const model::Rect r = model::ObjectBounds(object);
        m_bounds = m_read == 0 ? r : model::Enclosing(m_bounds, r);
        ++m_read;
        model::CountStyleUsers(m_view.document(), object);
    }
    std::size_t reached() const { return m_reached; }
    model::Rect bounds() const { return m_bounds; }

private:
    EditView& m_view;
    std::size_t m_reached = 0;
    std::size_t m_read = 0;
    model::Rect m_bounds{};
};

// Invalidates the areas of the objects from position from to count (those no record was read
// over) and marks them.
void MarkUnread(EditView& view, std::size_t from, std::size_t count) {
    auto it = view.document().objects.begin();
    for (std::size_t i = 0; i < count; ++i, ++it) {
        if (i >= from) {
            view.invalidateObjectArea(*it);
            it->selected = kNotYetRead;
        }
    }
}

// What deleting the selection and then Reinsert give, where the buffer holds no more objects than
// the selection (count): the selected objects go to the front, their areas are invalidated as a
// deletion's are, and the stream is read over them in place, without freeing and making objects;
// the selected objects left over go.
void ReplaceSelection(EditView& view, const std::vector<std::uint8_t>& buffer, std::size_t count,
                      bool inFront) {
    DrawingDocument& document = view.document();
    if (!inFront) {
        document.objects.moveToFront([](const DrawObject& o) { return o.selected != 0; });
    }
    view.invalidateSelectionHandles(document.selectionBounds);
    document.selectionState = model::SelectionState::None;
    document.selectedObject = nullptr;
    // The change is told once, when the objects are read (a deletion first would tell it twice).
    // The styles' use is counted as the records are read and then over the objects that stay.
    model::ByteReader in(StreamOf(buffer));
    ReplaceWatcher watcher(view);
    model::BeginStyleReclaim(document);
    auto read = model::ReadObjectStreamOver(in, document, document.objects.begin(), count, 1, &watcher);
    if (!read.ok()) {
        // A refused read inserts nothing: every object of the selection goes.
        MarkUnread(view, watcher.reached(), count);
        document.objects.removeIf([](const DrawObject& o) { return o.selected != 0; });
        model::ReclaimStyles(document);
        model::MarkChanged(view);
        return;
    }
    const std::size_t filled = read.value();
    if (filled < count) {
        MarkUnread(view, filled, count);
        document.objects.removeIf([](const DrawObject& o) { return o.selected == kNotYetRead; });
    }
    // The objects read are the filled front ones and the only selected ones.
    auto it = document.objects.begin();
    for (std::size_t i = 0; i < filled; ++i, ++it) {
        view.invalidateObjectArea(*it);
    }
    for (; it != document.objects.end(); ++it) {
        model::CountStyleUsers(document, *it);
    }
    model::FinishStyleReclaim(document);
    SelectRestored(view, filled, watcher.bounds());
}

// Clears the stored handle words of the object and of a symbol's children, as a read of their
// stream makes them anew: a drawing written later numbers them as it numbers new objects.
void ForgetStoredHandles(DrawObject& object) {
    object.handles = {};
    if (auto* symbol = object.tryAs<model::SymbolGeometry>()) {
        for (DrawObject& child : symbol->children) {
            ForgetStoredHandles(child);
        }
    }
}

// Says why objects an Undo would bring back stay away (reason: "the drawing already holds ...").
void ShowCannotBringBack(EditView& view, const std::string& reason) {
    view.prompter().ask("Quillet", "The objects cannot be brought back: " + reason + ".",
                        platform::PromptButtons::Ok, platform::PromptIcon::Exclamation);
}

// Finds or adds the held objects' styles in the drawing; when a table has no room, says so and
// returns false, changing nothing.
bool ResolveHeldStyles(EditView& view, HeldObjects& held) {
    if (const auto full = held.styles.resolve(view.document(), held.objects)) {
        ShowCannotBringBack(view, "the drawing already holds 256 " + std::string(*full) + " styles");
        return false;
    }
    return true;
}

// A held object made ready to go back: its styles found again, new handle words, selected.
// Returns its bounds.
model::Rect ReadyToReturn(const DrawingDocument& document, const model::HeldStyles& styles,
                          DrawObject& object) {
    styles.apply(document, object);
    ForgetStoredHandles(object);
    object.selected = 1;
    return model::ObjectBounds(object);
}

// Takes the selection out into new held objects and puts incoming in front of the others in its
// place, selected: ready readies each incoming object and gives its bounds. The use of styles is
// counted by the objects that stay as the selection leaves and by the incoming ones as they come;
// the change is told once, when all is done, and not at all when no object came or went. When
// memory for the exchange is exhausted it says so, changes nothing and returns null.
template <class Ready>
std::unique_ptr<HeldObjects> ExchangeSelection(EditView& view, model::ObjectList& incoming, Ready ready) {
    DrawingDocument& document = view.document();
    std::unique_ptr<HeldObjects> taken;
    try {
        taken = std::make_unique<HeldObjects>();
        taken->styles.note(document);
        model::BeginStyleReclaim(document);
        taken->objects = model::TakeSelectedObjects(
            view, [&](const DrawObject& o) { model::CountStyleUsers(document, o); });
    } catch (const std::bad_alloc&) {
        model::ReclaimStyles(document);
        ShowUndoMemoryError(view);
        return nullptr;
    }
    std::size_t count = 0;
    model::Rect bounds{};
    for (DrawObject& object : incoming) {
        const model::Rect r = ready(object);
        model::CountStyleUsers(document, object);
        bounds = count == 0 ? r : model::Enclosing(bounds, r);
        ++count;
        view.invalidateObjectArea(object);
    }
    document.objects.spliceFront(std::move(incoming));
    model::FinishStyleReclaim(document);
    if (count > 0 || !taken->objects.empty()) {
        SelectRestored(view, count, bounds);
    }
    return taken;
}

// Puts the held objects back in front, selected, their styles found again, and holds the selection
// they replace in their place. When a style table has no room for their styles, or memory for
// the exchange is exhausted, it says so and changes nothing.
void ExchangeHeld(EditView& view, UndoRecord& record) {
    HeldObjects& held = *record.held;
    if (!ResolveHeldStyles(view, held)) {
        return;
    }
    const DrawingDocument& document = view.document();
    auto taken = ExchangeSelection(
        view, held.objects, [&](DrawObject& object) { return ReadyToReturn(document, held.styles, object); });
    if (taken) {
        record.held = std::move(taken);
    }
}

bool HoldsObjects(const std::vector<std::uint8_t>& buffer) {
    return Length(buffer) > kHeaderSize;
}

// Puts the objects a Clear took out back in front, selected, with their styles found again, as
// Reinsert puts a stream's: the selection is every selected object, its bounds the union of those
// put back, and the use of styles is counted over the whole list. When a style table has no room
// for their styles it says so, changes nothing and returns false.
bool RestoreHeld(EditView& view, HeldObjects& held) {
    DrawingDocument& document = view.document();
    if (!ResolveHeldStyles(view, held)) {
        return false;
    }
    std::size_t restored = 0;
    model::Rect bounds{};
    for (DrawObject& object : held.objects) {
        const model::Rect r = ReadyToReturn(document, held.styles, object);
        bounds = restored == 0 ? r : model::Enclosing(bounds, r);
        ++restored;
    }
    document.objects.spliceFront(std::move(held.objects));
    std::size_t count = 0;
    model::BeginStyleReclaim(document);
    for (const DrawObject& object : document.objects) {
        model::CountStyleUsers(document, object);
        if (object.selected != 0) {
            ++count;
            view.invalidateObjectArea(object);
        }
    }
    model::FinishStyleReclaim(document);
    SelectRestored(view, count, bounds);
    return true;
}

// Takes the selected objects out of the list into held, noting the styles as they are now, as a
// deletion of them would leave the drawing.
void HoldSelection(EditView& view, HeldObjects& held) {
    held.styles.note(view.document());
    held.objects = model::TakeSelectedObjects(view, {});
    if (!held.objects.empty()) {
        model::MarkChanged(view);
    }
}

// The header of a Deleted record that holds its objects: the undone word, and the length of a
// buffer with no stream.
std::vector<std::uint8_t> HeldHeader(std::vector<std::uint8_t> buffer) {
    buffer.clear();
    model::ByteWriter out(buffer);
    out.u16(0);
    out.u32(static_cast<std::uint32_t>(kHeaderSize));
    return buffer;
}

// The Undo of a Deleted record that holds its objects: the first puts them back, the next takes
// the selection out again into the record.
void UndoHeldDeletion(EditView& view, UndoRecord& record) {
    if (Undone(record.buffer) == 0) {
        if (!record.held->objects.empty() && !RestoreHeld(view, *record.held)) {
            return;
        }
        SetUndone(record.buffer, 1);
    } else {
        HoldSelection(view, *record.held);
        SetUndone(record.buffer, 0);
    }
}

// The first Undo of a change: the objects as they were are read from the record's stream (over
// the record's unwanted objects while it has any, the others in blocks from the view's allocator)
// and exchanged for the selection, which the record then holds in place of the stream; every
// later Undo exchanges the two sets of objects themselves. When a style table has no room for the
// stream's styles, or memory is exhausted, it says so and changes nothing.
void UndoChangeFromStream(EditView& view, UndoRecord& record) {
    DrawingDocument& document = view.document();
    model::ObjectList earlier;
    if (HoldsObjects(record.buffer)) {
        model::ByteReader in(StreamOf(record.buffer));
        model::StreamReadOptions options;
        options.selectedValue = 1;
        options.blocks = &view.allocator();
        options.reuse = &record.unwanted;
        try {
            auto read = model::ReadObjectStream(in, document, options);
            if (!read.ok()) {
                // The styles a refused read added before it stopped go again.
                model::ReclaimStyles(document);
                ShowCannotBringBack(view, read.error().message);
                return;
            }
            earlier = read.take();
        } catch (const std::bad_alloc&) {
            model::ReclaimStyles(document);
            ShowUndoMemoryError(view);
            return;
        }
    }
    auto taken = ExchangeSelection(view, earlier,
                                   [](const DrawObject& object) { return model::ObjectBounds(object); });
    if (!taken) {
        return;
    }
    record.held = std::move(taken);
    record.spare = std::move(record.buffer); // its storage, for the next snapshot
    record.buffer = {};
    record.objects = 0;
}

struct Snapshot {
    std::vector<std::uint8_t> buffer;
    std::size_t objects = 0;
    bool inFront = true; // the selected objects are the front ones of the list (as an Undo leaves them)
};

// The selected objects written into spare's storage, when it holds them all: one walk that sizes
// each object as it writes it. Otherwise spare keeps its storage and nothing is made.
std::optional<Snapshot> SnapshotIntoSpare(const DrawingDocument& document, std::vector<std::uint8_t>& spare) {
    if (spare.capacity() < kHeaderSize) {
        return std::nullopt;
    }
    Snapshot snapshot;
    snapshot.buffer = std::move(spare);
    snapshot.buffer.clear();
    model::ByteWriter out(snapshot.buffer);
    out.u16(0);
    out.u32(0);
    const model::SelectedWrite found =
        model::WriteSelectedObjects(out, document, document.objects, snapshot.buffer.capacity());
    if (!found.complete) {
        spare = std::move(snapshot.buffer);
        return std::nullopt;
    }
    out.patchU32(kLengthOffset, static_cast<std::uint32_t>(snapshot.buffer.size()));
    snapshot.objects = found.objects;
    snapshot.inFront = found.inFront;
    return snapshot;
}

// The selected objects in a buffer: spare's storage when it holds them, else a new one (and
// spare's memory is freed first).
std::optional<Snapshot> TakeSnapshot(EditView& view, std::vector<std::uint8_t>* spare) {
    const DrawingDocument& document = view.document();
    if (spare != nullptr) {
        if (auto written = SnapshotIntoSpare(document, *spare)) {
            return written;
        }
    }
    Snapshot snapshot;
    std::size_t size = kHeaderSize;
    bool unselectedSeen = false;
    for (const DrawObject& object : document.objects) {
        if (object.selected != 0) {
            size += model::SerializedSize(object);
            ++snapshot.objects;
            snapshot.inFront = snapshot.inFront && !unselectedSeen;
        } else {
            unselectedSeen = true;
        }
    }
    if (spare != nullptr) {
        std::vector<std::uint8_t>().swap(*spare); // too small to hold them: its memory goes first
    }
    auto buffer = AllocateBuffer(view, size);
    if (!buffer) {
        return std::nullopt;
    }
    snapshot.buffer = FillBuffer(std::move(*buffer), document);
    return snapshot;
}

// The objects the record holds and those it keeps unwanted, taken out of it as one list; when
// memory to join them is exhausted the held ones are freed.
model::ObjectList TakeUnwanted(UndoRecord& record) {
    model::ObjectList unwanted = std::move(record.unwanted);
    if (record.held) {
        try {
            if (unwanted.empty()) {
                unwanted = std::move(record.held->objects);
            } else {
                unwanted.spliceBack(std::move(record.held->objects));
            }
        } catch (const std::bad_alloc&) {
        }
        record.held.reset();
    }
    return unwanted;
}

void Record(EditView& view, UndoKind kind) {
    // The storage of the record this one replaces takes the snapshot when it is large enough, and
    // a change's record keeps the objects it held, for the Undo of the change to read over.
    UndoRecord& replaced = view.undoRecord();
    std::vector<std::uint8_t> old =
        std::move(replaced.buffer.capacity() >= replaced.spare.capacity() ? replaced.buffer : replaced.spare);
    model::ObjectList unwanted;
    if (kind == UndoKind::Changed) {
        unwanted = TakeUnwanted(replaced);
    }
    DiscardUndo(view);
    auto snapshot = TakeSnapshot(view, &old);
    if (!snapshot) {
        ShowUndoMemoryError(view);
        return;
    }
    UndoRecord& record = view.undoRecord();
    record.kind = kind;
    record.buffer = std::move(snapshot->buffer);
    record.objects = snapshot->objects;
    record.unwanted = std::move(unwanted);
}

} // namespace

void ShowUndoMemoryError(EditView& view) {
    view.prompter().ask("Quillet", "Insufficient Memory For Undo Buffer", platform::PromptButtons::Ok,
                        platform::PromptIcon::Exclamation);
}

std::optional<std::vector<std::uint8_t>> SnapshotSelection(EditView& view) {
    auto snapshot = TakeSnapshot(view, nullptr);
    if (!snapshot) {
        return std::nullopt;
    }
    return std::move(snapshot->buffer);
}

void DiscardUndo(EditView& view) {
    UndoRecord& record = view.undoRecord();
    record.kind = UndoKind::None;
    record.objects = 0;
    record.held.reset();
    record.unwanted.clear();
    std::vector<std::uint8_t>().swap(record.buffer);
    std::vector<std::uint8_t>().swap(record.spare);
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

void ClearIntoRecord(EditView& view) {
    UndoRecord& record = view.undoRecord();
    // A record that held a stream of objects lends its storage to the header; otherwise the header
    // comes from the view's allocator, as a snapshot's buffer would.
    std::vector<std::uint8_t> old = std::move(record.buffer);
    const bool lends = old.size() >= kHeaderSize && HoldsObjects(old);
    DiscardUndo(view);
    std::optional<std::vector<std::uint8_t>> header;
    if (lends) {
        header = std::move(old);
    } else {
        std::vector<std::uint8_t>().swap(old);
        header = AllocateBuffer(view, kHeaderSize);
    }
    std::unique_ptr<HeldObjects> held;
    if (header) {
        try {
            held = std::make_unique<HeldObjects>();
        } catch (const std::bad_alloc&) {
            held.reset();
        }
    }
    if (!held) {
        ShowUndoMemoryError(view);
        model::DeleteSelectedObjects(view);
        return;
    }
    HoldSelection(view, *held);
    record.kind = UndoKind::Deleted;
    record.buffer = HeldHeader(std::move(*header));
    record.held = std::move(held);
}

void RecordPasted(EditView& view) {
    Record(view, UndoKind::Pasted);
}

void RecordChanged(EditView& view) {
    Record(view, UndoKind::Changed);
}

std::unique_ptr<HeldObjects> TakeHeldObjects(EditView& view) {
    UndoRecord& record = view.undoRecord();
    if (record.held && !record.unwanted.empty()) {
        try {
            record.held->objects.spliceBack(std::move(record.unwanted));
        } catch (const std::bad_alloc&) {
        }
    }
    return std::move(record.held);
}

void RecordPastedOver(EditView& view, std::unique_ptr<HeldObjects> held) {
    DiscardUndo(view);
    UndoRecord& record = view.undoRecord();
    record.kind = UndoKind::Pasted;
    record.held = std::move(held);
}

void UndoCommand(EditView& view) {
    if (view.undoTextEdit()) {
        return;
    }
    UndoRecord& record = view.undoRecord();
    if ((record.kind == UndoKind::Pasted || record.kind == UndoKind::Changed) && record.held) {
        ExchangeHeld(view, record);
        return;
    }
    if (record.kind == UndoKind::Deleted && record.held && record.buffer.size() >= kHeaderSize) {
        UndoHeldDeletion(view, record);
        return;
    }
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
    case UndoKind::Changed:
        UndoChangeFromStream(view, record);
        return;
    case UndoKind::Pasted: {
        auto present = TakeSnapshot(view, &record.spare);
        if (!present) {
            ShowUndoMemoryError(view);
            return;
        }
        if (HoldsObjects(record.buffer) && record.objects > 0 && record.objects <= present->objects) {
            ReplaceSelection(view, record.buffer, present->objects, present->inFront);
        } else {
            model::DeleteSelectedObjects(view);
            if (HoldsObjects(record.buffer)) {
                Reinsert(view, record.buffer);
            }
        }
        record.spare = std::move(record.buffer);
        record.buffer = std::move(present->buffer);
        record.objects = present->objects;
        return;
    }
    }
}

UndoKind UndoKindOf(EditView& view) {
    return view.undoRecord().kind;
}

} // namespace quillet::edit
