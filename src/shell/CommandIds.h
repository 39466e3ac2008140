#pragma once
// The menu command numbers: blocks of 256 per menu (File and About from 257, Edit from 513, Layout
// from 769, Style from 1025, Window from 1281, Help from 1537). Each menu action carries its number.

namespace quillet::shell {

enum class CommandId : int {
    New = 257,
    Open = 258,
    Save = 259,
    SaveAs = 260,
    Close = 261,
    Print = 262,
    PrinterSetup = 263,
    PrintPreview = 264,
    About = 265,
    Exit = 266,
    Export = 267,

    Undo = 513,
    Cut = 514,
    Copy = 515,
    Paste = 516,
    Clear = 517,
    PasteSpecial = 518,

    ShowRuler = 769,
    ShowGrid = 770,
    DrawingGrid = 771,
    BringToFront = 772,
    SendToBack = 773,
    RotateLeft = 774,
    RotateRight = 775,
    FlipHorizontal = 776,
    FlipVertical = 777,
    Group = 778,
    Ungroup = 779,

    Fill = 1025,
    Lines = 1026,
    Endings = 1027,
    Font = 1028,
    Plain = 1030,
    Bold = 1031,
    Italic = 1032,
    Underline = 1033,
    Strikeout = 1034,

    Tile = 1281,
    Cascade = 1282,
    CloseAll = 1283,
    ArrangeIcons = 1284,
    FirstChildWindow = 1285,

    HelpIndex = 1537,
    HelpKeyboard = 1538,
    HelpUsing = 1539,
};

} // namespace quillet::shell
