#include "shell/FileSaveDialog.h"

#include "shell/CentreDialog.h"
#include "shell/DirectoryListing.h"
#include "shell/FileDialogPrompts.h"
#include "shell/FileNameRules.h"
#include "shell/PathBytes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillet::shell {

namespace {

// A name the dialog can try to create: wildcards are refused because a name typed with one is a
// pattern left in the edit, not a name anyone means to give a file.
bool IsFileName(const QString& name) {
    const QString last = LastComponent(name);
    return IsAcceptablePathText(name) && !HasWildcard(name) && !last.isEmpty() && last != u"." &&
           last != u"..";
}

} // namespace

FileSaveDialog::FileSaveDialog(QWidget* owner, platform::Prompter& prompter, const std::string& pattern,
                               const std::string& defaultExt)
    : QDialog(owner), m_prompter(prompter), m_defaultExt(QString::fromStdString(defaultExt)),
      m_name(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Save File"));
    auto* directory = new QLabel(this);
    auto* save = new QPushButton(QStringLiteral("&Save"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    directory->setObjectName(QStringLiteral("11"));
    m_name->setObjectName(QStringLiteral("10"));
    save->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));

    m_name->setMaxLength(static_cast<int>(kMaxPathBytes));
    m_name->setMinimumWidth(240);
    directory->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    save->setDefault(true);

    auto* nameLabel = new QLabel(QStringLiteral("Save File &Name As:"), this);
    nameLabel->setBuddy(m_name);

    auto* fields = new QVBoxLayout;
    fields->addWidget(nameLabel);
    fields->addWidget(directory);
    fields->addWidget(m_name);
    fields->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(m_name, &QLineEdit::textChanged, this,
            [save](const QString& text) { save->setEnabled(!text.isEmpty()); });
    connect(save, &QPushButton::clicked, this, &FileSaveDialog::saveClicked);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    // A pattern with a directory moves there, as the open dialog's listing would; the edit shows
    // the pattern alone either way.
    const QString spec = QString::fromStdString(pattern);
    if (spec.contains(u'/'))
        ListDirectory(spec);
    m_name->setText(PatternPart(spec));
    directory->setText(DisplayPath(AbsolutePath(".")));

    adjustSize();
    CentreDialog(this);
}

void FileSaveDialog::saveClicked() {
    const QString typed = m_name->text();
    if (!IsFileName(typed)) {
        InvalidFilePathBox(m_prompter);
        return;
    }
    const QString shown = WithDefaultExtension(typed, m_defaultExt);
    const std::string name = PathFromText(shown);
    // Asked before anything is created, so that a refused name leaves nothing behind.
    const std::optional<std::string> full = FullPath(name);
    if (!full) {
        InvalidFilePathBox(m_prompter);
        return;
    }
    bool overwrote = false;
    if (IsWritableFile(name)) {
        if (!ConfirmOverwrite(m_prompter, shown))
            return;
        overwrote = true;
    } else if (!CreateEmptyFile(name)) {
        InvalidFilePathBox(m_prompter);
        return;
    }
    m_result = {*full, overwrote, !overwrote};
    done(1);
}

} // namespace quillet::shell
