#pragma once
// The Dc that writes a standard Windows metafile (the clipboard's picture, WMF export): every
// verb becomes the record of the same call, and finish() hands back the bytes.
//
//   MetafileDc dc;                  // set the mapping the picture needs, then draw through Dc
//   dc.setMapMode(MapMode::Anisotropic);
//   dc.setWindowExtent({w, h});
//   ...RenderObject(context, dc, ...)...
//   auto bytes = dc.finish();       // the header, the records and the end record, or an error
//
// Pens, brushes and fonts are created into the metafile's object table when a figure or text
// first needs them, selected, and the object they replace deleted once nothing (the selection
// or a saved state) refers to it any more; selecting a value already in force writes nothing.
// Modes are written when they change. FillRect becomes a brush of its own and a pattern
// transfer; InvertRect a destination-inverting transfer; StretchBlt a device-independent bitmap
// transfer with a 24-bit bitmap. The brush origin has no record and is not written.
//
// Text is measured as a raster Dc of the same resolution measures it, so a layout recorded here
// is the one drawn on the screen.
//
// Failure: the format holds 16-bit coordinates and counts and 32-bit sizes. A coordinate, count
// or text length beyond them, or a recording growing past maxBytes, ends the recording: later
// verbs write nothing and finish() returns the message. Nothing is ever written wrong.

#include "model/Expected.h"
#include "platform/BasicDc.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet::platform {

enum class MetaRecord : std::uint16_t;
struct RealisedFont;

// The largest metafile the 32-bit word counts of its header can describe.
inline constexpr std::uint64_t kMaxMetafileBytes = std::uint64_t{0xFFFFFFFF} * 2;

class MetafileDc final : public BasicDc {
public:
    explicit MetafileDc(Size pixelsPerInch = {96, 96}, std::uint64_t maxBytes = kMaxMetafileBytes);

    // The finished metafile, or why it could not be recorded. Ends the recording: later verbs
    // write nothing, and a second call returns the same bytes or error.
    model::Expected<std::vector<std::uint8_t>, std::string> finish();

    void setTextColour(Rgb colour) override;
    void setBackgroundColour(Rgb colour) override;
    void setBackgroundMode(BackgroundMode mode) override;
    void setRasterOp(RasterOp op) override;
    void setFillMode(FillMode mode) override;
    void setTextAlign(TextAlign align) override;
    void setTextJustification(int breakExtra, int breakCount) override;
    void setMapMode(MapMode mode) override;
    void setWindowOrigin(Point origin) override;
    void setWindowExtent(Size extent) override;
    void setViewportOrigin(Point origin) override;
    void setViewportExtent(Size extent) override;
    void intersectClipRect(const Rect& rect) override;
    void excludeClipRect(const Rect& rect) override;
    // The bound belongs to whoever plays the metafile, so fixing it writes nothing. A region is
    // written as a region object selected and deleted at once; returning to the bound selects
    // the index no object can hold.
    void fixClipBound() override {}
    void selectClipRegion(const std::vector<Rect>* rects) override;
    void offsetClip(Point by) override;
    int saveState() override;
    bool restoreState(int level) override;

    void moveTo(Point p) override;
    void lineTo(Point p) override;
    void polyline(std::span<const Point> points) override;
    void rectangle(const Rect& box) override;
    void roundRect(const Rect& box, Size corner) override;
    void ellipse(const Rect& box) override;
    void arc(const Rect& box, Point start, Point end) override;
    void pie(const Rect& box, Point start, Point end) override;
    void chord(const Rect& box, Point start, Point end) override;
    void polygon(std::span<const Point> points) override;
    void polyPolygon(std::span<const Point> points, std::span<const int> counts) override;
    void textOut(Point p, std::string_view text) override;
    void extTextOut(Point p, TextOptions options, const Rect* rect, std::string_view text,
                    std::span<const int> advances) override;
    Size textExtent(std::string_view text) override;
    TextMetrics textMetrics() override;
    void fillRect(const Rect& rect, const Brush& brush) override;
    void invertRect(const Rect& rect) override;
    bool patBlt(const Rect& rect, BlitOp op) override;
    bool floodFill(Point p, Rgb colour, bool surface) override;
    bool stretchBlt(Point destination, Size destinationSize, const Image& source, Point sourceOrigin,
                    Size sourceSize, BlitOp op) override;

private:
    // One record being written: its parameters are added in the order they are stored.
    class Record;
    friend class Record;

    bool recording() const { return !m_error && !m_finished; }
    void fail(std::string message);
    // Whether every value fits a 16-bit parameter; records the failure when not.
    bool fits(std::initializer_list<int> values);
    bool fitsText(std::string_view text);
    void simple(MetaRecord function, std::initializer_list<int> parameters);
    void colour(MetaRecord function, Rgb colour);
    void box(MetaRecord function, const Rect& box);
    void points(MetaRecord function, std::span<const Point> points);

    // The object table: how many references (the selection, saved states, a creator still
    // using it) each slot has; a slot with none has been deleted and is free again, and a new
    // object takes the lowest free slot, as a player fills the table.
    enum Kind { PenKind, BrushKind, FontKind, KindCount };
    struct Selection {
        int slot[KindCount] = {-1, -1, -1}; // -1: the playing device's own default
    };
    // Each creates the object into a slot holding one reference, the caller's; -1 on failure.
    int createPen(const Pen& pen);
    int createBrush(const Brush& brush);
    int createFont(const Font& font);
    void writePatternBrush(const BrushPattern& pattern);
    int takeSlot();
    // Selects slot for kind, handing it the caller's reference, and releases the one replaced.
    void select(Kind kind, int slot);
    void release(int slot);
    // Makes the selection in the metafile hold the Dc's pen and brush (figures), brush (block
    // transfers) or font (text).
    void syncPen();
    void syncBrush();
    void syncFont();
    const RealisedFont& measuringFont() const;

    void onSave() override;
    void onRestore(std::size_t depth) override { m_restoredDepth = depth; }

    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_maxBytes;
    std::uint32_t m_largestRecordWords = 0;
    std::optional<std::string> m_error;
    bool m_finished = false;
    std::vector<int> m_slotReferences;
    Selection m_selected;
    std::optional<Pen> m_pen; // the values selected in the metafile; none: the device default
    std::optional<Brush> m_brush;
    std::optional<Font> m_font;
    struct Saved {
        Selection selection;
        std::optional<Pen> pen;
        std::optional<Brush> brush;
        std::optional<Font> font;
    };
    std::vector<Saved> m_saved;
    std::size_t m_restoredDepth = 0;
    std::optional<std::vector<std::uint8_t>> m_result;
};

} // namespace quillet::platform
