/*
 * Exercises a symbol library held in memory: its symbols are added, cleared, stepped through and
 * searched, and one symbol's drawing is packed into a byte block. The fixture gives each test a
 * fresh library with a single symbol, and MakeSymbols adds more and then resets the modified mark
 * so that a later change shows. Most tests move library->current by hand, since clearing and
 * searching start from that position. The block test goes full circle: it checks the raw bytes
 * first, then reads them back as objects.
 */
#include "model/LibraryDocument.h"
#include "model/ByteReader.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/LibrarySymbolBlock.h"
#include "model/ObjectOperations.h"
#include "model/ObjectStream.h"
#include "model/SharedStyles.h"

#include <gtest/gtest.h>

namespace quillet::model {
namespace {

class LibraryDocumentTest : public ::testing::Test {
protected:
    // The order of these three matters: shared is built on realiser and library on shared, and
    // members are destroyed in reverse, so the library goes while the styles it was made with
    // still exist.
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<LibraryDocument> library = NewLibrary(shared);

    // A library of symbols numbered 1 … n, the last one current, unchanged.
    void MakeSymbols(int n) {
        // Counting starts at 1 because the fixture's library already holds symbol 1: for n = 3 two
        // symbols are added. Adding marks the library as modified, hence the reset after the loop.
        for (int i = 1; i < n; ++i) {
            ASSERT_TRUE(AddSymbol(*library, shared));
        }
        library->modified = 0;
    }
    std::vector<int> Numbers() const {
        std::vector<int> numbers;
        for (const auto& e : library->symbols) {
            numbers.push_back(e->entryNumber);
        }
        return numbers;
    }
};

TEST_F(LibraryDocumentTest, ANewLibraryHasOneEmptySymbolNumberedOneAndIsModified) {
    ASSERT_TRUE(library);
    ASSERT_EQ(library->symbols.size(), 1u);
    EXPECT_EQ(library->currentSymbol().entryNumber, 1);
    EXPECT_TRUE(library->currentSymbol().drawing->objects.empty());
    EXPECT_FALSE(library->currentSymbol().description.has_value());
    EXPECT_EQ(library->lastSymbolNumber, 1);
    EXPECT_TRUE(IsLibraryChanged(*library));
    EXPECT_FALSE(library->hasPrevious());
    EXPECT_FALSE(library->hasNext());
}

TEST_F(LibraryDocumentTest, PreviousAndNextFollowThePosition) {
    MakeSymbols(3);
    struct Case {
        std::size_t current;
        bool previous, next;
    } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (const Case& c : cases) {
        library->current = c.current;
        EXPECT_EQ(library->hasPrevious(), c.previous) << c.current;
        EXPECT_EQ(library->hasNext(), c.next) << c.current;
    }
}

TEST_F(LibraryDocumentTest, ClearingTakesOutOrRenumbersAndNumbersAreNeverReused) {
    MakeSymbols(3);
    // Position 1 holds number 2. Once it is taken out, number 3 slides into position 1, so current
    // keeps its value but names another symbol.
    library->current = 1;
    EXPECT_EQ(ClearSymbol(*library), ClearResult::Removed);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 3}));
    EXPECT_EQ(library->current, 1u); // the next one
    EXPECT_TRUE(IsLibraryChanged(*library));
    EXPECT_EQ(ClearSymbol(*library), ClearResult::Removed);
    EXPECT_EQ(Numbers(), (std::vector<int>{1}));
    EXPECT_EQ(library->current, 0u); // the last was cleared: the previous one
    // The reference stays good over the next clearing, because the only symbol is emptied in place
    // and not replaced. A library thus never drops to zero symbols here.
    SymbolEntry& only = library->currentSymbol();
    only.description = "kept";
    only.readOnly = 1;
    CreateObject(*only.drawing, ObjectType::Rectangle);
    // Clearing the only symbol empties its drawing and gives it the next unissued number. Numbers
    // 1 to 3 were issued, so it becomes 4, while description and read-only mark stay. The symbol
    // added afterwards gets 5.
    EXPECT_EQ(ClearSymbol(*library), ClearResult::Renumbered);
    EXPECT_EQ(Numbers(), (std::vector<int>{4}));
    EXPECT_TRUE(only.drawing->objects.empty());
    EXPECT_EQ(DescriptionText(only), "kept");
    EXPECT_EQ(only.readOnly, 1);
    ASSERT_TRUE(AddSymbol(*library, shared));
    EXPECT_EQ(Numbers(), (std::vector<int>{4, 5}));
    EXPECT_EQ(library->current, 1u);
}

// A file written elsewhere may hold numbers above its last one issued: they are stepped over.
TEST_F(LibraryDocumentTest, NumbersInUseAreSteppedOverAndTheLastNumberEndsAdding) {
    // The last number issued is still 1, so the next would be 2. The only symbol now holds 2, and
    // the new one gets 3.
    library->symbols.front()->entryNumber = 2;
    ASSERT_TRUE(AddSymbol(*library, shared));
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 3}));
    // With the highest number already issued, adding returns null and leaves the list at its two
    // symbols.
    library->lastSymbolNumber = kLastPossibleSymbolNumber;
    EXPECT_EQ(AddSymbol(*library, shared), nullptr);
    EXPECT_EQ(library->symbols.size(), 2u);
}

TEST_F(LibraryDocumentTest, SearchGoesOnFromTheNextSymbolAndAsksAtEachEnd) {
    MakeSymbols(4);
    library->symbols[0]->description = "red gate";
    library->symbols[2]->description = "Red";
    library->symbols[3]->description = "red valve";
    // One search: answers are the replies given in turn when the search reaches the end, found is
    // the expected position and asked the number of questions. Symbol 1 has no description, so the
    // empty text started from 0 passes over it and stops at 2.
    struct Case {
        std::size_t from;
        const char* text;
        std::vector<bool> answers;
        std::optional<std::size_t> found;
        std::size_t asked;
    } cases[] = {
        {0, "red", {}, 3, 0},                        // case-sensitive: "Red" does not match
        {3, "red", {true}, 0, 1},                    // wraps to the first
        {3, "red", {false}, std::nullopt, 1},        // Cancel: nothing
        {0, "gate", {true}, 0, 1},                   // the pass after the end reaches the current one
        {1, "none", {true, false}, std::nullopt, 2}, // asked once per pass
        {0, "", {}, 2, 0},                           // empty text: the next with a description
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        library->current = c.from;
        std::size_t asked = 0;
        // at() throws if the search asks more often than the case has answers, so a search that
        // never stops asking fails here instead of looping.
        const auto found = SearchLibrary(*library, c.text, [&] { return c.answers.at(asked++); });
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(asked, c.asked);
        // The search only reports a position; moving there is left to the caller.
        EXPECT_EQ(library->current, c.from);
    }
}

TEST_F(LibraryDocumentTest, TheSymbolBlockHoldsOneLinkedSymbolWithItsChildrenRelative) {
    DrawingDocument& drawing = *library->currentSymbol().drawing;
    // The two objects together span 1000, 500 to 3000, 2000, which must become the symbol's box.
    // Its left top corner is then taken off each child: the line's p1 goes from 3000, 2000 to
    // 2000, 1500, and the rectangle starts at 0, 0.
    CreateObject(drawing, ObjectType::Rectangle)->as<BoxGeometry>().box = {1000, 500, 1400, 900};
    DrawObject* line = CreateObject(drawing, ObjectType::Line);
    line->as<LineGeometry>().p1 = {3000, 2000};
    line->as<LineGeometry>().p2 = {1200, 600};
    auto block = MakeSymbolBlock(drawing, "/home/u/parts.qlb", "12");
    ASSERT_TRUE(block);
    const auto& bytes = block.value();
    EXPECT_EQ(bytes.at(0) | bytes.at(1) << 8, 1); // the object count
    EXPECT_EQ(bytes.at(2) | bytes.at(3) << 8, 22);
    // The header begins at byte 2, behind the count, so the message prints i - 2 to give the place
    // within the header.
    for (std::size_t i = 4; i < 22; ++i) {
        EXPECT_EQ(bytes.at(i), 0) << "header byte " << i - 2;
    }
    ByteReader in(bytes);
    // The count word stands in front of the stream and must be consumed first, as ReadObjectStream
    // starts at the header.
    in.u16("count");
    auto target = NewDrawingDocument(shared);
    auto read = ReadObjectStream(in, *target);
    ASSERT_TRUE(read) << read.error().toString();
    ASSERT_TRUE(in.atEnd());
    ASSERT_EQ(read.value().size(), 1u);
    const auto& symbol = read.value().front().as<SymbolGeometry>();
    EXPECT_EQ(symbol.box, (Rect{1000, 500, 3000, 2000}));
    EXPECT_EQ(symbol.layoutBox, symbol.box);
    EXPECT_EQ(symbol.naturalBox, Rect{});
    EXPECT_EQ(symbol.linked, 1);
    EXPECT_EQ(FixedTextString(symbol.libraryPath), "/home/u/parts.qlb");
    EXPECT_EQ(FixedTextString(symbol.symbolNumber), "12");
    ASSERT_EQ(symbol.children.size(), 2u);
    // The line comes first although it was made after the rectangle.
    EXPECT_EQ(symbol.children.front().as<LineGeometry>().p1, (Point{2000, 1500}));
    EXPECT_EQ(symbol.children.at(1).as<BoxGeometry>().box, (Rect{0, 0, 400, 400}));
    FreeObjectList(read.value());
}

TEST_F(LibraryDocumentTest, ASymbolBlockRefusesANameItsFieldCannotHold) {
    const DrawingDocument& drawing = *library->currentSymbol().drawing;
    // The field has 128 bytes and one goes to the closing NUL, so 127 characters fit and 128 are
    // refused, with the limit named in the message.
    EXPECT_TRUE(MakeSymbolBlock(drawing, std::string(127, 'a'), "1"));
    const auto refused = MakeSymbolBlock(drawing, std::string(128, 'a'), "1");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("127"), std::string::npos);
}

} // namespace
} // namespace quillet::model
