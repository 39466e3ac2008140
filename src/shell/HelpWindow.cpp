#include "shell/HelpWindow.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

// The pages are compiled into this static library; a resource in a static library is registered
// only when asked for, once, and the macro must be used outside any namespace.
static int RegisterHelpPages() {
    Q_INIT_RESOURCE(help);
    return 0;
}

namespace quillet::shell {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), m_browser(new QTextBrowser(this)) {
    [[maybe_unused]] static const int registered = RegisterHelpPages();
    setWindowTitle("Quillet Help");
    m_browser->setOpenLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(560, 480);
}

void HelpWindow::showPage(const QString& page) {
    m_browser->setSource(QUrl("qrc:/help/" + page));
    show();
    raise();
    activateWindow();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString HelpWindow::currentPage() const {
    return m_browser->source().fileName();
}

QString HelpWindow::pageTitle() const {
    return m_browser->documentTitle();
}

} // namespace quillet::shell
