#include "shell/LinkedSymbols.h"

#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "model/LibraryDocument.h"
#include "model/LibraryLinks.h"
#include "model/ObjectOperations.h"
#include "shell/FrameWindow.h"
#include "shell/LibraryWindow.h"
#include "shell/Strings.h"
#include "view/DrawingView.h"

namespace quillet::shell {

namespace {

void LinkMessage(FrameWindow& frame, const std::string& text) {
    frame.app().prompter.ask(strings::kFrameTitle, text, platform::PromptButtons::Ok,
                             platform::PromptIcon::Exclamation);
}

} // namespace

DocumentWindow* FindDocumentWindow(FrameWindow& frame, std::string_view name) {
    for (DocumentWindow* window : frame.documentWindows()) {
        if (!window->isClosing() && model::SameDocumentName(window->documentName(), name)) {
            return window;
        }
    }
    return nullptr;
}

LibraryWindow* FindLibrary(FrameWindow& frame, std::string_view name) {
    return qobject_cast<LibraryWindow*>(FindDocumentWindow(frame, name));
}

LinkTarget LinkTargetOf(DocumentWindow& window) {
    LinkTarget target{window.documentName(), 0};
    if (auto* library = qobject_cast<LibraryWindow*>(&window)) {
        target.entry = library->library().currentSymbol().entryNumber;
    }
    return target;
}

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
    for (DocumentWindow* window : frame.documentWindows()) {
        if (auto* library = qobject_cast<LibraryWindow*>(window)) {
            model::RenameDependent(library->library(), oldName, newName);
        }
    }
}

void RenameLibraryReferences(FrameWindow& frame, std::string_view oldName, std::string_view newName,
                             LibraryWindow& self) {
    for (const model::DependentRecord& record : self.library().dependents) {
        DocumentWindow* user = FindDocumentWindow(frame, model::FixedTextString(record.name));
        if (!user) {
            continue;
        }
        if (auto* library = qobject_cast<LibraryWindow*>(user)) {
            for (const auto& entry : library->library().symbols) {
                if (model::RenameLibraryPaths(*entry->drawing, oldName, newName) > 0) {
                    entry->drawing->modified = 1;
                }
            }
            library->library().modified = 1;
        } else if (model::DrawingDocument* drawing = user->viewDocument()) {
            if (model::RenameLibraryPaths(*drawing, oldName, newName) > 0 && user->view()) {
                model::MarkChanged(*user->view());
            }
        }
    }
}

SymbolLinkHooks::SymbolLinkHooks(FrameWindow& frame, LinkTarget target, model::PasteMethod method,
                                 bool addLinks)
    : m_frame(frame), m_target(std::move(target)), m_method(method), m_addLinks(addLinks) {}

bool SymbolLinkHooks::acceptSymbol(const model::DrawObject& symbol) {
    return !model::IsCircularSymbol(symbol.as<model::SymbolGeometry>(), m_method, m_target.name,
                                    m_target.entry);
}

void SymbolLinkHooks::symbolRead(model::DrawObject& symbol, bool inList) {
    const auto& g = symbol.as<model::SymbolGeometry>();
    if (m_addLinks && inList && g.linked == 1) {
        AddDependent(m_frame, m_target.name, m_target.entry, g);
    }
}

} // namespace quillet::shell
