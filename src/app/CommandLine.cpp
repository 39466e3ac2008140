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
    } else if (first.starts_with("--")) {
        cl.mode = Mode::Invalid;
        cl.error = "unknown option " + first;
    } else if (args.size() != 1) {
        cl.mode = Mode::Invalid;
        cl.error = "give at most one file to open";
    } else {
        cl.file = first;
    }
    return cl;
}

std::string UsageText() {
    return "usage: quillet [FILE]\n"
           "       quillet --dump FILE\n"
           "       quillet --export OUT IN [--dpi N]\n"
           "\n"
           "  FILE                 a drawing (.qlp) or a symbol library (.qlb) to open in the\n"
           "                       window program\n"
           "  --dump FILE          print the drawing or library as JSON on standard output\n"
           "  --export OUT IN      read drawing or library IN and write OUT by its extension:\n"
           "                         .qlp  the drawing rewritten in the drawing file format\n"
           "                         .qlb  the library rewritten in the library file format\n"
           "                         .png  the page as it would print, white, at N pixels per\n"
           "                               inch (--dpi N, 1 to 1200, 96 when not given); of a\n"
           "                               library, its first symbol\n"
           "  --help               show this text\n";
}

} // namespace quillet::app
