#include "shell/HelpWindow.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace quillet::shell {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), m_browser(new QTextBrowser(this)) {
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

QString HelpWindow::currentPage() const {
    return m_browser->source().fileName();
}

} // namespace quillet::shell
