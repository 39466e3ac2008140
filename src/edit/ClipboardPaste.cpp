// Paste: the first format the clipboard holds that this program understands becomes objects,
// centred in the visible area and selected.
#include "edit/Clipboard.h"
#include "edit/ClipboardMetafile.h"
#include "edit/Selection.h"
#include "edit/Undo.h"
#include "model/ByteReader.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOffset.h"
#include "model/ObjectOperations.h"
#include "model/ObjectStream.h"
#include "model/StyleEntries.h"
#include "model/StyleTables.h"
#include "model/Windows1252.h"
#include "platform/ClipboardCodecs.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <bit>
#include <new>
#include <optional>

namespace quillet::edit {

namespace {

using model::DrawingDocument;
using model::DrawObject;

enum class PasteKind { None, Objects, Metafile, Image, Text };

PasteKind KindOf(const std::string& mimeType) {
    if (mimeType == kObjectsMimeType) {
        return PasteKind::Objects;
    }
    if (mimeType == kWmfMimeType || mimeType == kOfficeWmfMimeType) {
        return PasteKind::Metafile;
    }
    if (mimeType.starts_with("image/")) {
        return platform::ReadsImageType(mimeType) ? PasteKind::Image : PasteKind::None;
    }
    if (mimeType == kTextMimeType || mimeType == kUtf8TextMimeType) {
        return PasteKind::Text;
    }
    return PasteKind::None;
}

// The first understood format, in the clipboard's order.
std::optional<std::pair<std::string, PasteKind>> FirstUnderstood(const ClipboardSource& source) {
    for (const std::string& mimeType : source.formats()) {
        if (const PasteKind kind = KindOf(mimeType); kind != PasteKind::None) {
            return std::pair{mimeType, kind};
        }
    }
    return std::nullopt;
}

// What a paste made ready before the selection goes: objects read from a private block, or one
// new object; or why nothing can be pasted.
struct Prepared {
    model::ObjectList objects;
    std::size_t count = 0;
    std::string problem;
    std::string note;                  // told once the objects are pasted
    std::optional<model::Rect> bounds; // the union of the objects' bounds, when found while reading
};

// The number of top-level objects that carry each group number.
using GroupCarriers = std::vector<std::uint32_t>;

void CountCarrier(GroupCarriers& carriers, const DrawObject& object) {
    ++carriers[object.group];
}

// Finds the union of the objects read and counts their group numbers while each is at hand.
class PastedObjectsWatcher final : public model::ReadBoundsWatcher {
public:
    explicit PastedObjectsWatcher(GroupCarriers& carriers) : m_carriers(carriers) {}
    void read(const DrawObject& object) override {
        ReadBoundsWatcher::read(object);
        CountCarrier(m_carriers, object);
    }

private:
    GroupCarriers& m_carriers;
};

Prepared ReadObjects(DrawingDocument& document, std::span<const std::uint8_t> block,
                     model::PasteMethod method, model::SymbolStreamHooks* hooks, GroupCarriers& carriers,
                     model::ObjectList* reuse) {
    Prepared p;
    model::ByteReader in(block);
    const std::uint16_t count = in.u16("the object count");
    if (!in.ok()) {
        p.problem = "The objects on the clipboard are damaged: the block is shorter than its object count.";
        return p;
    }
    model::StreamReadOptions options;
    options.selectedValue = 1;
    options.pasteMethod = method;
    options.hooks = hooks;
    options.reuse = reuse;
    PastedObjectsWatcher watcher(carriers);
    options.watcher = &watcher;
    auto read = model::ReadObjectStream(in, document, options);
    if (!read.ok()) {
        p.problem = read.error().message == model::kCircularSymbolMessage
                        ? std::string(kCircularSymbolProblem)
                        : "The objects on the clipboard are damaged (" + read.error().toString() + ").";
        return p;
    }
    p.objects = read.take();
    p.count = p.objects.size();
    p.bounds = watcher.bounds();
    // Dissolved symbols give more objects than the records counted.
    if (method != model::PasteMethod::SeparateObjects && std::min<std::size_t>(p.count, 0xFFFF) != count) {
        p.problem = "The objects on the clipboard are damaged: the block counts " + std::to_string(count) +
                    " objects but holds " + std::to_string(p.count) + ".";
        model::FreeObjectList(p.objects);
        p.count = 0;
        return p;
    }
    // A plain paste gives an unlinked symbol, a linked paste a linked one; only the front-most
    // object is looked at.
    if (auto* symbol = p.objects.empty() ? nullptr : p.objects.front().tryAs<model::SymbolGeometry>()) {
        if (method == model::PasteMethod::SymbolNoLink) {
            symbol->linked = 0;
        } else if (method == model::PasteMethod::SymbolLinked) {
            symbol->linked = 1;
        }
    }
    return p;
}

// The box of a pasted picture: its size at the display's resolution, made smaller, in proportion,
// when that is larger than the page, since a box past 16-bit coordinates cannot be stored.
model::Rect PictureBox(const ClipboardViewState& state, int width, int height) {
    const std::int64_t w = std::int64_t{width} * render::kUnitsPerInch / state.mapping.screenPixelsPerInchX;
    const std::int64_t h = std::int64_t{height} * render::kUnitsPerInch / state.mapping.screenPixelsPerInchY;
    const std::int64_t pageW = state.pageWidth > 0 ? state.pageWidth : 0x7FFF;
    const std::int64_t pageH = state.pageHeight > 0 ? state.pageHeight : 0x7FFF;
    std::int64_t fitW = w;
    std::int64_t fitH = h;
    if (w > pageW || h > pageH) {
        if (w * pageH >= h * pageW) {
            fitW = pageW;
            fitH = std::max<std::int64_t>(1, h * pageW / w);
        } else {
            fitH = pageH;
            fitW = std::max<std::int64_t>(1, w * pageH / h);
        }
    }
    return {0, 0, static_cast<std::int16_t>(fitW), static_cast<std::int16_t>(fitH)};
}

Prepared MakeImage(EditView& view, const ClipboardViewState& state, const std::vector<std::uint8_t>& bytes) {
    Prepared p;
    platform::PastedImage image = platform::ReadPastedImage(bytes);
    if (!image.bitmap) {
        p.problem = std::move(image.problem);
        return p;
    }
    auto object = view.allocator().newObject(model::ObjectType::Bitmap);
    model::BitmapGeometry geometry;
    geometry.box = PictureBox(state, image.bitmap->width, image.bitmap->height);
    geometry.bitmap = std::move(*image.bitmap);
    object->geometry = std::move(geometry);
    object->selected = 1;
    p.objects.pushFront(std::move(object));
    p.count = 1;
    return p;
}

// A metafile picture, sized by the description offered with it, else by its placeable header,
// else as a picture of unknown size.
Prepared MakeMetafile(EditView& view, const ClipboardViewState& state, const ClipboardSource& source,
                      const std::vector<std::uint8_t>& bytes) {
    Prepared p;
    auto checked = CheckPastedMetafile(bytes);
    if (!checked.ok()) {
        p.problem = checked.error();
        return p;
    }
    PictureDescription description{kMapModeAnisotropic, 0, 0};
    const std::vector<std::string> held = source.formats();
    const bool described = std::find(held.begin(), held.end(), kPictureDescriptionMimeType) != held.end();
    if (auto offered = described
                           ? ReadPictureDescription(source.bytes(std::string(kPictureDescriptionMimeType)))
                           : std::nullopt) {
        description = *offered;
    } else if (checked.value().placeableSize) {
        description = *checked.value().placeableSize;
    }
    const DisplayMetrics display{state.screenWidth, state.screenHeight, state.mapping.screenPixelsPerInchX,
                                 state.mapping.screenPixelsPerInchY};
    const PixelSize size = PictureSizeOnDisplay(description, display);
    if (size.width <= 0 || size.height <= 0) {
        p.problem = "The metafile picture on the clipboard has no size: it is " + std::to_string(size.width) +
                    " x " + std::to_string(size.height) + " pixels.";
        return p;
    }
    auto object = view.allocator().newObject(model::ObjectType::Metafile);
    model::MetafileGeometry geometry;
    geometry.box = PictureBox(state, size.width, size.height);
    geometry.picture.mappingMode = description.mappingMode;
    geometry.picture.xExt = description.xExt;
    geometry.picture.yExt = description.yExt;
    geometry.picture.bits = std::move(checked.value().bits);
    p.note = checked.value().note.value_or(std::string());
    object->geometry = std::move(geometry);
    object->selected = 1;
    p.objects.pushFront(std::move(object));
    p.count = 1;
    return p;
}

// UTF-8 text as Windows-1252 bytes, a line feed alone becoming CR LF as text objects keep it.
std::optional<std::string> TextBytes(const std::vector<std::uint8_t>& bytes) {
    // Every character is at least one byte of UTF-8 and at most four.
    if (bytes.size() > 4 * model::kMaxTextLength) {
        return std::nullopt;
    }
    std::u32string points;
    char32_t previous = 0;
    for (const char32_t c : platform::Utf8CodePoints(bytes)) {
        if (c == U'\n' && previous != U'\r') {
            points.push_back(U'\r');
        }
        points.push_back(c);
        previous = c;
    }
    std::string result = model::Windows1252FromCodePoints(points);
    if (result.size() > model::kMaxTextLength) {
        return std::nullopt;
    }
    return result;
}

Prepared MakeText(EditView& view, const std::vector<std::uint8_t>& bytes) {
    Prepared p;
    auto text = TextBytes(bytes);
    if (!text) {
        p.problem = "The text on the clipboard is too long to paste: a text object holds at most " +
                    std::to_string(model::kMaxTextLength) + " characters.";
        return p;
    }
    DrawingDocument& document = view.document();
    const model::CurrentFont& font = document.currentFont;
    const auto index = model::FindOrAddFont(document, model::FaceNameString(font.faceName), font.pointSize,
                                            font.styleBits, font.pitchAndFamily, font.charSet);
    if (!index) {
        p.problem = "Out Of Memory";
        return p;
    }
    const bool twoLines = text->find('\n') != std::string::npos;
    auto object = view.allocator().newObject(model::ObjectType::Text);
    object->pen = *index;
    object->selected = 1;
    object->geometry = model::TextGeometry{{0, 0, 2880, static_cast<std::int16_t>(twoLines ? 2880 : 1440)},
                                           std::move(*text)};
    p.objects.pushFront(std::move(object));
    p.count = 1;
    return p;
}

// The group numbers of the objects made are counted in carriers; objects read from a block are
// read over those of reuse while it has any.
Prepared Prepare(EditView& view, const ClipboardViewState& state, const ClipboardSource& source,
                 const std::string& mimeType, PasteKind kind, model::PasteMethod method,
                 model::SymbolStreamHooks* hooks, GroupCarriers& carriers, model::ObjectList* reuse) {
    if (kind == PasteKind::Objects) {
        Prepared read;
        source.readBytes(mimeType, [&](std::span<const std::uint8_t> block) {
            read = ReadObjects(view.document(), block, method, hooks, carriers, reuse);
        });
        return read;
    }
    const std::vector<std::uint8_t> bytes = source.bytes(mimeType);
    switch (kind) {
    case PasteKind::Objects:
        break;
    case PasteKind::Metafile:
        return MakeMetafile(view, state, source, bytes);
    case PasteKind::Image:
        return MakeImage(view, state, bytes);
    case PasteKind::Text:
        return MakeText(view, bytes);
    case PasteKind::None:
        break;
    }
    return {};
}

struct Move {
    int dx = 0;
    int dy = 0;
};

// The move that centres the pasted objects (union u) in the visible area; with the grid on, a
// multiple of 90 units.
Move CentringMove(const DrawingDocument& document, const ClipboardViewState& state, model::Rect u) {
    const model::Point a0 = state.mapping.DeviceToLogical(0, 0);
    const model::Point a1 = state.mapping.DeviceToLogical(state.clientWidth, state.clientHeight);
    int left = a0.x;
    int top = a0.y;
    if (state.mapping.rulerShown) {
        left += render::kRulerThickness;
        top += render::kRulerThickness;
    }
    int dx = ((a1.x - left) - (u.right - u.left)) / 2 + left - u.left;
    int dy = ((a1.y - top) - (u.bottom - u.top)) / 2 + top - u.top;
    if (document.snapToGrid != 0) {
        dx = dx / 90 * 90;
        dy = dy / 90 * 90;
    }
    return {dx, dy};
}

// The group numbers 1 to limit that no object carries, as a set of bits: the smallest is found
// from the lowest word that may hold one.
class FreeNumbers {
public:
    explicit FreeNumbers(std::size_t limit) : m_words(limit / 64 + 1, 0) {}
    void insert(std::size_t n) {
        m_words[n / 64] |= std::uint64_t{1} << (n % 64);
        m_lowest = std::min(m_lowest, n / 64);
    }
    void erase(std::size_t n) {
        if (n / 64 < m_words.size()) {
            m_words[n / 64] &= ~(std::uint64_t{1} << (n % 64));
        }
    }
    std::optional<std::size_t> smallest() {
        for (; m_lowest < m_words.size(); ++m_lowest) {
            if (m_words[m_lowest] != 0) {
                return m_lowest * 64 + static_cast<std::size_t>(std::countr_zero(m_words[m_lowest]));
            }
        }
        return std::nullopt;
    }

private:
    std::vector<std::uint64_t> m_words;
    std::size_t m_lowest = 0;
};

constexpr std::size_t kGroupNumbers = 0x10000;

// RenumberPastedGroups one object at a time: each new number is the smallest that no top-level
// object carries at that moment, as UnusedGroupNumber would give it, kept here with the counts of
// the carriers so that renumbering stays linear.
class GroupRenumbering {
public:
    // carriers: the counts over the document's objects, objects of them.
    GroupRenumbering(GroupCarriers carriers, std::size_t objects)
        : m_limit(std::min<std::size_t>(objects + 1, 0xFFFF)), m_carriers(std::move(carriers)),
          m_unused(m_limit), m_renumbered(kGroupNumbers, -1) {
        for (std::size_t n = 1; n <= m_limit; ++n) {
            if (m_carriers[n] == 0) {
                m_unused.insert(n);
            }
        }
    }

    void renumber(DrawObject& object) {
        if (object.group == 0) {
            return;
        }
        const std::uint16_t old = object.group;
        std::uint16_t fresh = 0;
        if (m_renumbered[old] >= 0) {
            fresh = static_cast<std::uint16_t>(m_renumbered[old]);
        } else {
            const auto smallest = m_unused.smallest();
            fresh = static_cast<std::uint16_t>(smallest ? *smallest : m_limit + 1);
            m_unused.erase(fresh);
            m_renumbered[old] = fresh;
        }
        object.group = fresh;
        if (fresh <= m_limit) {
            ++m_carriers[fresh];
        }
        if (old <= m_limit && --m_carriers[old] == 0) {
            m_unused.insert(old);
        }
    }

private:
    std::size_t m_limit;
    GroupCarriers m_carriers;
    FreeNumbers m_unused;
    std::vector<std::int32_t> m_renumbered; // the new number of each old one; -1 while it has none
};

// The pasted objects, the count front ones of the list, centred, their groups renumbered and their
// use of styles counted, in one walk over them.
void Place(EditView& view, const ClipboardViewState& state, std::optional<model::Rect> bounds,
           std::size_t count, GroupRenumbering& groups) {
    DrawingDocument& document = view.document();
    const model::Rect u = bounds.value_or(model::Rect{});
    const bool placed = u.left != u.right || u.top != u.bottom;
    const Move move = placed ? CentringMove(document, state, u) : Move{};
    const bool several = placed && count > 1;
    if (several) {
        document.selectionBounds = u;
        document.selectionState = model::SelectionState::Several;
        view.invalidateSelectionHandles(document.selectionBounds);
        document.selectionBounds = {
            static_cast<std::int16_t>(u.left + move.dx), static_cast<std::int16_t>(u.top + move.dy),
            static_cast<std::int16_t>(u.right + move.dx), static_cast<std::int16_t>(u.bottom + move.dy)};
        view.invalidateSelectionHandles(document.selectionBounds);
    }
    const bool moves = several && (move.dx != 0 || move.dy != 0);
    std::size_t i = 0;
    for (auto it = document.objects.begin(); i < count; ++it, ++i) {
        DrawObject& object = *it;
        groups.renumber(object);
        model::CountStyleUsers(document, object);
        // Never painted where it was read, the object needs its area invalidated only where
        // it is placed.
        if (moves) {
            model::OffsetObject(object, move.dx, move.dy);
        }
        if (several) {
            view.invalidateObjectArea(object);
        }
    }
    model::FinishStyleReclaim(document);
    if (placed && !several) {
        document.selectionState = model::SelectionState::One;
        document.selectedObject = &document.objects.front();
        DrawObject& object = *document.selectedObject;
        const model::Rect r = model::ObjectBounds(object);
        MoveObjectBy(view, object, u.left + move.dx - r.left, u.top + move.dy - r.top);
        view.invalidateObjectArea(object);
    }
}

} // namespace

bool CanPaste(const ClipboardSource& source) {
    return FirstUnderstood(source).has_value();
}

void RenumberPastedGroups(DrawingDocument& document) {
    GroupCarriers carriers(kGroupNumbers, 0);
    for (const DrawObject& object : document.objects) {
        CountCarrier(carriers, object);
    }
    GroupRenumbering groups(std::move(carriers), document.objects.size());
    for (DrawObject& object : document.objects) {
        if (object.selected != 0) {
            groups.renumber(object);
        }
    }
}

void PasteClipboard(EditView& view, const ClipboardViewState& state, const ClipboardSource& source,
                    model::PasteMethod method, model::SymbolStreamHooks* hooks) {
    DrawingDocument& document = view.document();
    const auto first = FirstUnderstood(source);
    if (!first) {
        RecordPasted(view);
        return;
    }
    // The record this paste replaces goes first. The objects an earlier paste's record held are
    // no longer wanted: the objects read take their nodes and buffers instead of new ones.
    std::unique_ptr<HeldObjects> unwanted = TakeHeldObjects(view);
    DiscardUndo(view);
    GroupCarriers carriers(kGroupNumbers, 0);
    Prepared prepared;
    try {
        prepared = Prepare(view, state, source, first->first, first->second, method, hooks, carriers,
                           unwanted ? &unwanted->objects : nullptr);
    } catch (const std::bad_alloc&) {
        model::FreeObjectList(prepared.objects);
        prepared = {};
        prepared.problem = "Out Of Memory";
    }
    if (!prepared.problem.empty()) {
        // Refused before the selection went: it stays where it is, and no undo record stays.
        model::ReclaimStyles(document);
        const bool circular = prepared.problem == kCircularSymbolProblem;
        view.prompter().ask("Quillet", prepared.problem, platform::PromptButtons::Ok,
                            circular ? platform::PromptIcon::Exclamation : platform::PromptIcon::Stop);
        return;
    }
    if (!prepared.bounds && !prepared.objects.empty()) {
        prepared.bounds = model::ObjectListBounds(prepared.objects);
    }
    // The selection leaves the list for the undo record, which keeps the objects themselves, and
    // the pasted objects come in front. The use of styles and of group numbers is counted on the
    // way, by the objects that stay as the selection leaves and by the pasted ones as they are
    // placed; the change is told once, when all is done, since a library window reclaims its
    // drawing's unused styles whenever it is told.
    const auto onKept = [&](const DrawObject& object) {
        CountCarrier(carriers, object);
        model::CountStyleUsers(document, object);
    };
    std::unique_ptr<HeldObjects> held;
    try {
        held = std::make_unique<HeldObjects>();
        held->styles.note(document);
        model::BeginStyleReclaim(document);
        held->objects = model::TakeSelectedObjects(view, onKept);
    } catch (const std::bad_alloc&) {
        // Without memory for the record the selection goes as a deletion does.
        held.reset();
        model::BeginStyleReclaim(document);
        model::RemoveSelectedObjects(view, onKept);
    }
    document.objects.spliceFront(std::move(prepared.objects));
    GroupRenumbering groups(std::move(carriers), document.objects.size());
    Place(view, state, prepared.bounds, prepared.count, groups);
    model::MarkChanged(view);
    if (held) {
        RecordPastedOver(view, std::move(held));
    } else {
        ShowUndoMemoryError(view);
    }
    if (!prepared.note.empty()) {
        view.prompter().ask("Quillet", prepared.note, platform::PromptButtons::Ok,
                            platform::PromptIcon::Information);
    }
}

} // namespace quillet::edit
