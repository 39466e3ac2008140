/*
 * Translates the model's pen, brush and font requests into the values a Dc selects. The model and
 * the platform have separate enums, so styles are matched by name in a switch and never cast by
 * number.
 */
#include "platform/DcTypes.h"

#include "model/StyleRealiser.h"

namespace quillet::platform {

Pen penFrom(const model::PenRequest& request) {
    // Stands for any style value the switch does not know. Solid and Null never come from here.
    PenStyle style = PenStyle::InsideFrame;
    switch (request.style) {
    case model::PenStyle::InsideFrame:
        style = PenStyle::InsideFrame;
        break;
    case model::PenStyle::Dash:
        style = PenStyle::Dash;
        break;
    case model::PenStyle::Dot:
        style = PenStyle::Dot;
        break;
    case model::PenStyle::DashDot:
        style = PenStyle::DashDot;
        break;
    case model::PenStyle::DashDotDot:
        style = PenStyle::DashDotDot;
        break;
    }
    // Cap and join are not given, so they keep their round defaults.
    return {style, request.pixelWidth, {request.red, request.green, request.blue}};
}

Brush brushFrom(const model::BrushRequest& request) {
    const Rgb colour{request.red, request.green, request.blue};
    switch (request.kind) {
    case model::BrushKind::Solid:
        return Brush::solid(colour);
    case model::BrushKind::BackDiagonal:
        return Brush::hatched(Hatch::BackDiagonal, colour);
    case model::BrushKind::Cross:
        return Brush::hatched(Hatch::Cross, colour);
    case model::BrushKind::DiagonalCross:
        return Brush::hatched(Hatch::DiagonalCross, colour);
    case model::BrushKind::ForwardDiagonal:
        return Brush::hatched(Hatch::ForwardDiagonal, colour);
    case model::BrushKind::Horizontal:
        return Brush::hatched(Hatch::Horizontal, colour);
    case model::BrushKind::Vertical:
        return Brush::hatched(Hatch::Vertical, colour);
    case model::BrushKind::Hollow:
        return Brush::hollow();
    }
    // Reached only with a value outside the enum; the figure then gets no interior.
    return Brush::hollow();
}

Font fontFrom(const model::FontRequest& request) {
    // Width and escapement have no counterpart copied here and stay 0: the face's own width,
    // unrotated.
    Font font;
    font.faceName = request.faceName;
    font.height = request.height;
    font.weight = request.weight;
    font.italic = request.italic;
    font.underline = request.underline;
    font.strikeout = request.strikeout;
    font.charSet = request.charSet;
    font.pitchAndFamily = request.pitchAndFamily;
    // Every quality but Draft becomes Proof, so Default is never the result.
    font.quality = request.quality == model::FontQuality::Draft ? FontQuality::Draft : FontQuality::Proof;
    return font;
}

} // namespace quillet::platform
