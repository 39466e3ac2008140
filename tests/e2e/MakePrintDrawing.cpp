// Writes the drawing the print run prints: one object of every type where the run can find it.
// At 96 pixels per inch a pixel is 15 LogicalUnits; the page's top-left corner is the origin.
//   the red rectangle:    pixels [96, 288] × [96, 192], solid red, the thinnest black pen
//   the hatched rectangle: pixels [96, 288] × [240, 336], blue horizontal hatch on white
//   the text:             "Printed by Quillet" at pixel (336, 96)
// usage: make_print_drawing OUT.qlp
#include "platform/MetafileBuilder.h"

#include "model/ByteWriter.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "model/StyleRealiser.h"
#include "model/StyleTables.h"

#include <fstream>
#include <iostream>

using namespace quillet::model;
using namespace quillet::testing;

namespace {

class NoRealiser final : public StyleRealiser {
public:
    RealisedHandle createPen(const PenRequest&) override { return ++m_next; }
    RealisedHandle createBrush(const BrushRequest&) override { return ++m_next; }
    RealisedHandle createFont(const FontRequest&) override { return ++m_next; }
    void destroyPen(RealisedHandle) override {}
    void destroyBrush(RealisedHandle) override {}
    void destroyFont(RealisedHandle) override {}

private:
    RealisedHandle m_next = 0;
};

template <class G> G& Add(DrawingDocument& d, ObjectType type) {
    return CreateObject(d, type)->as<G>();
}

void AddPoints(DrawingDocument& d, ObjectType type, std::vector<Point> points) {
    auto& g = Add<PointListGeometry>(d, type);
    g.points = points;
    g.box = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point p : points) {
        g.box = {std::min(g.box.left, p.x), std::min(g.box.top, p.y), std::max(g.box.right, p.x),
                 std::max(g.box.bottom, p.y)};
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_print_drawing OUT.qlp\n";
        return 2;
    }
    NoRealiser realiser;
    SharedStyles shared(realiser);
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    shared.openDocuments.add(*doc);

    // Back to front: each new object goes to the front of the list.
    AddPoints(*doc, ObjectType::Polygon, {{1440, 7200}, {2880, 7200}, {2160, 8640}});
    AddPoints(*doc, ObjectType::Segment, {{3600, 7200}, {4320, 8640}, {5040, 7200}});
    AddPoints(*doc, ObjectType::Bezier, {{5760, 7200}, {6480, 8640}, {7200, 7200}});
    AddPoints(*doc, ObjectType::OpenCurve, {{7920, 7200}, {8280, 7920}, {8640, 7200}});
    AddPoints(*doc, ObjectType::ClosedCurve, {{9360, 7200}, {10080, 7560}, {9360, 8280}});
    Add<BoxGeometry>(*doc, ObjectType::RoundedRect).box = {1440, 5760, 2880, 6840};
    Add<BoxGeometry>(*doc, ObjectType::Circle).box = {3600, 5760, 5040, 6840};
    auto& arc = Add<ArcGeometry>(*doc, ObjectType::Arc);
    arc = {{5760, 5760, 7200, 6840}, {7200, 6300}, {6480, 5760}};
    auto& pie = Add<ArcGeometry>(*doc, ObjectType::Pie);
    pie = {{7920, 5760, 9360, 6840}, {9360, 6300}, {8640, 5760}};
    DrawObject& line = *CreateObject(*doc, ObjectType::Line);
    line.as<LineGeometry>() = {{1440, 9360}, {5040, 9360}};
    line.lineEndings = 8;

    // A 2 × 2 bitmap, 24 bits a pixel, rows of 6 bytes padded to 8.
    auto& bitmap = Add<BitmapGeometry>(*doc, ObjectType::Bitmap);
    bitmap.box = {5760, 9000, 6480, 9720};
    bitmap.bitmap.width = 2;
    bitmap.bitmap.height = 2;
    bitmap.bitmap.widthBytes = 8;
    bitmap.bitmap.planes = 1;
    bitmap.bitmap.bitsPerPixel = 24;
    bitmap.bitmap.bits = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
    // A metafile picture of a filled ellipse.
    auto& picture = Add<MetafileGeometry>(*doc, ObjectType::Metafile);
    picture.box = {7200, 9000, 8640, 9720};
    picture.picture.mappingMode = 8;
    picture.picture.xExt = 100;
    picture.picture.yExt = 50;
    picture.picture.bits = MetafileBuilder(1)
                               .add(kSetWindowExt, P({50, 100}))
                               .add(kCreateBrushIndirect, Params().w(0).d(ColorRef(0, 128, 0)).w(0))
                               .add(kSelectObject, P({0}))
                               .add(kEllipse, P({50, 100, 0, 0}))
                               .bytes();
    // A symbol holding a rectangle at its own top-left corner.
    DrawObject& symbol = *CreateObject(*doc, ObjectType::Symbol);
    SymbolGeometry& sg = symbol.as<SymbolGeometry>();
    sg.box = sg.layoutBox = sg.naturalBox = {9360, 9000, 10080, 9720};
    DrawObject& child = *CreateObject(*doc, ObjectType::Rectangle);
    child.as<BoxGeometry>().box = {0, 0, 720, 720};
    sg.children.pushFront(doc->objects.unlink(child));

    DrawObject& hatched = *CreateObject(*doc, ObjectType::Rectangle);
    hatched.as<BoxGeometry>().box = {1440, 3600, 4320, 5040};
    hatched.fill = *FindOrAddBrush(*doc, 0, 5, 0, 0, 255); // hatch code 5: horizontal lines
    DrawObject& red = *CreateObject(*doc, ObjectType::Rectangle);
    red.as<BoxGeometry>().box = {1440, 1440, 4320, 2880};
    red.fill = *FindOrAddBrush(*doc, 0, 0, 255, 0, 0);
    DrawObject& text = *CreateObject(*doc, ObjectType::Text);
    text.as<TextGeometry>() = {{5040, 1440, 10800, 2160}, "Printed by Quillet"};
    text.pen = *FindOrAddFont(*doc, "Helv", 24, 0, 0x22, 0);

    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    WriteDrawing(out, *doc);
    FreeDocumentObjects(*doc);
    shared.openDocuments.remove(*doc);
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.good() ? 0 : 1;
}
