// The font commands over a recording edit view: the style switches, the font dialog's change of
// face and size (answered by a script) and their undo.
#include "edit/FontCommands.h"

#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/SharedStyles.h"
#include "model/StyleTables.h"
#include "support/FakeEditView.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace quillet::edit {
namespace {

using namespace model;
using testing::FakeEditView;
using testing::ScriptedPrompter;

// Builds a document whose current font starts without style bits. The member order matters: shared
// takes realiser, doc takes shared, and view takes doc and prompter, so each must exist before its
// user.
class FontCommandsTest : public ::testing::Test {
protected:
    NullRealiser realiser;
    SharedStyles shared{realiser};
    std::unique_ptr<DrawingDocument> doc = NewDrawingDocument(shared);
    ScriptedPrompter prompter;
    FakeEditView view{*doc, prompter};

    void SetUp() override {
        shared.openDocuments.add(*doc);
        doc->currentFont = {MakeFaceName("Helv"), 10, 0, 0x22, 0};
    }
    void TearDown() override {
        FreeDocumentObjects(*doc);
        shared.openDocuments.remove(*doc);
    }
    // Makes a text that becomes the first in the list, as new objects go to the front. The font
    // result is dereferenced at once, so the table must have a matching or a free entry.
    DrawObject& Text(std::string_view face, std::uint16_t size, std::uint16_t bits, bool selected = true) {
        DrawObject& o = *CreateObject(*doc, ObjectType::Text);
        o.pen = *FindOrAddFont(*doc, face, size, bits, 0x31, 0);
        o.selected = selected ? 1 : 0;
        return o;
    }
    const FontEntry& FontOf(const DrawObject& o) const { return doc->fontTable.at(o.pen); }
    // Follows the object list from front to back, so the text created last gives the first number.
    std::vector<int> Bits() const {
        std::vector<int> bits;
        for (const DrawObject& o : doc->objects) {
            bits.push_back(doc->fontTable.at(o.pen).styleBits);
        }
        return bits;
    }
};

TEST_F(FontCommandsTest, BoldMakesBothTextsBoldAndAgainNeither) {
    Text("Helv", 10, kFontBold | kFontItalic);
    Text("Tms Rmn", 12, 0);
    Text("Courier", 8, 0, false);
    // The texts take the state the current font changes to instead of each toggling: with bold
    // going on, the text with 3 stays at 3 and the one with 0 becomes 1.
    FontStyleCommand(view, FontStyleCommandId::Bold);
    EXPECT_EQ(doc->currentFont.styleBits, kFontBold);
    EXPECT_EQ(Bits(), (std::vector<int>{0, 1, 3})); // front first; the unselected one unchanged
    EXPECT_EQ(view.editedTextFonts, 1);
    EXPECT_EQ(view.changes, 1);
    FontStyleCommand(view, FontStyleCommandId::Bold);
    EXPECT_EQ(doc->currentFont.styleBits, 0);
    EXPECT_EQ(Bits(), (std::vector<int>{0, 0, 2}));
    UndoCommand(view); // the restored texts come back at the front
    // Before the second Bold the order was Courier 0, Tms Rmn 1, Helv 3. The undo brings the two
    // changed texts back with 1 and 3, ahead of Courier's 0.
    EXPECT_EQ(Bits(), (std::vector<int>{1, 3, 0}));
}

TEST_F(FontCommandsTest, PlainClearsEveryBitAndTheOthersToggleTheirOwn) {
    Text("Helv", 10, 15);
    doc->currentFont.styleBits = kFontUnderline | kFontStrikeout;
    FontStyleCommand(view, FontStyleCommandId::Plain);
    EXPECT_EQ(doc->currentFont.styleBits, 0);
    EXPECT_EQ(Bits(), (std::vector<int>{0}));
    const struct {
        FontStyleCommandId command;
        int bits;
    } toggles[] = {{FontStyleCommandId::Italic, 2},
                   {FontStyleCommandId::Underline, 6},
                   {FontStyleCommandId::Strikeout, 14},
                   {FontStyleCommandId::Italic, 12}};
    // Each step starts from the bits the last one left: 0, then 2, 6 and 14, and the second Italic
    // takes its 2 away again to give 12.
    for (const auto& t : toggles) {
        FontStyleCommand(view, t.command);
        EXPECT_EQ(doc->currentFont.styleBits, t.bits);
        EXPECT_EQ(Bits(), (std::vector<int>{t.bits}));
    }
    // Only the text's entry is left in the table: the unused ones are reclaimed.
    int used = 0;
    for (const FontEntry& e : doc->fontTable) {
        used += e.inUse() ? 1 : 0;
    }
    EXPECT_EQ(used, 1);
}

TEST_F(FontCommandsTest, ItalicWithNothingSelectedTogglesTheCurrentFontAndReplacesTheUndoRecord) {
    Text("Helv", 10, 0, false);
    FontStyleCommand(view, FontStyleCommandId::Italic);
    EXPECT_EQ(doc->currentFont.styleBits, kFontItalic);
    EXPECT_EQ(Bits(), (std::vector<int>{0}));
    EXPECT_EQ(view.record.kind, UndoKind::Changed);
}

TEST_F(FontCommandsTest, TheFontDialogChangesFaceAndSizeAndKeepsEachTextsStyle) {
    Text("Helv", 10, kFontBold);
    Text("Helv", 10, kFontItalic | kFontUnderline);
    // The callback stands for the dialog: it gets the current font, edits it in place and answers
    // true for OK or false for Cancel.
    FontCommand(view, [](CurrentFont& f) {
        EXPECT_EQ(FaceNameString(f.faceName), "Helv");
        EXPECT_EQ(f.pointSize, 10);
        f.faceName = MakeFaceName("DejaVu Serif");
        f.pointSize = 11;
        f.pitchAndFamily = 2;
        f.charSet = 0;
        return true;
    });
    EXPECT_EQ(FaceNameString(doc->currentFont.faceName), "DejaVu Serif");
    EXPECT_EQ(doc->currentFont.pointSize, 11);
    EXPECT_EQ(doc->currentFont.pitchAndFamily, 2);
    for (const DrawObject& o : doc->objects) {
        EXPECT_EQ(FaceNameString(FontOf(o).faceName), "DejaVu Serif");
        EXPECT_EQ(FontOf(o).pointSize, 11);
        EXPECT_EQ(FontOf(o).pitchAndFamily, 2);
    }
    // 6 is italic with underline, 1 is bold: the style stays the text's own even though the
    // current font, from which face and size come, has 0.
    EXPECT_EQ(Bits(), (std::vector<int>{6, 1}));
    // Cancel changes nothing, not even the undo record.
    DiscardUndo(view);
    FontCommand(view, [](CurrentFont& f) {
        // Edited before the refusal, so the check for 11 below shows that the edit does not reach
        // the document's font.
        f.pointSize = 40;
        return false;
    });
    EXPECT_EQ(doc->currentFont.pointSize, 11);
    EXPECT_EQ(view.record.kind, UndoKind::None);
}

TEST_F(FontCommandsTest, ATextWhoseFontFindsNoRoomKeepsItsFontWithAMessage) {
    DrawObject& text = Text("Helv", 10, 0);
    // Sizes 11 to 265 take 255 entries; with the text's own that makes 256, and the bold variant
    // of size 10 would need one more.
    for (std::uint16_t size = 11; size < 11 + 255; ++size) {
        ASSERT_TRUE(FindOrAddFont(*doc, "Helv", size, 0, 0, 0));
    }
    prompter.answer(platform::PromptAnswer::Ok);
    // The 255 unused sizes go only at the reclaim after the change: the table is full for it.
    FontStyleCommand(view, FontStyleCommandId::Bold);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions().front().text, "Out Of Memory");
    EXPECT_EQ(FontOf(text).styleBits, 0);
    // The current font changes even when the text cannot follow it.
    EXPECT_EQ(doc->currentFont.styleBits, kFontBold);
}

} // namespace
} // namespace quillet::edit
