#pragma once
// The object stream: a flat list of object records that carry their styles by value, so that it
// can be read into any document (clipboard, undo buffer, library symbols).

#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/Geometry.h"
#include "model/ObjectList.h"
#include "model/ObjectType.h"
#include "model/ReadError.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillet::model {

class Allocator;
class DrawingDocument;
class DrawObject;

// How a paste places symbol records: 0 as a plain symbol, 1 as a linked symbol, 2 dissolved into
// its members.
enum class PasteMethod : std::uint8_t { SymbolNoLink = 0, SymbolLinked = 1, SeparateObjects = 2 };

// The steps the library layer adds for each symbol read from a stream (linking, refreshing,
// refusing circular references).
class SymbolStreamHooks {
public:
    virtual ~SymbolStreamHooks() = default;
    // Called for a symbol record before its children are read. Returning false refuses the whole
    // read (a circular reference).
    virtual bool acceptSymbol(const DrawObject& symbol) = 0;
    // Called once the symbol and its children are read (not for a dissolved symbol). inList is true
    // for a symbol of the list being read (or among the members a dissolved symbol put there) and
    // false for one inside another symbol's children, which adds no links.
    virtual void symbolRead(DrawObject& symbol, bool inList) = 0;
};

// The style entries an object's record carries by value: a pen, a font (a Text's pen word), a pen
// and a fill, or none (the style words are then kept only while they name entries in use).
enum class StreamStyles { None, Pen, Font, PenAndBrush };
constexpr StreamStyles StylesCarried(ObjectType type) {
    switch (type) {
    case ObjectType::Line:
    case ObjectType::Arc:
    case ObjectType::Segment:
    case ObjectType::Bezier:
    case ObjectType::OpenCurve:
        return StreamStyles::Pen;
    case ObjectType::Text:
        return StreamStyles::Font;
    case ObjectType::Rectangle:
    case ObjectType::RoundedRect:
    case ObjectType::Circle:
    case ObjectType::Pie:
    case ObjectType::Polygon:
    case ObjectType::ClosedCurve:
        return StreamStyles::PenAndBrush;
    case ObjectType::Bitmap:
    case ObjectType::Symbol:
    case ObjectType::Metafile:
        return StreamStyles::None;
    }
    return StreamStyles::None;
}

// The message of a read refused because a hook refused a symbol.
inline constexpr std::string_view kCircularSymbolMessage = "circular symbol reference";

// What WriteSelectedObjects found: the records written, whether the selected objects are the
// front ones of the list, and whether every one of them was written.
struct SelectedWrite {
    std::size_t objects = 0;
    bool inFront = true;
    bool complete = true;
};

// Writes the selected objects of the list as WriteObjectStream(out, document, false, 0, 0, list)
// does while out stays within limit bytes: it stops before the first record that would take it
// past them (complete false; what was written is then of no use). Each object is sized while it
// is at hand, so storage of a known capacity is filled without a walk that sizes them first.
SelectedWrite WriteSelectedObjects(ByteWriter& out, const DrawingDocument& document, const ObjectList& list,
                                   std::size_t limit);

// Sees each object of the list a read makes (not a symbol's children) once it is read, so that a
// caller's work on the new objects needs no walk of its own. A refused read may have shown it
// objects that are then freed.
class ObjectReadWatcher {
public:
    virtual ~ObjectReadWatcher() = default;
    virtual void read(const DrawObject& object) = 0;
};

// The union of the bounds of the objects read (none before the first).
class ReadBoundsWatcher : public ObjectReadWatcher {
public:
    void read(const DrawObject& object) override;
    const std::optional<Rect>& bounds() const { return m_bounds; }

private:
    std::optional<Rect> m_bounds;
};

struct StreamReadOptions {
    std::uint16_t selectedValue = 0;
    PasteMethod pasteMethod = PasteMethod::SymbolNoLink;
    SymbolStreamHooks* hooks = nullptr; // none: symbols are read with their children as they are
    ObjectReadWatcher* watcher = nullptr;
    // Objects no longer wanted whose nodes and buffers the top-level records are read over, taken
    // from its front as the records come (the rest are made anew); those left stay in it. A
    // refused read frees those it took.
    ObjectList* reuse = nullptr;
    // Where the blocks of the objects made take their memory (null: plainly).
    Allocator* blocks = nullptr;
};

// Appends the records of the list (every object, or only the selected ones) with coordinates
// shifted by (-dx, -dy). Symbol children are always written in full and unshifted.
void WriteObjectStream(ByteWriter& out, const DrawingDocument& document, bool all, std::int16_t dx,
                       std::int16_t dy, const ObjectList& list);

// Reads records until one whose next word is 0, finding or adding their styles in the target
// document. The objects are not linked into the document. A refused read returns an error and
// creates nothing; styles it added stay until the caller's next reclaim.
Expected<ObjectList> ReadObjectStream(ByteReader& in, DrawingDocument& target,
                                      const StreamReadOptions& options = {});

// Reads the stream as ReadObjectStream does with plain symbols and no hooks, but into the count
// objects from first on, in order, one record replacing each object (its node and buffers are
// reused). Returns how many objects were read; a stream of more than count records is refused.
// After a refused read the objects from first on hold what was read so far or what they held.
// A watcher sees each object just before a record is read over it and just after it is read, so
// that a caller's work on the objects needs no walk of its own.
class ReadOverWatcher {
public:
    virtual void before(const DrawObject& object) = 0;
    virtual void after(const DrawObject& object) = 0;

protected:
    ~ReadOverWatcher() = default;
};
Expected<std::size_t> ReadObjectStreamOver(ByteReader& in, DrawingDocument& target,
                                           ObjectList::iterator first, std::size_t count,
                                           std::uint16_t selectedValue, ReadOverWatcher* watcher = nullptr);

} // namespace quillet::model
