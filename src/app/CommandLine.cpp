#include "app/CommandLine.h"

namespace quillet::app {

namespace {

// A whole number from 1 to max written in decimal digits only; 0 when n is not one.
int Count(const std::string& n, int max) {
    const bool digits = !n.empty() && n.size() <= 4 && n.find_first_not_of("0123456789") == std::string::npos;
    const int value = digits ? std::stoi(n) : 0;
    return value >= 1 && value <= max ? value : 0;
}

} // namespace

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
            cl.dpi = Count(args[4], kMaxExportDpi);
            if (cl.dpi == 0) {
                cl.mode = Mode::Invalid;
                cl.error = "--dpi takes a whole number from 1 to " + std::to_string(kMaxExportDpi);
            }
        }
    } else if (first == "--thumbnail") {
        if (args.size() != 4) {
            cl.mode = Mode::Invalid;
            cl.error = "--thumbnail takes a size, an input file and an output file";
            return cl;
        }
        cl.mode = Mode::Thumbnail;
        cl.size = Count(args[1], kMaxThumbnailSize);
        cl.file = args[2];
        cl.output = args[3];
        if (cl.size == 0) {
            cl.mode = Mode::Invalid;
            cl.error = "--thumbnail takes a size in pixels from 1 to " + std::to_string(kMaxThumbnailSize);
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
           "       quillet --thumbnail SIZE IN OUT\n"
           "\n"
           "  FILE...              drawings (.qlp) to open in the window program, in order\n"
           "  --dump FILE          print the drawing as JSON on standard output\n"
           "  --export OUT IN      read drawing IN and write OUT by its extension:\n"
           "                         .qlp  the drawing rewritten in the drawing file format\n"
           "                         .png  the page as it would print, white, at N pixels per\n"
           "                               inch (--dpi N, 1 to 1200, 96 when not given)\n"
           "  --thumbnail SIZE IN OUT\n"
           "                       write the page of drawing IN as a PNG picture OUT that fits\n"
           "                         SIZE x SIZE pixels (1 to 2048), for file managers\n"
           "  --help               show this text\n"
           "  --                   the arguments after it are files, also those that begin with --\n";
}

} // namespace quillet::app
