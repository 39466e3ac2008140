/*
 * Walks a drawing and writes its record, its used style entries and its objects through a
 * JsonWriter. Symbols hold object lists of their own, so the object writers call each other to
 * follow the nesting. Stored text goes out as UTF-8, since the writer copies bytes from 0x80 up
 * unchanged. The member writer expects an object to be open already, which lets a library dump
 * place each symbol's drawing inside a larger text. When the writer has failed, the object walk
 * stops early but still closes what it opened.
 */
#include "app/DocumentJson.h"

#include "app/JsonWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/Windows1252.h"

namespace quillet::app {

using namespace quillet::model;

namespace {

// Paths are UTF-8 on this platform; bytes that are not valid UTF-8 are shown as Windows-1252.
bool IsValidUtf8(std::string_view s) {
    // The index i stands on a lead byte at the start of each round, and n is the number of
    // continuation bytes that lead byte asks for. A continuation byte in lead position, 0x80 to
    // 0xBF, matches no branch and is refused.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        if (c < 0x80) {
            n = 0;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            n = 1;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            n = 3;
        } else {
            return false;
        }
        // Here i + n is the index of the sequence's last byte, so a sequence cut off by the end of
        // the text is refused before the loop below could read past it. A lone 0xC3 gives 0 + 1 >=
        // 1.
        if (i + n >= s.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += n + 1;
    }
    return true;
}

} // namespace

// The choice is made for the whole name, not byte by byte: one bad sequence makes all of it
// Windows-1252. For the bytes 63 61 66 E9, the E9 asks for two more bytes that are not there, so
// the name is converted and reads "café".
std::string PathText(const FixedText128& field) {
    const std::string raw = FixedTextString(field);
    return IsValidUtf8(raw) ? raw : Windows1252ToUtf8(raw);
}

namespace {

void WriteRect(JsonWriter& json, std::string_view key, const Rect& r) {
    json.beginObject(key);
    json.number("left", r.left);
    json.number("top", r.top);
    json.number("right", r.right);
    json.number("bottom", r.bottom);
    json.endObject();
}

void WritePoint(JsonWriter& json, std::string_view key, const Point& p) {
    json.beginObject(key);
    json.number("x", p.x);
    json.number("y", p.y);
    json.endObject();
}

// Takes a pointer and a count so that both the two ends of a line and the stored points of a point
// list can be passed. The points get an empty key because array elements have no name.
void WritePoints(JsonWriter& json, const Point* points, std::size_t n) {
    json.beginArray("points");
    for (std::size_t i = 0; i < n; ++i) {
        WritePoint(json, {}, points[i]);
    }
    json.endArray();
}

// Declared ahead because WriteObject needs it for the children of a symbol, while it calls
// WriteObject for each element. The recursion goes as deep as the symbols are nested.
void WriteObjects(JsonWriter& json, std::string_view key, const ObjectList& list);

void WriteObject(JsonWriter& json, const DrawObject& o) {
    json.beginObject();
    json.string("type", ObjectTypeName(o.type));
    json.number("typeCode", static_cast<std::uint16_t>(o.type));
    json.number("fill", o.fill);
    json.number("lineEndings", o.lineEndings);
    json.number("pen", o.pen);
    json.number("group", o.group);
    json.number("selected", o.selected);
    // The lambda is compiled once for each geometry type, and if constexpr drops the branches of
    // the other types; with a plain if, members such as g.children would not compile for the rest.
    // A geometry that matches no branch gets only its box.
    VisitGeometry(o, [&](const auto& g) {
        using G = std::decay_t<decltype(g)>;
        WriteRect(json, "box", ObjectBounds(o));
        if constexpr (std::is_same_v<G, LineGeometry>) {
            const Point ends[2] = {g.p1, g.p2};
            WritePoints(json, ends, 2);
        }
        if constexpr (std::is_same_v<G, TextGeometry>) {
            json.string("text", Windows1252ToUtf8(g.text));
        } else if constexpr (std::is_same_v<G, ArcGeometry>) {
            WritePoint(json, "start", g.start);
            WritePoint(json, "end", g.end);
        } else if constexpr (std::is_same_v<G, PointListGeometry>) {
            WritePoints(json, g.points.data(), g.points.size());
        } else if constexpr (std::is_same_v<G, BitmapGeometry>) {
            // Only the bitmap's measures are written, not its pixels; a metafile likewise shows
            // its byte count in place of its records. This keeps the dump readable and its size
            // independent of the picture data.
            json.number("width", g.bitmap.width);
            json.number("height", g.bitmap.height);
            json.number("planes", g.bitmap.planes);
            json.number("bitsPerPixel", g.bitmap.bitsPerPixel);
            json.number("widthBytes", g.bitmap.widthBytes);
        } else if constexpr (std::is_same_v<G, MetafileGeometry>) {
            json.number("mappingMode", g.picture.mappingMode);
            json.number("xExt", g.picture.xExt);
            json.number("yExt", g.picture.yExt);
            json.number("byteCount", static_cast<std::int64_t>(g.picture.bits.size()));
        } else if constexpr (std::is_same_v<G, SymbolGeometry>) {
            WriteRect(json, "layoutBox", g.layoutBox);
            WriteRect(json, "naturalBox", g.naturalBox);
            json.number("linked", g.linked);
            json.string("libraryPath", PathText(g.libraryPath));
            json.string("symbolNumber", PathText(g.symbolNumber));
            json.number("orientation", g.orientation);
            // An empty list still gives an empty "children" array, so the member is present for
            // each symbol.
            WriteObjects(json, "children", g.children);
        }
    });
    json.endObject();
}

void WriteObjects(JsonWriter& json, std::string_view key, const ObjectList& list) {
    json.beginArray(key);
    for (const DrawObject& o : list) {
        // Tested before each object at each level, so a refusal deep inside nested symbols ends
        // the outer lists too. The array is still closed after the break, because the writer's
        // stack of open containers must stay paired.
        if (json.failed()) {
            break; // the output is gone; walking on would only waste time
        }
        WriteObject(json, o);
    }
    json.endArray();
}

void WriteRecord(JsonWriter& json, const DrawingDocument& d) {
    json.beginObject("record");
    json.number("formatTag", d.formatTag);
    json.number("modified", d.modified);
    json.number("rulerShown", d.rulerShown);
    json.number("gridShown", d.gridShown);
    json.number("snapToGrid", d.snapToGrid);
    json.number("visibleWidth", d.visibleWidth);
    json.number("visibleHeight", d.visibleHeight);
    json.number("originX", d.originX);
    json.number("originY", d.originY);
    json.number("selectionState", static_cast<std::int16_t>(d.selectionState));
    json.number("currentLineEndings", d.currentLineEndings);
    json.number("currentFill", d.currentFill);
    json.number("currentPen", d.currentPen);
    json.beginObject("currentFont");
    json.string("faceName", Windows1252ToUtf8(FaceNameString(d.currentFont.faceName)));
    json.number("pointSize", d.currentFont.pointSize);
    json.number("styleBits", d.currentFont.styleBits);
    json.number("pitchAndFamily", d.currentFont.pitchAndFamily);
    json.number("charSet", d.currentFont.charSet);
    json.endObject();
    json.endObject();
}

void WriteStyles(JsonWriter& json, const DrawingDocument& d) {
    json.beginArray("fonts");
    for (std::size_t i = 0; i < d.fontTable.size(); ++i) {
        const FontEntry& e = d.fontTable[i];
        // Unused slots are skipped but do not shift the index: with slots 0 and 2 in use, the
        // fonts are written with indexes 0 and 2. Fonts count from 0, unlike the brushes and pens
        // below.
        if (!e.inUse()) {
            continue;
        }
        json.beginObject();
        json.number("index", static_cast<std::int64_t>(i));
        json.string("faceName", Windows1252ToUtf8(FaceNameString(e.faceName)));
        json.number("pointSize", e.pointSize);
        json.number("styleBits", e.styleBits);
        json.number("pitchAndFamily", e.pitchAndFamily);
        json.number("charSet", e.charSet);
        json.number("useCount", e.useCount);
        json.endObject();
    }
    json.endArray();
    // Brush and pen entries share their layout but for two words; indexes are 1-based.
    auto colourEntries = [&json](std::string_view key, const auto& table, const char* first,
                                 const char* second, auto firstOf, auto secondOf) {
        json.beginArray(key);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const auto& e = table[i];
            if (!e.inUse) {
                continue;
            }
            json.beginObject();
            // The first slot is written as 1, and gaps left by unused slots show here as well.
            json.number("index", static_cast<std::int64_t>(i + 1));
            json.number("red", e.red);
            json.number("green", e.green);
            json.number("blue", e.blue);
            json.number(first, firstOf(e));
            json.number(second, secondOf(e));
            json.number("useCount", e.useCount);
            json.endObject();
        }
        json.endArray();
    };
    // The two differing words are passed as a member name and a small function that fetches the
    // value, so one loop serves both entry types.
    colourEntries(
        "brushes", d.brushTable, "hatch", "transparent", [](const BrushEntry& e) { return e.hatch; },
        [](const BrushEntry& e) { return e.transparent; });
    colourEntries(
        "pens", d.penTable, "dash", "width", [](const PenEntry& e) { return e.dash; },
        [](const PenEntry& e) { return e.width; });
}

} // namespace

// Opens no object of its own: the caller must have one open and must close it afterwards. The
// members come out as record, fonts, brushes, pens and objects.
void WriteDrawingMembers(const DrawingDocument& document, JsonWriter& json) {
    WriteRecord(json, document);
    WriteStyles(json, document);
    WriteObjects(json, "objects", document.objects);
}

// The "kind" member comes first, so a consumer can tell a drawing from a library before reading
// on. The call to finish is needed because a writer with a sink may still hold the last piece of
// text.
bool WriteDocumentJson(const DrawingDocument& document, JsonWriter& json) {
    json.beginObject();
    json.string("kind", "drawing");
    WriteDrawingMembers(document, json);
    json.endObject();
    return json.finish();
}

// A writer without a sink cannot fail, so the result is not looked at. The text is copied out
// before the writer goes away.
std::string DocumentJson(const DrawingDocument& document) {
    JsonWriter json;
    WriteDocumentJson(document, json);
    return json.text();
}

} // namespace quillet::app
