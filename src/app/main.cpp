// quillet: the drawing program and its headless command-line modes.

#include "app/CommandLine.h"
#include "app/DocumentJson.h"
#include "app/DrawingLoader.h"
#include "app/JsonWriter.h"
#include "model/ByteWriter.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/FileBytes.h"
#include "model/SafeSave.h"
#include "model/SharedStyles.h"
#include "output/PageImage.h"
#include "output/PngEncoding.h"
#include "platform/QtStyleRealiser.h"
#include "shell/Application.h"

#include <QGuiApplication>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <unistd.h>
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

// A fresh document registered with style tables that realise through the given realiser.
struct LoadedDrawing {
    explicit LoadedDrawing(model::StyleRealiser& realiser) : shared(realiser) {
        shared.openDocuments.add(*document);
    }
    ~LoadedDrawing() { shared.openDocuments.remove(*document); }
    model::SharedStyles shared;
    std::unique_ptr<model::DrawingDocument> document = model::NewDrawingDocument(shared);
};

bool Load(const std::string& file, model::DrawingDocument& document) {
    const auto result = app::LoadDrawingFile(file, document);
    if (!result) {
        std::cerr << "quillet: " << result.message << '\n';
        return false;
    }
    if (!result.warning.empty()) {
        std::cerr << "quillet: warning: " << result.warning << '\n';
    }
    return true;
}

bool Store(const std::string& output, const std::vector<std::uint8_t>& bytes) {
    if (auto status = model::WriteFileAtomically(output, bytes); !status) {
        std::cerr << "quillet: " << status.error().message << '\n';
        return false;
    }
    return true;
}

// Writes all of text to the descriptor; false, with why set, when it cannot.
bool WriteAll(int fd, std::string_view text, std::string& why) {
    if (!model::WriteAllBytes(fd,
                              std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

int Dump(const std::string& file) {
    model::NullRealiser realiser;
    LoadedDrawing loaded(realiser);
    if (!Load(file, *loaded.document)) {
        return 1;
    }
    std::string why;
    app::JsonWriter json([&why](std::string_view piece) { return WriteAll(STDOUT_FILENO, piece, why); });
    if (!app::WriteDocumentJson(*loaded.document, json)) {
        std::cerr << "quillet: cannot write the dump of " << file << " to standard output: " << why << '\n';
        return 1;
    }
    return 0;
}

int ExportDrawing(const std::string& output, const std::string& input) {
    model::NullRealiser realiser;
    LoadedDrawing loaded(realiser);
    if (!Load(input, *loaded.document)) {
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    model::ByteWriter out(bytes);
    model::WriteDrawing(out, *loaded.document);
    return Store(output, bytes) ? 0 : 1;
}

// The headless modes never need a display: Qt is started on its offscreen platform, with a
// private runtime directory when the session has none.
std::unique_ptr<QGuiApplication> HeadlessApplication(int& argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("quillet-runtime-" + std::to_string(::getuid()));
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    return std::make_unique<QGuiApplication>(argc, argv);
}

int ExportPicture(const std::string& output, const std::string& input, int dpi, int& argc, char** argv) {
    const auto application = HeadlessApplication(argc, argv);
    platform::QtStyleRealiser realiser;
    LoadedDrawing loaded(realiser);
    if (!Load(input, *loaded.document)) {
        return 1;
    }
    const QImage image = output::RenderPageImage(*loaded.document, realiser, dpi);
    const QByteArray png = output::EncodePng(image);
    if (png.isEmpty()) {
        std::cerr << "quillet: " << output << ": the picture of " << dpi
                  << " pixels per inch could not be made\n";
        return 1;
    }
    return Store(output, std::vector<std::uint8_t>(png.begin(), png.end())) ? 0 : 1;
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
        if (EndsWithIgnoringCase(cl.output, ".qlp")) {
            return ExportDrawing(cl.output, cl.file);
        }
        if (EndsWithIgnoringCase(cl.output, ".png")) {
            return ExportPicture(cl.output, cl.file, cl.dpi, argc, argv);
        }
        std::cerr << "quillet: " << cl.output << ": unsupported export type (use .qlp or .png)\n";
        return 2;
    case app::Mode::Window:
        return shell::RunApplication(argc, argv, cl.file.empty() ? std::nullopt : std::optional(cl.file));
    }
    return 2;
}
