// quillet: the drawing program and its headless command-line modes.

#include "app/CommandLine.h"
#include "app/DocumentJson.h"
#include "app/DrawingLoader.h"
#include "app/JsonWriter.h"
#include "app/LibraryJson.h"
#include "app/LibraryLoader.h"
#include "model/ByteWriter.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/FileBytes.h"
#include "model/LibraryDocument.h"
#include "model/LibraryFile.h"
#include "model/SafeSave.h"
#include "model/SharedStyles.h"
#include "output/BitmapExport.h"
#include "output/MetafileExport.h"
#include "output/PageImage.h"
#include "output/PageThumbnail.h"
#include "output/PdfExport.h"
#include "output/PngEncoding.h"
#include "output/SvgExport.h"
#include "platform/QtStyleRealiser.h"
#include "render/RealiserStyleValues.h"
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

// Only s is folded to lower case, so the suffix must be given in lower case: "PLAN.PNG" ends with
// ".png", but a suffix of ".PNG" would match nothing.
bool EndsWithIgnoringCase(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // can give; hence the step through unsigned char.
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
    // Members are built in the order they are declared, so shared exists when document is made
    // from it, and both exist by the time the body registers the document.
    explicit LoadedDrawing(model::StyleRealiser& realiser) : shared(realiser) {
        shared.openDocuments.add(*document);
    }
    // The body runs before any member is destroyed, so the document is taken off the list while it
    // and the list both still exist.
    ~LoadedDrawing() { shared.openDocuments.remove(*document); }
    model::SharedStyles shared;
    std::unique_ptr<model::DrawingDocument> document = model::NewDrawingDocument(shared);
};

// A library read from a file, its symbol drawings registered with the style tables while it lives.
struct LoadedLibrary {
    explicit LoadedLibrary(model::StyleRealiser& realiser) : shared(realiser) {}
    // The library is null when load was not called or failed; then nothing was registered and
    // there is nothing to remove.
    ~LoadedLibrary() {
        if (library) {
            for (const auto& entry : library->symbols) {
                shared.openDocuments.remove(*entry->drawing);
            }
        }
    }
    // Precondition: nothing has been loaded into this holder yet. Assigning library frees an
    // earlier one, whose drawings would then still be registered.
    bool load(const std::string& file) {
        app::LibraryLoad load = app::LoadLibraryFile(file, shared);
        if (!load.result) {
            std::cerr << "quillet: " << load.result.message << '\n';
            return false;
        }
        // A warning still counts as success: it goes to standard error and the library is kept.
        if (!load.result.warning.empty()) {
            std::cerr << "quillet: warning: " << load.result.warning << '\n';
        }
        library = std::move(load.library);
        // Registration comes after the library has moved into the holder, so the destructor finds
        // the same drawings to remove, also when the caller returns early.
        for (const auto& entry : library->symbols) {
            shared.openDocuments.add(*entry->drawing);
        }
        return true;
    }
    // Declared before library so that it is destroyed after it: the symbol drawings go while the
    // style tables they were read with are still there.
    model::SharedStyles shared;
    std::unique_ptr<model::LibraryDocument> library;
};

// Reports failures and warnings itself, so a caller only has to turn false into an exit code. A
// warning does not stop the command.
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

// Prints the reason for a failed write itself; callers turn false into exit code 1.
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
        // errno is read straight after the failed write, before another call can change it.
        why = std::strerror(errno);
        return false;
    }
    return true;
}

// The dump needs no fonts or other display resources, so it runs with the null realiser and
// without starting Qt. The realiser is declared first because it must outlive the style tables
// that realise through it.
int DumpLibrary(const std::string& file) {
    model::NullRealiser realiser;
    LoadedLibrary loaded(realiser);
    if (!loaded.load(file)) {
        return 1;
    }
    std::string why;
    // The sink captures why by reference, so the system's reason for a refused piece is still at
    // hand when WriteLibraryJson returns false. Pieces written before the failure have already
    // gone to standard output.
    app::JsonWriter json([&why](std::string_view piece) { return WriteAll(STDOUT_FILENO, piece, why); });
    if (!app::WriteLibraryJson(*loaded.library, json)) {
        std::cerr << "quillet: cannot write the dump of " << file << " to standard output: " << why << '\n';
        return 1;
    }
    return 0;
}

// The kind of file is decided by its content, not its extension. A file that cannot be opened also
// counts as no library, so it falls through to the drawing loader, which reports the error.
int Dump(const std::string& file) {
    if (app::IsLibraryFile(file)) {
        return DumpLibrary(file);
    }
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

// The drawing is read completely and encoded in memory before the output is touched. A damaged
// input therefore leaves an existing output as it was, and input and output may be the same path.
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

// The counterpart of ExportDrawing for libraries. The input is not tested with IsLibraryFile
// first: a file of another kind has to be refused by the library reader, whose message is then
// printed.
int ExportLibrary(const std::string& output, const std::string& input) {
    model::NullRealiser realiser;
    LoadedLibrary loaded(realiser);
    if (!loaded.load(input)) {
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    model::ByteWriter out(bytes);
    model::WriteLibrary(out, *loaded.library);
    return Store(output, bytes) ? 0 : 1;
}

// The headless modes never need a display: Qt is started on its offscreen platform, with a
// private runtime directory when the session has none.
std::unique_ptr<QGuiApplication> HeadlessApplication(int& argc, char** argv) {
    // A platform already chosen in the environment is kept. Both variables have to be set before
    // the QGuiApplication is constructed, because Qt loads its platform plugin there.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        // The user id in the name gives users who share a temporary directory separate runtime
        // directories: user 1000 gets quillet-runtime-1000.
        const auto dir =
            std::filesystem::temp_directory_path() / ("quillet-runtime-" + std::to_string(::getuid()));
        // Failing to create the directory or set its permissions does not end the command; the
        // variable is set all the same.
        std::error_code ignored;
        std::filesystem::create_directories(dir, ignored);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    // QGuiApplication keeps referring to argc and argv for as long as it lives. That is why argc
    // travels by reference all the way from main instead of being copied into a parameter.
    return std::make_unique<QGuiApplication>(argc, argv);
}

// Writes image to output as PNG; false, after saying why, when it cannot.
bool StorePng(const std::string& output, const QImage& image) {
    const QByteArray png = output::EncodePng(image);
    // An empty array is how a failed encoding shows; testing it here keeps an empty file from
    // replacing the output.
    if (png.isEmpty()) {
        std::cerr << "quillet: " << output << ": the picture could not be encoded as PNG\n";
        return false;
    }
    return Store(output, std::vector<std::uint8_t>(png.begin(), png.end()));
}

// The drawing whose page a picture shows: drawing IN itself or, for a library, its first symbol.
// Null, after saying why, when IN cannot be read; the holders keep what was read alive.
model::DrawingDocument* LoadPictured(const std::string& input, LoadedLibrary& library,
                                     LoadedDrawing& drawing) {
    if (app::IsLibraryFile(input)) {
        return library.load(input) ? library.library->symbols.front()->drawing.get() : nullptr;
    }
    return Load(input, *drawing.document) ? drawing.document.get() : nullptr;
}

// The desktop's thumbnailer: the page of drawing IN, or of a library's first symbol, fitted into
// SIZE × SIZE, written to OUT. A file that is neither, or a damaged one, writes nothing and fails
// with its message.
int Thumbnail(int size, const std::string& input, const std::string& output, int& argc, char** argv) {
    // Declared first so that it is destroyed last: the Qt realiser and the images below are used
    // only while the application object exists.
    const auto application = HeadlessApplication(argc, argv);
    platform::QtStyleRealiser realiser;
    // Both holders are made before the kind of file is known, and LoadPictured fills just one. The
    // document it returns is owned by that holder, so both must stay in scope until the picture is
    // drawn.
    LoadedLibrary library(realiser);
    LoadedDrawing loaded(realiser);
    model::DrawingDocument* document = LoadPictured(input, library, loaded);
    if (document == nullptr) {
        return 1;
    }
    const QImage image = output::RenderPageThumbnail(*document, realiser, size);
    if (image.isNull()) {
        std::cerr << "quillet: " << output << ": the thumbnail of " << size << " pixels could not be made\n";
        return 1;
    }
    return StorePng(output, image) ? 0 : 1;
}

// Takes the same path as Thumbnail, but renders the page at a resolution instead of fitting it
// into a square. Since LoadPictured looks at the content, a library can be exported as PNG too,
// showing its first symbol.
int ExportPicture(const std::string& output, const std::string& input, int dpi, int& argc, char** argv) {
    const auto application = HeadlessApplication(argc, argv);
    platform::QtStyleRealiser realiser;
    LoadedLibrary library(realiser);
    LoadedDrawing loaded(realiser);
    model::DrawingDocument* document = LoadPictured(input, library, loaded);
    if (document == nullptr) {
        return 1;
    }
    const QImage image = output::RenderPageImage(*document, realiser, dpi);
    if (image.isNull()) {
        std::cerr << "quillet: " << output << ": the picture of " << dpi
                  << " pixels per inch could not be made\n";
        return 1;
    }
    return StorePng(output, image) ? 0 : 1;
}

// The formats the export writers give, from the output's extension.
enum class DrawingPicture { Metafile, Bitmap, Svg, Pdf };

// The entire drawing in a format of the export dialog, at the display resolution of 96 pixels
// per inch; a bitmap of the size asked for, or the drawing's own size.
int ExportDrawingPicture(const app::CommandLine& cl, DrawingPicture format, int& argc, char** argv) {
    // As in the other picture modes, the application comes before the realiser and outlives it.
    const auto application = HeadlessApplication(argc, argv);
    platform::QtStyleRealiser realiser;
    LoadedDrawing loaded(realiser);
    // The input goes straight to the drawing loader; unlike the PNG export, there is no branch for
    // libraries here.
    if (!Load(cl.file, *loaded.document)) {
        return 1;
    }
    const render::RealiserStyleValues values(realiser);
    // The source is built from the document and the style values declared above it, so these must
    // stay alive until the writer returns. The PDF writer does not use it: it takes the document
    // and realiser directly, with a default page size.
    const output::ExportSource source{*loaded.document, render::ViewMapping::of(*loaded.document, 96, 96),
                                      values, true};
    output::ExportStatus status;
    switch (format) {
    case DrawingPicture::Metafile:
        status = output::ExportMetafile(source, cl.output);
        break;
    case DrawingPicture::Pdf:
        status = output::ExportPdf(*loaded.document, realiser, true, output::kDefaultPageWidth,
                                   output::kDefaultPageHeight, cl.output);
        break;
    case DrawingPicture::Svg:
        status = output::ExportSvg(source, cl.output);
        break;
    case DrawingPicture::Bitmap: {
        const output::ExportArea area = output::PrepareExport(source);
        // Each side falls back on its own, without keeping the proportions: a width of 800 with no
        // height, for an area of 400 × 300, gives a bitmap of 800 × 300.
        const int width = cl.width > 0 ? cl.width : area.width;
        const int height = cl.height > 0 ? cl.height : area.height;
        // Without a display, the bitmap is that of a true-colour one.
        status = output::ExportBitmap(source, cl.output, width, height, 24);
        break;
    }
    }
    if (!status) {
        std::cerr << "quillet: " << cl.output << ": " << status.error() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

// Exit codes: 0 for success, 1 when a file could not be read, rendered or written, 2 when the
// command line is at fault, including an unsupported export extension. Window mode returns
// whatever the application's run gives.
int main(int argc, char** argv) {
    // Skips the program name. argc and argv themselves stay untouched, because Qt is handed the
    // originals later.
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
        // The output's extension alone picks the writer, whatever the input holds. An extension
        // that matches none of the tests falls out of the chain to the usage error below.
        if (EndsWithIgnoringCase(cl.output, ".qlb")) {
            return ExportLibrary(cl.output, cl.file);
        }
        if (EndsWithIgnoringCase(cl.output, ".qlp")) {
            return ExportDrawing(cl.output, cl.file);
        }
        if (EndsWithIgnoringCase(cl.output, ".png")) {
            return ExportPicture(cl.output, cl.file, cl.dpi, argc, argv);
        }
        if (EndsWithIgnoringCase(cl.output, ".wmf")) {
            return ExportDrawingPicture(cl, DrawingPicture::Metafile, argc, argv);
        }
        if (EndsWithIgnoringCase(cl.output, ".bmp")) {
            return ExportDrawingPicture(cl, DrawingPicture::Bitmap, argc, argv);
        }
        if (EndsWithIgnoringCase(cl.output, ".svg")) {
            return ExportDrawingPicture(cl, DrawingPicture::Svg, argc, argv);
        }
        if (EndsWithIgnoringCase(cl.output, ".pdf")) {
            return ExportDrawingPicture(cl, DrawingPicture::Pdf, argc, argv);
        }
        std::cerr << "quillet: " << cl.output
                  << ": unsupported export type (use .qlp, .qlb, .png, .wmf, .bmp, .svg or .pdf)\n";
        return 2;
    case app::Mode::Thumbnail:
        return Thumbnail(cl.size, cl.file, cl.output, argc, argv);
    case app::Mode::Window:
        return shell::RunApplication(argc, argv, cl.files);
    }
    // Reached only if the mode matches no case above; it counts as a command-line error.
    return 2;
}
