#include "shell/FileCommands.h"

#include "model/ByteReader.h"
#include "model/ByteWriter.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/FileBytes.h"
#include "model/FileSource.h"
#include "model/LibraryDocument.h"
#include "model/LibraryFile.h"
#include "model/SafeSave.h"
#include "shell/DialogRunner.h"
#include "shell/DrawingWindow.h"
#include "shell/FileDialogPrompts.h"
#include "shell/FrameWindow.h"
#include "shell/LibraryWindow.h"
#include "shell/LinkedSymbols.h"
#include "shell/PathBytes.h"
#include "shell/RecoveryCopies.h"
#include "shell/Strings.h"
#include "shell/WaitCursor.h"

#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <vector>

namespace quillet::shell {

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

void ErrorBox(FrameWindow& frame, const std::string& text) {
    shell::ErrorBox(frame.app().prompter, text);
}

// The empty file that the save dialog made for a new name, taken away again when nothing could
// be saved in it. Anything written there since is left alone.
void RemoveMadeEmptyFile(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
        ::unlink(path.c_str());
    }
}

void OutOfMemoryBox(FrameWindow& frame) {
    frame.app().prompter.ask(strings::kFrameTitle, strings::kOutOfMemory, PromptButtons::Ok,
                             PromptIcon::Stop);
}

// Reads a drawing into a new document; null (after telling the user) when it cannot be used.
// Bytes after the last record are left alone, as the format says; the terminal is told.
std::unique_ptr<model::DrawingDocument> ReadDrawingFile(FrameWindow& frame, model::FileSource& file,
                                                        const std::string& path) {
    auto document = model::NewDrawingDocument(frame.app().shared);
    if (!document) {
        OutOfMemoryBox(frame);
        return nullptr;
    }
    model::ByteReader in(file);
    if (!model::ReadDrawing(in, *document)) {
        // A damaged drawing is refused as a whole: nothing half-read is shown or saved over it.
        ErrorBox(frame, strings::kBadFileFormat);
        return nullptr;
    }
    if (!in.atEnd()) {
        std::cerr << "quillet: " << path << ": " << model::TrailingBytesNote(in) << '\n';
    }
    return document;
}

// Reads a library as a whole; null (after telling the user) when it is damaged. The terminal is
// told where and why, and of bytes after the last symbol.
std::unique_ptr<model::LibraryDocument> ReadLibraryFile(FrameWindow& frame, model::FileSource& file,
                                                        const std::string& path) {
    model::ByteReader in(file);
    auto library = model::ReadLibrary(in, frame.app().shared);
    if (!library) {
        std::cerr << "quillet: " << path << ": " << library.error().toString() << '\n';
        ErrorBox(frame, strings::kBadFileFormat);
        return nullptr;
    }
    if (!in.atEnd()) {
        std::cerr << "quillet: " << path << ": " << model::TrailingBytesNote(in) << '\n';
    }
    return library.take();
}

} // namespace

DrawingWindow* NewDrawingWindow(FrameWindow& frame, std::unique_ptr<model::DrawingDocument> document) {
    AppContext& app = frame.app();
    ++app.untitledCounter;
    const bool maximized = app.nextChildMaximized;
    app.nextChildMaximized = false;
    const bool fresh = !document;
    if (fresh) {
        document = model::NewDrawingDocument(app.shared);
        if (!document) {
            return nullptr;
        }
    }
    auto* window = new DrawingWindow(frame, std::move(document));
    window->setTitle("Drawing" + std::to_string(app.untitledCounter));
    frame.addDocumentWindow(window, maximized);
    if (fresh) {
        window->rebuildFonts();
    }
    return window;
}

LibraryWindow* NewLibraryWindow(FrameWindow& frame, std::unique_ptr<model::LibraryDocument> library) {
    AppContext& app = frame.app();
    ++app.untitledCounter;
    const bool maximized = app.nextChildMaximized;
    app.nextChildMaximized = false;
    if (!library) {
        library = model::NewLibrary(app.shared);
        if (!library) {
            OutOfMemoryBox(frame);
            return nullptr;
        }
    }
    auto* window = new LibraryWindow(frame, std::move(library));
    window->setTitle("Library" + std::to_string(app.untitledCounter));
    frame.addDocumentWindow(window, maximized);
    return window;
}

void NewCommand(FrameWindow& frame) {
    switch (frame.app().dialogs.newFile(&frame, frame.app().newFileKind)) {
    case NewFileChoice::Drawing:
        NewDrawingWindow(frame);
        break;
    case NewFileChoice::Library:
        NewLibraryWindow(frame);
        break;
    case NewFileChoice::Cancelled:
        break;
    }
}

int OpenCommand(FrameWindow& frame, const std::optional<std::string>& given) {
    std::string path;
    if (given) {
        path = *given;
    } else {
        const auto chosen =
            frame.app().dialogs.openFile(&frame, strings::kOpenPattern, strings::kOpenPattern + 1);
        if (!chosen) {
            return 0;
        }
        path = *chosen;
    }
    WaitCursor wait;
    auto opened = model::FileSource::open(path);
    if (!opened) {
        return 0; // a file that cannot be read is not reported
    }
    const auto file = opened.take();
    std::string why; // a file that cannot be read is not a drawing to this command
    const auto first = model::ReadFirstWord(*file, why);
    if (!first || (*first != 0 && *first != model::kLibraryFormatTag)) {
        ErrorBox(frame, strings::kBadFileFormat);
        return 1;
    }
    if (*first == model::kLibraryFormatTag) {
        auto library = ReadLibraryFile(frame, *file, path);
        if (!library) {
            return 1;
        }
        if (LibraryWindow* window = NewLibraryWindow(frame, std::move(library))) {
            SetDocumentTitle(*window, AbsolutePath(path));
            window->documentLoaded();
            LinkOpenedLibrary(frame, *window);
        }
        return 1;
    }
    auto document = ReadDrawingFile(frame, *file, path);
    if (!document) {
        return 1;
    }
    DrawingWindow* window = NewDrawingWindow(frame, std::move(document));
    if (window) {
        // Kept absolute: the file dialogs change the current directory, and a relative path
        // would then save somewhere else.
        SetDocumentTitle(*window, AbsolutePath(path));
        // Its symbols take what the open libraries hold now.
        RelinkDocument(frame, window->view(), *window->viewDocument(), window->documentName(), 0);
        window->documentLoaded();
    }
    return 1;
}

// A text typed in place belongs to the drawing before it is saved or the save question is asked:
// otherwise closing would throw the typing away without a word.
void StoreTextBeingEdited(FrameWindow& frame) {
    frame.textEdit().end();
}

namespace {

// Writes the window's drawing or library to path; 1 saved, 0 not saved (the user has been told
// why, and the document stays changed).
int SaveDocumentTo(FrameWindow& frame, DocumentWindow& window, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    model::ByteWriter out(bytes);
    auto* library = qobject_cast<LibraryWindow*>(&window);
    model::DrawingDocument* document = window.viewDocument();
    if (library) {
        model::WriteLibrary(out, library->library());
    } else if (document) {
        model::WriteDrawing(out, *document);
    } else {
        return 0;
    }
    WaitCursor wait;
    if (auto status = model::WriteFileAtomically(path, bytes); !status) {
        ErrorBox(frame, status.error().message);
        return 0;
    }
    if (library) {
        library->librarySaved();
    } else {
        document->modified = 0;
    }
    if (RecoveryCopies* recovery = frame.app().recovery) {
        recovery->saved(window);
    }
    return 1;
}

} // namespace

int SaveCommand(FrameWindow& frame, DocumentWindow& window) {
    StoreTextBeingEdited(frame);
    if (window.path().empty()) {
        return SaveAsCommand(frame, window);
    }
    return SaveDocumentTo(frame, window, window.path());
}

int SaveAsCommand(FrameWindow& frame, DocumentWindow& window) {
    const char* pattern =
        window.kind() == WindowKind::Drawing ? strings::kDrawingPattern : strings::kLibraryPattern;
    const auto chosen = frame.app().dialogs.saveFile(&frame, pattern, pattern + 1);
    if (!chosen) {
        return 0;
    }
    StoreTextBeingEdited(frame);
    // The window takes the new name only once the document is saved under it: a save that fails
    // leaves the window with the name its document is really stored under, and takes away the
    // empty file the dialog made.
    const std::string path = AbsolutePath(chosen->path);
    const std::string oldName = window.documentName();
    // The links that name the document follow it to its new name before it is saved (a library's
    // own symbols may name it too), and go back when the save fails.
    const auto renameLinks = [&frame, &window](const std::string& from, const std::string& to) {
        if (auto* library = qobject_cast<LibraryWindow*>(&window)) {
            RenameLibraryReferences(frame, from, to, *library);
        } else {
            UpdateDependentNames(frame, from, to);
        }
    };
    renameLinks(oldName, path);
    if (SaveDocumentTo(frame, window, path) == 0) {
        renameLinks(path, oldName);
        if (chosen->created) {
            RemoveMadeEmptyFile(path);
        }
        return 0;
    }
    SetDocumentTitle(window, path);
    return 1;
}

PromptAnswer SaveChangesPrompt(FrameWindow& frame, DocumentWindow& window) {
    StoreTextBeingEdited(frame);
    if (!window.isChanged()) {
        return PromptAnswer::Ok;
    }
    const std::string name = window.path().empty() ? window.title() : window.path();
    const PromptAnswer answer = frame.app().prompter.ask(strings::kFrameTitle, "Save " + name + "?",
                                                         PromptButtons::YesNoCancel, PromptIcon::Question);
    if (answer == PromptAnswer::Yes && SaveCommand(frame, window) == 0) {
        return PromptAnswer::Cancel;
    }
    return answer;
}

bool CloseDocumentWindow(FrameWindow& frame, DocumentWindow& window) {
    if (SaveChangesPrompt(frame, window) == PromptAnswer::Cancel) {
        return false;
    }
    window.closeWithoutAsking();
    return true;
}

bool CloseAll(FrameWindow& frame) {
    for (DocumentWindow* window : frame.documentWindows()) {
        if (!CloseDocumentWindow(frame, *window)) {
            return false;
        }
    }
    return true;
}

void SetDocumentTitle(DocumentWindow& window, const std::string& path) {
    window.setPath(path);
    window.setTitle(path);
}

} // namespace quillet::shell
