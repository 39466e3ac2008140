#pragma once
// The program's command line: `quillet [FILE]`, `quillet --dump FILE`, `quillet --export OUT IN`.

#include <string>
#include <vector>

namespace quillet::app {

enum class Mode { Window, Dump, Export, Help, Invalid };

struct CommandLine {
    Mode mode = Mode::Window;
    std::string file;   // FILE, or IN for --export
    std::string output; // OUT for --export
    std::string error;  // why the arguments are invalid
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

} // namespace quillet::app
