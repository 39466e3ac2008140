/*
 * Keeps placed library symbols in step with the libraries open in other windows. Content is pulled
 * when a document is opened or objects are read into it (RelinkDocument, SymbolLinkHooks), and
 * pushed when a library symbol changes (PropagateSymbolChange). Both ways end in
 * RefreshSymbolObject, which rereads the children through a stream whose hooks can refresh nested
 * symbols in turn. Two static stacks hold the refreshes and the propagations under way, so that a
 * cycle of symbols ends. A refresh leaves the old styles behind; RelinkDocument and
 * PropagateSymbolChange have them reclaimed after their loops.
 */
#include "shell/LinkedSymbols.h"

#include "edit/LayoutSymbol.h"
#include "model/ByteReader.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/LibraryDocument.h"
#include "model/LibraryLinks.h"
#include "model/LibrarySymbolBlock.h"
#include "model/ObjectOperations.h"
#include "model/ObjectRecordCodec.h"
#include "model/StyleTables.h"
#include "shell/FrameWindow.h"
#include "shell/LibraryWindow.h"
#include "shell/Strings.h"
#include "view/DrawingView.h"

#include <algorithm>
#include <span>
#include <vector>

namespace quillet::shell {

namespace {

void LinkMessage(FrameWindow& frame, const std::string& text) {
    frame.app().prompter.ask(strings::kFrameTitle, text, platform::PromptButtons::Ok,
                             platform::PromptIcon::Exclamation);
}

// A library symbol whose content is being read into placed copies, or whose change is being
// passed on: named by library and number.
struct InProgress {
    std::string library;
    std::uint16_t entry = 0;
};

// Number and name must both match, and the name is compared as in the window lookup, so two
// spellings that find the same window also count as the same symbol here.
bool Contains(const std::vector<InProgress>& stack, std::string_view library, std::uint16_t entry) {
    return std::any_of(stack.begin(), stack.end(), [&](const InProgress& p) {
        return p.entry == entry && model::SameDocumentName(p.library, library);
    });
}

// Pushes for the length of a scope.
class Guard {
public:
    // The stack is held by reference and must outlive the guard; the two static stacks below do.
    Guard(std::vector<InProgress>& stack, std::string library, std::uint16_t entry) : m_stack(stack) {
        m_stack.push_back({std::move(library), entry});
    }
    // Removes the last element, whichever it is. That is this guard's own one because guards are
    // scope variables, and nested scopes end in reverse order.
    ~Guard() { m_stack.pop_back(); }
    // A copy would pop a second time and drop an element that belongs to an outer scope.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    std::vector<InProgress>& m_stack;
};

// The refreshes and propagations under way: a library symbol met again inside its own refresh or
// propagation (a cycle that files written elsewhere can hold) is not followed a second time.
std::vector<InProgress>& Refreshing() {
    // Static because the recursion passes through model::ReadObjectStream and the hooks, which do
    // not hand the stack along; each nested refresh has to see the ones outside it.
    static std::vector<InProgress> stack;
    return stack;
}
std::vector<InProgress>& Propagating() {
    static std::vector<InProgress> stack;
    return stack;
}

// The library and symbol a placed symbol names, when that library is open and holds the number.
struct Source {
    LibraryWindow* window = nullptr;
    model::SymbolEntry* entry = nullptr;
};

// window can be set while entry is null: the library is open but does not hold the number. Callers
// therefore test entry, not window.
Source SourceOf(FrameWindow& frame, const model::SymbolGeometry& g) {
    Source s;
    s.window = FindLibrary(frame, model::FixedTextString(g.libraryPath));
    if (s.window) {
        s.entry = model::FindEntry(s.window->library(), model::SymbolNumberOf(g.symbolNumber));
    }
    return s;
}

// Unused styles go, from the library symbol's drawing and from the document that took new
// children: once for all the refreshes of an operation, since each reclaim counts over every open
// document.
void ReclaimUnusedStyles(model::DrawingDocument& document) {
    model::ReclaimStyles(document);
}

// The top-level symbols of the drawing linked to the library symbol, refreshed from it; the
// styles the old children used go from the drawing.
void UpdateLinkedObjects(FrameWindow& frame, model::DrawingDocument& drawing, view::DrawingView* view,
                         std::string_view user, std::uint16_t userEntry, std::string_view libraryName,
                         model::SymbolEntry& source) {
    // A placed symbol keeps the number as text, so the source's number is turned into text once
    // for the comparisons, 12 becoming "12".
    const std::string number = std::to_string(source.entryNumber);
    bool refreshed = false;
    for (model::DrawObject& object : drawing.objects) {
        // Null for objects that are not symbols. Of the symbols, only those with linked set to 1
        // follow a library change; the others keep the content they have.
        auto* g = object.tryAs<model::SymbolGeometry>();
        if (g && g->linked == 1 &&
            model::SameDocumentName(model::FixedTextString(g->libraryPath), libraryName) &&
            model::SameDocumentName(model::FixedTextString(g->symbolNumber), number)) {
            RefreshSymbolObject(frame, view, drawing, user, userEntry, object, source);
            refreshed = true;
        }
    }
    // Reclaiming counts over every open document, so a drawing in which nothing matched is spared
    // it.
    if (refreshed) {
        ReclaimUnusedStyles(drawing);
    }
}

} // namespace

DocumentWindow* FindDocumentWindow(FrameWindow& frame, std::string_view name) {
    for (DocumentWindow* window : frame.documentWindows()) {
        // A closing window still stands in the list but is passed over, so a link is not followed
        // into a document that is going away.
        if (!window->isClosing() && model::SameDocumentName(window->documentName(), name)) {
            return window;
        }
    }
    return nullptr;
}

LibraryWindow* FindLibrary(FrameWindow& frame, std::string_view name) {
    // qobject_cast gives null both for a null pointer and for a window of another class, so "not
    // open" and "is a drawing" need no separate tests.
    return qobject_cast<LibraryWindow*>(FindDocumentWindow(frame, name));
}

LinkTarget LinkTargetOf(DocumentWindow& window) {
    // The 0 stays for a drawing. The same value goes into the library's dependent records, where
    // PropagateSymbolChange takes it as the mark of a drawing.
    LinkTarget target{window.documentName(), 0};
    if (auto* library = qobject_cast<LibraryWindow*>(&window)) {
        target.entry = library->library().currentSymbol().entryNumber;
    }
    return target;
}

// A library that is not open, or one without the number, is passed over silently; only a record
// that AddDependentRecord refuses brings up the message.
void AddDependent(FrameWindow& frame, std::string_view user, std::uint16_t userEntry,
                  const model::SymbolGeometry& symbol) {
    LibraryWindow* library = FindLibrary(frame, model::FixedTextString(symbol.libraryPath));
    if (!library) {
        return;
    }
    model::SymbolEntry* entry =
        model::FindEntry(library->library(), model::SymbolNumberOf(symbol.symbolNumber));
    if (!entry) {
        return;
    }
    if (!model::AddDependentRecord(library->library(), *entry, user, userEntry)) {
        LinkMessage(frame, "The name \"" + std::string(user) +
                               "\" is longer than the 127 bytes a library can record; the link to it is not "
                               "recorded.");
    }
}

void UpdateDependentNames(FrameWindow& frame, std::string_view oldName, std::string_view newName) {
    // Goes through the windows themselves instead of looking up names, since any open library may
    // hold a record with the old name.
    for (DocumentWindow* window : frame.documentWindows()) {
        if (auto* library = qobject_cast<LibraryWindow*>(window)) {
            model::RenameDependent(library->library(), oldName, newName);
        }
    }
}

void RenameLibraryReferences(FrameWindow& frame, std::string_view oldName, std::string_view newName,
                             LibraryWindow& self) {
    // The library's own dependent records tell which documents to visit, so an open document that
    // is not recorded there is not searched. Records whose document is not open are skipped.
    for (const model::DependentRecord& record : self.library().dependents) {
        DocumentWindow* user = FindDocumentWindow(frame, model::FixedTextString(record.name));
        if (!user) {
            continue;
        }
        if (auto* library = qobject_cast<LibraryWindow*>(user)) {
            for (const auto& entry : library->library().symbols) {
                // Each symbol of a library has a drawing of its own, and only those in which a
                // path was replaced get their modified mark; the library as a whole is marked
                // after the loop.
                if (model::RenameLibraryPaths(*entry->drawing, oldName, newName) > 0) {
                    entry->drawing->modified = 1;
                }
            }
            library->library().modified = 1;
            library->libraryChanged();
        } else if (model::DrawingDocument* drawing = user->viewDocument()) {
            // The rename stands first in the condition so that it also runs for a document without
            // a view; only the marking needs one.
            if (model::RenameLibraryPaths(*drawing, oldName, newName) > 0 && user->view()) {
                model::MarkChanged(*user->view());
            }
        }
    }
}

// The object must be a symbol. The order is fixed: check for a cycle, invalidate the old area,
// drop the old children, read the new ones, lay out, invalidate the new area.
void RefreshSymbolObject(FrameWindow& frame, view::DrawingView* view, model::DrawingDocument& document,
                         std::string_view user, std::uint16_t userEntry, model::DrawObject& object,
                         model::SymbolEntry& source) {
    auto& g = object.as<model::SymbolGeometry>();
    const std::string libraryName = model::FixedTextString(g.libraryPath);
    // Say symbol 1 of library A holds symbol 2 of B, which holds symbol 1 of A. Refreshing A1
    // stacks A1, then B2; the inner A1 is found on the stack and returns here with the children it
    // was read with.
    if (Contains(Refreshing(), libraryName, source.entryNumber)) {
        return; // its content holds itself: the copy keeps what it has
    }
    const Guard guard(Refreshing(), libraryName, source.entryNumber);
    // Has to come before LayoutSymbol, which can change the symbol's extent; afterwards the area
    // to be erased would no longer be known.
    if (view) {
        view->invalidateObject(object);
    }
    // Freed before anything is read, so empty content, a failed block or a failed read all leave
    // the symbol without children rather than with outdated ones.
    model::FreeObjectList(g.children);
    g.childrenWord = 0;
    model::DrawingDocument& content = *source.drawing;
    if (!content.objects.empty()) {
        auto block = model::MakeSymbolBlock(content, libraryName, model::FixedTextString(g.symbolNumber));
        if (block) {
            // The content's stream follows the count, the symbol's header and its geometry.
            const auto& bytes = block.value();
            const std::size_t at = 2 + model::kObjectHeaderSize + model::kSymbolGeometrySize;
            model::ByteReader in(std::span<const std::uint8_t>(bytes).subspan(at), at);
            // Passing false for addLinks keeps symbols nested in the content from being recorded
            // as uses by this document. The target is the holding document, which lets
            // acceptSymbol refuse content that would lead back to it.
            SymbolLinkHooks nested(frame, document, {std::string(user), userEntry},
                                   model::PasteMethod::SymbolNoLink, false);
            model::StreamReadOptions options;
            options.hooks = &nested;
            // The read goes into the holding document, not the library's, so the children refer to
            // that document's own style tables.
            if (auto children = model::ReadObjectStream(in, document, options)) {
                g.children = children.take();
            }
            const model::Rect box = model::SymbolBlockBox(content);
            // The content's size is set at the placed symbol's top left corner. With the box
            // starting at 100, 50 and content reaching from 10, 20 to 70, 60, the result is 100,
            // 50, 160, 90.
            g.naturalBox = {g.box.left, g.box.top, model::Word(g.box.left + (box.right - box.left)),
                            model::Word(g.box.top + (box.bottom - box.top))};
        }
    }
    // Runs for an empty symbol too, so the layout also follows the loss of its children.
    edit::LayoutSymbol(object);
    if (view) {
        view->invalidateObject(object);
    }
}

void RelinkDocument(FrameWindow& frame, view::DrawingView* view, model::DrawingDocument& document,
                    std::string_view user, std::uint16_t userEntry) {
    std::vector<model::DrawingDocument*> sources; // the library symbols' drawings, each once
    for (model::DrawObject& object : document.objects) {
        auto* g = object.tryAs<model::SymbolGeometry>();
        if (!g) {
            continue;
        }
        // Recorded whether or not the symbol is linked, unlike in symbolRead, which asks for
        // linked to be 1.
        AddDependent(frame, user, userEntry, *g);
        const Source source = SourceOf(frame, *g);
        if (source.entry) {
            RefreshSymbolObject(frame, view, document, user, userEntry, object, *source.entry);
            // Several placed symbols may come from one library symbol; listing its drawing once
            // avoids repeating a costly reclaim.
            if (std::find(sources.begin(), sources.end(), source.entry->drawing.get()) == sources.end()) {
                sources.push_back(source.entry->drawing.get());
            }
        }
    }
    for (model::DrawingDocument* content : sources) {
        ReclaimUnusedStyles(*content);
    }
    // An empty list means that no symbol found its source, so no children were replaced here and
    // the document has no styles to give up.
    if (!sources.empty()) {
        ReclaimUnusedStyles(document);
    }
}

// Goes depth first: a library symbol that uses this one is refreshed and then propagated itself
// before the next dependent is visited.
void PropagateSymbolChange(FrameWindow& frame, LibraryWindow& library, model::SymbolEntry& symbol) {
    model::LibraryDocument& l = library.library();
    if (l.dependents.empty() || symbol.dependentIndexes.empty()) {
        return;
    }
    const std::string name = library.documentName();
    // Ends a chain that returns to a symbol whose propagation is still running further out;
    // without it two libraries that use each other would recurse without end.
    if (Contains(Propagating(), name, symbol.entryNumber)) {
        return;
    }
    const Guard guard(Propagating(), name, symbol.entryNumber);
    // Copied: a refresh may record new users in this very library.
    const std::vector<std::uint16_t> indexes = symbol.dependentIndexes;
    for (const std::uint16_t index : indexes) {
        // The symbol stores positions in the library's dependents list; a position past its end is
        // ignored.
        if (index >= l.dependents.size()) {
            continue;
        }
        // A copy, so that it does not depend on the list staying in place while refreshes run.
        const model::DependentRecord record = l.dependents[index];
        const std::string user = model::FixedTextString(record.name);
        DocumentWindow* window = FindDocumentWindow(frame, user);
        if (!window) {
            continue;
        }
        if (record.entry == 0) {
            // The view is required as well as the document, because MarkChanged works through it.
            if (window->kind() != WindowKind::Drawing || !window->viewDocument() || !window->view()) {
                continue;
            }
            UpdateLinkedObjects(frame, *window->viewDocument(), window->view(), user, 0, name, symbol);
            model::MarkChanged(*window->view());
            continue;
        }
        auto* other = qobject_cast<LibraryWindow*>(window);
        if (!other) {
            continue;
        }
        if (model::SymbolEntry* using_ = model::FindEntry(other->library(), record.entry)) {
            // A library window shows one symbol at a time. Only a change to that one needs
            // repainting, so the others are refreshed with a null view.
            view::DrawingView* shown = &other->library().currentSymbol() == using_ ? other->view() : nullptr;
            UpdateLinkedObjects(frame, *using_->drawing, shown, user, record.entry, name, symbol);
            other->updateButtonStates();
            // Comes after the refresh, so that the users of this symbol copy its new content. A
            // change in A1 thus reaches B4 first and then a drawing that places B4.
            PropagateSymbolChange(frame, *other, *using_);
        }
        other->library().modified = 1;
        other->libraryChanged();
    }
    // Done once after all dependents rather than inside the loop, as each reclaim looks at every
    // open document.
    ReclaimUnusedStyles(*symbol.drawing);
}

void LinkOpenedLibrary(FrameWindow& frame, LibraryWindow& library) {
    const std::string name = library.documentName();
    model::LibraryDocument& l = library.library();
    // Runs by index because the shown symbol is known by its position, l.current, and only that
    // one is given the view.
    for (std::size_t i = 0; i < l.symbols.size(); ++i) {
        model::SymbolEntry& symbol = *l.symbols[i];
        // The copies in other documents do not depend on the relink below coming first: while they
        // are read, symbolRead refreshes nested symbols from their own open libraries.
        PropagateSymbolChange(frame, library, symbol);
        RelinkDocument(frame, i == l.current ? library.view() : nullptr, *symbol.drawing, name,
                       symbol.entryNumber);
    }
}

// The frame and document are held by reference and must outlive the hooks, while the target's name
// is kept as the hooks' own string.
SymbolLinkHooks::SymbolLinkHooks(FrameWindow& frame, model::DrawingDocument& document, LinkTarget target,
                                 model::PasteMethod method, bool addLinks)
    : m_frame(frame), m_document(document), m_target(std::move(target)), m_method(method),
      m_addLinks(addLinks) {}

// False refuses the symbol. The answer depends on the paste method as well as on the target's name
// and number.
bool SymbolLinkHooks::acceptSymbol(const model::DrawObject& symbol) {
    return !model::IsCircularSymbol(symbol.as<model::SymbolGeometry>(), m_method, m_target.name,
                                    m_target.entry);
}

void SymbolLinkHooks::symbolRead(model::DrawObject& symbol, bool inList) {
    const auto& g = symbol.as<model::SymbolGeometry>();
    // All three conditions are needed: RefreshSymbolObject turns links off for its nested reads,
    // and symbols outside the read's own list are not recorded.
    if (m_addLinks && inList && g.linked == 1) {
        AddDependent(m_frame, m_target.name, m_target.entry, g);
    }
    // The symbol is not yet in the document: no view has it to repaint.
    const Source source = SourceOf(m_frame, g);
    // Linked or not, the symbol takes the library's present content. Without an open source it
    // keeps the children that came with the stream.
    if (source.entry) {
        RefreshSymbolObject(m_frame, nullptr, m_document, m_target.name, m_target.entry, symbol,
                            *source.entry);
    }
}

} // namespace quillet::shell
