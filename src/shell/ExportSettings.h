#pragma once
// The export dialog's settings, kept from one use of the dialog to the next for the rest of the
// run and never saved; and the ids of its format buttons, which are also what it ends with.

#include <string>

namespace quillet::shell {

inline constexpr int kExportMetafile = 14;
inline constexpr int kExportBitmap = 15;
inline constexpr int kExportSvg = 23;
inline constexpr int kExportPdf = 24;

struct ExportSettings {
    int format = kExportBitmap;
    bool currentSelection = false; // off: the entire drawing
    bool fullScreen = false;
    int width = 0; // bitmap size in pixels, 0 to 65535
    int height = 0;
    std::string fileName; // after OK, the full path (the system's bytes)
    bool created = false; // after OK: the dialog made the file, empty
};

} // namespace quillet::shell
