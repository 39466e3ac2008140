/*
 * Builds the about box and runs it modally. The OK button and reject() both finish through
 * done(1), so exec() gives the same result however the user closes it.
 */
#include "shell/AboutDialog.h"

#include "shell/CentreDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet::shell {

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("About Quillet"));
    auto* text = new QLabel(QStringLiteral("<b>Quillet</b><br>An object-based drawing program<br>Version %1")
                                .arg(QStringLiteral(QUILLET_VERSION)),
                            this);
    text->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignHCenter);

    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    // The size is settled before centring, which depends on it.
    adjustSize();
    CentreDialog(this);
}

// QDialog sends Escape and the close button here; its own version would end with 0.
void AboutDialog::reject() {
    done(1);
}

int RunAboutDialog(QWidget* owner) {
    AboutDialog dialog(owner);
    return dialog.exec();
}

} // namespace quillet::shell
