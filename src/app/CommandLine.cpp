/*
 * Turns the program's arguments into one CommandLine value. The first argument alone picks the
 * mode, and the parser for that mode then fills in the fields it uses. Errors are not thrown: they
 * end up in the mode Invalid with a one-line text, and fields parsed before the error keep their
 * values, so a caller has to look at the mode before anything else.
 */
#include "app/CommandLine.h"

namespace quillet::app {

namespace {

// A whole number of at most digits digits, or -1.
int Number(const std::string& text, std::size_t digits) {
    // The checks run before std::stoi, which would throw on empty text and accept a sign or
    // leading blanks. Callers allow 4 or 5 digits, so the value fits an int. The result -1 lies
    // below every range the callers test, so malformed text fails the same test as a number out of
    // range. With 4 digits, "0096" gives 96 and "00096" gives -1.
    const bool ok =
        !text.empty() && text.size() <= digits && text.find_first_not_of("0123456789") == std::string::npos;
    return ok ? std::stoi(text) : -1;
}

// "WxH" with both sides from 1 to kMaxExportSide.
bool ParseSize(const std::string& text, CommandLine& cl) {
    // Only the first x splits the text. A second one stays in the height and spoils it:
    // "640x480x2" gives width 640 and height -1.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    // Five digits are enough for 65535 but also let 99999 through, which the range test below
    // refuses. Both fields are set before that test, so they hold the refused values when the
    // result is false.
    cl.width = Number(text.substr(0, x), 5);
    cl.height = Number(text.substr(x + 1), 5);
    return cl.width >= 1 && cl.width <= kMaxExportSide && cl.height >= 1 && cl.height <= kMaxExportSide;
}

void Invalid(CommandLine& cl, std::string error) {
    cl.mode = Mode::Invalid;
    cl.error = std::move(error);
}

// --export OUT IN, then --dpi N and --size WxH in either order, each at most once.
void ParseExport(const std::vector<std::string>& args, CommandLine& cl) {
    // The count includes --export itself: 3, 5 and 7 arguments are the usable counts, and an even
    // count means an option without its value.
    if (args.size() < 3 || args.size() % 2 == 0) {
        Invalid(cl, "--export takes an output file, an input file and optionally --dpi N and --size WxH");
        return;
    }
    cl.mode = Mode::Export;
    cl.output = args[1];
    cl.file = args[2];
    bool dpiGiven = false;
    bool sizeGiven = false;
    for (std::size_t i = 3; i + 1 < args.size(); i += 2) {
        const std::string& option = args[i];
        const std::string& value = args[i + 1];
        // A repeated option fails this test because its flag is set, and so ends in the last
        // branch with the general message, like an unknown one.
        if (option == "--dpi" && !dpiGiven) {
            dpiGiven = true;
            cl.dpi = Number(value, 4);
            if (cl.dpi < 1 || cl.dpi > kMaxExportDpi) {
                Invalid(cl, "--dpi takes a whole number from 1 to " + std::to_string(kMaxExportDpi));
                return;
            }
        } else if (option == "--size" && !sizeGiven) {
            sizeGiven = true;
            if (!ParseSize(value, cl)) {
                Invalid(cl, "--size takes a width and a height in pixels, such as 640x480, each from 1 to " +
                                std::to_string(kMaxExportSide));
                return;
            }
        } else {
            Invalid(cl, "--export takes an output file, an input file and optionally --dpi N and --size WxH");
            return;
        }
    }
}

// --thumbnail SIZE IN OUT.
void ParseThumbnail(const std::vector<std::string>& args, CommandLine& cl) {
    // The count includes --thumbnail itself, so all three operands are required and nothing may
    // follow them.
    if (args.size() != 4) {
        Invalid(cl, "--thumbnail takes a size, an input file and an output file");
        return;
    }
    cl.mode = Mode::Thumbnail;
    cl.size = Number(args[1], 4);
    // The input comes before the output here, the reverse of --export.
    cl.file = args[2];
    cl.output = args[3];
    // The mode is already Thumbnail at this point; Invalid replaces it.
    if (cl.size < 1 || cl.size > kMaxThumbnailSize) {
        Invalid(cl, "--thumbnail takes a size in pixels from 1 to " + std::to_string(kMaxThumbnailSize));
    }
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    // Without arguments the defaults stand: the window mode with no files.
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
        ParseExport(args, cl);
    } else if (first == "--thumbnail") {
        ParseThumbnail(args, cl);
    } else {
        // The window program: every argument is a file to open; after "--" also those that
        // begin with "--".
        bool optionsEnd = false;
        // The loop starts at the first argument again, as that may itself be a file. A mode option
        // is recognised only in first place: after a file, "--dump" is an unknown option. A single
        // dash does not make an option here, so a later "-h" is a file, and so is a second "--".
        for (const std::string& arg : args) {
            if (!optionsEnd && arg == "--") {
                optionsEnd = true;
            } else if (!optionsEnd && arg.starts_with("--")) {
                Invalid(cl, "unknown option " + arg);
                return cl;
            } else {
                cl.files.push_back(arg);
            }
        }
    }
    return cl;
}

// The limits 1200 and 2048 and the default of 96 are written out in the text, not taken from the
// constants in the header, so a change there has to be repeated here.
std::string UsageText() {
    return "usage: quillet [FILE...]\n"
           "       quillet --dump FILE\n"
           "       quillet --export OUT IN [--dpi N] [--size WxH]\n"
           "       quillet --thumbnail SIZE IN OUT\n"
           "\n"
           "  FILE...              drawings (.qlp) or symbol libraries (.qlb) to open in the\n"
           "                       window program, in order\n"
           "  --dump FILE          print the drawing or library as JSON on standard output\n"
           "  --export OUT IN      read drawing or library IN and write OUT by its extension:\n"
           "                         .qlp  the drawing rewritten in the drawing file format\n"
           "                         .qlb  the library rewritten in the library file format\n"
           "                         .png  the page as it would print, white, at N pixels per\n"
           "                               inch (--dpi N, 1 to 1200, 96 when not given); of a\n"
           "                               library, its first symbol\n"
           "                         .wmf  the entire drawing as a Windows metafile, in display\n"
           "                               pixels at 96 pixels per inch\n"
           "                         .bmp  the entire drawing as a 24-bit Windows bitmap of W x H\n"
           "                               pixels (--size WxH; the drawing's size at 96 pixels\n"
           "                               per inch when not given)\n"
           "                         .svg  the entire drawing as SVG, sized in inches\n"
           "                         .pdf  the entire drawing as a one-page PDF of its size\n"
           "  --thumbnail SIZE IN OUT\n"
           "                       write the page of drawing IN (of a library, its first symbol)\n"
           "                         as a PNG picture OUT that fits SIZE x SIZE pixels (1 to\n"
           "                         2048), for file managers\n"
           "  --help               show this text\n"
           "  --                   the arguments after it are files, also those that begin with --\n";
}

} // namespace quillet::app
