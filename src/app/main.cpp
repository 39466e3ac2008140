// quillet: the drawing program and its headless command-line modes.

#include "app/CommandLine.h"
#include "app/DocumentJson.h"
#include "app/DrawingLoader.h"
#include "model/ByteWriter.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/FileBytes.h"
#include "model/SharedStyles.h"

#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

using namespace quillet;

namespace {

bool EndsWithIgnoringCase(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char a =
            static_cast<char>(std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])));
        if (a != suffix[i]) {
            return false;
        }
    }
    return true;
}

// Reads FILE into a fresh document registered with headless style tables.
struct LoadedDrawing {
    model::NullRealiser realiser;
    model::SharedStyles shared{realiser};
    std::unique_ptr<model::DrawingDocument> document = model::NewDrawingDocument(shared);
    LoadedDrawing() { shared.openDocuments.add(*document); }
    ~LoadedDrawing() { shared.openDocuments.remove(*document); }
};

int Dump(const std::string& file) {
    LoadedDrawing loaded;
    if (auto result = app::LoadDrawingFile(file, *loaded.document); !result) {
        std::cerr << "quillet: " << result.message << '\n';
        return 1;
    }
    std::cout << app::DocumentJson(*loaded.document);
    return 0;
}

int Export(const std::string& output, const std::string& input) {
    if (!EndsWithIgnoringCase(output, ".qlp")) {
        std::cerr << "quillet: " << output << ": unsupported export type (use .qlp)\n";
        return 2;
    }
    LoadedDrawing loaded;
    if (auto result = app::LoadDrawingFile(input, *loaded.document); !result) {
        std::cerr << "quillet: " << result.message << '\n';
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    model::ByteWriter out(bytes);
    model::WriteDrawing(out, *loaded.document);
    if (auto error = model::WriteFileAtomically(output, bytes)) {
        std::cerr << "quillet: " << error->message << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::CommandLine cl = app::ParseCommandLine(args);
    switch (cl.mode) {
    case app::Mode::Help:
        std::cout << app::UsageText();
        return 0;
    case app::Mode::Invalid:
        std::cerr << "quillet: " << cl.error << "\n\n" << app::UsageText();
        return 2;
    case app::Mode::Dump:
        return Dump(cl.file);
    case app::Mode::Export:
        return Export(cl.output, cl.file);
    case app::Mode::Window:
        std::cerr << "quillet: the window program is not part of this build yet; the headless modes are:\n\n"
                  << app::UsageText();
        return 2;
    }
    return 2;
}
