/*
 * Shows a library's symbols one drawing at a time and keeps the view, the buttons, the search
 * dialog, the undo record and the recovery copies in step with it. A button press passes through
 * buttonClicked(), which ends a text edit and checks the button's state before it runs the
 * command. Commands that change which symbol is shown finish in showSymbol(), which re-points the
 * view. Each symbol's drawing is registered in the shared openDocuments while the window holds it,
 * so adding or removing a symbol must update that register too.
 */
#include "shell/LibraryWindow.h"

#include "edit/Clipboard.h"
#include "edit/Undo.h"
#include "model/DrawingDocument.h"
#include "model/LibrarySymbolBlock.h"
#include "model/SharedStyles.h"
#include "model/Windows1252.h"
#include "shell/FrameWindow.h"
#include "shell/LibrarySearchDialog.h"
#include "shell/LinkedSymbols.h"
#include "shell/PointerDoubleClick.h"
#include "shell/QtClipboard.h"
#include "shell/RecoveryCopies.h"
#include "shell/Strings.h"
#include "shell/SymbolButtonBar.h"
#include "shell/ToolPalette.h"
#include "shell/WaitCursor.h"
#include "shell/WindowIcons.h"
#include "tools/PointerTool.h"
#include "tools/ToolView.h"
#include "view/DrawingView.h"

#include <QCloseEvent>
#include <QDialog>
#include <QResizeEvent>
#include <QStyle>

namespace quillet::shell {

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

// The longest description the file's 16-bit length holds with its NUL.
constexpr std::size_t kMaxDescriptionBytes = 0xFFFE;

// A stored description as the edit shows it: Windows-1252 bytes, lines ended by CR LF.
QString DescriptionForEdit(std::string_view stored) {
    const std::u16string text = model::Windows1252ToUtf16(stored);
    QString shown = QString::fromStdU16String(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

std::string DescriptionFromEdit(const QString& edited) {
    QString text = edited;
    // CR LF is reduced to LF first, so that the next step cannot double the CR: "a\r\nb" becomes
    // "a\nb" and then "a\r\nb" again, where the second step alone would give "a\r\r\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return model::Windows1252FromCodePoints(text.toStdU32String());
}

void ShowMessage(platform::Prompter& prompter, const std::string& text) {
    prompter.ask(strings::kFrameTitle, text, PromptButtons::Ok, PromptIcon::Exclamation);
}

} // namespace

LibraryWindow::LibraryWindow(FrameWindow& frame, std::unique_ptr<model::LibraryDocument> library)
    : DocumentWindow(frame), m_library(std::move(library)), m_tools(DocumentPointerActions(*this)) {
    setObjectName("Quillet.SymbolFrameClass");
    setWindowIcon(LibraryIcon());
    // The destructor takes the same drawings out again, so newSymbol() and clearSymbol() have to
    // keep the register matched to the symbol list.
    for (const auto& entry : m_library->symbols) {
        app().shared.openDocuments.add(*entry->drawing);
    }
    m_buttons = new SymbolButtonBar([this](SymbolButton button) { buttonClicked(button); }, this);
    m_palette = new ToolPalette(this);
    // The view is given the palette, the tool controller and the program's text edit, so the
    // palette has to exist by now.
    m_view = new view::DrawingView(*this, app().environment, m_library->currentSymbol().drawing.get(),
                                   {*m_palette, m_tools, app().textEdit}, this);
    m_view->setObjectName("1");
    // Focus given to the window lands in the view. InPlaceTextEdit::end() depends on this when it
    // hands the focus to the view's parent.
    setFocusProxy(m_view);
    updateButtonStates();
    if (RecoveryCopies* recovery = app().recovery) {
        recovery->add(*this);
    }
}

LibraryWindow::~LibraryWindow() {
    // A drag is cancelled through the view, so this comes before the view is deleted.
    cancelToolDrag();
    closeSearch();
    // Closed on purpose: whatever was not saved was given up.
    if (RecoveryCopies* recovery = app().recovery) {
        recovery->remove(*this);
    }
    view::ViewEnvironment& environment = app().environment;
    // The environment outlives this window and must not keep a pointer to the deleted view.
    if (environment.focusedView == m_view) {
        environment.focusedView = nullptr;
    }
    // Deleted here rather than left to Qt: child widgets go in the base class destructor, after
    // m_tools and m_library, which the view uses, are already destroyed.
    delete m_view;
    m_view = nullptr;
    for (const auto& entry : m_library->symbols) {
        app().shared.openDocuments.remove(*entry->drawing);
    }
}

void LibraryWindow::closeSearch() {
    // Deleted at once, while the window is whole: its going refreshes the buttons of every
    // library window.
    if (app().librarySearch && app().librarySearch->parentWidget() == this) {
        delete app().librarySearch.data();
    }
}

void LibraryWindow::closeEvent(QCloseEvent* event) {
    DocumentWindow::closeEvent(event);
    // The base class may refuse the close, and then the search dialog stays open.
    if (event->isAccepted()) {
        closeSearch();
    }
}

model::DrawingDocument* LibraryWindow::viewDocument() {
    return m_library->currentSymbol().drawing.get();
}

bool LibraryWindow::isViewLocked() const {
    return m_library->currentSymbol().readOnly != 0;
}

bool LibraryWindow::isChanged() const {
    return model::IsLibraryChanged(*m_library);
}

int LibraryWindow::undoKind() const {
    return static_cast<int>(edit::UndoKindOf(*m_view));
}

void LibraryWindow::cancelToolDrag() {
    // The view is null once the destructor has deleted it.
    if (m_view) {
        m_tools.cancel(*m_view);
    }
}

// Called for a change of the drawing shown. The buttons are refreshed because Copy depends on
// whether the drawing has objects; the change is then propagated through the frame before the
// recovery copies are told.
void LibraryWindow::documentChanged() {
    updateButtonStates();
    PropagateSymbolChange(frame(), *this, m_library->currentSymbol());
    libraryChanged();
}

void LibraryWindow::libraryChanged() {
    if (RecoveryCopies* recovery = app().recovery) {
        recovery->changed(*this);
    }
}

// The index must be valid, as it is not checked here. The text edit ends and the drag is cancelled
// while the view still shows the old drawing, because both act on that view and its objects.
void LibraryWindow::showSymbol(std::size_t index) {
    app().textEdit.end();
    cancelToolDrag();
    // The old drawing is asked of the view, not of the library: newSymbol() and clearSymbol() pass
    // m_library->current itself, so the library may have moved on already. After a removal the
    // view shows null, which differs from any drawing.
    model::DrawingDocument* shown = m_view->shownDocument();
    m_library->current = index;
    model::DrawingDocument* next = m_library->currentSymbol().drawing.get();
    if (next != shown) {
        // The record holds objects of the symbol shown before: given back here, they would land
        // in another symbol.
        edit::DiscardUndo(*m_view);
        const bool marks = m_view->isFocusedView();
        // The count of shown ruler marks is kept in the drawing, so the marks are hidden on the
        // old drawing before the switch and shown on the new one after it.
        if (marks) {
            m_view->hideRulerMarks();
        }
        m_view->setDocument(next);
        if (marks) {
            m_view->showRulerMarks();
        }
    }
    // Done even when the drawing is the same one, since its contents may have been replaced, as
    // after a clear.
    m_view->invalidateAll();
    m_view->updateScrollBars();
    updateButtonStates();
}

void LibraryWindow::updateButtonStates() {
    const model::LibraryDocument& l = *m_library;
    const model::SymbolEntry& shown = l.currentSymbol();
    m_buttons->setButtonEnabled(SymbolButton::Prev, l.hasPrevious());
    m_buttons->setButtonEnabled(SymbolButton::Next, l.hasNext());
    m_buttons->setButtonEnabled(SymbolButton::New, true);
    // Clear is refused for a read-only symbol, while Copy is not. Props stays enabled, since its
    // dialog is where the read-only setting can be taken off.
    m_buttons->setButtonEnabled(SymbolButton::Clear, shown.readOnly == 0);
    m_buttons->setButtonEnabled(SymbolButton::Copy, !shown.drawing->objects.empty());
    // The dialog is shared by the whole program, so while it is open Search is greyed in every
    // library window.
    m_buttons->setButtonEnabled(SymbolButton::Search, app().librarySearch.isNull());
    m_buttons->setButtonEnabled(SymbolButton::Props, true);
}

void LibraryWindow::buttonClicked(SymbolButton button) {
    app().textEdit.end();
    // The button acts on what its state says; a press that arrives greyed does nothing.
    updateButtonStates();
    if (!m_buttons->buttonWidget(button)->isEnabled()) {
        return;
    }
    switch (button) {
    case SymbolButton::Prev:
        previousSymbol();
        break;
    case SymbolButton::Next:
        nextSymbol();
        break;
    case SymbolButton::New:
        newSymbol();
        break;
    case SymbolButton::Clear:
        clearSymbol();
        break;
    case SymbolButton::Copy:
        copySymbol();
        break;
    case SymbolButton::Search:
        openSearch();
        break;
    case SymbolButton::Props:
        editProperties();
        break;
    }
}

void LibraryWindow::documentLoaded() {
    showSymbol(0);
    // showSymbol() leaves the marks alone when the view already has the first drawing, so they may
    // still be missing here. The test for 0 keeps them from being shown a second time.
    if (m_view->isFocusedView() && viewDocument()->rulerMarkShowCount == 0) {
        m_view->showRulerMarks();
    }
}

void LibraryWindow::librarySaved() {
    model::MarkLibrarySaved(*m_library);
}

void LibraryWindow::previousSymbol() {
    if (m_library->hasPrevious()) {
        showSymbol(m_library->current - 1);
    }
}

void LibraryWindow::nextSymbol() {
    if (m_library->hasNext()) {
        showSymbol(m_library->current + 1);
    }
}

void LibraryWindow::newSymbol() {
    // A copy taken before the symbol is added, because the new symbol is to start with the font of
    // the one shown until now.
    const model::CurrentFont font = m_library->currentSymbol().drawing->currentFont;
    model::SymbolEntry* added = model::AddSymbol(*m_library, app().shared);
    // Null has two causes: if the last possible number is in use, that is the reason given, and
    // otherwise memory is.
    if (!added) {
        ShowMessage(app().prompter, m_library->lastSymbolNumber == model::kLastPossibleSymbolNumber
                                        ? "The library has used every symbol number."
                                        : strings::kOutOfMemory);
        return;
    }
    added->drawing->currentFont = font;
    // Registered before it is shown, as the constructor does for the symbols it finds.
    app().shared.openDocuments.add(*added->drawing);
    showSymbol(m_library->current);
    libraryChanged();
}

void LibraryWindow::clearSymbol() {
    cancelToolDrag();
    std::unique_ptr<model::SymbolEntry> removed;
    const model::DrawingDocument* before = m_view->shownDocument();
    // A removed entry is handed over in removed, which keeps its drawing alive while the view and
    // the undo record still refer to it. When no number is left, the symbol shown stays as it is.
    const model::ClearResult result = model::ClearSymbol(*m_library, &removed);
    switch (result) {
    case model::ClearResult::NoNumberLeft:
        ShowMessage(app().prompter, "The library has used every symbol number.");
        return;
    case model::ClearResult::Renumbered:
        // The view may still show the same drawing, and then showSymbol() would keep the undo
        // record, so it is discarded here.
        edit::DiscardUndo(*m_view);
        showSymbol(m_library->current);
        libraryChanged();
        return;
    case model::ClearResult::Removed:
        // The view lets go of the removed drawing before it goes.
        m_view->setDocument(nullptr);
        // The record holds objects of the removed drawing and has to go before that drawing does.
        edit::DiscardUndo(*m_view);
        if (removed && removed->drawing.get() == before) {
            app().shared.openDocuments.remove(*removed->drawing);
        }
        // The drawing is destroyed only now, with the view, the undo record and the register all
        // done with it.
        removed.reset();
        showSymbol(m_library->current);
        libraryChanged();
        return;
    }
}

void LibraryWindow::copySymbol() {
    // The wait cursor lasts until the function returns.
    const WaitCursor wait;
    const model::SymbolEntry& shown = m_library->currentSymbol();
    auto block = model::MakeSymbolBlock(*shown.drawing, documentName(), std::to_string(shown.entryNumber));
    // On failure the message is shown and the clipboard keeps what it had.
    if (!block) {
        ShowMessage(app().prompter, block.error().message);
        return;
    }
    std::vector<edit::ClipboardFormat> formats;
    formats.push_back({std::string(edit::kObjectsMimeType), block.take()});
    QtClipboard().offer(std::move(formats));
}

void LibraryWindow::openSearch() {
    if (app().librarySearch) {
        return;
    }
    auto* dialog =
        new LibrarySearchDialog(this, app().lastLibrarySearch, [this](const QString& text) { search(text); });
    app().librarySearch = dialog;
    // Its end (Cancel, or its window going) enables Search again in every library window.
    FrameWindow* frameWindow = &frame();
    AppContext* context = &app();
    // The frame and the context are captured instead of this window, because the function can run
    // while the window is being destroyed.
    const auto ended = [frameWindow, context] {
        context->librarySearch = nullptr;
        for (DocumentWindow* w : frameWindow->documentWindows()) {
            if (auto* library = qobject_cast<LibraryWindow*>(w)) {
                library->updateButtonStates();
            }
        }
    };
    // finished covers Cancel, and destroyed covers a dialog deleted without being closed, as
    // closeSearch() does.
    connect(dialog, &QDialog::finished, frameWindow, ended);
    connect(dialog, &QObject::destroyed, frameWindow, ended);
    updateButtonStates();
    dialog->show();
}

void LibraryWindow::search(const QString& text) {
    app().textEdit.end();
    // A character that Windows-1252 lacks becomes NUL here instead of '?', so it is not searched
    // for as a question mark.
    const std::string bytes = model::Windows1252FromCodePoints(text.toStdU32String(), '\0');
    platform::Prompter& prompter = app().prompter;
    // The search calls this when it reaches the end of the library. Without a match, found is
    // empty and the symbol shown stays.
    const auto found = model::SearchLibrary(*m_library, bytes, [&prompter] {
        return prompter.ask(strings::kFrameTitle, "End reached.  Restart from beginning?",
                            PromptButtons::OkCancel, PromptIcon::Question) == PromptAnswer::Ok;
    });
    if (found) {
        showSymbol(*found);
    }
}

void LibraryWindow::editProperties() {
    model::SymbolEntry& shown = m_library->currentSymbol();
    // The dialog works on a copy, so Cancel leaves the symbol untouched.
    SymbolProperties properties;
    properties.description = DescriptionForEdit(model::DescriptionText(shown));
    properties.readOnly = shown.readOnly != 0;
    if (!app().dialogs.symbolProperties(this, properties)) {
        updateButtonStates();
        return;
    }
    std::string description = DescriptionFromEdit(properties.description);
    // Counted in bytes after conversion, with each line break as two. The limit is 65534, which
    // with the NUL makes 65535, the most 16 bits hold. The check precedes every store, so a
    // description that is too long also leaves the read-only setting as it was.
    if (description.size() > kMaxDescriptionBytes) {
        ShowMessage(app().prompter, "The description is longer than the " +
                                        std::to_string(kMaxDescriptionBytes) +
                                        " characters a symbol can hold; the properties are unchanged.");
        return;
    }
    // Fetched again after the dialog has run, rather than using the reference taken before it.
    model::SymbolEntry& entry = m_library->currentSymbol();
    entry.readOnly = properties.readOnly ? 1 : 0;
    if (description.empty()) {
        // An empty description is stored as none at all, and its word is cleared with it.
        entry.description.reset();
        entry.descriptionWord = 0;
    } else {
        entry.description = std::move(description);
    }
    m_library->modified = 1;
    updateButtonStates();
    libraryChanged();
}

// The button bar runs along the top, 36 pixels high; the palette down the left edge below it, the
// scroll-bar width plus 33 pixels wide; the view takes the rest. Each overlaps the window's edges
// by one pixel.
void LibraryWindow::resizeEvent(QResizeEvent* event) {
    if (event->size() != event->oldSize()) {
        cancelToolDrag();
    }
    DocumentWindow::resizeEvent(event);
    const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int w = width();
    const int h = height();
    m_buttons->setGeometry(-1, -1, w + 2, kSymbolButtonHeight);
    // Neighbours share one pixel line. With a scroll bar of 17, the palette covers x from -1 to 48
    // and the view starts at 48; the button bar, 36 high from y -1, ends on row 34, where both
    // begin.
    m_palette->setGeometry(-1, 34, s + 33, h - 32);
    m_view->setGeometry(s + 31, 34, w - s - 30, h - 32);
}

} // namespace quillet::shell
