#include "app/CommandLine.h"

namespace quillet::app {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    if (args.empty()) {
        return cl;
    }
    const std::string& first = args[0];
    if (first == "--help" || first == "-h") {
        cl.mode = Mode::Help;
    } else if (first == "--dump") {
        if (args.size() != 2) {
            cl.mode = Mode::Invalid;
            cl.error = "--dump takes one file";
        } else {
            cl.mode = Mode::Dump;
            cl.file = args[1];
        }
    } else if (first == "--export") {
        const bool withDpi = args.size() == 5 && args[3] == "--dpi";
        if (args.size() != 3 && !withDpi) {
            cl.mode = Mode::Invalid;
            cl.error = "--export takes an output file, an input file and optionally --dpi N";
            return cl;
        }
        cl.mode = Mode::Export;
        cl.output = args[1];
        cl.file = args[2];
        if (withDpi) {
            const std::string& n = args[4];
            const bool digits =
                !n.empty() && n.size() <= 4 && n.find_first_not_of("0123456789") == std::string::npos;
            cl.dpi = digits ? std::stoi(n) : 0;
            if (cl.dpi < 1 || cl.dpi > kMaxExportDpi) {
                cl.mode = Mode::Invalid;
                cl.error = "--dpi takes a whole number from 1 to " + std::to_string(kMaxExportDpi);
            }
        }
    } else {
        // The window program: every argument is a file to open; after "--" also those that
        // begin with "--".
        bool optionsEnd = false;
        for (const std::string& arg : args) {
            if (!optionsEnd && arg == "--") {
                optionsEnd = true;
            } else if (!optionsEnd && arg.starts_with("--")) {
                cl.mode = Mode::Invalid;
                cl.error = "unknown option " + arg;
                return cl;
            } else {
                cl.files.push_back(arg);
            }
        }
    }
    return cl;
}

std::string UsageText() {
    return "usage: quillet [FILE...]\n"
           "       quillet --dump FILE\n"
           "       quillet --export OUT IN [--dpi N]\n"
           "\n"
           "  FILE...              drawings (.qlp) to open in the window program, in order\n"
           "  --dump FILE          print the drawing as JSON on standard output\n"
           "  --export OUT IN      read drawing IN and write OUT by its extension:\n"
           "                         .qlp  the drawing rewritten in the drawing file format\n"
           "                         .png  the page as it would print, white, at N pixels per\n"
           "                               inch (--dpi N, 1 to 1200, 96 when not given)\n"
           "  --help               show this text\n"
           "  --                   the arguments after it are files, also those that begin with --\n";
}

} // namespace quillet::app
