/*
 * Applies a font choice to the document's current font and to the selected Text objects. Both
 * commands update the current font first and then hand over to ApplyFontChange, which gives each
 * selected Text a font table entry that differs from its old one only in what the command changes.
 * A Text refers to its font by the table index in its pen.
 */
#include "edit/FontCommands.h"

#include "edit/EditView.h"
#include "edit/Undo.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/ObjectOperations.h"
#include "model/StyleTables.h"
#include "platform/Prompter.h"

namespace quillet::edit {

namespace {

constexpr std::uint16_t kAllStyleBits =
    model::kFontBold | model::kFontItalic | model::kFontUnderline | model::kFontStrikeout;

// Plain leaves the switch and gets all four bits, so clearing them strips every style at once.
std::uint16_t BitOf(FontStyleCommandId command) {
    switch (command) {
    case FontStyleCommandId::Bold:
        return model::kFontBold;
    case FontStyleCommandId::Italic:
        return model::kFontItalic;
    case FontStyleCommandId::Underline:
        return model::kFontUnderline;
    case FontStyleCommandId::Strikeout:
        return model::kFontStrikeout;
    case FontStyleCommandId::Plain:
        break;
    }
    return kAllStyleBits;
}

} // namespace

// The current font must already hold the new choice, since applyFontToEditedText reads it from the
// document. face is used only in Face mode, bits only in the other two.
void ApplyFontChange(EditView& view, FontChangeMode mode, const model::CurrentFont& face,
                     std::uint16_t bits) {
    model::DrawingDocument& document = view.document();
    // Comes before the loop so that the undo record is made while the objects still have their old
    // pens.
    RecordChanged(view);
    bool refused = false;
    for (model::DrawObject& object : document.objects) {
        if (object.selected == 0 || object.type != model::ObjectType::Text) {
            continue;
        }
        // Starts from the text's own font, so a selection of mixed fonts keeps its other
        // differences. A pen beyond the table starts from a default entry.
        const model::FontEntry* shared = model::SharedFontEntry(document, object.pen);
        model::FontEntry font = shared                                   ? *shared
                                : object.pen < document.fontTable.size() ? document.fontTable[object.pen]
                                                                         : model::FontEntry{};
        switch (mode) {
        case FontChangeMode::Face:
            font.faceName = face.faceName;
            font.pointSize = face.pointSize;
            font.pitchAndFamily = face.pitchAndFamily;
            font.charSet = face.charSet;
            break;
        case FontChangeMode::SetBits:
            font.styleBits = static_cast<std::uint16_t>(font.styleBits | bits);
            break;
        case FontChangeMode::ClearBits:
            font.styleBits = static_cast<std::uint16_t>(font.styleBits & ~bits);
            break;
        }
        const auto index =
            model::FindOrAddFont(document, model::FaceNameString(font.faceName), font.pointSize,
                                 font.styleBits, font.pitchAndFamily, font.charSet);
        if (!index) {
            refused = true; // a full table: this text keeps its font
            continue;
        }
        // Invalidated under the old font and again under the new one, as the area may differ
        // between them.
        view.invalidateObjectArea(object);
        object.pen = *index;
        view.invalidateObjectArea(object);
    }
    view.applyFontToEditedText();
    model::ReclaimFonts(document);
    model::MarkChanged(view);
    if (refused) {
        view.prompter().ask("Quillet", "Out Of Memory", platform::PromptButtons::Ok,
                            platform::PromptIcon::Stop);
    }
}

void FontStyleCommand(EditView& view, FontStyleCommandId command) {
    model::CurrentFont& current = view.document().currentFont;
    const std::uint16_t bit = BitOf(command);
    if (command == FontStyleCommandId::Plain) {
        current.styleBits = 0;
        ApplyFontChange(view, FontChangeMode::ClearBits, current, bit);
        return;
    }
    // Read before the toggle below. The current font decides the direction for the whole
    // selection: if it is bold and italic, Bold leaves it italic and clears bold from every
    // selected text, whatever each had.
    const bool wasSet = (current.styleBits & bit) != 0;
    current.styleBits = static_cast<std::uint16_t>(current.styleBits ^ bit);
    ApplyFontChange(view, wasSet ? FontChangeMode::ClearBits : FontChangeMode::SetBits, current, bit);
}

void FontCommand(EditView& view, const FontDialog& dialog) {
    model::CurrentFont& current = view.document().currentFont;
    // The dialog edits a copy, so cancelling leaves the current font as it was.
    model::CurrentFont chosen = current;
    if (!dialog(chosen)) {
        return;
    }
    // The style bits are not taken from the dialog's result; Face mode leaves those of the texts
    // alone too.
    current.faceName = chosen.faceName;
    current.pointSize = chosen.pointSize;
    current.pitchAndFamily = chosen.pitchAndFamily;
    current.charSet = chosen.charSet;
    ApplyFontChange(view, FontChangeMode::Face, current, 0);
}

} // namespace quillet::edit
