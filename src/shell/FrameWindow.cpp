/*
 * Builds the main window and routes each command from a menu item or a shortcut to its handler.
 * Both ways end in dispatchCommand, which refuses while printing or during a tool's drag, runs the
 * handler from the command table on the active document window, and then recomputes the menu
 * state. Shortcuts first pass through acceleratorCommand, which obeys the enabled state of the
 * menu items. That state is not kept up to date by the documents; updateMenuState derives it
 * afresh from the active window, the text edit, the clipboard and the drag whenever it is needed.
 */
#include "shell/FrameWindow.h"

#include "edit/Clipboard.h"
#include "edit/ObjectInsertion.h"
#include "model/DrawObject.h"
#include "model/DrawingDocument.h"
#include "shell/ClipboardCommands.h"
#include "shell/DialogRunner.h"
#include "shell/DocumentWindow.h"
#include "shell/DrawingWindow.h"
#include "shell/FileCommands.h"
#include "shell/FileDrops.h"
#include "shell/HelpWindow.h"
#include "shell/MenuLayout.h"
#include "shell/OpenQueue.h"
#include "shell/PrinterProbe.h"
#include "shell/Strings.h"
#include "shell/WindowIcons.h"
#include "view/DrawingView.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>

namespace quillet::shell {

namespace {

using C = CommandId;

// Stops at the first selected object; an empty drawing gives false.
bool AnySelected(const model::DrawingDocument& d) {
    for (const model::DrawObject& o : d.objects) {
        if (o.selected != 0) {
            return true;
        }
    }
    return false;
}

// The commands that may run while a tool holds the mouse: they change no document, no selection
// and no window, and open no modal dialog that would take the mouse from the drag.
bool RunsDuringToolDrag(CommandId id) {
    // acceleratorCommand, updateMenuState and dispatchCommand all ask this one function, so the
    // keys, the greyed items and the refusals agree. A command added here must keep to the rule
    // above in its handler.
    return id == C::Copy || id == C::HelpIndex || id == C::HelpKeyboard || id == C::HelpUsing;
}

// The private data starts with a 16-bit object count and the first object's header, whose first
// word is its type.
bool ClipboardStartsWithSymbol() {
    // The length is passed along because the constant is read through data() and size(), not as a
    // zero-terminated string.
    const QString kObjectsMime = QString::fromLatin1(edit::kObjectsMimeType.data(),
                                                     static_cast<qsizetype>(edit::kObjectsMimeType.size()));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The clipboard can have no data object at all, so the pointer is tested before its formats.
    if (!data || !data->hasFormat(kObjectsMime)) {
        return false;
    }
    const QByteArray bytes = data->data(kObjectsMime);
    // Two bytes of count and two of type are the least that can be read below.
    if (bytes.size() < 4) {
        return false;
    }
    // The type is stored low byte first: bytes 0x34 0x12 give 0x1234. The casts to an unsigned
    // byte matter because char may be signed, and a low byte of 0x80 or more would then fill the
    // upper bits with ones. Only the first object's type is examined, not the count.
    const auto type = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[2]) |
                                                 static_cast<std::uint8_t>(bytes[3]) << 8);
    return type == static_cast<std::uint16_t>(model::ObjectType::Symbol);
}

} // namespace

FrameWindow::FrameWindow(AppContext& app) : m_app(app) {
    setWindowTitle(strings::kFrameTitle);
    setWindowIcon(MainIcon());
    setObjectName("Quillet.MainClass");
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName("3244");
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    m_openQueue = new OpenQueue(*this);
    new FileDropTarget(*this, *m_openQueue);
    // Handlers and menus come before the shortcuts and before the closing updateMenuState, which
    // works on the actions buildMenus has put into m_actions.
    addCommandHandlers();
    buildMenus();
    // The desktop's usual shortcuts and the accelerators reach the same commands, under the
    // same menu state as the menu items.
    const std::pair<QKeySequence, CommandId> keys[] = {
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), C::Cut},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), C::Copy},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), C::Paste},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), C::Undo},
        {QKeySequence::New, C::New},
        {QKeySequence::Open, C::Open},
        {QKeySequence::Save, C::Save},
        {QKeySequence(Qt::CTRL | Qt::Key_W), C::Close},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), C::Undo},
        {QKeySequence(Qt::CTRL | Qt::Key_X), C::Cut},
        {QKeySequence(Qt::CTRL | Qt::Key_C), C::Copy},
        {QKeySequence(Qt::CTRL | Qt::Key_V), C::Paste},
    };
    for (const auto& [sequence, id] : keys) {
        addShortcut(sequence, id);
    }
    // Qt also sends this signal with null when no subwindow is active any more. m_lastActive is a
    // QPointer, so it turns null by itself when its window is deleted, and setActive is not called
    // on a dead window.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        DocumentWindow* now = sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
        // The old window is told before the new one. When the signal repeats for the same window,
        // both tests fail and the window gets neither call.
        if (m_lastActive && m_lastActive != now) {
            m_lastActive->setActive(false);
        }
        if (now && now != m_lastActive) {
            now->setActive(true);
        }
        m_lastActive = now;
        updateMenuState();
    });
    updateMenuState();
}

// The document windows go first, while the frame they belong to is still whole.
FrameWindow::~FrameWindow() {
    // The loop runs over a copy of the list, so deleting does not disturb it. Deleting a window
    // can still set off the activation handler above, which needs m_actions and the other members
    // alive; leaving the windows to the base class destructor would be too late.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        delete sub;
    }
}

void FrameWindow::buildMenus() {
    for (const MenuPopup& popup : DrawMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.title));
        for (const MenuItem& item : popup.items) {
            QAction* action = menu->addAction(QString::fromUtf8(item.text));
            action->setData(static_cast<int>(item.id));
            action->setObjectName(QString::number(static_cast<int>(item.id)));
            const CommandId id = item.id;
            connect(action, &QAction::triggered, this, [this, id] { dispatchCommand(id); });
            // updateMenuState reaches an item only through this map. If an id appeared in two
            // menus, the later item would replace the earlier one here.
            m_actions[id] = action;
            if (item.separatorAfter) {
                menu->addSeparator();
            }
        }
        connect(menu, &QMenu::aboutToShow, this, [this] { updateMenuState(); });
        // The comparison is by the exact title text, ampersand included. If the title changes in
        // the menu layout, it must change here too, or the window list is no longer filled.
        if (std::string_view(popup.title) == "&Window") {
            m_windowMenu = menu;
            connect(menu, &QMenu::aboutToShow, this, [this] { fillWindowMenu(); });
        }
    }
    // Qt ignores setChecked on an action that is not checkable, so this must be done before the
    // first updateMenuState. Each of these ids needs an item in the layout, since operator[] would
    // otherwise insert a null pointer.
    for (const C id : {C::DrawingGrid, C::Plain, C::Bold, C::Italic, C::Underline, C::Strikeout}) {
        m_actions[id]->setCheckable(true);
    }
}

void FrameWindow::addShortcut(const QKeySequence& keys, CommandId id) {
    auto* shortcut = new QShortcut(keys, this);
    // With the application context the keys can also fire while another window of the program,
    // such as the help window, has the focus.
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, id] { acceleratorCommand(id); });
}

void FrameWindow::acceleratorCommand(CommandId id) {
    // The selection or the clipboard may have changed since a menu was last open, so the enabled
    // flags are recomputed before they are trusted below.
    updateMenuState();
    // This test stands before the enabled test because updateMenuState has just disabled these
    // items for the drag; the other way round the key would be dropped without the beep.
    if (m_app.environment.toolDrag.active() && !RunsDuringToolDrag(id)) {
        m_app.prompter.beep();
        return;
    }
    if (QAction* a = action(id); a && a->isEnabled()) {
        dispatchCommand(id);
    }
}

void FrameWindow::cancelToolDrags() {
    for (DocumentWindow* window : documentWindows()) {
        window->cancelToolDrag();
    }
}

// Uses find and not operator[], so asking for an unknown id gives null and adds no empty entry.
QAction* FrameWindow::action(CommandId id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Null also when the active subwindow holds a widget that is not a DocumentWindow.
DocumentWindow* FrameWindow::activeChild() const {
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    return sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
}

std::vector<DocumentWindow*> FrameWindow::documentWindows() const {
    std::vector<DocumentWindow*> windows;
    const QList<QMdiSubWindow*> stack = m_mdi->subWindowList(QMdiArea::StackingOrder);
    // Qt lists the stack from the bottom up, so it is read backwards: A, B, C with C on top gives
    // C, B, A.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (auto* w = qobject_cast<DocumentWindow*>((*it)->widget())) {
            windows.push_back(w);
        }
    }
    return windows;
}

void FrameWindow::addDocumentWindow(DocumentWindow* window, bool maximized) {
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    // Closing the subwindow deletes it together with the document window inside, so pointers to
    // either must not be kept past a close.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // While the window is maximized the MDI area shows this title in the frame's caption itself,
    // as "Quillet - [title]"; setting the frame's title here as well would name it twice.
    sub->setWindowTitle(window->windowTitle());
    sub->setWindowIcon(window->windowIcon());
    // The MDI window's system menu gives its Close the desktop's close keys, Ctrl+W among them;
    // the frame's own Ctrl+W (the Close command, under the menu state) would then be ambiguous
    // and neither would fire. The system menu keeps Ctrl+F4.
    const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
    const QList<QAction*> systemActions =
        sub->systemMenu() ? sub->systemMenu()->actions() : QList<QAction*>();
    for (QAction* a : systemActions) {
        QList<QKeySequence> keys = a->shortcuts();
        if (keys.removeAll(ctrlW) > 0) {
            a->setShortcuts(keys);
        }
    }
    if (maximized) {
        sub->showMaximized();
    } else {
        sub->show();
    }
    // Activating the subwindow sets off the handler connected in the constructor, which calls
    // setActive(true) on the new window.
    m_mdi->setActiveSubWindow(sub);
    window->setFocus();
    updateMenuState();
}

// The order of the blocks matters: first the commands that need no window, then those that depend
// on the document, then the rules for a missing or locked window, and last the tool drag, which
// overrides them all.
void FrameWindow::updateMenuState() {
    auto enable = [this](C id, bool on) {
        if (QAction* a = action(id)) {
            a->setEnabled(on);
        }
    };
    auto check = [this](C id, bool on) {
        if (QAction* a = action(id)) {
            a->setChecked(on);
        }
    };
    // The commands that need no window; a tool's drag greys them for its time.
    for (const C id : {C::New, C::Open, C::Exit, C::About, C::Tile, C::Cascade, C::ArrangeIcons, C::CloseAll,
                       C::HelpIndex, C::HelpKeyboard, C::HelpUsing}) {
        enable(id, true);
    }
    DocumentWindow* child = activeChild();
    model::DrawingDocument* doc = child ? child->viewDocument() : nullptr;
    bool noWindow = true;
    bool locked = false;
    if (child && doc) {
        locked = child->isViewLocked();
        for (const C id : {C::Print, C::PrinterSetup, C::PrintPreview}) {
            // Uses the answer stored by the last probe; opening a menu does not probe the printer.
            enable(id, m_app.printerAvailable);
        }
        if (m_app.textEdit.isActive()) {
            // The edit box's own state; Rotate Left and Right keep theirs.
            enable(C::Undo, m_app.textEdit.canUndo());
            for (const C id : {C::Cut, C::Copy, C::Clear}) {
                enable(id, m_app.textEdit.hasSelection());
            }
            const QMimeData* clip = QApplication::clipboard()->mimeData();
            enable(C::Paste, clip && clip->hasText());
            enable(C::PasteSpecial, false);
        } else {
            const bool any = AnySelected(*doc);
            for (const C id : {C::Cut, C::Copy, C::Clear}) {
                enable(id, any && !locked);
            }
            enable(C::Paste, !locked && ClipboardHasPasteable());
            enable(C::PasteSpecial, !locked && ClipboardStartsWithSymbol());
            enable(C::Undo, child->undoKind() != 0 && !locked);
            // Rotation is refused only when a single bitmap is the whole selection. With nothing
            // selected, or with several objects, the two items stay enabled unless the view is
            // locked.
            const bool oneBitmap = doc->selectionState == model::SelectionState::One && doc->selectedObject &&
                                   doc->selectedObject->type == model::ObjectType::Bitmap;
            enable(C::RotateLeft, !locked && !oneBitmap);
            enable(C::RotateRight, !locked && !oneBitmap);
        }
        const std::uint16_t style = doc->currentFont.styleBits;
        // Plain stands for the absence of all style bits. With bold and italic set, Bold and
        // Italic are checked and Plain is not; with 0, only Plain is.
        check(C::Plain, style == 0);
        check(C::Bold, style != 0 && (style & model::kFontBold) != 0);
        check(C::Italic, style != 0 && (style & model::kFontItalic) != 0);
        check(C::Underline, style != 0 && (style & model::kFontUnderline) != 0);
        check(C::Strikeout, style != 0 && (style & model::kFontStrikeout) != 0);
        // The text names what the next click will do, so a visible ruler reads "Hide". The action
        // is used without a null test here and on the next line, so both ids must have a menu
        // item.
        action(C::ShowRuler)->setText(doc->rulerShown != 0 ? "Hide &Ruler" : "Show &Ruler");
        action(C::ShowGrid)->setText(doc->gridShown != 0 ? "Hide Visible &Grid" : "Show Visible &Grid");
        check(C::DrawingGrid, doc->snapToGrid != 0);
        enable(C::Export, !doc->objects.empty());
        noWindow = false;
    } else {
        for (const C id : {C::Print, C::PrinterSetup, C::PrintPreview, C::Undo, C::Cut, C::Copy, C::Paste,
                           C::Clear, C::PasteSpecial, C::RotateLeft, C::RotateRight, C::Export}) {
            enable(id, false);
        }
        check(C::DrawingGrid, false);
    }
    for (const C id : {C::Save, C::SaveAs, C::Close}) {
        enable(id, !noWindow);
    }
    // A locked view greys these editing and display commands, while Save, Close, Export and Print
    // keep the state set above.
    for (const C id : {C::ShowRuler, C::ShowGrid, C::DrawingGrid, C::BringToFront, C::SendToBack,
                       C::FlipHorizontal, C::FlipVertical, C::Group, C::Ungroup, C::Fill, C::Lines,
                       C::Endings, C::Font, C::Plain, C::Bold, C::Italic, C::Underline, C::Strikeout}) {
        enable(id, !noWindow && !locked);
    }
    // This only ever disables, so Copy and the help pages keep the state worked out above, and
    // Copy stays grey when nothing is selected.
    if (m_app.environment.toolDrag.active()) {
        for (const auto& [id, a] : m_actions) {
            if (!RunsDuringToolDrag(id)) {
                a->setEnabled(false);
            }
        }
    }
}

int FrameWindow::dispatchCommand(CommandId id) {
    // While printing every command is refused, even the help pages; during a drag those and Copy
    // still run.
    if (m_app.printing || (m_app.environment.toolDrag.active() && !RunsDuringToolDrag(id))) {
        m_app.prompter.beep();
        return 0;
    }
    // An id without a command handler is one of the Window menu's listed windows.
    if (!m_commands.run(id, *this, activeChild())) {
        activateListedWindow(id);
    }
    // The command may have closed the window or changed the selection, so the state is taken again
    // from whichever window is active now.
    updateMenuState();
    return 0;
}

// The Window menu's list of windows: its items carry FirstChildWindow and the ids after it, one
// per window in the order they were made.
void FrameWindow::activateListedWindow(CommandId id) {
    if (static_cast<int>(id) < static_cast<int>(C::FirstChildWindow)) {
        return;
    }
    // The offset from FirstChildWindow is the position in creation order: FirstChildWindow + 2 is
    // the third window. fillWindowMenu numbers its items from the same order, and the two must
    // stay alike.
    const auto index = static_cast<std::size_t>(static_cast<int>(id) - static_cast<int>(C::FirstChildWindow));
    const QList<QMdiSubWindow*> list = m_mdi->subWindowList(QMdiArea::CreationOrder);
    // A window may have closed since the menu was filled; an index past the end is then ignored.
    if (index < static_cast<std::size_t>(list.size())) {
        m_mdi->setActiveSubWindow(list[static_cast<qsizetype>(index)]);
    }
}

void FrameWindow::toggleViewFlag(CommandId id) {
    DocumentWindow* child = activeChild();
    model::DrawingDocument* doc = child ? child->viewDocument() : nullptr;
    if (!doc) {
        return;
    }
    // Every id other than ShowRuler switches the grid, so callers pass just these two.
    std::int16_t& flag = id == C::ShowRuler ? doc->rulerShown : doc->gridShown;
    flag = flag == 0 ? 1 : 0;
    if (view::DrawingView* v = child->view()) {
        v->invalidateAll();
    }
}

void FrameWindow::fillWindowMenu() {
    // The old items leave the menu at once but are deleted later, from the event loop, so an
    // action still delivering its triggered signal is not destroyed under it.
    for (QAction* a : m_windowListActions) {
        m_windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow*> list = m_mdi->subWindowList(QMdiArea::CreationOrder);
    if (!list.isEmpty()) {
        // The separator is kept in the same list as the window items, so the next filling removes
        // it with them.
        m_windowListActions.push_back(m_windowMenu->addSeparator());
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The number goes in first and the title last, so a "%1" inside a title is left alone. The
        // first window reads "&1" and its title, which makes the digit its menu key.
        QAction* a = m_windowMenu->addAction(QString("&%1 %2").arg(i + 1).arg(list[i]->windowTitle()));
        const auto id = static_cast<CommandId>(static_cast<int>(C::FirstChildWindow) + static_cast<int>(i));
        a->setData(static_cast<int>(id));
        // Only the active window's item carries a check; the others show no empty box.
        const bool active = list[i] == m_mdi->activeSubWindow();
        a->setCheckable(active);
        a->setChecked(active);
        // These items are not in m_actions, so updateMenuState does not grey them during a drag;
        // it has to be done here.
        a->setEnabled(!m_app.environment.toolDrag.active());
        connect(a, &QAction::triggered, this, [this, id] { dispatchCommand(id); });
        m_windowListActions.push_back(a);
    }
}

// Minimised windows are lined up along the bottom edge of the MDI area, left to right.
void FrameWindow::arrangeIcons() {
    int x = 0;
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isMinimized()) {
            const QSize size = sub->size();
            if (x + size.width() > m_mdi->viewport()->width() && x > 0) {
                x = 0;
            }
            // The lower edge of the window meets that of the viewport: a viewport 600 high and a
            // window 30 high give y = 570.
            sub->move(x, m_mdi->viewport()->height() - size.height());
            x += size.width();
        }
    }
}

void FrameWindow::showHelp(const char* page) {
    // The window is made once and kept. Closing it only hides it, as it is not set to be deleted
    // on close, so the pointer stays valid for the next page.
    if (!m_help) {
        m_help = new HelpWindow(this);
    }
    m_help->showPage(page);
}

void FrameWindow::printerSettingsChanged() {
    if (m_app.printing) {
        return; // the printer in use stays as it is until the print ends
    }
    // The old size is copied first because the probe is handed m_app.page itself. The availability
    // is stored even when the size turns out the same, and the menus pick it up when they next
    // open.
    const PageSize before = m_app.page;
    m_app.printerAvailable = ProbePrinter(m_app.page, m_app.printer.current());
    if (m_app.page.width == before.width && m_app.page.height == before.height) {
        return;
    }
    for (DocumentWindow* window : documentWindows()) {
        if (window->kind() == WindowKind::Drawing && window->view()) {
            window->view()->refitViewToPage();
        }
    }
}

bool FrameWindow::quitPrompt() {
    // Any answer other than OK, including a dismissed prompt, means the program stays open.
    return m_app.prompter.ask(strings::kMessageCaption, strings::kQuitQuestion,
                              platform::PromptButtons::OkCancel,
                              platform::PromptIcon::Question) == platform::PromptAnswer::Ok;
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    // Refused without a question, since the print under way still uses the program's windows and
    // printer.
    if (m_app.printing) {
        event->ignore();
        return;
    }
    cancelToolDrags(); // the question holds the mouse, and the windows may go
    // CloseAll runs only after OK, and a false result from it keeps the frame open.
    if (quitPrompt() && CloseAll(*this)) {
        event->accept();
    } else {
        event->ignore();
    }
}

void FrameWindow::keyPressEvent(QKeyEvent* event) {
    // F1 is not among the shortcuts of the constructor, so it arrives here when the focused widget
    // leaves it unhandled. It goes through dispatchCommand and is therefore refused with a beep
    // while printing.
    if (event->key() == Qt::Key_F1) {
        dispatchCommand(C::HelpIndex);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancelToolDrags();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace quillet::shell
