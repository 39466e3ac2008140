#pragma once
// Inside the metafile player: the state of one playing, shared by the record families
// (MetafilePlayer.cpp: framing, modes, mapping and saves; MetafileObjects.cpp: the object table;
// MetafileDrawing.cpp: figures, text and bitmaps). Not for use outside the player.

#include "model/ByteReader.h"
#include "platform/MetafilePlayer.h"
#include "platform/MetafileRecords.h"

#include <QImage>

#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace quillet::platform::metafile {

// A palette: its colours (0xRRGGBB), which the bitmaps that index a palette pick from once it is
// selected.
struct PaletteObject {
    std::vector<std::uint32_t> colours;
};
// A region: the union of its rectangles, in logical coordinates.
struct RegionObject {
    std::vector<Rect> rects;
};
using TableEntry = std::variant<std::monostate, Pen, Brush, Font, PaletteObject, RegionObject>;

enum class Outcome { Played, Skipped };

// Parameter readers in record order (the arguments of a call are stored last first).
Point ReadYX(model::ByteReader& in);
Point ReadXY(model::ByteReader& in);
Rect ReadBox(model::ByteReader& in); // bottom, right, top, left
Rgb ReadColour(model::ByteReader& in);

class Playback {
public:
    Playback(Dc& dc, const PlayLimits& limits, std::size_t objectCount);

    // Plays one record. record is the whole record; in covers exactly it, is based at its offset
    // and stands after its size and function. A failure recorded in in means playing stops there.
    Outcome play(std::uint16_t function, std::span<const std::uint8_t> record, model::ByteReader& in,
                 std::uint32_t words);
    // Closes the saves the metafile left open.
    void finish();
    // Whether a comment carried an enhanced metafile, and whether any record drew.
    bool carriesEnhanced() const { return m_carriesEnhanced; }
    bool drew() const { return m_drew; }

private:
    Outcome dispatch(std::uint16_t function, std::span<const std::uint8_t> record, model::ByteReader& in,
                     std::uint32_t words);
    // Modes, mapping, saves and clipping.
    Outcome escape(model::ByteReader& in);
    Outcome setMapMode(model::ByteReader& in);
    Outcome setBackgroundMode(model::ByteReader& in);
    Outcome setRasterOp(model::ByteReader& in);
    Outcome setFillMode(model::ByteReader& in);
    Outcome scaleExtent(model::ByteReader& in, bool viewport);
    Outcome offsetOrigin(model::ByteReader& in, bool viewport);
    Outcome saveDc();
    Outcome restoreDc(model::ByteReader& in);

    // The object table (MetafileObjects.cpp).
    Outcome createPen(model::ByteReader& in);
    Outcome createBrush(model::ByteReader& in);
    Outcome createFont(model::ByteReader& in);
    Outcome createDibPatternBrush(model::ByteReader& in);
    Outcome createPatternBrush(model::ByteReader& in);
    Outcome createPalette(model::ByteReader& in);
    Outcome selectPalette(model::ByteReader& in);
    Outcome selectObject(model::ByteReader& in);
    Outcome deleteObject(model::ByteReader& in);
    Outcome create(TableEntry entry, model::ByteReader& in);
    // The entry at the index read next, or nullptr (with the failure recorded in in).
    TableEntry* entryAt(model::ByteReader& in);

    // Regions and clipping to them (MetafileRegions.cpp).
    Outcome createRegion(model::ByteReader& in);
    Outcome selectClipRegion(model::ByteReader& in);
    Outcome offsetClipRegion(model::ByteReader& in);
    // FillRegion, PaintRegion, InvertRegion and FrameRegion.
    Outcome drawRegion(MetaRecord function, model::ByteReader& in);
    // The region at the index read next, or nullptr (the failure recorded in in when the index is
    // out of the table or empty; none when it holds another kind of object).
    const RegionObject* regionAt(model::ByteReader& in);
    // Counts a use of region against the limit of points; false (with the failure recorded) past it.
    bool chargeRegion(model::ByteReader& in, const RegionObject& region);
    // Reads the scans of a region into rects, within the limit of points.
    bool readScans(model::ByteReader& in, std::size_t scans, std::vector<Rect>& rects);

    // Figures and text (MetafileDrawing.cpp).
    Outcome arcFamily(MetaRecord function, model::ByteReader& in);
    Outcome polyPoints(MetaRecord function, model::ByteReader& in);
    Outcome polyPolygon(model::ByteReader& in);
    // Before the metafile selects a font of its own, text is in the device's default font at its
    // own size, whatever font the Dc held and however the mapping scales.
    void selectDefaultFontOnce();
    // The advances of text with the character extra in effect: each character's own width and
    // the extra on its first byte; empty when there is no extra.
    std::vector<int> charExtraAdvances(std::string_view text);
    Outcome textOut(model::ByteReader& in);
    Outcome extTextOut(model::ByteReader& in);
    Outcome patBlt(model::ByteReader& in);
    Outcome setPixel(model::ByteReader& in);
    Outcome setDibToDevice(model::ByteReader& in);
    // FloodFill (to a border) and ExtFloodFill (either way).
    Outcome floodFill(MetaRecord function, model::ByteReader& in);
    // Bitmap transfers; words tells the source-less forms apart.
    Outcome bitmapTransfer(MetaRecord function, model::ByteReader& in, std::uint32_t words);
    Outcome drawBitmap(model::ByteReader& in, const QImage& image, Point destination, Size destinationSize,
                       Point source, Size sourceSize, std::uint32_t operation);
    // Reads count points, within the limit of points in all.
    bool readPoints(model::ByteReader& in, std::size_t count, std::vector<Point>& out);
    // Counts pixels against the limit; false (with the failure recorded) past it.
    bool chargePixels(model::ByteReader& in, std::int64_t pixels);
    // The bytes of the current record from in's position on.
    std::span<const std::uint8_t> rest(const model::ByteReader& in) const {
        return m_record.subspan(in.position());
    }
    // A pattern brush of image, its pixels charged against the limit (hollow past it); with
    // zeroColour, a two-colour pattern whose pixels of that colour are its 0s.
    Brush patternBrush(model::ByteReader& in, const QImage& image, std::optional<std::uint32_t> zeroColour);
    // The colours of the selected palette, for bitmaps that index it; empty for the default.
    std::span<const std::uint32_t> paletteColours() const { return m_palette; }

    Dc& m_dc;
    PlayLimits m_limits;
    std::span<const std::uint8_t> m_record;
    std::vector<TableEntry> m_objects;
    std::vector<std::uint32_t> m_palette; // the selected palette's colours; empty: the default
    // The empty slots of m_objects as a min-heap, so a create takes the lowest one without
    // scanning the table.
    std::vector<std::uint32_t> m_freeSlots;
    std::size_t m_points = 0;
    std::int64_t m_pixels = 0;
    int m_saveBase = 0;        // the Dc's save level before the metafile's first open save
    int m_openSaves = 0;       // saves made by the metafile and not yet restored
    bool m_fontChosen = false; // a font was selected by the metafile or for it
    bool m_carriesEnhanced = false;
    bool m_drew = false;
    int m_charExtra = 0;  // logical units after every character (SetTextCharExtra)
    int m_breakExtra = 0; // the justification handed to the Dc, in device pixels
    int m_breakCount = 0;
};

} // namespace quillet::platform::metafile
