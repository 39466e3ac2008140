#pragma once
// The clipboard commands (Copy, Cut, Duplicate, Paste) over a clipboard reached through two small
// interfaces, so that the commands run without a window system. A clipboard holds formats in an
// order, each a MIME type with its bytes.

#include "edit/EditView.h"
#include "model/Geometry.h"
#include "model/ObjectStream.h"
#include "render/RenderContext.h"
#include "render/ViewMapping.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::edit {

// The objects themselves: a 16-bit object count, then their object stream.
inline constexpr std::string_view kObjectsMimeType = "application/x-quillet-objects";
inline constexpr std::string_view kPngMimeType = "image/png";
inline constexpr std::string_view kTextMimeType = "text/plain";
inline constexpr std::string_view kUtf8TextMimeType = "text/plain;charset=utf-8";

struct ClipboardFormat {
    std::string mimeType;
    std::vector<std::uint8_t> bytes;
};

// Where Copy puts its formats: the clipboard's whole content is replaced by them, in order.
class ClipboardSink {
public:
    virtual ~ClipboardSink() = default;
    virtual void offer(std::vector<ClipboardFormat> formats) = 0;
};

// What Paste reads: the MIME types held, in the clipboard's order, and the bytes of one.
class ClipboardSource {
public:
    virtual ~ClipboardSource() = default;
    virtual std::vector<std::string> formats() const = 0;
    virtual std::vector<std::uint8_t> bytes(const std::string& mimeType) const = 0;
    // Calls read with the bytes of one format, while they last; a clipboard that holds them in
    // memory gives them without a copy (the objects of a large selection are megabytes).
    virtual void readBytes(const std::string& mimeType,
                           const std::function<void(std::span<const std::uint8_t>)>& read) const {
        read(bytes(mimeType));
    }
};

// Records the selection as a metafile picture for Copy: the formats to offer after the objects
// (the picture and its description), or none. Copy calls it with the context, the offsets that
// put the selection's top-left corner on pixel (0, 0) and the picture's size in display pixels.
class PictureRecorder {
public:
    virtual ~PictureRecorder() = default;
    virtual std::vector<ClipboardFormat> record(const render::RenderContext& context, int offX, int offY,
                                                int width, int height) = 0;
};

// What the commands need of the view beyond EditView: its mapping, client area and the values
// behind the document's realised styles. styles must outlive the call.
struct ClipboardViewState {
    render::ViewMapping mapping;
    int clientWidth = 0;
    int clientHeight = 0;
    const render::StyleValues* styles = nullptr;
    // The page in LogicalUnits, which a pasted picture is made to fit; 0 for no page.
    int pageWidth = 0;
    int pageHeight = 0;
    // The display's size in pixels, which sizes a pasted metafile picture given as a ratio.
    int screenWidth = 1024;
    int screenHeight = 768;
};

// The size and offsets of the picture of a selection whose bounding union is bounds.
struct CopyPicture {
    int offX = 0;
    int offY = 0;
    int width = 0;
    int height = 0;
};
CopyPicture CopyPictureOf(const model::Rect& bounds, const render::ViewMapping& mapping);

// The private block of the selected top-level objects, front-most first, at their own
// coordinates; its count is the number of objects, at most 65535.
std::vector<std::uint8_t> MakeClipboardBlock(const model::DrawingDocument& document, std::size_t count,
                                             std::uint32_t streamBytes);

// Copy: offers the selected objects (private block), the metafile picture when a recorder is
// given, and a PNG of the picture on white. Returns the number of objects copied; with none
// selected nothing is offered.
std::size_t CopySelection(EditView& view, const ClipboardViewState& state, ClipboardSink& sink,
                          PictureRecorder* recorder = nullptr);
// Copy, then Clear, whatever the copy achieved.
void CutSelection(EditView& view, const ClipboardViewState& state, ClipboardSink& sink,
                  PictureRecorder* recorder = nullptr);

// Paste: records the selection it replaces, takes the first format it understands in the
// clipboard's order (the private block, a metafile picture, an image Qt reads, text), places what it pasted
// centred in the visible area, selected. A format that is damaged or too large is refused with a message
// naming what was wrong; the selection then stays as it was and no undo record stays. The method
// says how symbols in the objects are pasted (Paste Special): the front-most symbol unlinked or
// linked, or every symbol dissolved into its members.
// The hooks, when given, run for every symbol read (linking, refreshing, refusing a linked copy of
// the symbol pasted into, which is reported as kCircularSymbolProblem).
void PasteClipboard(EditView& view, const ClipboardViewState& state, const ClipboardSource& source,
                    model::PasteMethod method = model::PasteMethod::SymbolNoLink,
                    model::SymbolStreamHooks* hooks = nullptr);

inline constexpr std::string_view kCircularSymbolProblem = "Circular Symbol Reference";

// Copy, then (when something was copied) deselect and paste the copies.
void DuplicateSelection(EditView& view, const ClipboardViewState& state, ClipboardSink& sink,
                        const ClipboardSource& source, model::SymbolStreamHooks* hooks = nullptr);

// Gives the selected top-level objects' nonzero group numbers fresh numbers, the same old number
// always the same new one.
void RenumberPastedGroups(model::DrawingDocument& document);

// Whether Paste has something it can take.
bool CanPaste(const ClipboardSource& source);

} // namespace quillet::edit
