// Realising entries as platform objects: the requests for the screen and output devices, the output
// variants used while printing, and clearing the shared font table.
#include "model/StyleTables.h"

#include "model/DrawingDocument.h"
#include "model/PixelArithmetic.h"
#include "model/SharedStyles.h"
#include "model/StyleTablesDetail.h"

#include <iterator>
#include <string>

namespace quillet::model {

FontRequest MakeFontRequest(const FontEntry& e, int pixelsPerInch, bool draftQuality) {
    FontRequest r;
    r.faceName = std::string(detail::FaceKey(e.faceName));
    r.height = FontPixelHeight(e.pointSize, pixelsPerInch);
    r.weight = (e.styleBits & kFontBold) != 0 ? 700 : 400;
    r.italic = (e.styleBits & kFontItalic) != 0;
    r.underline = (e.styleBits & kFontUnderline) != 0;
    r.strikeout = (e.styleBits & kFontStrikeout) != 0;
    r.quality = draftQuality ? FontQuality::Draft : FontQuality::Proof;
    r.charSet = static_cast<std::uint8_t>(e.charSet & 0xFFu);
    r.pitchAndFamily = static_cast<std::uint8_t>(e.pitchAndFamily & 0xFFu);
    return r;
}

// Dash patterns exist only at one pixel; a wider pen, or an unknown dash value, draws solid.
PenRequest MakePenRequest(const PenEntry& e, int pixelsPerInch) {
    static constexpr PenStyle kDashStyles[] = {PenStyle::InsideFrame, PenStyle::Dash, PenStyle::Dot,
                                               PenStyle::DashDot, PenStyle::DashDotDot};
    const int w = PenPixelWidth(e.width, pixelsPerInch);
    const PenStyle style =
        (w == 1 && e.dash < std::size(kDashStyles)) ? kDashStyles[e.dash] : PenStyle::InsideFrame;
    return PenRequest{w, style, e.red, e.green, e.blue};
}

// An unknown hatch value draws solid.
BrushRequest MakeBrushRequest(const BrushEntry& e) {
    static constexpr BrushKind kHatchKinds[] = {
        BrushKind::Solid,           BrushKind::BackDiagonal, BrushKind::Cross,   BrushKind::DiagonalCross,
        BrushKind::ForwardDiagonal, BrushKind::Horizontal,   BrushKind::Vertical};
    const BrushKind kind = e.hatch < std::size(kHatchKinds) ? kHatchKinds[e.hatch] : BrushKind::Solid;
    return BrushRequest{kind, e.red, e.green, e.blue};
}

// Making the variants again replaces the old ones, so repeated calls leak nothing.
void CreateOutputFonts(DrawingDocument& document) {
    SharedStyles& shared = document.shared();
    for (SharedFontSlot& slot : shared.fonts) {
        if (slot.entry.inUse()) {
            detail::DestroyFont(shared.realiser(), slot.outputFont);
            slot.outputFont = shared.realiser().createFont(
                detail::MakeFontRequest(slot.entry, document.outputPixelsPerInchY, shared.draftQuality));
        }
    }
}

void CreateOutputPens(DrawingDocument& document) {
    SharedStyles& shared = document.shared();
    for (SharedPenSlot& slot : shared.pens) {
        if (slot.entry.inUse != 0) {
            detail::DestroyPen(shared.realiser(), slot.outputPen);
            slot.outputPen = shared.realiser().createPen(
                detail::MakePenRequest(slot.entry, document.outputPixelsPerInchY));
        }
    }
}

void DeleteOutputFonts(SharedStyles& shared) {
    for (SharedFontSlot& slot : shared.fonts) {
        detail::DestroyFont(shared.realiser(), slot.outputFont);
    }
}

void DeleteOutputPens(SharedStyles& shared) {
    for (SharedPenSlot& slot : shared.pens) {
        detail::DestroyPen(shared.realiser(), slot.outputPen);
    }
}

// Fonts realised before the clear are destroyed with their entries so none is left unowned.
void ClearSharedFonts(SharedStyles& shared) {
    for (SharedFontSlot& slot : shared.fonts) {
        detail::DestroyFont(shared.realiser(), slot.screenFont);
        detail::DestroyFont(shared.realiser(), slot.outputFont);
        slot.entry = FontEntry{};
    }
}

} // namespace quillet::model
