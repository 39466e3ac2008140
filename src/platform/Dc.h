#pragma once
// The device context: the one drawing interface of renderers, tools and paint steps. A raster
// surface, a recording for tests, a metafile being written and a printer page all implement it,
// so a caller never knows where it draws.
//
// Coordinates are logical and pass through the mapping (map mode, window and viewport origin and
// extent) to device pixels. Rectangles and ellipses exclude their right and bottom edge; lines
// exclude their last point. Brush origin and clip rectangles given to IntersectClipRect and
// ExcludeClipRect follow the usual rules: the brush origin is in device pixels, clip rectangles
// are logical and are mapped when they are set.
//
// Failure: no verb throws. Drawing verbs with degenerate arguments (empty boxes, fewer points than
// the figure needs) draw what they can, usually nothing. Verbs that may be refused return false
// and then change nothing: an unsupported block-transfer operation, a null image, a RestoreDC
// level that was never saved.
//
// Playing a metafile is not a verb here: the metafile player reads the records and calls these
// verbs on any Dc, so playing into a recording or into a metafile being written records the
// individual calls.

#include "platform/DcTypes.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace quillet::platform {

class Image;
class PreparedText;

// Text bytes are characters of the selected font's character set (Windows-1252 for the fonts
// that objects store); see FontText.h.
class Dc {
public:
    virtual ~Dc() = default;

    // Selected objects; a value is realised by the Dc when it draws.
    virtual void selectPen(const Pen& pen) = 0;
    virtual void selectBrush(const Brush& brush) = 0;
    virtual void selectFont(const Font& font) = 0;
    virtual Pen pen() const = 0;
    virtual Brush brush() const = 0;
    virtual Font font() const = 0;

    // Modes. Defaults: black text, white background, opaque, CopyPen, Alternate, top-left.
    virtual void setTextColour(Rgb colour) = 0;
    virtual void setBackgroundColour(Rgb colour) = 0;
    virtual void setBackgroundMode(BackgroundMode mode) = 0;
    virtual void setRasterOp(RasterOp op) = 0;
    virtual void setFillMode(FillMode mode) = 0;
    virtual void setTextAlign(TextAlign align) = 0;
    // Extra pixels spread over the next breakCount break characters of each text output and
    // extent; (0, 0) turns justification off.
    virtual void setTextJustification(int breakExtra, int breakCount) = 0;
    // In device pixels; hatch patterns repeat every 8 pixels from here.
    virtual void setBrushOrigin(Point device) = 0;

    // Mapping. The window and viewport extents count only in the Isotropic and Anisotropic
    // modes (Isotropic shrinks one viewport extent to keep units square); the fixed modes take
    // their scale from the device resolution with y growing upward.
    virtual void setMapMode(MapMode mode) = 0;
    virtual void setWindowOrigin(Point origin) = 0;
    virtual void setWindowExtent(Size extent) = 0;
    virtual void setViewportOrigin(Point origin) = 0;
    virtual void setViewportExtent(Size extent) = 0;
    virtual MapMode mapMode() const = 0;
    virtual Point windowOrigin() const = 0;
    virtual Size windowExtent() const = 0;
    virtual Point viewportOrigin() const = 0;
    virtual Size viewportExtent() const = 0;
    virtual Point logicalToDevice(Point logical) const = 0;
    virtual Point deviceToLogical(Point device) const = 0;
    // Device resolution, for the fixed map modes and for callers that size things in inches.
    virtual Size pixelsPerInch() const = 0;

    // Clipping, in logical coordinates mapped when set; a Dc starts unclipped (but for any limit
    // its owner gave it, such as the area being repainted).
    virtual void intersectClipRect(const Rect& rect) = 0;
    virtual void excludeClipRect(const Rect& rect) = 0;
    // Region clipping, as metafiles select it. fixClipBound makes the clip in effect a bound that
    // later clipping stays within; selectClipRegion replaces the clip within that bound by the
    // union of rects (logical, mapped now; no rects hide everything), or with nullptr returns to
    // the bound; offsetClip moves the clip within the bound by a logical distance (nothing when
    // there is none). The bound is saved and restored with the rest of the state; a Dc starts
    // with none.
    virtual void fixClipBound() = 0;
    virtual void selectClipRegion(const std::vector<Rect>* rects) = 0;
    virtual void offsetClip(Point by) = 0;

    // Save the whole state (objects, modes, mapping, clip, current position); returns the new
    // level (1 for the first save), or 0 when refused (saves nested absurdly deep).
    // restoreState(level) returns to the state saved at that level and drops the later saves; a
    // negative level counts back from the newest (-1 = the last save).
    virtual int saveState() = 0;
    virtual bool restoreState(int level) = 0;

    // Lines, with the pen; the current position moves to the end point.
    virtual void moveTo(Point p) = 0;
    virtual void lineTo(Point p) = 0;
    virtual Point currentPosition() const = 0;
    virtual void polyline(std::span<const Point> points) = 0;

    // Closed figures: outline with the pen, interior with the brush. An inside-frame pen wider
    // than one pixel stays inside the box.
    virtual void rectangle(const Rect& box) = 0;
    virtual void roundRect(const Rect& box, Size corner) = 0;
    virtual void ellipse(const Rect& box) = 0;
    // Counterclockwise as seen on the device (whatever the mapping) from the radial through start
    // to the radial through end, about the box's centre; equal radials give the whole ellipse.
    virtual void arc(const Rect& box, Point start, Point end) = 0;
    virtual void pie(const Rect& box, Point start, Point end) = 0;
    virtual void chord(const Rect& box, Point start, Point end) = 0;
    virtual void polygon(std::span<const Point> points) = 0;
    // counts[i] points of points form polygon i; counts that overrun points end the call.
    virtual void polyPolygon(std::span<const Point> points, std::span<const int> counts) = 0;

    // Text at the reference point given by the alignment, in the text colour, over the
    // background colour in opaque mode.
    virtual void textOut(Point p, std::string_view text) = 0;
    // advances, when not empty, gives the distance from each character to the next.
    virtual void extTextOut(Point p, TextOptions options, const Rect* rect, std::string_view text,
                            std::span<const int> advances) = 0;
    // Text drawn often (the lines of text objects): prepareText keeps text drawn once in the
    // selected font, for preparedTextOut to draw again as textOut(p, text) would. A Dc that
    // keeps nothing (preparesText false) gives null; preparedTextOut with null, or with a
    // prepared text of other bytes or another font, is textOut.
    virtual bool preparesText() const { return false; }
    virtual std::shared_ptr<const PreparedText> prepareText(std::string_view) { return nullptr; }
    virtual void preparedTextOut(Point p, std::string_view text, const PreparedText*) { textOut(p, text); }
    // Logical width and height of text in the selected font, with the justification in effect.
    virtual Size textExtent(std::string_view text) = 0;
    virtual TextMetrics textMetrics() = 0;

    // Blocks: ignore the pen; FillRect takes its own brush and no raster operation.
    virtual void fillRect(const Rect& rect, const Brush& brush) = 0;
    virtual void invertRect(const Rect& rect) = 0;
    // Blackness, Whiteness, PatCopy, PatInvert, DstInvert or any other of the 256 ternary
    // operations that needs no source (TernaryRop.h), with the selected brush as the pattern.
    virtual bool patBlt(const Rect& rect, BlitOp op) = 0;
    // Fills with the selected brush the pixels reached from p (logical) through neighbours
    // left, right, up and down: while they are not colour (border, FloodFill), or while they are
    // colour (surface, ExtFloodFill's surface mode). False, drawing nothing, when p is outside
    // the clip or where a Dc cannot read its pixels.
    virtual bool floodFill(Point p, Rgb colour, bool surface) = 0;
    // Copies source (sx, sy, sw, sh) into the destination x, y, w, h (logical), stretching; a
    // negative width or height on either side mirrors along that axis. SrcCopy, SrcPaint,
    // SrcAnd, SrcInvert, NotSrcCopy and, where the Dc can, any other ternary operation (the
    // raster Dc does them all).
    virtual bool stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                            Size sourceSize, BlitOp op) = 0;
};

} // namespace quillet::platform
