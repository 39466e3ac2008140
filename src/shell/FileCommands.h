#pragma once
// The file commands: new, open, save, save as, close and close all, with the save question.
// Every way to close a changed drawing asks first; a save that fails says which file could not
// be written and why, keeps the previous file and leaves the drawing marked changed.

#include "platform/Prompter.h"

#include <memory>
#include <optional>
#include <string>

namespace quillet::model {
class DrawingDocument;
class LibraryDocument;
} // namespace quillet::model

namespace quillet::shell {

class DocumentWindow;
class DrawingWindow;
class FrameWindow;
class LibraryWindow;

// A new drawing window titled "Drawing" and the next number, showing document (a new empty
// drawing when none is given). Null when it cannot be made.
DrawingWindow* NewDrawingWindow(FrameWindow& frame,
                                std::unique_ptr<model::DrawingDocument> document = nullptr);
// A new library window titled "Library" and the next number of the counter drawings share,
// showing library (a new one with one empty symbol when none is given). Null when it cannot be
// made.
LibraryWindow* NewLibraryWindow(FrameWindow& frame,
                                std::unique_ptr<model::LibraryDocument> library = nullptr);
// The New dialog, then a drawing (or a library) window.
void NewCommand(FrameWindow& frame);
// Opens the file at path, or the one chosen in the open dialog. 1 when a file could be opened
// (even if its content was refused), 0 when the dialog was cancelled or the file can't be read.
int OpenCommand(FrameWindow& frame, const std::optional<std::string>& path);
// 1 saved, 0 not saved.
int SaveCommand(FrameWindow& frame, DocumentWindow& window);
int SaveAsCommand(FrameWindow& frame, DocumentWindow& window);
// Ok when there is nothing to save; otherwise Yes, No or Cancel, where a failed or cancelled save
// after Yes is Cancel.
platform::PromptAnswer SaveChangesPrompt(FrameWindow& frame, DocumentWindow& window);
// true when the window was closed.
bool CloseDocumentWindow(FrameWindow& frame, DocumentWindow& window);
// true when every document window was closed; stops at the first Cancel.
bool CloseAll(FrameWindow& frame);
// Sets the window's title and its stored path.
void SetDocumentTitle(DocumentWindow& window, const std::string& path);

} // namespace quillet::shell
