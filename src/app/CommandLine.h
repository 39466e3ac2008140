#pragma once
// The program's command line: `quillet [FILE...]`, `quillet --dump FILE`,
// `quillet --export OUT IN [--dpi N]`.

#include <string>
#include <vector>

namespace quillet::app {

enum class Mode { Window, Dump, Export, Help, Invalid };

struct CommandLine {
    Mode mode = Mode::Window;
    std::string file;               // FILE for --dump, IN for --export
    std::vector<std::string> files; // the files the window program opens, in order
    std::string output;             // OUT for --export
    int dpi = 96;                   // --dpi for pictures
    std::string error;              // why the arguments are invalid
};

inline constexpr int kMaxExportDpi = 1200;

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

} // namespace quillet::app
