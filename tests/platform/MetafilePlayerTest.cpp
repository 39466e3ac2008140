/*
 * Feeds metafile bytes to PlayMetafile and compares the calls that a RecordingDc writes down as
 * text with the calls the records stand for. Most tests go through Play(), which gives each run a
 * fresh Dc; those that ask about the mapping or the saves keep a Dc of their own. Two outcomes are
 * kept apart: a record that cannot be used is skipped and counted, while damage or a limit stops
 * the playing and leaves the earlier calls standing. Creating and deleting objects makes no call,
 * so the object table shows only through what is selected later.
 */
#include "platform/MetafilePlayer.h"
#include "platform/MetafileBuilder.h"
#include "platform/RecordingDc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::platform {
namespace {

using namespace quillet::testing;

// result and limits are for the tests that need them. A failed play is not reported here, so a
// caller that leaves result out checks nothing but the calls.
std::vector<std::string> Play(const std::vector<std::uint8_t>& bytes, PlayResult* result = nullptr,
                              const PlayLimits& limits = {}) {
    RecordingDc dc;
    const PlayResult r = PlayMetafile(bytes, dc, limits);
    if (result != nullptr) {
        *result = r;
    }
    return dc.calls();
}

TEST(MetafilePlayer, EachRecordCallsItsVerbWithTheArgumentsInCallOrder) {
    struct Case {
        const char* name;
        std::uint16_t function;
        Params params;
        std::string expected;
    };
    // Rectangle 10 20 30 40 is stored last argument first, as 40, 30, 20, 10. PatBlt stores height
    // 20, width 10, top 4 and left 3, which the Dc gets as the edges 3 4 13 24; a width of -10
    // reaches from 3 back to -7. TextOut pads "Hello" to six bytes, and its position must be read
    // after the padding. An ExtTextOut whose flags are 0 may still store a rectangle, which must
    // not be taken for text.
    const std::vector<Case> cases = {
        {"Rectangle", kRectangle, P({40, 30, 20, 10}), "Rectangle 10 20 30 40"},
        {"Ellipse", kEllipse, P({-1, -2, -3, -4}), "Ellipse -4 -3 -2 -1"},
        {"RoundRect", kRoundRect, P({6, 5, 40, 30, 20, 10}), "RoundRect 10 20 30 40 5 6"},
        {"Arc", kArc, P({8, 7, 6, 5, 40, 30, 20, 10}), "Arc 10 20 30 40 5 6 7 8"},
        {"Pie", kPie, P({8, 7, 6, 5, 40, 30, 20, 10}), "Pie 10 20 30 40 5 6 7 8"},
        {"Chord", kChord, P({8, 7, 6, 5, 40, 30, 20, 10}), "Chord 10 20 30 40 5 6 7 8"},
        {"MoveTo", kMoveTo, P({2, 1}), "MoveTo 1 2"},
        {"LineTo", kLineTo, P({-2, 300}), "LineTo 300 -2"},
        {"Polygon", kPolygon, P({3, 0, 0, 10, 0, 5, 8}), "Polygon 3 0 0 10 0 5 8"},
        {"Polyline", kPolyline, P({2, -1, -2, 3, 4}), "Polyline 2 -1 -2 3 4"},
        {"PolyPolygon", kPolyPolygon, P({2, 3, 2, 0, 0, 1, 0, 1, 1, 5, 5, 6, 6}),
         "PolyPolygon 2 3 2 5 0 0 1 0 1 1 5 5 6 6"},
        {"TextOut odd", kTextOut, Params().w(5).text("Hello").words({9, 7}), "TextOut 7 9 \"Hello\""},
        {"TextOut even", kTextOut, Params().w(2).text("Hi").words({9, 7}), "TextOut 7 9 \"Hi\""},
        {"ExtTextOut opaque with advances", kExtTextOut,
         Params().words({6, 5, 3, 2, 1, 2, 3, 4}).text("abc").words({7, 8, 9}),
         "ExtTextOut 5 6 opaque 1 2 3 4 \"abc\" 7 8 9"},
        {"ExtTextOut plain", kExtTextOut, Params().words({6, 5, 2, 0}).text("ab"), "ExtTextOut 5 6 \"ab\""},
        {"ExtTextOut rectangle stored without the flags", kExtTextOut,
         Params().words({6, 5, 2, 0, 1, 2, 3, 4}).text("ab"), "ExtTextOut 5 6 \"ab\""},
        {"PatBlt", kPatBlt, Params().d(kPatInvert).words({20, 10, 4, 3}), "PatBlt 3 4 13 24 PatInvert"},
        {"PatBlt reaching left", kPatBlt, Params().d(kPatInvert).words({20, -10, 4, 3}),
         "PatBlt -7 4 3 24 PatInvert"},
        {"IntersectClipRect", kIntersectClipRect, P({40, 30, 20, 10}), "IntersectClipRect 10 20 30 40"},
        {"ExcludeClipRect", kExcludeClipRect, P({40, 30, 20, 10}), "ExcludeClipRect 10 20 30 40"},
        {"SetTextColor", kSetTextColor, Params().d(ColorRef(16, 32, 48)), "SetTextColor 16 32 48"},
        {"SetBkColor", kSetBkColor, Params().d(ColorRef(255, 0, 1)), "SetBkColor 255 0 1"},
        {"SetBkColor palette index", kSetBkColor, Params().d(0x01000000u | 249), "SetBkColor 255 0 0"},
        {"SetBkMode", kSetBkMode, P({1}), "SetBkMode Transparent"},
        {"SetBkMode with its reserved word", kSetBkMode, P({2, 0}), "SetBkMode Opaque"},
        {"SetROP2", kSetRop2, P({7}), "SetROP2 XorPen"},
        {"SetPolyFillMode", kSetPolyFillMode, P({2}), "SetPolyFillMode Winding"},
        {"SetTextAlign", kSetTextAlign, P({24 | 6}), "SetTextAlign Center Baseline"},
        {"SetMapMode", kSetMapMode, P({8}), "SetMapMode Anisotropic"},
        {"SetWindowOrg", kSetWindowOrg, P({20, 10}), "SetWindowOrg 10 20"},
        {"SetWindowExt", kSetWindowExt, P({20, 10}), "SetWindowExt 10 20"},
        {"SetViewportOrg", kSetViewportOrg, P({-20, -10}), "SetViewportOrg -10 -20"},
        {"SetViewportExt", kSetViewportExt, P({20, 10}), "SetViewportExt 10 20"},
        {"SaveDC", kSaveDc, {}, "SaveDC"},
        {"DibBitBlt without a source", kDibBitBlt, Params().d(kPatInvert).words({0, 0, 0, 20, 10, 4, 3}),
         "PatBlt 3 4 13 24 PatInvert"},
        {"DibStretchBlt without a source", kDibStretchBlt,
         Params().d(0x00000042).words({9, 9, 0, 0, 0, 20, 10, 4, 3}), "PatBlt 3 4 13 24 Blackness"},
    };
    for (const Case& c : cases) {
        PlayResult result;
        const auto calls = Play(MetafileBuilder().add(c.function, c.params).bytes(), &result);
        EXPECT_TRUE(result.ok()) << c.name << ": " << result.stop->toString();
        ASSERT_GE(calls.size(), 1u) << c.name;
        // Only the first call is compared: SaveDC leaves a save open, and the player closes it
        // with a restore after the last record.
        EXPECT_EQ(calls.front(), c.expected) << c.name;
    }
}

TEST(MetafilePlayer, ShapesDrawWithTheirPensAndBrushesThroughTheMapping) {
    // The origin and extent records carry y before x. The pen and the two brushes land in slots 0,
    // 1 and 2, in the order they are created, and the selections below go by those numbers.
    const auto bytes = MetafileBuilder(3)
                           .add(kSetMapMode, P({8}))
                           .add(kSetWindowOrg, P({100, 200}))
                           .add(kSetWindowExt, P({500, 1000}))
                           .add(kSetViewportOrg, P({20, 10}))
                           .add(kSetViewportExt, P({50, 200}))
                           .add(kCreatePenIndirect, Params().w(1).w(3).w(0).d(ColorRef(255, 0, 0)))
                           .add(kCreateBrushIndirect, Params().w(2).d(ColorRef(0, 0, 255)).w(4))
                           .add(kCreateBrushIndirect, Params().w(1).d(0).w(0))
                           .add(kSelectObject, P({0}))
                           .add(kSelectObject, P({1}))
                           .add(kRectangle, P({700, 1200, 200, 200}))
                           .add(kSelectObject, P({2}))
                           .add(kEllipse, P({350, 700, 250, 400}))
                           .bytes();
    RecordingDc dc;
    const PlayResult result = PlayMetafile(bytes, dc);
    ASSERT_TRUE(result.ok()) << result.stop->toString();
    // The Dc receives logical coordinates as recorded; the player leaves the mapping to it. The
    // three creates leave no trace until their slots are selected.
    const std::vector<std::string> expected = {
        "SetMapMode Anisotropic",
        "SetWindowOrg 200 100",
        "SetWindowExt 1000 500",
        "SetViewportOrg 10 20",
        "SetViewportExt 200 50",
        "SelectPen Dash 3 255 0 0",
        "SelectBrush Hatched Cross 0 0 255",
        "Rectangle 200 200 1200 700",
        "SelectBrush Hollow",
        "Ellipse 400 250 700 350",
    };
    EXPECT_EQ(dc.calls(), expected);
    // The mapping the records set: 1000 × 500 logical units onto 200 × 50 pixels from (10, 20).
    EXPECT_EQ(dc.logicalToDevice({200, 100}), (Point{10, 20}));
    // The far corner: 1000 × 200 / 1000 + 10 = 210 across, and 500 × 50 / 500 + 20 = 70 down.
    EXPECT_EQ(dc.logicalToDevice({1200, 600}), (Point{210, 70}));
    EXPECT_EQ(result.recordsPlayed, 14u); // the end record included
    EXPECT_EQ(result.recordsSkipped, 0u);
}

TEST(MetafilePlayer, ObjectsTakeTheFirstFreeSlotAndAreSelectedAndDeletedByIndex) {
    Params font;
    font.words({-16, 0, 900, 0, 700}).b(1).b(0).b(1).b(0).b(0).b(0).b(1).b(0x22);
    const std::string face = "Tms Rmn";
    // The name is put in byte by byte, so that a NUL with letters after it can follow; those
    // letters must not reach the call.
    font.bytes.insert(font.bytes.end(), face.begin(), face.end());
    font.bytes.insert(font.bytes.end(), {0, 'x', 'y', 'z', 0}); // the name stops at its NUL
    // The pen takes slot 0 and the brush slot 1. Slot 0 is deleted while the pen is still
    // selected, and the font must move into it; the last selection shows that the brush in slot 1
    // was left alone.
    const auto bytes = MetafileBuilder(2)
                           .add(kCreatePenIndirect, Params().w(6).w(2).w(0).d(ColorRef(1, 2, 3)))
                           .add(kCreateBrushIndirect, Params().w(0).d(ColorRef(4, 5, 6)).w(0))
                           .add(kSelectObject, P({1}))
                           .add(kSelectObject, P({0}))
                           .add(kDeleteObject, P({0}))
                           .add(kCreateFontIndirect, font)
                           .add(kSelectObject, P({0}))
                           .add(kSelectObject, P({1}))
                           .bytes();
    PlayResult result;
    const auto calls = Play(bytes, &result);
    ASSERT_TRUE(result.ok()) << result.stop->toString();
    const std::vector<std::string> expected = {
        "SelectBrush Solid 4 5 6",
        "SelectPen InsideFrame 2 1 2 3",
        "SelectFont \"Tms Rmn\" -16 0 900 700 italic strikeout draft",
        "SelectBrush Solid 4 5 6",
    };
    EXPECT_EQ(calls, expected);
}

TEST(MetafilePlayer, ACreateAfterDeletesTakesTheLowestFreeSlot) {
    // Slots 0 to 3 filled, then 3 and 1 freed: the next two creates land in 1, then 3.
    MetafileBuilder builder(4);
    // The blue part is the slot number, so a later selection tells whether a slot still holds its
    // first brush.
    for (int i = 0; i < 4; ++i) {
        builder.add(kCreateBrushIndirect, Params().w(0).d(ColorRef(0, 0, static_cast<std::uint8_t>(i))).w(0));
    }
    // Freed in the order 3, 1, so handing slots back in the order they were freed would put the
    // new brushes the wrong way round; 9 must be found in slot 1 and 8 in slot 3.
    const auto bytes = builder.add(kDeleteObject, P({3}))
                           .add(kDeleteObject, P({1}))
                           .add(kCreateBrushIndirect, Params().w(0).d(ColorRef(9, 0, 0)).w(0))
                           .add(kCreateBrushIndirect, Params().w(0).d(ColorRef(8, 0, 0)).w(0))
                           .add(kSelectObject, P({0}))
                           .add(kSelectObject, P({1}))
                           .add(kSelectObject, P({2}))
                           .add(kSelectObject, P({3}))
                           .bytes();
    PlayResult result;
    const auto calls = Play(bytes, &result);
    ASSERT_TRUE(result.ok()) << result.stop->toString();
    const std::vector<std::string> expected = {"SelectBrush Solid 0 0 0", "SelectBrush Solid 9 0 0",
                                               "SelectBrush Solid 0 0 2", "SelectBrush Solid 8 0 0"};
    EXPECT_EQ(calls, expected);
}

TEST(MetafilePlayer, FillingTheLargestObjectTableTakesLinearTime) {
    // 65,535 creates into a table of 65,535 slots: a scan for the free slot on every create made
    // this seconds of work on every repaint.
    constexpr int kSlots = 65535;
    MetafileBuilder builder(kSlots);
    for (int i = 0; i < kSlots; ++i) {
        builder.add(kCreateBrushIndirect, Params().w(0).d(ColorRef(1, 2, 3)).w(0));
    }
    // Index 65,534 is above the signed 16-bit range, so it must be read as unsigned; finding a
    // brush there shows that the last create was stored.
    const auto bytes = builder.add(kSelectObject, P({kSlots - 1})).bytes();
    // The clock starts after the bytes are built, so only the playing is measured.
    const auto start = std::chrono::steady_clock::now();
    PlayResult result;
    const auto calls = Play(bytes, &result);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(result.ok()) << result.stop->toString();
    EXPECT_EQ(calls, std::vector<std::string>{"SelectBrush Solid 1 2 3"});
    // Linear work is tens of milliseconds (a few hundred under the sanitizers), the scan took tens
    // of seconds; the margin is for a loaded machine.
    EXPECT_LT(std::chrono::duration<double>(elapsed).count(), 3.0);
}

TEST(MetafilePlayer, UnknownRecordsAreSkippedAndPlayingGoesOn) {
    PlayResult result;
    // A record's size word is enough to step over it, whatever its function; the rectangle after
    // the two unplayed ones must still be drawn.
    const auto calls = Play(MetafileBuilder()
                                .add(0x0999, P({1, 2, 3}))
                                .add(0x0037, P({0, 1, 0, 0})) // palette entries: not played
                                .add(kRectangle, P({4, 3, 2, 1}))
                                .bytes(),
                            &result);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(calls, std::vector<std::string>{"Rectangle 1 2 3 4"});
    EXPECT_EQ(result.recordsSkipped, 2u);
}

TEST(MetafilePlayer, EndsAtTheEndRecordAndAtTheDeclaredSize) {
    // Records after the end record, and slack after the declared size, are not played.
    const auto bytes = MetafileBuilder()
                           .add(kRectangle, P({4, 3, 2, 1}))
                           .add(kEof)
                           .add(kEllipse, P({8, 7, 6, 5}))
                           .bytes(false);
    // The ellipse lies inside the declared size, so it is the end record alone that stops it from
    // being drawn.
    EXPECT_EQ(Play(bytes), std::vector<std::string>{"Rectangle 1 2 3 4"});

    // Without an end record the header's size ends the playing: 18 bytes and a 14-byte record give
    // 16 words, and reaching that point is no failure.
    auto noEof = MetafileBuilder().add(kRectangle, P({4, 3, 2, 1})).bytes(false);
    noEof.insert(noEof.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0x12}); // slack past the header's size
    PlayResult result;
    EXPECT_EQ(Play(noEof, &result), std::vector<std::string>{"Rectangle 1 2 3 4"});
    EXPECT_TRUE(result.ok());
}

TEST(MetafilePlayer, APlaceableHeaderInFrontIsRead) {
    const auto inner = MetafileBuilder().add(kRectangle, P({4, 3, 2, 1})).bytes();
    Params placeable;
    // This header is 22 bytes long and stands before the ordinary 18, so the first record is at
    // offset 40. Its box is stored left, top, right, bottom, unlike the reversed parameters of a
    // rectangle record.
    placeable.d(0x9AC6CDD7u).w(0).words({-10, -20, 1000, 2000}).w(1440).d(0).w(0);
    std::vector<std::uint8_t> bytes = placeable.bytes;
    bytes.insert(bytes.end(), inner.begin(), inner.end());

    const auto header = ReadMetafileHeader(bytes);
    ASSERT_TRUE(header.ok()) << header.error().toString();
    ASSERT_TRUE(header.value().placeable.has_value());
    EXPECT_EQ(header.value().placeable->boundingBox, (Rect{-10, -20, 1000, 2000}));
    EXPECT_EQ(header.value().placeable->unitsPerInch, 1440);
    EXPECT_EQ(header.value().recordsOffset, 40u);
    EXPECT_EQ(Play(bytes), std::vector<std::string>{"Rectangle 1 2 3 4"});
}

TEST(MetafilePlayer, DamageStopsPlayingWhereItIsAndKeepsWhatWasDrawn) {
    struct Case {
        const char* name;
        MetafileBuilder builder;
        std::string_view messagePart;
    };
    // Returns the builder by value: add() gives a reference to a temporary, and the deduced return
    // type copies it before it goes. The rectangle is the one good call that each case must keep.
    auto start = [](int objects) { return MetafileBuilder(objects).add(kRectangle, P({4, 3, 2, 1})); };
    std::vector<Case> cases;
    // A record's own head is 3 words, so a size of 2 cannot step past it, and the size of 0 in the
    // next case would leave a reader on the same spot for ever.
    cases.push_back(
        {"size below its head", start(1).raw(2, kEllipse, P({4, 3, 2, 1})), "less than its own head"});
    cases.push_back({"size zero", start(1).raw(0, kEllipse, {}), "less than its own head"});
    // 40 words are 80 bytes; the record, the ellipse added below and the end record make up only
    // 34.
    cases.push_back({"size past the data", start(1).raw(40, kEllipse, P({4, 3, 2, 1})), "runs past the end"});
    cases.push_back({"select past the table", start(2).add(kSelectObject, P({2})), "outside the table"});
    cases.push_back({"select an empty slot", start(2).add(kSelectObject, P({0})), "holds no object"});
    cases.push_back({"select a deleted object",
                     start(1)
                         .add(kCreateBrushIndirect, Params().w(1).d(0).w(0))
                         .add(kDeleteObject, P({0}))
                         .add(kSelectObject, P({0})),
                     "holds no object"});
    cases.push_back({"delete past the table", start(1).add(kDeleteObject, P({7})), "outside the table"});
    cases.push_back({"create into a full table",
                     start(1)
                         .add(kCreateBrushIndirect, Params().w(1).d(0).w(0))
                         .add(kCreatePenIndirect, P({0, 1, 0, 0, 0})),
                     "is full"});
    // Nine points need 18 words, and 4 follow the count.
    cases.push_back(
        {"more points than the record holds", start(1).add(kPolygon, P({9, 0, 0, 1, 1})), "do not fit"});
    // The count is read as signed; taken as unsigned, -3 would be 65,533 points.
    cases.push_back({"negative point count", start(1).add(kPolyline, P({-3, 0, 0})), "negative"});
    // Two polygons of 3 and 4 points need 14 words after the counts, and there are 2.
    cases.push_back(
        {"polygon counts past the record", start(1).add(kPolyPolygon, P({2, 3, 4, 0, 0})), "do not fit"});
    cases.push_back({"text past the record", start(1).add(kTextOut, Params().w(40).text("ab").words({0, 0})),
                     "ends inside the text"});
    cases.push_back({"colour cut short", start(1).add(kSetTextColor, P({5})), "ends inside a colour"});

    // size() after the rectangle is 18 + 14 = 32, the offset where the next record starts; the
    // object count does not change it.
    const std::size_t damageStart = start(0).size();
    for (Case& c : cases) {
        // Taken before the ellipse is added, so the range checked below covers the case's own
        // records and nothing after them.
        const std::size_t damageEnd = c.builder.size();
        c.builder.add(kEllipse, P({8, 7, 6, 5})); // after the damage: never drawn
        PlayResult result;
        const auto calls = Play(c.builder.bytes(), &result);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(calls, std::vector<std::string>{"Rectangle 1 2 3 4"}) << c.name;
        // The message must name the expected cause, or a case could pass by stopping for another
        // reason.
        EXPECT_NE(result.stop->message.find(c.messagePart), std::string::npos)
            << c.name << ": " << result.stop->message;
        EXPECT_GE(result.stop->offset, damageStart) << c.name;
        EXPECT_LT(result.stop->offset, damageEnd) << c.name;
    }
}

TEST(MetafilePlayer, BadHeadersAndAbsurdCountsDrawNothing) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const auto good = MetafileBuilder().add(kRectangle, P({4, 3, 2, 1})).bytes();
    // The 12-byte cut ends inside the 18-byte header. The count of 60,000 is refused in a file of
    // one rectangle, while the test of the largest table gets 65,535 accepted in a file that
    // creates as many objects.
    std::vector<Case> cases = {
        {"empty", {}},
        {"cut inside the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 12)},
        {"absurd object count", MetafileBuilder(60000).add(kRectangle, P({4, 3, 2, 1})).bytes()},
    };
    auto badType = good;
    // Byte 0 is the low byte of the type word, which is 1 in the builder's header, and byte 2 that
    // of the header size, which is 9.
    badType[0] = 7;
    cases.push_back({"type 7", badType});
    auto badHeaderSize = good;
    badHeaderSize[2] = 12;
    cases.push_back({"header of 12 words", badHeaderSize});
    for (const Case& c : cases) {
        PlayResult result;
        EXPECT_TRUE(Play(c.bytes, &result).empty()) << c.name;
        EXPECT_FALSE(result.ok()) << c.name;
    }
}

TEST(MetafilePlayer, LimitsBoundTheWork) {
    PlayLimits limits;
    limits.maxRecords = 3;
    MetafileBuilder many;
    for (int i = 0; i < 10; ++i) {
        many.add(kMoveTo, P({i, i}));
    }
    PlayResult result;
    EXPECT_EQ(Play(many.bytes(), &result, limits).size(), 3u);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.stop->message.find("more than 3 records"), std::string::npos);

    // Back to the defaults, so that only the points are limited here. Points add up over records:
    // 3 fit in 5, the next 3 would make 6, and the polygon is refused as a whole.
    limits = {};
    limits.maxPoints = 5;
    const auto bytes = MetafileBuilder()
                           .add(kPolyline, P({3, 0, 0, 1, 1, 2, 2}))
                           .add(kPolygon, P({3, 0, 0, 1, 1, 2, 2}))
                           .bytes();
    EXPECT_EQ(Play(bytes, &result, limits), std::vector<std::string>{"Polyline 3 0 0 1 1 2 2"});
    EXPECT_FALSE(result.ok());
}

TEST(MetafilePlayer, RestoresNeverReachTheCallersSavesAndOpenSavesAreClosed) {
    RecordingDc dc;
    dc.setWindowOrigin({1, 1});
    ASSERT_EQ(dc.saveState(), 1); // the caller's own save
    // Forgets the calls noted so far but not the save, so the expected list begins with the
    // metafile's own first call.
    dc.clear();
    const auto bytes = MetafileBuilder()
                           .add(kSaveDc)
                           .add(kSetWindowOrg, P({5, 5}))
                           .add(kSaveDc)
                           .add(kRestoreDc, P({-1}))
                           .add(kRestoreDc, P({-2})) // only one save of its own is open
                           .add(kRestoreDc, P({3}))  // nor is a third
                           .add(kSaveDc)
                           .bytes();
    // After the restore of -1, one save of the metafile is open. A restore of -2 would reach the
    // caller's save, and 3 names a save that is not open; both are skipped and leave the Dc alone.
    const PlayResult result = PlayMetafile(bytes, dc);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.recordsSkipped, 2u);
    // The caller's save is number 1, so the metafile's first is number 2; the closing restore
    // names it and drops the last save with it.
    const std::vector<std::string> expected = {"SaveDC",       "SetWindowOrg 5 5", "SaveDC",
                                               "RestoreDC -1", "SaveDC",           "RestoreDC 2"};
    EXPECT_EQ(dc.calls(), expected);
    EXPECT_EQ(dc.windowOrigin(), (Point{1, 1})); // as before the metafile's first save
    EXPECT_TRUE(dc.restoreState(-1));            // the caller's save is still there
    EXPECT_FALSE(dc.restoreState(-1));
}

TEST(MetafilePlayer, BitmapRecordsStretchTheirBitmapWithSourceRowsCountedAsTheFormatSays) {
    const auto bottomUp = TrueColourDib(4, 4).bytes;
    const auto topDown = TrueColourDib(4, -4).bytes;
    auto with = [](Params p, const std::vector<std::uint8_t>& dib) {
        p.bytes.insert(p.bytes.end(), dib.begin(), dib.end());
        return p;
    };
    // Source (1, 0), 2 × 1; destination (10, 20), 8 × 4.
    const Params stretchDib = Params().d(kSrcCopy).w(0).words({1, 2, 0, 1, 4, 8, 20, 10});
    const Params dibStretchBlt = Params().d(kSrcCopy).words({1, 2, 0, 1, 4, 8, 20, 10});
    // Source (2, 1), destination (10, 20), 3 × 3.
    const Params dibBitBlt = Params().d(kSrcCopy).words({1, 2, 3, 3, 20, 10});

    PlayResult result;
    const auto calls = Play(MetafileBuilder()
                                .add(kStretchDib, with(stretchDib, bottomUp))
                                .add(kStretchDib, with(stretchDib, topDown))
                                .add(kDibStretchBlt, with(dibStretchBlt, bottomUp))
                                .add(kDibBitBlt, with(dibBitBlt, bottomUp))
                                .bytes(),
                            &result);
    ASSERT_TRUE(result.ok()) << result.stop->toString();
    // StretchDib counts source rows in the bitmap's stored order, so row 0 of the bottom-up one,
    // one row high, is 4 - 0 - 1 = 3 from the top. The last call's source runs from column 2 for 3
    // columns, past the 4 the image has, and is passed on uncut.
    const std::vector<std::string> expected = {
        // A bottom-up bitmap's own row 0 is its bottom row: row 3 of the picture.
        "StretchBlt 10 20 8 4 image 4x4 1 3 2 1 SrcCopy",
        "StretchBlt 10 20 8 4 image 4x4 1 0 2 1 SrcCopy",
        // A source device's coordinates are the picture's.
        "StretchBlt 10 20 8 4 image 4x4 1 0 2 1 SrcCopy",
        "StretchBlt 10 20 3 3 image 4x4 2 1 3 3 SrcCopy",
    };
    EXPECT_EQ(calls, expected);
}

TEST(MetafilePlayer, ABitmapThatDoesNotDecodeIsSkipped) {
    Params cut;
    cut.d(kSrcCopy).words({1, 2, 0, 1, 4, 8, 20, 10});
    const auto dib = TrueColourDib(4, 4).bytes;
    // Two bytes short, so the record stays a whole number of words and its size is true; only the
    // bitmap inside is damaged, which costs this record and not the rest.
    cut.bytes.insert(cut.bytes.end(), dib.begin(), dib.end() - 2); // the last row is short
    PlayResult result;
    const auto calls =
        Play(MetafileBuilder().add(kDibStretchBlt, cut).add(kRectangle, P({4, 3, 2, 1})).bytes(), &result);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(calls, std::vector<std::string>{"Rectangle 1 2 3 4"});
    EXPECT_EQ(result.recordsSkipped, 1u);
}

TEST(MetafilePlayer, EveryTruncationOfAMetafileStopsCleanlyAfterAPrefixOfItsCalls) {
    Params font;
    font.words({-16, 0, 0, 0, 400}).b(0).b(0).b(0).b(0).b(0).b(0).b(0).b(0).text("Helv");
    Params dib;
    dib.d(kSrcCopy).w(0).words({4, 4, 0, 0, 4, 4, 0, 0});
    const auto bits = TrueColourDib(4, 4).bytes;
    dib.bytes.insert(dib.bytes.end(), bits.begin(), bits.end());
    const auto whole =
        MetafileBuilder(3)
            .add(kCreateFontIndirect, font)
            .add(kSelectObject, P({0}))
            .add(kExtTextOut, Params().words({6, 5, 3, 4, 1, 2, 3, 4}).text("abc").words({7, 8, 9}))
            .add(kPolyPolygon, P({2, 3, 2, 0, 0, 1, 0, 1, 1, 5, 5, 6, 6}))
            .add(kStretchDib, dib)
            .add(kTextOut, Params().w(5).text("Hello").words({9, 7}))
            .bytes();
    const auto all = Play(whole);
    ASSERT_EQ(all.size(), 5u);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        PlayResult result;
        const auto calls = Play(cut, &result);
        // The header still gives the whole size, so every cut is reported, even between records.
        EXPECT_FALSE(result.ok()) << n;
        // std::equal takes its length from the first range, so a longer list of calls has to be
        // caught before it.
        ASSERT_LE(calls.size(), all.size()) << n;
        EXPECT_TRUE(std::equal(calls.begin(), calls.end(), all.begin())) << n;
    }
}

} // namespace
} // namespace quillet::platform

namespace quillet::platform {
namespace {

TEST(MetafilePlayer, AnEnhancedPictureInCommentsIsNotedOnlyWhenTheRecordsDrawNothing) {
    using namespace quillet::testing;
    Params comment;
    // The second word counts the 8 bytes after it. The double word that follows is what marks the
    // comment: the last part of the test changes only that value and expects no note.
    comment.w(15).w(8).d(0x43464D57).d(1);
    PlayResult alone;
    Play(MetafileBuilder().add(0x0626, comment).bytes(), &alone);
    EXPECT_TRUE(alone.ok());
    EXPECT_TRUE(alone.note.has_value());
    // The same comment followed by a rectangle: one drawn record is enough for the note to be left
    // out.
    PlayResult drawn;
    Play(MetafileBuilder().add(0x0626, comment).add(kRectangle, P({4, 3, 2, 1})).bytes(), &drawn);
    EXPECT_FALSE(drawn.note.has_value());
    PlayResult otherComment;
    Play(MetafileBuilder().add(0x0626, Params().w(15).w(8).d(0x12345678).d(1)).bytes(), &otherComment);
    EXPECT_FALSE(otherComment.note.has_value());
}

} // namespace
} // namespace quillet::platform
