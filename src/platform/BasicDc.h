/*
 * Holds everything a Dc remembers between drawing calls as one copyable value, plus a stack of
 * such values. Setters write into the current value and getters answer from it, so nothing reaches
 * a device here; drawing code in subclasses reads it through state(). Saving and restoring copy
 * the value whole, and the two hooks let a subclass do the same for what it holds outside it.
 */
#pragma once
// The state half of a Dc, shared by its implementations: selected objects, modes, mapping,
// current position and the SaveDC stack. Implementations add the drawing verbs and keep any
// state of their own (a clip region) in step through onSave / onRestore.

#include "platform/Dc.h"
#include "platform/Mapping.h"

#include <vector>

namespace quillet::platform {

// A field added here is saved and restored with no further code, because the struct is copied as a
// whole. The initial values are the defaults that Dc promises.
struct DcState {
    Pen pen;
    // Copies of a pattern brush share its pixels through a shared_ptr, so saving the state does
    // not duplicate them.
    Brush brush = Brush::solid(kWhite);
    Font font = deviceDefaultFont();
    Rgb textColour = kBlack;
    Rgb backgroundColour = kWhite;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    RasterOp rasterOp = RasterOp::CopyPen;
    FillMode fillMode = FillMode::Alternate;
    TextAlign textAlign;
    // Stored as a pair: the setter zeroes both when the break count is not positive.
    int breakExtra = 0;
    int breakCount = 0;
    Point brushOrigin;
    // Replaced in the BasicDc constructor, which supplies the device resolution.
    Mapping mapping;
    Point currentPosition;
};

class BasicDc : public Dc {
public:
    explicit BasicDc(Size pixelsPerInch);

    void selectPen(const Pen& pen) override { m_state.pen = pen; }
    void selectBrush(const Brush& brush) override { m_state.brush = brush; }
    void selectFont(const Font& font) override { m_state.font = font; }
    Pen pen() const override { return m_state.pen; }
    Brush brush() const override { return m_state.brush; }
    Font font() const override { return m_state.font; }

    void setTextColour(Rgb colour) override { m_state.textColour = colour; }
    void setBackgroundColour(Rgb colour) override { m_state.backgroundColour = colour; }
    void setBackgroundMode(BackgroundMode mode) override;
    void setRasterOp(RasterOp op) override;
    void setFillMode(FillMode mode) override;
    void setTextAlign(TextAlign align) override { m_state.textAlign = align; }
    void setTextJustification(int breakExtra, int breakCount) override;
    // Kept in device pixels and not passed through the mapping, so a later mapping change leaves
    // the brush origin where it was.
    void setBrushOrigin(Point device) override { m_state.brushOrigin = device; }

    void setMapMode(MapMode mode) override { m_state.mapping.setMode(mode); }
    void setWindowOrigin(Point origin) override { m_state.mapping.setWindowOrigin(origin); }
    void setWindowExtent(Size extent) override { m_state.mapping.setWindowExtent(extent); }
    void setViewportOrigin(Point origin) override { m_state.mapping.setViewportOrigin(origin); }
    void setViewportExtent(Size extent) override { m_state.mapping.setViewportExtent(extent); }
    MapMode mapMode() const override { return m_state.mapping.mode(); }
    Point windowOrigin() const override { return m_state.mapping.windowOrigin(); }
    Size windowExtent() const override { return m_state.mapping.windowExtent(); }
    Point viewportOrigin() const override { return m_state.mapping.viewportOrigin(); }
    Size viewportExtent() const override { return m_state.mapping.viewportExtent(); }
    Point logicalToDevice(Point logical) const override { return m_state.mapping.toDevice(logical); }
    Point deviceToLogical(Point device) const override { return m_state.mapping.toLogical(device); }
    Size pixelsPerInch() const override { return m_state.mapping.pixelsPerInch(); }

    int saveState() override;
    bool restoreState(int level) override;

    // Kept in logical units: if the mapping changes afterwards, the same position lands on another
    // pixel.
    void moveTo(Point p) override { m_state.currentPosition = p; }
    Point currentPosition() const override { return m_state.currentPosition; }

protected:
    const DcState& state() const { return m_state; }
    DcState& state() { return m_state; }
    const Mapping& mapping() const { return m_state.mapping; }

    // Called after the state was pushed, and after it was popped back to depth() entries.
    virtual void onSave() {}
    // depth is the number of saves left, so in a stack kept in step the entry to bring back is at
    // index depth, and that entry and those above it go. Restoring level 2 of 3 passes 1.
    virtual void onRestore(std::size_t depth) { static_cast<void>(depth); }

private:
    DcState m_state;
    std::vector<DcState> m_saved;
};

} // namespace quillet::platform
