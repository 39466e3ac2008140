/*
 * Finds the recovery copies that earlier runs left behind and offers them to the user in one
 * question. On a yes, each copy is read into a new document, opened in its own window and reported
 * to RecoveryCopies, so that this run holds a copy before the old one is removed. On another
 * answer, a run is marked declined the first time and removed the next. The order of opening,
 * writing, waiting and removing is what keeps the work on disk throughout.
 */
#include "shell/RecoveryOffer.h"

#include "model/ByteReader.h"
#include "model/DrawingDocument.h"
#include "model/DrawingFile.h"
#include "model/FileSource.h"
#include "model/LibraryDocument.h"
#include "model/LibraryFile.h"
#include "model/RecoveryFiles.h"
#include "shell/DrawingWindow.h"
#include "shell/FileCommands.h"
#include "shell/FrameWindow.h"
#include "shell/LibraryWindow.h"
#include "shell/RecoveryCopies.h"
#include "shell/Strings.h"

#include <QDateTime>

#include <iostream>

namespace quillet::shell {

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

std::string Shown(const model::LeftCopy& copy) {
    const char* untitled =
        copy.kind == model::CopyKind::Library ? "an untitled library" : "an untitled drawing";
    const std::string name = copy.name.empty() ? untitled : copy.name;
    const QString when = QDateTime::fromSecsSinceEpoch(copy.writtenAt).toString("d MMM yyyy, hh:mm");
    return name + " (kept " + when.toStdString() + ")";
}

// copies must be the total over all runs; it only chooses between singular and plural. Two
// libraries are called "these libraries", while one library and one drawing become "these
// documents".
std::string Question(const std::vector<model::LeftRun>& runs, std::size_t copies) {
    bool drawings = false;
    bool libraries = false;
    for (const model::LeftRun& run : runs) {
        for (const model::LeftCopy& copy : run.copies) {
            (copy.kind == model::CopyKind::Library ? libraries : drawings) = true;
        }
    }
    const bool one = copies == 1;
    const std::string what = drawings && libraries ? (one ? "document" : "documents")
                             : libraries           ? (one ? "library" : "libraries")
                                                   : (one ? "drawing" : "drawings");
    std::string text = "Quillet did not end normally last time. It kept the unsaved work of ";
    text += (one ? "this " : "these ") + what + ":\n";
    for (const model::LeftRun& run : runs) {
        for (const model::LeftCopy& copy : run.copies) {
            text += "\n" + Shown(copy);
        }
    }
    text += one ? "\n\nOpen it again, as a new untitled " + what + "?"
                : "\n\nOpen them again, as new untitled " + what + "?";
    return text;
}

// Reads a copy into a new document; null, with why set, when it cannot be used.
std::unique_ptr<model::DrawingDocument> ReadCopy(FrameWindow& frame, const model::LeftCopy& copy,
                                                 std::string& why) {
    auto opened = model::FileSource::open(copy.path);
    if (!opened) {
        why = opened.error().message;
        return nullptr;
    }
    auto document = model::NewDrawingDocument(frame.app().shared);
    if (!document) {
        why = strings::kOutOfMemory;
        return nullptr;
    }
    model::ByteReader in(*opened.value());
    // A failed read drops the partly filled document with its pointer, so the caller gets a whole
    // document or none.
    if (auto status = model::ReadDrawing(in, *document); !status) {
        why = status.error().toString();
        return nullptr;
    }
    return document;
}

// Reads a library copy; null, with why set, when it cannot be used.
std::unique_ptr<model::LibraryDocument> ReadLibraryCopy(FrameWindow& frame, const model::LeftCopy& copy,
                                                        std::string& why) {
    auto opened = model::FileSource::open(copy.path);
    if (!opened) {
        why = opened.error().message;
        return nullptr;
    }
    model::ByteReader in(*opened.value());
    // Unlike ReadDrawing, which fills a document made beforehand, this makes the library itself,
    // so there is no separate check for a null document.
    auto read = model::ReadLibrary(in, frame.app().shared);
    if (!read) {
        why = read.error().toString();
        return nullptr;
    }
    return read.take();
}

// Opens the copy in a new window marked changed; false, with why set, when it cannot be used.
bool OpenCopy(FrameWindow& frame, const model::LeftCopy& copy, std::string& why) {
    DocumentWindow* window = nullptr;
    if (copy.kind == model::CopyKind::Library) {
        auto library = ReadLibraryCopy(frame, copy, why);
        if (!library) {
            return false;
        }
        // Set while the library is still held here; the next line moves it into the window.
        library->modified = 1;
        LibraryWindow* opened = NewLibraryWindow(frame, std::move(library));
        // documentLoaded is called only on a window that was really made; a null one is reported
        // below for both kinds.
        if (opened) {
            opened->documentLoaded();
        }
        window = opened;
    } else {
        auto document = ReadCopy(frame, copy, why);
        if (!document) {
            return false;
        }
        // As for a library, the mark has to be set before the document is moved away.
        document->modified = 1;
        DrawingWindow* opened = NewDrawingWindow(frame, std::move(document));
        if (opened) {
            opened->documentLoaded();
        }
        window = opened;
    }
    if (!window) {
        why = strings::kOutOfMemory;
        return false;
    }
    if (RecoveryCopies* recovery = frame.app().recovery) {
        // Marks the window's slot dirty, which is what makes the writeDue in OfferLeftCopies write
        // a copy of it.
        recovery->changed(*window);
    }
    return true;
}

// Opens every copy of the runs as a new document marked changed; the number opened. The user is
// told of the copies that could not be read.
int OpenCopies(FrameWindow& frame, const std::vector<model::LeftRun>& runs) {
    // One bad copy does not stop the others: its reason is added to failures, and a single message
    // at the end lists them all. With three copies of which one fails, the result is 2.
    int opened = 0;
    std::string failures;
    for (const model::LeftRun& run : runs) {
        for (const model::LeftCopy& copy : run.copies) {
            std::string why;
            if (!OpenCopy(frame, copy, why)) {
                failures += "\n" + Shown(copy) + ": " + why;
                continue;
            }
            ++opened;
        }
    }
    if (!failures.empty()) {
        frame.app().prompter.ask(strings::kFrameTitle,
                                 "These recovery copies could not be read:\n" + failures, PromptButtons::Ok,
                                 PromptIcon::Exclamation);
    }
    return opened;
}

} // namespace

// Returns the number of documents opened, which is 0 without a directory, without copies to offer,
// or when the user does not answer yes. The question is asked once for all runs together.
int OfferLeftCopies(FrameWindow& frame, const std::string& directory) {
    if (directory.empty()) {
        return 0;
    }
    std::vector<model::LeftRun> runs;
    std::size_t copies = 0;
    for (model::LeftRun& run : model::FindLeftRuns(directory)) {
        // A run without copies is removed without asking and does not count. Runs with 2, 0 and 1
        // copies leave two runs and a count of 3.
        if (run.copies.empty()) {
            static_cast<void>(model::RemoveLeftRun(run)); // nothing was left unsaved
            continue;
        }
        // Counted before the run is moved from.
        copies += run.copies.size();
        runs.push_back(std::move(run));
    }
    if (runs.empty()) {
        return 0;
    }
    // Only Yes opens anything; closing the box with another answer counts as declining.
    const PromptAnswer answer = frame.app().prompter.ask(strings::kFrameTitle, Question(runs, copies),
                                                         PromptButtons::YesNo, PromptIcon::Question);
    int opened = 0;
    if (answer == PromptAnswer::Yes) {
        opened = OpenCopies(frame, runs);
        // The opened drawings' own copies are on the disk before the old ones go.
        if (RecoveryCopies* recovery = frame.app().recovery) {
            // writeDue only starts the writers; the wait makes sure they have ended before the
            // loop below removes the old copies.
            recovery->writeDue();
            recovery->waitForWrites();
        }
    }
    // Opened without copies of their own (this run keeps none), the old copies stay until the
    // next start.
    const RecoveryCopies* recovery = frame.app().recovery;
    // An empty folder name means that RecoveryCopies has no run to write into, so the old copies
    // are the only ones on disk and the removal is skipped.
    if (answer == PromptAnswer::Yes && (!recovery || recovery->folder().empty())) {
        return opened;
    }
    for (const model::LeftRun& run : runs) {
        // Declining takes two answers: the first marks the run and leaves its copies, and a run
        // that comes back already marked is removed. After a yes, keep is false for every run.
        const bool keep = answer != PromptAnswer::Yes && !run.declined;
        const auto status = keep ? model::MarkDeclined(run) : model::RemoveLeftRun(run);
        // A failure is only logged, and the remaining runs are still dealt with.
        if (!status) {
            std::cerr << "quillet: " << status.error().message << '\n';
        }
    }
    return opened;
}

} // namespace quillet::shell
