#pragma once
// The Style menu's font commands: the font dialog (through a callback) and the Plain, Bold,
// Italic, Underline and Strikeout switches. Each changes the document's current font and gives
// the change to every selected top-level Text object, recording the selection for Undo first
// (even when no Text is selected), then gives the current font to a text being edited in place.

#include "model/StyleEntries.h"

#include <cstdint>
#include <functional>

namespace quillet::edit {

class EditView;

enum class FontChangeMode {
    Face = 1,      // face name, point size, pitch and family, character set; style bits kept
    SetBits = 2,   // style bits |= bits
    ClearBits = 4, // style bits &= ~bits
};

// The style commands by their bits; Plain clears them all.
enum class FontStyleCommandId { Plain, Bold, Italic, Underline, Strikeout };

// The font dialog edits faceName, pointSize, pitchAndFamily and charSet of the font in place and
// answers true for OK.
using FontDialog = std::function<bool(model::CurrentFont&)>;

// The common step. A Text whose new font finds no room in the table keeps its font, and
// "Out Of Memory" says so once the others have theirs.
void ApplyFontChange(EditView& view, FontChangeMode mode, const model::CurrentFont& face, std::uint16_t bits);
// Plain clears every bit; the others toggle their bit in the current font and set or clear it in
// the selected texts, so they follow the current font whatever their own state was.
void FontStyleCommand(EditView& view, FontStyleCommandId command);
// Cancel changes nothing.
void FontCommand(EditView& view, const FontDialog& dialog);

} // namespace quillet::edit
