#pragma once
// The program's command line: `quillet [FILE...]`, `quillet --dump FILE`,
// `quillet --export OUT IN [--dpi N] [--size WxH]`, `quillet --thumbnail SIZE IN OUT`.

#include <string>
#include <vector>

namespace quillet::app {

enum class Mode { Window, Dump, Export, Thumbnail, Help, Invalid };

struct CommandLine {
    Mode mode = Mode::Window;
    std::string file;               // FILE for --dump, IN for --export and --thumbnail
    std::vector<std::string> files; // the files the window program opens, in order
    std::string output;             // OUT for --export and --thumbnail
    int dpi = 96;                   // --dpi for pictures
    int width = 0;                  // --size for bitmaps; 0 when not given
    int height = 0;
    int size = 0;      // SIZE for --thumbnail
    std::string error; // why the arguments are invalid
};

inline constexpr int kMaxExportDpi = 1200;
inline constexpr int kMaxExportSide = 65535; // a bitmap side, as the export dialog takes it
inline constexpr int kMaxThumbnailSize = 2048;

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

} // namespace quillet::app
