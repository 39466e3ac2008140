/*
 * Checks the ties between libraries and the drawings that use them. A library keeps a table of
 * dependent records, and its symbols refer to them by index; a placed symbol in turn carries the
 * library's path and a symbol number as text. Both sides are found by comparing names without
 * regard to ASCII case, so the tests vary the case of paths throughout. Renaming either document
 * and spotting a symbol that would contain itself both rest on that comparison.
 */
#include "model/LibraryLinks.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/LibraryDocument.h"
#include "model/ObjectOperations.h"
#include "model/ObjectStream.h"
#include "model/SharedStyles.h"

#include <gtest/gtest.h>

namespace quillet::model {
namespace {

// Uses EXPECT because ASSERT can only stand in a function that returns void. A text too long for
// the field is reported as a failure, but the caller still runs on.
FixedText128 Text(const std::string& s) {
    FixedText128 f{};
    EXPECT_TRUE(SetFixedText(f, s));
    return f;
}

TEST(LibraryLinksTest, NamesMatchWholeWithAsciiCaseIgnored) {
    EXPECT_TRUE(SameDocumentName("/Home/Parts.QLB", "/home/parts.qlb"));
    EXPECT_TRUE(SameDocumentName("Library2", "LIBRARY2"));
    EXPECT_FALSE(SameDocumentName("Library2", "Library21"));
    EXPECT_FALSE(SameDocumentName("/a/\xC9t\xE9.qlb", "/a/\xE9t\xE9.qlb")); // only A to Z fold
}

TEST(LibraryLinksTest, ASymbolNumberIsReadAsADecimal) {
    // Leading blanks and a sign are accepted, reading stops at the first character that is no
    // digit, and a text without digits gives 0. A number too large is held at 1 << 30, which is
    // 1073741824.
    const struct {
        const char* text;
        long number;
    } cases[] = {
        {"12", 12}, {" \t7x", 7}, {"+3", 3}, {"-4", -4}, {"", 0}, {"abc", 0}, {"99999999999999", 1L << 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(SymbolNumberOf(Text(c.text)), c.number) << c.text;
    }
}

TEST(LibraryLinksTest, DependentsAreFoundOrAddedOnceAndRenamed) {
    NullRealiser realiser;
    SharedStyles shared(realiser);
    auto library = NewLibrary(shared);
    ASSERT_TRUE(AddSymbol(*library, shared));
    SymbolEntry& one = *library->symbols[0];
    SymbolEntry& two = *library->symbols[1];
    // Adding the second symbol set the mark, so it is reset to show that the new records set it
    // again.
    library->modified = 0;
    ASSERT_TRUE(AddDependentRecord(*library, one, "/d/plan.qlp", 0));
    ASSERT_TRUE(AddDependentRecord(*library, two, "/D/PLAN.QLP", 0)); // the same record
    ASSERT_TRUE(AddDependentRecord(*library, two, "/d/plan.qlp", 0)); // no repeat
    // A record is told apart by name and entry together: entry 0 is record 0, shared by both
    // symbols, and entry 3 under the same name becomes record 1. Hence one symbol ends with {0}
    // and the other with {0, 1}.
    ASSERT_TRUE(AddDependentRecord(*library, two, "/d/plan.qlp", 3)); // another user entry
    EXPECT_EQ(library->modified, 1);
    library->modified = 0;
    ASSERT_TRUE(AddDependentRecord(*library, two, "/d/plan.qlp", 3)); // known: nothing changes
    EXPECT_EQ(library->modified, 0);
    ASSERT_EQ(library->dependents.size(), 2u);
    EXPECT_EQ(FixedTextString(library->dependents[0].name), "/d/plan.qlp");
    EXPECT_EQ(library->dependents[1].entry, 3);
    EXPECT_EQ(one.dependentIndexes, (std::vector<std::uint16_t>{0}));
    EXPECT_EQ(two.dependentIndexes, (std::vector<std::uint16_t>{0, 1}));
    // A name of 128 characters leaves no room for the NUL. It is refused before the table grows.
    EXPECT_FALSE(AddDependentRecord(*library, one, std::string(128, 'n'), 0));
    EXPECT_EQ(library->dependents.size(), 2u);

    EXPECT_TRUE(RenameDependent(*library, "/D/Plan.qlp", "/d/house.qlp"));
    EXPECT_EQ(FixedTextString(library->dependents[0].name), "/d/house.qlp");
    EXPECT_EQ(FixedTextString(library->dependents[1].name), "/d/plan.qlp"); // only the first
    EXPECT_FALSE(RenameDependent(*library, "/d/none.qlp", "/d/x.qlp"));
}

TEST(LibraryLinksTest, PlacedSymbolsTakeTheLibrarysNewNameAndCircularCopiesAreKnown) {
    NullRealiser realiser;
    SharedStyles shared(realiser);
    auto drawing = NewDrawingDocument(shared);
    for (const char* path : {"/l/Parts.qlb", "/l/other.qlb", "/L/PARTS.QLB"}) {
        CreateObject(*drawing, ObjectType::Symbol)->as<SymbolGeometry>().libraryPath = Text(path);
    }
    // The result counts the symbols changed: the first and third match despite their case, the
    // middle one keeps its path.
    EXPECT_EQ(RenameLibraryPaths(*drawing, "/l/parts.qlb", "/n/parts.qlb"), 2u);
    EXPECT_EQ(FixedTextString(drawing->objects.at(1).as<SymbolGeometry>().libraryPath), "/l/other.qlb");
    EXPECT_EQ(FixedTextString(drawing->objects.at(2).as<SymbolGeometry>().libraryPath), "/n/parts.qlb");

    SymbolGeometry& g = drawing->objects.front().as<SymbolGeometry>();
    g.symbolNumber = Text("3");
    g.linked = 1;
    // The symbol is linked to number 3 of the renamed library, so placing it as a symbol in that
    // same entry would nest it in itself, whichever symbol method is used. Another number,
    // separate objects or an unlinked symbol breaks the circle.
    EXPECT_TRUE(IsCircularSymbol(g, PasteMethod::SymbolNoLink, "/N/Parts.qlb", 3));
    EXPECT_TRUE(IsCircularSymbol(g, PasteMethod::SymbolLinked, "/n/parts.qlb", 3));
    EXPECT_FALSE(IsCircularSymbol(g, PasteMethod::SeparateObjects, "/n/parts.qlb", 3));
    EXPECT_FALSE(IsCircularSymbol(g, PasteMethod::SymbolLinked, "/n/parts.qlb", 4));
    g.linked = 0;
    EXPECT_FALSE(IsCircularSymbol(g, PasteMethod::SymbolLinked, "/n/parts.qlb", 3));
}

} // namespace
} // namespace quillet::model
