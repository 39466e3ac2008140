#pragma once
// The program's own short manual, shown in a help window of its own.

#include <QWidget>

class QTextBrowser;

namespace quillet::shell {

class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);
    // Shows one page of the manual ("index.html", "keys.html", "tools.html", "selecting.html",
    // "undo.html", "using-help.html") and raises the window.
    void showPage(const QString& page);
    QString currentPage() const;
    // The title of the page shown, empty when it could not be loaded.
    QString pageTitle() const;

protected:
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* m_browser;
};

} // namespace quillet::shell
