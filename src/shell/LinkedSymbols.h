#pragma once
// Linked symbols across the open windows: documents are found by their names (path, or title
// while untitled, compared without regard to ASCII case) among the document windows that are
// open, each time they are needed, so that no record ever leads to a closed window. A library
// records the documents that use its symbols; placed symbols carry the library's name and the
// symbol's number.

#include "model/ObjectStream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillet::model {
class DrawingDocument;
class DrawObject;
struct SymbolEntry;
struct SymbolGeometry;
} // namespace quillet::model
namespace quillet::view {
class DrawingView;
}

namespace quillet::shell {

class DocumentWindow;
class FrameWindow;
class LibraryWindow;

// The open document window with the name, top of the stack first; null when none.
DocumentWindow* FindDocumentWindow(FrameWindow& frame, std::string_view name);
// The library window with the name; null when none is open (or the window is a drawing's).
LibraryWindow* FindLibrary(FrameWindow& frame, std::string_view name);

// The document a window holds for links: its name, and the number of the symbol shown for a
// library (0 for a drawing).
struct LinkTarget {
    std::string name;
    std::uint16_t entry = 0;
};
LinkTarget LinkTargetOf(DocumentWindow& window);

// Records in the symbol's open library that the user document uses it. A user name too long for
// the record is refused with a message; nothing is recorded then.
void AddDependent(FrameWindow& frame, std::string_view user, std::uint16_t userEntry,
                  const model::SymbolGeometry& symbol);

// A drawing was saved under a new name: the libraries that record it by its old name take the new
// one (and count as changed).
void UpdateDependentNames(FrameWindow& frame, std::string_view oldName, std::string_view newName);

// A library was saved under a new name: the symbols that name it in the open documents that use
// it take the new name, and those documents count as changed.
void RenameLibraryReferences(FrameWindow& frame, std::string_view oldName, std::string_view newName,
                             LibraryWindow& library);

// Replaces the placed symbol's children with the library symbol's content and lays it out anew
// (its orientation applied; a symbol never resized takes the content's size, a resized one keeps
// its rectangle with the content scaled into it). An empty library symbol leaves it empty. user
// and userEntry name the document that holds it, so that the content never brings in a linked
// copy of that document's own symbol. Invalidates the old and new areas in the view when given.
// The styles the old children used stay until the caller reclaims the document's styles (once for
// all its refreshes).
void RefreshSymbolObject(FrameWindow& frame, view::DrawingView* view, model::DrawingDocument& document,
                         std::string_view user, std::uint16_t userEntry, model::DrawObject& object,
                         model::SymbolEntry& source);

// After a document was opened: every top-level symbol whose library is open and whose number is
// there is recorded with the library and refreshed from it (linked or not).
void RelinkDocument(FrameWindow& frame, view::DrawingView* view, model::DrawingDocument& document,
                    std::string_view user, std::uint16_t userEntry);

// The symbol of the library window changed: the linked copies in the documents it records are
// refreshed, through symbols of other libraries on along their chains. A chain that comes back
// to a symbol already being propagated stops there.
void PropagateSymbolChange(FrameWindow& frame, LibraryWindow& library, model::SymbolEntry& symbol);

// After a library was read into its window: each symbol propagated, and the symbols inside each
// symbol relinked.
void LinkOpenedLibrary(FrameWindow& frame, LibraryWindow& library);

// The steps a read of objects into a document runs for each symbol: a linked copy of the very
// symbol read into is refused; a linked symbol of the read's own list is recorded with its library
// when links are added; and every symbol whose library is open is refreshed from it.
class SymbolLinkHooks final : public model::SymbolStreamHooks {
public:
    // document is the one read into, whose tables the refreshed content's styles join.
    SymbolLinkHooks(FrameWindow& frame, model::DrawingDocument& document, LinkTarget target,
                    model::PasteMethod method, bool addLinks);
    bool acceptSymbol(const model::DrawObject& symbol) override;
    void symbolRead(model::DrawObject& symbol, bool inList) override;

private:
    FrameWindow& m_frame;
    model::DrawingDocument& m_document;
    LinkTarget m_target;
    model::PasteMethod m_method;
    bool m_addLinks;
};

} // namespace quillet::shell
