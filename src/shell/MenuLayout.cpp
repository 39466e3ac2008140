/*
 * Holds the menu bar as constant tables: one array of items for each popup, gathered in kPopups,
 * which DrawMenu hands out as a view without copying. In the texts an ampersand precedes the
 * mnemonic letter, and true as third value asks for a separator after the item.
 */
#include "shell/MenuLayout.h"

#include <array>

namespace quillet::shell {

namespace {

using C = CommandId;

// Order here is menu order. Mnemonics are unique within each popup, so a new item needs a letter
// that its neighbours do not use.
constexpr MenuItem kFile[] = {
    {C::New, "&New..."},
    {C::Open, "&Open..."},
    {C::Save, "&Save"},
    {C::SaveAs, "Save &As..."},
    {C::Close, "&Close...", true},
    {C::Export, "&Export...", true},
    {C::PrinterSetup, "Printer Set&up..."},
    {C::PrintPreview, "Print Pre&view..."},
    {C::Print, "&Print...", true},
    {C::Exit, "E&xit..."},
};

// What follows the tab is shown as the shortcut; this table binds no key.
constexpr MenuItem kEdit[] = {
    {C::Undo, "&Undo\tAlt+Bksp", true}, {C::Cut, "Cu&t\tShift+Del"},
    {C::Copy, "&Copy\tCtrl+Ins"},       {C::Paste, "&Paste\tShift+Ins"},
    {C::Clear, "C&lear\tDel", true},    {C::PasteSpecial, "Paste &Special..."},
};

constexpr MenuItem kLayout[] = {
    {C::ShowRuler, "Show &Ruler"},
    {C::ShowGrid, "Show Visible &Grid"},
    {C::DrawingGrid, "Drawing Gri&d", true},
    {C::BringToFront, "Bring To &Front"},
    {C::SendToBack, "Send To &Back", true},
    {C::RotateLeft, "Rotate &Left"},
    {C::RotateRight, "Rotate R&ight"},
    {C::FlipHorizontal, "Flip &Horizontal"},
    {C::FlipVertical, "Flip &Vertical", true},
    {C::Group, "Gr&oup"},
    {C::Ungroup, "&Ungroup"},
};

// Reads row by row, so the separator after Font parts the four items that end in dots from the
// five that do not.
constexpr MenuItem kStyle[] = {
    {C::Fill, "&Fill..."},       {C::Lines, "&Lines..."},      {C::Endings, "&Endings..."},
    {C::Font, "F&ont...", true}, {C::Plain, "&Plain"},         {C::Bold, "&Bold"},
    {C::Italic, "&Italic"},      {C::Underline, "&Underline"}, {C::Strikeout, "S&trikeout"},
};

constexpr MenuItem kWindow[] = {
    {C::Tile, "&Tile"},
    {C::Cascade, "&Cascade"},
    {C::ArrangeIcons, "Arrange &Icons"},
    {C::CloseAll, "Close &All"},
};

constexpr MenuItem kHelp[] = {
    {C::HelpIndex, "&Index"},
    {C::HelpKeyboard, "&Keyboard"},
    {C::HelpUsing, "Using &Help", true},
    {C::About, "&About Quillet..."},
};

// The spans point into the arrays above, which have static storage. The array's size is deduced,
// so an added popup needs no count changed.
constexpr std::array kPopups = {
    MenuPopup{"&File", kFile},   MenuPopup{"&Edit", kEdit},     MenuPopup{"&Layout", kLayout},
    MenuPopup{"&Style", kStyle}, MenuPopup{"&Window", kWindow}, MenuPopup{"&Help", kHelp},
};

} // namespace

std::span<const MenuPopup> DrawMenu() {
    return kPopups;
}

} // namespace quillet::shell
