/*
 * Checks that drawings share realised pens, brushes and fonts, and that the platform objects
 * behind them are destroyed once their last user is gone. A FindOrAdd call returns an index into
 * the document's own table; the slot array beside that table leads to an entry in the shared
 * tables, which holds the realised handle. Adding or unlinking an object does not itself change
 * the counts: a Reclaim call recounts and frees what has no user, and a Rebuild call gives table
 * entries working slots again. The fake realiser records requests and faulty destroys, so the
 * tests can compare exact pixel sizes, counts and lifetimes.
 */
#include "model/StyleTables.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/SharedStyles.h"
#include "support/FakeRealiser.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quillet::model {

// Readable failure messages for the realiser requests (internal linkage: other tests may print them
// their own way).
static void PrintTo(const PenRequest& r, std::ostream* os) {
    *os << "pen{" << r.pixelWidth << " px, style " << static_cast<int>(r.style) << ", rgb " << int{r.red}
        << "," << int{r.green} << "," << int{r.blue} << "}";
}
// The int{} conversions make the byte-wide colour parts print as numbers; streamed as they are,
// they would come out as characters.
static void PrintTo(const BrushRequest& r, std::ostream* os) {
    *os << "brush{kind " << static_cast<int>(r.kind) << ", rgb " << int{r.red} << "," << int{r.green} << ","
        << int{r.blue} << "}";
}
static void PrintTo(const FontRequest& r, std::ostream* os) {
    *os << "font{\"" << r.faceName << "\" h " << r.height << " w " << r.weight << " i" << r.italic << " u"
        << r.underline << " s" << r.strikeout << " q" << static_cast<int>(r.quality) << " cs "
        << int{r.charSet} << " pf " << int{r.pitchAndFamily} << "}";
}

namespace {

using testing::FakeRealiser;
using Kind = FakeRealiser::Kind;

// The reference is taken before the move because the local pointer is empty afterwards, while the
// object itself stays where it is. Fill and pen are table indexes that start at 1, with 0 for no
// entry, except that a Text keeps its font index, which starts at 0, in the pen word.
DrawObject& AddObject(ObjectList& list, ObjectType type, std::uint16_t fill, std::uint16_t pen) {
    auto object = MakeObject(type);
    object->fill = fill;
    object->pen = pen;
    DrawObject& added = *object;
    list.pushFront(std::move(object));
    return added;
}

ObjectList& Children(DrawObject& symbol) {
    return symbol.as<SymbolGeometry>().children;
}

// An ASSERT cannot be used here since the function returns a value, so a missing index is reported
// and the test runs on with 0xFFFF. That lies beyond the 256 entries of a table, so the lookups
// treat it as out of range.
std::uint16_t Must(std::optional<std::uint16_t> index) {
    EXPECT_TRUE(index.has_value());
    return index.value_or(0xFFFF);
}

// The leak and double-destroy checks below rely on the fake noticing misuse.
TEST(FakeRealiserTest, ReportsEveryUnsoundDestroy) {
    // Three of the four destroys are unsound: the pen a second time, a brush handle passed as a
    // font, and handle 0. The wrong-kind destroy leaves the brush alive, hence one live brush at
    // the end. A create that fails is still recorded as a request but not counted as created.
    FakeRealiser realiser;
    const RealisedHandle pen = realiser.createPen(PenRequest{});
    const RealisedHandle brush = realiser.createBrush(BrushRequest{});
    EXPECT_NE(pen, 0u);
    EXPECT_NE(pen, brush);
    realiser.destroyPen(pen);
    realiser.destroyPen(pen);
    realiser.destroyFont(brush);
    realiser.destroyBrush(0);
    EXPECT_EQ(realiser.faults().size(), 3u);
    EXPECT_EQ(realiser.live(Kind::Pen), 0);
    EXPECT_EQ(realiser.live(Kind::Brush), 1);
    realiser.failCreates = true;
    EXPECT_EQ(realiser.createFont(FontRequest{}), 0u);
    EXPECT_EQ(realiser.fontRequests.size(), 1u);
    EXPECT_EQ(realiser.created(Kind::Font), 0);
}

// Every test ends by destroying its documents and the shared tables; by then every platform object
// must have been destroyed exactly once.
class StyleTablesTest : public ::testing::Test {
protected:
    // The documents go first because they were built on the shared tables, and the tables go
    // before the realiser is asked for its faults, since their own handles must be destroyed by
    // then too. Checking earlier would count objects that are still rightly alive.
    void TearDown() override {
        documents.clear();
        shared.reset();
        EXPECT_EQ(realiser.faults(), std::vector<std::string>{});
        EXPECT_EQ(realiser.liveCount(), 0);
    }

    // Registration puts the document in the list of open documents, whose uses are summed in the
    // shared counts. Pass false for a document that is still outside that list. The returned
    // reference stays valid when more documents are added, because the vector holds pointers and
    // not the documents themselves.
    DrawingDocument& NewDocument(bool registered = true) {
        documents.push_back(NewDrawingDocument(*shared));
        if (registered) {
            shared->openDocuments.add(*documents.back());
        }
        return *documents.back();
    }

    // The document leaves the open list before it is destroyed; the other way round, the list
    // would for a moment refer to a dead document.
    void Close(DrawingDocument& document) {
        shared->openDocuments.remove(document);
        std::erase_if(documents, [&](const auto& d) { return d.get() == &document; });
    }

    // The order of these members matters: the realiser is built first and destroyed last, so the
    // shared tables and the documents can use it for their whole life. At 96 pixels per inch, one
    // pixel is 15 logical units, which the expected widths below rely on.
    FakeRealiser realiser;
    std::unique_ptr<SharedStyles> shared = std::make_unique<SharedStyles>(realiser, 96);
    std::vector<std::unique_ptr<DrawingDocument>> documents;
};

TEST_F(StyleTablesTest, ObjectsWithOneFillShareOneEntryAndOneRealisedBrush) {
    DrawingDocument& a = NewDocument();
    const std::uint16_t b = Must(FindOrAddBrush(a, 0, 2, 10, 20, 30));
    EXPECT_EQ(Must(FindOrAddBrush(a, 0, 2, 10, 20, 30)), b);
    AddObject(a.objects, ObjectType::Rectangle, b, 0);
    AddObject(a.objects, ObjectType::Rectangle, b, 0);
    ReclaimBrushes(a);

    // Index 0 is kept for the transparent fill, so brush 1 sits in brushTable[0]. The second
    // FindOrAddBrush call found that entry instead of filling brushTable[1].
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a.brushTable[0].useCount, 2);
    EXPECT_EQ(a.brushTable[1].inUse, 0);
    // The hollow brush and this one.
    ASSERT_EQ(realiser.brushRequests.size(), 2u);
    EXPECT_EQ(realiser.brushRequests[1], (BrushRequest{BrushKind::Cross, 10, 20, 30}));
    EXPECT_EQ(realiser.brushOf(BrushHandle(a, b)), &realiser.brushRequests[1]);
    ASSERT_NE(SharedBrushEntry(a, b), nullptr);
    EXPECT_EQ(SharedBrushEntry(a, b)->useCount, 2);

    // Another drawing with the same fill uses the same shared brush; the count sums both.
    DrawingDocument& c = NewDocument();
    const std::uint16_t cb = Must(FindOrAddBrush(c, 0, 2, 10, 20, 30));
    AddObject(c.objects, ObjectType::Circle, cb, 0);
    ReclaimBrushes(c);
    // The two documents have separate tables, yet both slots name the same shared brush, so no
    // third request is made. Its count is the two rectangles of the first drawing plus the circle
    // of the second.
    EXPECT_EQ(c.brushSlots[cb - 1], a.brushSlots[b - 1]);
    EXPECT_EQ(realiser.brushRequests.size(), 2u);
    EXPECT_EQ(SharedBrushEntry(c, cb)->useCount, 3);
}

TEST_F(StyleTablesTest, TransparentBrushIsIndexZeroAndChangesNothing) {
    DrawingDocument& d = NewDocument();
    Must(FindOrAddBrush(d, 0, 0, 1, 2, 3));
    const auto table = d.brushTable;
    const auto slots = d.brushSlots;
    const auto sharedEntry = shared->brushes[0].entry;

    // A non-zero second argument gives index 0 before the tables matter: the first call carries
    // values that already have an entry, the second a colour and hatch that would otherwise need a
    // new one.
    EXPECT_EQ(FindOrAddBrush(d, 1, 0, 1, 2, 3), std::optional<std::uint16_t>(0));
    EXPECT_EQ(FindOrAddBrush(d, 1, 4, 9, 9, 9), std::optional<std::uint16_t>(0));
    EXPECT_EQ(d.brushTable, table);
    EXPECT_EQ(d.brushSlots, slots);
    EXPECT_EQ(shared->brushes[0].entry, sharedEntry);
    EXPECT_EQ(shared->brushes[1].entry, BrushEntry{});
    EXPECT_EQ(realiser.brushRequests.size(), 2u);
    // Brush 0 leaves the interior unpainted.
    EXPECT_EQ(BrushHandle(d, 0), shared->hollowBrush);
    EXPECT_EQ(realiser.brushOf(shared->hollowBrush)->kind, BrushKind::Hollow);
}

TEST_F(StyleTablesTest, HatchValuesSelectBrushKinds) {
    // Hatches 1 to 6 choose the patterned brushes. The rows for 7 and for the largest word show
    // that values beyond those fall back to solid, just as 0 does, with the colour kept.
    const struct {
        std::uint16_t hatch;
        BrushKind kind;
    } cases[] = {
        {0, BrushKind::Solid},         {1, BrushKind::BackDiagonal},    {2, BrushKind::Cross},
        {3, BrushKind::DiagonalCross}, {4, BrushKind::ForwardDiagonal}, {5, BrushKind::Horizontal},
        {6, BrushKind::Vertical},      {7, BrushKind::Solid},           {0xFFFF, BrushKind::Solid},
    };
    DrawingDocument& d = NewDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE("hatch " + std::to_string(c.hatch));
        const std::uint16_t b = Must(FindOrAddBrush(d, 0, c.hatch, 200, 100, 50));
        const BrushRequest* request = realiser.brushOf(BrushHandle(d, b));
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(*request, (BrushRequest{c.kind, 200, 100, 50}));
    }
}

TEST(StyleRealisation, PenPixelWidthAndDash) {
    // The expected pixels are width * ppi / 1440, cut to a whole number and raised to at least 1.
    // So 29 at 96 ppi is 1.93 and gives 1, while 14 is 0.93 and is raised to 1. A dash survives
    // only on a pen one pixel wide. The widest row needs more than 16 bits on the way: 65535 * 96
    // is 6291360, which divided by 1440 gives 4369.
    const struct {
        const char* name;
        int ppi;
        std::uint16_t width;
        std::uint16_t dash;
        int pixels;
        PenStyle style;
    } cases[] = {
        {"14 LU at 96 ppi is 1 px and keeps its dash", 96, 14, 1, 1, PenStyle::Dash},
        {"45 LU at 96 ppi is 3 px and solid", 96, 45, 1, 3, PenStyle::InsideFrame},
        {"width 0 is the thinnest line", 96, 0, 2, 1, PenStyle::Dot},
        {"15 LU at 96 ppi is exactly 1 px", 96, 15, 3, 1, PenStyle::DashDot},
        {"29 LU at 96 ppi truncates to 1 px", 96, 29, 4, 1, PenStyle::DashDotDot},
        {"30 LU at 96 ppi is 2 px, dash dropped", 96, 30, 4, 2, PenStyle::InsideFrame},
        {"solid one pixel", 96, 14, 0, 1, PenStyle::InsideFrame},
        {"unknown dash draws solid", 96, 14, 5, 1, PenStyle::InsideFrame},
        {"widest pen does not overflow", 96, 65535, 1, 4369, PenStyle::InsideFrame},
        {"24 LU at 120 ppi is 2 px", 120, 24, 1, 2, PenStyle::InsideFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeRealiser realiser;
        {
            // The inner block destroys the document and then the shared tables while the realiser
            // lives on, so the live count after it also covers the handles those tables own.
            SharedStyles shared(realiser, c.ppi);
            auto d = NewDrawingDocument(shared);
            const std::uint16_t p = Must(FindOrAddPen(*d, c.dash, c.width, 255, 128, 0));
            const PenRequest* request = realiser.penOf(PenHandle(*d, p));
            ASSERT_NE(request, nullptr);
            EXPECT_EQ(*request, (PenRequest{c.pixels, c.style, 255, 128, 0}));
            // PenWidth returns the width in logical units as it was given, not the pixel width of
            // the realised pen: 45 here, where the request says 3.
            EXPECT_EQ(PenWidth(*d, p), c.width);
        }
        EXPECT_EQ(realiser.liveCount(), 0);
    }
}

TEST(StyleRealisation, FontHeightWeightAndAttributes) {
    // Heights are size * ppi / 72, cut to a whole number: 10 points at 96 ppi is 13.33 and gives
    // 13, 8 points is 10.67 and gives 10. Only the three lowest attributes besides bold reach the
    // request; higher style bits leave it plain.
    const struct {
        const char* name;
        int ppi;
        std::uint16_t size;
        std::uint16_t style;
        bool draft;
        int height;
        int weight;
        bool italic, underline, strikeout;
    } cases[] = {
        {"10 pt at 96 ppi is 13 px", 96, 10, 0, false, 13, 400, false, false, false},
        {"bold", 96, 12, kFontBold, false, 16, 700, false, false, false},
        {"italic, underline, strikeout", 96, 8, kFontItalic | kFontUnderline | kFontStrikeout, false, 10, 400,
         true, true, true},
        {"bits above strikeout mean nothing", 96, 10, 0xFFF0, false, 13, 400, false, false, false},
        {"draft quality", 96, 10, 0, true, 13, 400, false, false, false},
        {"72 pt at 120 ppi", 120, 72, 0, false, 120, 400, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeRealiser realiser;
        {
            SharedStyles shared(realiser, c.ppi);
            // The quality option has to be set before the font is added, because FindOrAddFont
            // realises a new font at once and the option is read at that moment.
            shared.draftQuality = c.draft;
            auto d = NewDrawingDocument(shared);
            const std::uint16_t f = Must(FindOrAddFont(*d, "Helv", c.size, c.style, 0x0122, 0x01FF));
            const FontRequest* request = realiser.fontOf(FontHandle(*d, f));
            ASSERT_NE(request, nullptr);
            FontRequest expected;
            expected.faceName = "Helv";
            expected.height = c.height;
            expected.weight = c.weight;
            expected.italic = c.italic;
            expected.underline = c.underline;
            expected.strikeout = c.strikeout;
            expected.quality = c.draft ? FontQuality::Draft : FontQuality::Proof;
            // The arguments were 0x0122 and 0x01FF, wider than the request's fields, and just the
            // low byte of each is passed on.
            expected.charSet = 0xFF;
            expected.pitchAndFamily = 0x22;
            EXPECT_EQ(*request, expected);
        }
        EXPECT_EQ(realiser.liveCount(), 0);
    }
}

TEST_F(StyleTablesTest, FontIdentityIsExactFaceSizeAndStyle) {
    DrawingDocument& d = NewDocument();
    EXPECT_EQ(FindOrAddFont(d, "Helv", 10, 0, 0x22, 0), std::optional<std::uint16_t>(0));
    EXPECT_EQ(FindOrAddFont(d, "Helv", 10, kFontBold, 0x22, 0), std::optional<std::uint16_t>(1));
    EXPECT_EQ(FindOrAddFont(d, "HELV", 10, 0, 0x22, 0), std::optional<std::uint16_t>(2));
    EXPECT_EQ(FindOrAddFont(d, "Helv", 12, 0, 0x22, 0), std::optional<std::uint16_t>(3));
    // Pitch-and-family and character set take no part; the first entry keeps its values.
    EXPECT_EQ(FindOrAddFont(d, "Helv", 10, 0, 0x31, 2), std::optional<std::uint16_t>(0));
    EXPECT_EQ(d.fontTable[0].pitchAndFamily, 0x22);
    EXPECT_EQ(d.fontTable[0].charSet, 0);
    EXPECT_EQ(realiser.fontRequests.size(), 4u);
    // An empty name cannot name a font (it marks a free entry).
    EXPECT_EQ(FindOrAddFont(d, "", 10, 0, 0, 0), std::nullopt);
    // A name too long for the field is stored cut to 31 bytes and found again by the same name.
    const std::string longName(40, 'x');
    // The lookup has to compare the cut name as well. If it compared all 40 characters with the 31
    // stored, it would find no match and add another entry on each call.
    const std::uint16_t f = Must(FindOrAddFont(d, longName, 10, 0, 0, 0));
    EXPECT_EQ(FindOrAddFont(d, longName, 10, 0, 0, 0), std::optional<std::uint16_t>(f));
    EXPECT_EQ(FaceNameString(d.fontTable[f].faceName), std::string(31, 'x'));

    // Another drawing finds the shared font by the same rule.
    DrawingDocument& e = NewDocument();
    EXPECT_EQ(FindOrAddFont(e, "HELV", 10, 0, 0, 0), std::optional<std::uint16_t>(0));
    // The second document numbers its fonts from 0 again, but that entry leads to the slot the
    // first document made for its third font. The fifth request was for the long name, so this
    // lookup added none.
    EXPECT_EQ(e.fontSlots[0], d.fontSlots[2]);
    EXPECT_EQ(realiser.fontRequests.size(), 5u);
}

TEST_F(StyleTablesTest, PenIdentityIsColourDashAndWidth) {
    DrawingDocument& d = NewDocument();
    // Identity uses the logical width, not the pixels: widths 13 and 14 are both one pixel at 96
    // ppi, yet get separate entries. Merging them would lose one of the widths that PenWidth
    // reports and that output at a finer resolution starts from.
    const std::uint16_t base = Must(FindOrAddPen(d, 1, 14, 10, 20, 30));
    const struct {
        const char* name;
        std::uint16_t dash, width;
        std::uint8_t r, g, b;
        std::uint16_t index;
    } cases[] = {
        {"same values", 1, 14, 10, 20, 30, base}, {"other red", 1, 14, 11, 20, 30, 2},
        {"other green", 1, 14, 10, 21, 30, 3},    {"other blue", 1, 14, 10, 20, 31, 4},
        {"other dash", 2, 14, 10, 20, 30, 5},     {"other width, same pixels", 1, 13, 10, 20, 30, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindOrAddPen(d, c.dash, c.width, c.r, c.g, c.b), std::optional<std::uint16_t>(c.index));
    }
    // The default pen and six shared pens.
    EXPECT_EQ(realiser.penRequests.size(), 7u);
}

TEST_F(StyleTablesTest, UnusedEntryIsFreedAtNextReclaimUnlessCurrent) {
    for (const bool current : {false, true}) {
        SCOPED_TRACE(current ? "current pen" : "not current");
        DrawingDocument& d = NewDocument();
        const std::uint16_t p = Must(FindOrAddPen(d, 0, 30, 255, 0, 0));
        // The slot and handle are noted now because, once the entry is freed, the document no
        // longer leads to them; PenHandle then answers with the default pen.
        const std::uint16_t slot = d.penSlots[p - 1];
        const RealisedHandle pen = PenHandle(d, p);
        DrawObject& line = AddObject(d.objects, ObjectType::Line, 0, p);
        ReclaimPens(d);
        EXPECT_EQ(d.penTable[p - 1].useCount, 1);

        // Unlinking leaves the counts as they are; the reclaim below finds no line using the pen.
        // When it is the current pen, that alone counts as one use, so the entry, its shared slot
        // and the handle all stay.
        d.objects.unlink(line);
        d.currentPen = current ? p : 0;
        ReclaimPens(d);
        if (current) {
            EXPECT_EQ(d.penTable[p - 1].inUse, 1);
            EXPECT_EQ(shared->pens[slot].entry.useCount, 1);
            EXPECT_EQ(PenHandle(d, p), pen);
        } else {
            EXPECT_EQ(d.penTable[p - 1], PenEntry{});
            EXPECT_EQ(shared->pens[slot].entry, PenEntry{});
            EXPECT_FALSE(realiser.isLive(pen));
            EXPECT_EQ(PenHandle(d, p), shared->defaultPen);
        }
        // Closing here keeps the passes apart, since a document left open would go on taking part
        // in the shared counts of the next one.
        Close(d);
    }
}

TEST_F(StyleTablesTest, CurrentFillSurvivesWithoutUsers) {
    DrawingDocument& d = NewDocument();
    d.currentFill = Must(FindOrAddBrush(d, 0, 0, 0, 0, 255));
    const std::uint16_t other = Must(FindOrAddBrush(d, 0, 0, 255, 0, 0));
    ReclaimBrushes(d);
    EXPECT_EQ(d.brushTable[d.currentFill - 1].inUse, 1);
    // No object uses either brush. The current fill counts as a user in its own right, hence 1,
    // while the other brush has nothing to hold it and is cleared.
    EXPECT_EQ(SharedBrushEntry(d, d.currentFill)->useCount, 1);
    EXPECT_EQ(d.brushTable[other - 1], BrushEntry{});
    EXPECT_EQ(realiser.live(Kind::Brush), 2); // hollow and the current fill
}

TEST_F(StyleTablesTest, ClosingOneOfTwoDrawingsKeepsTheSharedPen) {
    DrawingDocument& a = NewDocument();
    DrawingDocument& b = NewDocument();
    const std::uint16_t pa = Must(FindOrAddPen(a, 1, 14, 0, 0, 255));
    const std::uint16_t pb = Must(FindOrAddPen(b, 1, 14, 0, 0, 255));
    const std::uint16_t slot = a.penSlots[pa - 1];
    EXPECT_EQ(b.penSlots[pb - 1], slot);
    const RealisedHandle pen = shared->pens[slot].screenPen;
    DrawObject& line = AddObject(a.objects, ObjectType::Line, 0, pa);
    AddObject(b.objects, ObjectType::Polygon, 0, pb);
    ReclaimPens(a);
    ReclaimPens(b);
    EXPECT_EQ(shared->pens[slot].entry.useCount, 2);

    Close(b);
    // The recount covers the drawings still open, so the sum falls from two to one and the handle
    // must be the same as before. Destroying it with the closed drawing would leave the line in
    // the first one with a dead pen.
    ReclaimPens(a);
    EXPECT_EQ(shared->pens[slot].entry.useCount, 1);
    EXPECT_TRUE(realiser.isLive(pen));
    EXPECT_EQ(PenHandle(a, pa), pen);

    a.objects.unlink(line);
    ReclaimPens(a);
    EXPECT_FALSE(realiser.isLive(pen));
}

// A document that is not registered (being read, or a symbol not yet shown) keeps what it uses.
TEST_F(StyleTablesTest, ReclaimInUnregisteredDocumentKeepsItsOwnStyles) {
    DrawingDocument& d = NewDocument(false);
    const std::uint16_t f = Must(FindOrAddFont(d, "Courier", 10, 0, 0, 0));
    const std::uint16_t p = Must(FindOrAddPen(d, 0, 0, 0, 0, 0));
    // The Text uses font 0 and the Line pen 1. A recount over the list of open documents alone
    // would miss both, find no users and destroy them, so a reclaim has to include the document it
    // is called for.
    AddObject(d.objects, ObjectType::Text, 0, f);
    AddObject(d.objects, ObjectType::Line, 0, p);
    ReclaimFonts(d);
    ReclaimPens(d);
    ASSERT_NE(SharedFontEntry(d, f), nullptr);
    ASSERT_NE(SharedPenEntry(d, p), nullptr);
    EXPECT_EQ(SharedFontEntry(d, f)->useCount, 1);
    EXPECT_EQ(SharedPenEntry(d, p)->useCount, 1);
    EXPECT_TRUE(realiser.isLive(FontHandle(d, f)));
    EXPECT_TRUE(realiser.isLive(PenHandle(d, p)));
}

TEST_F(StyleTablesTest, ReclaimCountsSymbolChildrenAndTextFontsApart) {
    DrawingDocument& d = NewDocument();
    const std::uint16_t helv = Must(FindOrAddFont(d, "Helv", 10, 0, 0, 0));
    const std::uint16_t arial = Must(FindOrAddFont(d, "Arial", 12, 0, 0, 0));
    const std::uint16_t pen = Must(FindOrAddPen(d, 0, 30, 0, 0, 0));
    const std::uint16_t fill = Must(FindOrAddBrush(d, 0, 0, 9, 9, 9));
    ASSERT_EQ(arial, pen); // a Text's pen word names a font, so it must not count for pen 1

    AddObject(d.objects, ObjectType::Text, 0, arial);
    DrawObject& outer = AddObject(d.objects, ObjectType::Symbol, 0, 0);
    AddObject(Children(outer), ObjectType::Rectangle, fill, pen);
    DrawObject& inner = AddObject(Children(outer), ObjectType::Symbol, 0, 0);
    AddObject(Children(inner), ObjectType::Text, 0, helv);
    AddObject(Children(inner), ObjectType::Arc, fill, pen);
    ReclaimFonts(d);
    ReclaimPens(d);
    ReclaimBrushes(d);

    // The walk goes into symbols within symbols. Pen 1 is used by the rectangle in the outer
    // symbol and the arc in the inner one; counting the Text whose font index is also 1 would give
    // three. The symbols have index 0 and add nothing.
    EXPECT_EQ(d.fontTable[helv].useCount, 1);
    EXPECT_EQ(d.fontTable[arial].useCount, 1);
    EXPECT_EQ(d.penTable[pen - 1].useCount, 2);
    EXPECT_EQ(d.brushTable[fill - 1].useCount, 2);
    EXPECT_EQ(SharedPenEntry(d, pen)->useCount, 2);
}

TEST_F(StyleTablesTest, FullDocumentTableRefusesWithoutOverwriting) {
    DrawingDocument& d = NewDocument();
    // Each pass changes one identity value, so all 256 entries differ. Pens and brushes come back
    // as 1 to 256, fonts as 0 to 255.
    for (std::uint16_t i = 0; i < 256; ++i) {
        ASSERT_EQ(FindOrAddPen(d, 0, i, 0, 0, 0), std::optional<std::uint16_t>(i + 1));
        ASSERT_EQ(FindOrAddBrush(d, 0, 0, static_cast<std::uint8_t>(i), 0, 0),
                  std::optional<std::uint16_t>(i + 1));
        ASSERT_EQ(FindOrAddFont(d, "Helv", i, 0, 0, 0), std::optional<std::uint16_t>(i));
    }
    // These are copies, so a refused add that overwrote an entry or a slot would show as a
    // difference below. The request count shows that nothing was realised for a style that got no
    // place.
    const auto pens = d.penTable;
    const auto penSlots = d.penSlots;
    const auto brushes = d.brushTable;
    const auto fonts = d.fontTable;
    const std::size_t requests =
        realiser.penRequests.size() + realiser.brushRequests.size() + realiser.fontRequests.size();

    EXPECT_EQ(FindOrAddPen(d, 0, 256, 0, 0, 0), std::nullopt);
    EXPECT_EQ(FindOrAddBrush(d, 0, 1, 0, 0, 0), std::nullopt);
    EXPECT_EQ(FindOrAddFont(d, "Helv", 256, 0, 0, 0), std::nullopt);
    EXPECT_EQ(d.penTable, pens);
    EXPECT_EQ(d.penSlots, penSlots);
    EXPECT_EQ(d.brushTable, brushes);
    EXPECT_EQ(d.fontTable, fonts);
    EXPECT_EQ(realiser.penRequests.size() + realiser.brushRequests.size() + realiser.fontRequests.size(),
              requests);
    // Styles already in the table are still found.
    EXPECT_EQ(FindOrAddPen(d, 0, 255, 0, 0, 0), std::optional<std::uint16_t>(256));
}

TEST_F(StyleTablesTest, FullSharedTableLeavesTheEntryUnrealisedUntilRoomIsFound) {
    DrawingDocument& a = NewDocument();
    std::vector<DrawObject*> lines;
    // Widths 0 to 255 take the shared slots in order, so width 5 is in slot 5. The lines give each
    // pen a user, without which the reclaim below would empty the shared table again.
    for (std::uint16_t i = 0; i < 256; ++i) {
        lines.push_back(&AddObject(a.objects, ObjectType::Line, 0, Must(FindOrAddPen(a, 0, i, 0, 0, 0))));
    }
    ReclaimPens(a);

    DrawingDocument& b = NewDocument();
    const std::size_t requests = realiser.penRequests.size();
    // The document still has room, so the new pen gets an entry but no shared slot, and it draws
    // with the default pen. PenWidth is 0 because it reads through the missing shared entry. Width
    // 7 already has a slot and is shared even though the table is full.
    const std::uint16_t fresh = Must(FindOrAddPen(b, 0, 1000, 1, 2, 3));
    const std::uint16_t existing = Must(FindOrAddPen(b, 0, 7, 0, 0, 0));
    EXPECT_EQ(b.penSlots[fresh - 1], kNoSlot);
    EXPECT_EQ(b.penSlots[existing - 1], a.penSlots[7]);
    EXPECT_EQ(realiser.penRequests.size(), requests);
    EXPECT_EQ(PenHandle(b, fresh), shared->defaultPen);
    EXPECT_EQ(SharedPenEntry(b, fresh), nullptr);
    EXPECT_EQ(PenWidth(b, fresh), 0);
    AddObject(b.objects, ObjectType::Line, 0, fresh);
    AddObject(b.objects, ObjectType::Line, 0, existing);
    ReclaimPens(b);
    EXPECT_EQ(b.penTable[fresh - 1].useCount, 1);

    // The first drawing stops using width 5 (slot 5); a rebuild of the second then realises there.
    a.objects.unlink(*lines[5]);
    // The slot becomes free in this reclaim, not in the unlink, so it has to come before the
    // rebuild. The new pen then lands in slot 5 with 1000 * 96 / 1440 = 66 pixels.
    ReclaimPens(a);
    RebuildPens(b);
    EXPECT_EQ(b.penSlots[fresh - 1], 5);
    EXPECT_EQ(*realiser.penOf(PenHandle(b, fresh)), (PenRequest{66, PenStyle::InsideFrame, 1, 2, 3}));
    EXPECT_EQ(PenWidth(b, fresh), 1000);
}

// Object indexes, slot words and current styles all come from files.
TEST_F(StyleTablesTest, OutOfRangeIndexesAndSlotsAreIgnored) {
    DrawingDocument& d = NewDocument();
    const std::uint16_t pen = Must(FindOrAddPen(d, 0, 0, 0, 0, 0));
    const std::uint16_t fill = Must(FindOrAddBrush(d, 0, 0, 0, 0, 0));
    AddObject(d.objects, ObjectType::Rectangle, fill, pen);
    ReclaimPens(d);
    ReclaimBrushes(d);
    // These entries are in use but their slots lead nowhere: 999 and 300 lie past the 256 shared
    // slots, and kNoSlot names none. The lookups must check the slot as well as the index.
    d.penTable[1] = PenEntry{1, 1, 1, 1, 0, 0, 0};
    d.penSlots[1] = 999;
    d.brushTable[1] = BrushEntry{1, 1, 1, 1, 0, 0, 0};
    d.brushSlots[1] = kNoSlot;
    d.fontTable[0] = FontEntry{MakeFaceName("Helv"), 0, 0, 10, 0, 0};
    d.fontSlots[0] = 300;
    d.currentFill = 500;
    d.currentPen = 0xFFFF;
    AddObject(d.objects, ObjectType::Rectangle, 300, 999);
    // Index 257 is the nearest wrong one: with indexes from 1, it would read element 256, just
    // past the end of the table.
    AddObject(d.objects, ObjectType::Rectangle, 257, 257);
    AddObject(d.objects, ObjectType::Polygon, 2, 2);
    AddObject(d.objects, ObjectType::Text, 0, 400);
    AddObject(d.objects, ObjectType::Text, 0, 0);

    ReclaimFonts(d);
    ReclaimPens(d);
    ReclaimBrushes(d);
    // The Polygon counts in the document's second entry although its slot is bad, and the Text
    // with pen word 0 counts for font 0. The shared counts stay at 1, so no odd index or slot has
    // spilled into a neighbour.
    EXPECT_EQ(d.penTable[1].useCount, 1);
    EXPECT_EQ(d.fontTable[0].useCount, 1);
    EXPECT_EQ(SharedPenEntry(d, pen)->useCount, 1);
    EXPECT_EQ(SharedBrushEntry(d, fill)->useCount, 1);

    // The fallback depends on the kind: a pen lookup gives the default pen, a brush lookup the
    // hollow brush, and a font lookup 0, which callers have to expect.
    EXPECT_EQ(PenHandle(d, 999), shared->defaultPen);
    EXPECT_EQ(PenHandle(d, 257), shared->defaultPen);
    EXPECT_EQ(PenHandle(d, 2), shared->defaultPen);
    EXPECT_EQ(BrushHandle(d, 300), shared->hollowBrush);
    EXPECT_EQ(BrushHandle(d, 2), shared->hollowBrush);
    EXPECT_EQ(FontHandle(d, 400), 0u);
    EXPECT_EQ(FontHandle(d, 0), 0u);
    EXPECT_EQ(FontHandle(d, 255), 0u);
    EXPECT_EQ(SharedPenEntry(d, 2), nullptr);
    EXPECT_EQ(SharedBrushEntry(d, 0xFFFF), nullptr);
    EXPECT_EQ(SharedFontEntry(d, 0), nullptr);
    EXPECT_EQ(PenWidth(d, 999), 0);

    // A rebuild gives the odd entries real slots.
    RebuildStyles(d);
    EXPECT_NE(FontHandle(d, 0), 0u);
    EXPECT_NE(PenHandle(d, 2), shared->defaultPen);
}

TEST_F(StyleTablesTest, RebuildRealisesStaleTablesOfARead) {
    // A drawing as a read leaves it: entries from the file, slots of another session.
    DrawingDocument& d = NewDocument(false);
    d.currentFont = CurrentFont{MakeFaceName("Times"), 14, kFontBold, 0x12, 0};
    d.fontTable[0] = FontEntry{MakeFaceName("Arial"), 0x22, 0, 12, kFontBold, 5};
    d.fontSlots[0] = 77;
    // With no NUL in its 32 bytes, the name can be read only by stopping at the field's end. It is
    // realised as 31 characters, the longest name the field can hold with its terminator.
    d.fontTable[1].faceName.fill('A'); // 32 bytes, no NUL
    d.fontTable[1].pointSize = 10;
    d.fontSlots[1] = 3;
    d.penTable[0] = PenEntry{1, 0, 0, 255, 1, 14, 9};
    d.penTable[1] = d.penTable[0]; // a duplicate, as only a damaged file has
    d.penSlots[0] = 5;
    d.penSlots[1] = 9;
    d.brushTable[0] = BrushEntry{1, 0, 255, 0, 3, 0, 1};
    d.brushTable[1] = BrushEntry{1, 1, 1, 1, 0, 0, 1}; // used by no object
    d.brushSlots[0] = 12;
    AddObject(d.objects, ObjectType::Text, 0, 0);
    AddObject(d.objects, ObjectType::Text, 0, 1);
    AddObject(d.objects, ObjectType::Line, 0, 1);
    AddObject(d.objects, ObjectType::Line, 0, 2);
    AddObject(d.objects, ObjectType::Rectangle, 1, 1);
    RebuildStyles(d);

    FontRequest arial;
    arial.faceName = "Arial";
    arial.height = 16;
    arial.weight = 700;
    arial.pitchAndFamily = 0x22;
    ASSERT_NE(realiser.fontOf(FontHandle(d, 0)), nullptr);
    EXPECT_EQ(*realiser.fontOf(FontHandle(d, 0)), arial);
    ASSERT_NE(realiser.fontOf(FontHandle(d, 1)), nullptr);
    EXPECT_EQ(realiser.fontOf(FontHandle(d, 1))->faceName, std::string(31, 'A'));
    EXPECT_EQ(FaceNameString(d.fontTable[2].faceName), ""); // found itself, nothing added
    EXPECT_EQ(*realiser.penOf(PenHandle(d, 1)), (PenRequest{1, PenStyle::Dash, 0, 0, 255}));
    EXPECT_EQ(d.penSlots[1], d.penSlots[0]);
    // Both entries of the duplicate pen lead to one shared slot, so its count adds the lines using
    // pens 1 and 2 and the rectangle using pen 1. The stored count of 9 plays no part.
    EXPECT_EQ(SharedPenEntry(d, 1)->useCount, 3);
    EXPECT_EQ(*realiser.brushOf(BrushHandle(d, 1)), (BrushRequest{BrushKind::DiagonalCross, 0, 255, 0}));
    // The file's use count of 1 does not save this brush, because the rebuild counts the objects
    // afresh and finds none that use it.
    EXPECT_EQ(d.brushTable[1], BrushEntry{});
    // A drawing with fonts keeps the current font it was saved with.
    EXPECT_EQ(d.currentFont, (CurrentFont{MakeFaceName("Times"), 14, kFontBold, 0x12, 0}));
}

TEST_F(StyleTablesTest, RebuildOfAnEmptyFontTableResetsTheCurrentFontToHelv10) {
    DrawingDocument& d = NewDocument();
    EXPECT_EQ(d.currentFont.pointSize, 8);
    d.currentFont = CurrentFont{MakeFaceName("Times"), 14, kFontItalic, 0x31, 2};
    RebuildFonts(d);
    // The face, size, style and character set are reset, but the pitch-and-family value 0x31
    // stays. No font is realised by this.
    EXPECT_EQ(d.currentFont, (CurrentFont{MakeFaceName("Helv"), 10, 0, 0x31, 0}));
    EXPECT_EQ(realiser.fontRequests.size(), 0u);
}

TEST_F(StyleTablesTest, OutputVariantsAreMadeAtTheOutputResolution) {
    DrawingDocument& d = NewDocument();
    const std::uint16_t thin = Must(FindOrAddPen(d, 1, 14, 0, 0, 0));
    const std::uint16_t wide = Must(FindOrAddPen(d, 0, 45, 0, 0, 0));
    const std::uint16_t font = Must(FindOrAddFont(d, "Helv", 10, 0, 0, 0));
    const std::uint16_t fill = Must(FindOrAddBrush(d, 0, 0, 1, 1, 1));
    const RealisedHandle screenThin = PenHandle(d, thin);
    const RealisedHandle screenFont = FontHandle(d, font);
    const RealisedHandle brush = BrushHandle(d, fill);

    // The resolution and the draft option are set before the Create calls, which read them. The
    // output mode then makes the lookups choose between the screen and the output handle.
    d.outputPixelsPerInchY = 300;
    shared->draftQuality = true; // the print job's draft option
    CreateOutputPens(d);
    CreateOutputFonts(d);
    d.outputMode = 1;
    // At 300 ppi, 14 units is 2.92 and gives 2 pixels, so the pen that was dashed on screen is
    // solid here; 45 units is 9.375 and gives 9. A 10 point font is 41.67 and gives 41.
    EXPECT_EQ(*realiser.penOf(PenHandle(d, thin)), (PenRequest{2, PenStyle::InsideFrame, 0, 0, 0}));
    EXPECT_EQ(*realiser.penOf(PenHandle(d, wide)), (PenRequest{9, PenStyle::InsideFrame, 0, 0, 0}));
    EXPECT_EQ(realiser.fontOf(FontHandle(d, font))->height, 41);
    EXPECT_EQ(realiser.fontOf(FontHandle(d, font))->quality, FontQuality::Draft);
    EXPECT_EQ(PenHandle(d, 0), shared->defaultPen);
    EXPECT_EQ(BrushHandle(d, fill), brush);
    d.outputMode = 0;
    EXPECT_EQ(PenHandle(d, thin), screenThin);
    EXPECT_EQ(FontHandle(d, font), screenFont);

    // Making them again replaces the old ones.
    d.outputMode = 1;
    const RealisedHandle firstOutput = PenHandle(d, thin);
    CreateOutputPens(d);
    EXPECT_FALSE(realiser.isLive(firstOutput));
    EXPECT_EQ(realiser.live(Kind::Pen), 5); // default, two screen, two output

    DeleteOutputPens(*shared);
    DeleteOutputFonts(*shared);
    // The output mode is still on, so the lookups give 0 and do not fall back to the screen
    // handles, which are still alive.
    EXPECT_EQ(PenHandle(d, thin), 0u);
    EXPECT_EQ(FontHandle(d, font), 0u);
    EXPECT_EQ(realiser.live(Kind::Pen), 3);
    EXPECT_EQ(realiser.live(Kind::Font), 1);

    // A reclaim that frees a slot takes its output variant with it.
    CreateOutputPens(d);
    CreateOutputFonts(d);
    // No object uses these styles, so the reclaim frees their slots, and both variants of each
    // must go. What remains is the default pen.
    ReclaimPens(d);
    ReclaimFonts(d);
    EXPECT_EQ(realiser.live(Kind::Pen), 1);
    EXPECT_EQ(realiser.live(Kind::Font), 0);
}

TEST_F(StyleTablesTest, ClearSharedFontsEmptiesEveryFaceAndDestroysItsFonts) {
    DrawingDocument& d = NewDocument();
    Must(FindOrAddFont(d, "Helv", 10, 0, 0, 0));
    Must(FindOrAddFont(d, "Courier", 12, 0, 0, 0));
    d.outputPixelsPerInchY = 300;
    CreateOutputFonts(d);
    ClearSharedFonts(*shared);
    for (const SharedFontSlot& slot : shared->fonts) {
        EXPECT_EQ(slot.entry.faceName[0], '\0');
    }
    // Four fonts were made, a screen and an output variant for each of two faces, and none is
    // left. The document is still open, so TearDown also proves that closing it does not destroy
    // them a second time.
    EXPECT_EQ(realiser.created(Kind::Font), 4);
    EXPECT_EQ(realiser.live(Kind::Font), 0);
}

} // namespace
} // namespace quillet::model
