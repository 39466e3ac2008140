#include "render/ViewMapping.h"

#include "model/DrawingDocument.h"

namespace quillet::render {

ViewMapping ViewMapping::of(const model::DrawingDocument& d, int screenPpiX, int screenPpiY) {
    ViewMapping m;
    m.screenPixelsPerInchX = screenPpiX;
    m.screenPixelsPerInchY = screenPpiY;
    m.rulerShown = d.rulerShown != 0;
    m.originX = d.originX;
    m.originY = d.originY;
    m.outputMode = d.outputMode != 0;
    m.outputPixelsPerInchX = d.outputPixelsPerInchX;
    m.outputPixelsPerInchY = d.outputPixelsPerInchY;
    return m;
}

int ViewMapping::rulerPixelsX() const {
    return rulerShown ? screenPixelsPerInchX * kRulerThickness / kUnitsPerInch : 0;
}

int ViewMapping::rulerPixelsY() const {
    return rulerShown ? screenPixelsPerInchY * kRulerThickness / kUnitsPerInch : 0;
}

// The two quotients are taken separately and then subtracted, so the origin always lands exactly
// on the ruler edge and a point scrolls by the difference of the origin quotients.
DevicePoint ViewMapping::LogicalToDevice(int x, int y) const {
    if (outputMode) {
        return {ScaleToDevice(x, outputPixelsPerInchX), ScaleToDevice(y, outputPixelsPerInchY)};
    }
    return {ScaleToDevice(x, screenPixelsPerInchX) - ScaleToDevice(originX, screenPixelsPerInchX) +
                rulerPixelsX(),
            ScaleToDevice(y, screenPixelsPerInchY) - ScaleToDevice(originY, screenPixelsPerInchY) +
                rulerPixelsY()};
}

model::Point ViewMapping::DeviceToLogical(int devX, int devY) const {
    using model::Word;
    if (outputMode) {
        return {Word(outputPixelsPerInchX == 0 ? 0 : devX * kUnitsPerInch / outputPixelsPerInchX),
                Word(outputPixelsPerInchY == 0 ? 0 : devY * kUnitsPerInch / outputPixelsPerInchY)};
    }
    // The difference is a 16-bit value before it is scaled.
    const int dx = Word(devX - rulerPixelsX());
    const int dy = Word(devY - rulerPixelsY());
    return {Word(Word(dx * kUnitsPerInch / screenPixelsPerInchX) + originX),
            Word(Word(dy * kUnitsPerInch / screenPixelsPerInchY) + originY)};
}

} // namespace quillet::render
