// Copy, Cut and Duplicate: the selection offered as objects, a metafile picture and a PNG.
#include "edit/Clipboard.h"
#include "edit/ObjectInsertion.h"
#include "edit/Selection.h"
#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/ObjectStream.h"
#include "platform/ClipboardCodecs.h"
#include "platform/Prompter.h"
#include "render/ObjectRenderer.h"

#include <algorithm>
#include <new>

namespace quillet::edit {

namespace {

// What one walk over the selection yields for the rest of Copy. The bounds mean something only
// when count is above zero.
struct SelectionSummary {
    std::size_t count = 0;
    std::uint32_t streamBytes = 0;
    model::Rect bounds;
};

// Adding up the stream size here lets the clipboard block be reserved in one step, so a large
// selection is not copied again and again while its vector grows.
SelectionSummary Summarise(const model::DrawingDocument& document) {
    SelectionSummary s;
    for (const model::DrawObject& object : document.objects) {
        if (object.selected == 0) {
            continue;
        }
        const model::Rect r = model::ObjectBounds(object);
        // The first selected object sets the bounds instead of joining them, so the default
        // rectangle has no part in the union. Objects spanning 100 to 200 and 150 to 300 give 100
        // to 300.
        s.bounds = s.count == 0 ? r : model::Enclosing(s.bounds, r);
        ++s.count;
        s.streamBytes += model::SerializedSize(object);
    }
    return s;
}

void ShowOutOfMemory(EditView& view) {
    view.prompter().ask("Quillet", "Out Of Memory", platform::PromptButtons::Ok, platform::PromptIcon::Stop);
}

} // namespace

// The offset undoes the view's scroll origin, and the ruler's thickness when one is shown. With
// the left edge at 500 and an origin of 200, offX is 300 before the ruler is added.
CopyPicture CopyPictureOf(const model::Rect& bounds, const render::ViewMapping& mapping) {
    CopyPicture p;
    p.offX = bounds.left - mapping.originX;
    p.offY = bounds.top - mapping.originY;
    if (mapping.rulerShown) {
        p.offX += render::kRulerThickness;
        p.offY += render::kRulerThickness;
    }
    // The size is the difference between two mapped points, so any constant shift in the mapping
    // cancels out and only its scale remains.
    const render::DevicePoint a = mapping.LogicalToDevice(0, 0);
    const render::DevicePoint b =
        mapping.LogicalToDevice(bounds.right - bounds.left, bounds.bottom - bounds.top);
    p.width = b.x - a.x;
    p.height = b.y - a.y;
    return p;
}

std::vector<std::uint8_t> MakeClipboardBlock(const model::DrawingDocument& document, std::size_t count,
                                             std::uint32_t streamBytes) {
    std::vector<std::uint8_t> block;
    // The two extra bytes hold the count. Widening streamBytes before adding them keeps the sum
    // from wrapping at 32 bits.
    block.reserve(std::size_t{streamBytes} + 2);
    model::ByteWriter out(block);
    out.u16(static_cast<std::uint16_t>(std::min<std::size_t>(count, 0xFFFF)));
    model::WriteObjectStream(out, document, false, 0, 0, document.objects);
    return block;
}

// The formats are gathered locally and offered in a single call, since an offer replaces the
// clipboard's whole content. The objects go first because Paste takes the first format it
// understands.
std::size_t CopySelection(EditView& view, const ClipboardViewState& state, ClipboardSink& sink,
                          PictureRecorder* recorder) {
    const model::DrawingDocument& document = view.document();
    const SelectionSummary selection = Summarise(document);
    if (selection.count == 0) {
        return 0;
    }
    const CopyPicture picture = CopyPictureOf(selection.bounds, state.mapping);
    std::vector<ClipboardFormat> formats;
    try {
        formats.push_back({std::string(kObjectsMimeType),
                           MakeClipboardBlock(document, selection.count, selection.streamBytes)});
    } catch (const std::bad_alloc&) {
        ShowOutOfMemory(view);
        return selection.count;
    }
    // Without style values nothing can be drawn, so only the objects are offered.
    if (state.styles) {
        render::RenderContext context(document, state.mapping, *state.styles);
        if (recorder) {
            // The flag is set just for the recorder and cleared again before the same context
            // draws the PNG.
            context.recording = true;
            for (ClipboardFormat& f :
                 recorder->record(context, picture.offX, picture.offY, picture.width, picture.height)) {
                formats.push_back(std::move(f));
            }
            context.recording = false;
        }
        // A picture that cannot be made only leaves the PNG out.
        try {
            const auto& m = state.mapping;
            auto png = platform::DrawPng(
                picture.width, picture.height, {m.screenPixelsPerInchX, m.screenPixelsPerInchY},
                [&](platform::Dc& dc) {
                    render::DrawObjectList(context, dc, false, picture.offX, picture.offY, document.objects);
                });
            if (!png.empty()) {
                formats.push_back({std::string(kPngMimeType), std::move(png)});
            }
        } catch (const std::bad_alloc&) {
        }
    }
    sink.offer(std::move(formats));
    return selection.count;
}

void CutSelection(EditView& view, const ClipboardViewState& state, ClipboardSink& sink,
                  PictureRecorder* recorder) {
    // The copy reads the selection, so it has to come before the clearing.
    CopySelection(view, state, sink, recorder);
    ClearSelection(view);
}

void DuplicateSelection(EditView& view, const ClipboardViewState& state, ClipboardSink& sink,
                        const ClipboardSource& source, model::SymbolStreamHooks* hooks) {
    // No recorder is passed, so duplicating makes no metafile picture.
    if (CopySelection(view, state, sink) == 0) {
        return;
    }
    // Paste replaces the current selection; deselecting first is what keeps the originals in the
    // drawing.
    DeselectAll(view);
    PasteClipboard(view, state, source, model::PasteMethod::SymbolNoLink, hooks);
}

} // namespace quillet::edit
