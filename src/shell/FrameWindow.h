#pragma once
// The main window: the MDI frame with the menu bar. It receives every command (menus, the
// accelerators and the usual desktop shortcuts), decides before each menu opens which items are
// enabled, checked or renamed, and turns each command into a call on the active document window.

#include "shell/AppContext.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <vector>

class QMdiArea;
class QMenu;

namespace quillet::shell {

class DocumentWindow;
class HelpWindow;
class OpenQueue;

class FrameWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit FrameWindow(AppContext& app);
    ~FrameWindow() override;

    AppContext& app() const { return m_app; }
    QMdiArea* mdiArea() const { return m_mdi; }
    // The active drawing or library window, which commands act on; null when there is none.
    DocumentWindow* activeChild() const;
    // Every document window, the top of the stack first.
    std::vector<DocumentWindow*> documentWindows() const;
    // Adds a document window to the MDI area, maximized when asked.
    void addDocumentWindow(DocumentWindow* window, bool maximized);

    QAction* action(CommandId id) const;
    // Runs the command as a menu choice does. Returns 0. While a tool holds the mouse, only the
    // commands that change neither a document, its selection nor the windows run (Copy and the
    // help pages); any other is refused with a beep, so that no drag outlives what it works on.
    int dispatchCommand(CommandId id);
    // A command's key: the menu state first; a command the state disables does nothing (a beep
    // when a tool's drag is what disables it).
    void acceleratorCommand(CommandId id);
    // Enables, checks and renames the items for the present state (before any menu opens, and
    // before an accelerator is carried out).
    void updateMenuState();
    // Takes back a tool operation under way in any document window (as Escape does there).
    void cancelToolDrags();
    // "OK to Quit?"; true when the user chose OK.
    bool quitPrompt();
    // The printer settings may have changed: probe the printer again and, when the page size
    // changed, refit every drawing window's view to the new page (library windows keep theirs).
    void printerSettingsChanged();
    // The in-place text edit of the run.
    InPlaceTextEdit& textEdit() const { return m_app.textEdit; }
    // The help window, made on first use; null until then.
    HelpWindow* helpWindow() const { return m_help; }
    // The files handed over or dropped, waiting to be opened in order.
    OpenQueue& openQueue() const { return *m_openQueue; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The handlers of the commands the frame carries out (FrameCommands.cpp).
    void addCommandHandlers();
    void addFileCommands();
    void addEditCommands();
    void addViewCommands();
    void addArrangeCommands(); // ArrangeCommands.cpp
    void addWindowCommands();
    void addHelpCommands();
    void addStyleCommands(); // StyleMenuCommands.cpp
    void activateListedWindow(CommandId id);
    void buildMenus();
    void addShortcut(const QKeySequence& keys, CommandId id);
    void fillWindowMenu();
    void toggleViewFlag(CommandId id);
    void showHelp(const char* page);
    void arrangeIcons();

    AppContext& m_app;
    QMdiArea* m_mdi = nullptr;
    QMenu* m_windowMenu = nullptr;
    CommandTable m_commands;
    std::map<CommandId, QAction*> m_actions;
    std::vector<QAction*> m_windowListActions;
    HelpWindow* m_help = nullptr;
    OpenQueue* m_openQueue = nullptr;
    QPointer<DocumentWindow> m_lastActive;
};

} // namespace quillet::shell
