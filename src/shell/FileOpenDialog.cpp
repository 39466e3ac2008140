/*
 * Lets the user walk directories and choose an existing file to open or delete. listSpec shows a
 * directory: it refills the list, takes over the pattern and rewrites the edit. processFileName
 * reads the edit and either lists what it names or returns a full path, and both Open and Delete
 * go through it. The edit's text is paired with the bytes of the entry it came from, so a listed
 * name reaches the file system as stored. Names are relative to the current directory, which each
 * successful listing moves.
 */
#include "shell/FileOpenDialog.h"

#include "shell/CentreDialog.h"
#include "shell/DirectoryListing.h"
#include "shell/FileDialogPrompts.h"
#include "shell/FileNameRules.h"
#include "shell/PathBytes.h"

#include "platform/Prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <unistd.h>

namespace quillet::shell {

namespace {

// Each list item carries its kind, its name as text for the edit and its name as bytes for the
// system; the label shown is separate and is not read back.
constexpr int kKindRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kBytesRole = Qt::UserRole + 2;

// What choosing a directory entry puts before the pattern: "art/", "../", or "/" for the root.
QString DirectoryPrefix(EntryKind kind, const QString& name) {
    return kind == EntryKind::Root ? QStringLiteral("/") : name + u'/';
}
// Must build the same prefix as the text version above, since setChosen receives the two results
// as one pair.
std::string DirectoryPrefix(EntryKind kind, const std::string& bytes) {
    return kind == EntryKind::Root ? std::string("/") : bytes + '/';
}

std::string BytesOf(const QListWidgetItem& item) {
    return item.data(kBytesRole).toByteArray().toStdString();
}

bool HasWildcard(const std::string& bytes) {
    return bytes.find_first_of("*?") != std::string::npos;
}

} // namespace

FileOpenDialog::FileOpenDialog(QWidget* owner, platform::Prompter& prompter, const std::string& pattern,
                               const std::string& defaultExt)
    : QDialog(owner), m_prompter(prompter), m_fileSpec(QString::fromStdString(pattern)),
      m_defaultExt(QString::fromStdString(defaultExt)), m_name(new QLineEdit(this)),
      m_directory(new QLabel(this)), m_list(new QListWidget(this)),
      m_open(new QPushButton(QStringLiteral("&Open"), this)),
      m_delete(new QPushButton(QStringLiteral("Delete"), this)) {
    setWindowTitle(QStringLiteral("Open File"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_name->setObjectName(QStringLiteral("10"));
    m_directory->setObjectName(QStringLiteral("11"));
    m_list->setObjectName(QStringLiteral("12"));
    m_open->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    m_delete->setObjectName(QStringLiteral("13"));

    // This limit counts UTF-16 units, not bytes, so it is only a coarse one: 4095 letters "é" fit
    // the edit but take 8190 bytes in UTF-8. processFileName makes the exact check.
    m_name->setMaxLength(static_cast<int>(kMaxPathBytes));
    // A long directory is cut off at the dialog's edge rather than widening the dialog.
    m_directory->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_list->setMinimumSize(240, 180);
    m_open->setDefault(true);

    auto* nameLabel = new QLabel(QStringLiteral("Open File &Name:"), this);
    nameLabel->setBuddy(m_name);
    auto* filesLabel = new QLabel(QStringLiteral("&Files In"), this);
    filesLabel->setBuddy(m_list);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_open);
    buttons->addWidget(cancel);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_list, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(filesLabel);
    layout->addWidget(m_directory);
    layout->addLayout(body);

    // Connected before the first listing below, so that the text it puts in the edit already sets
    // the button's state.
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_open->setEnabled(!text.isEmpty()); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, &FileOpenDialog::selectionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &FileOpenDialog::entryDoubleClicked);
    connect(m_open, &QPushButton::clicked, this, &FileOpenDialog::openClicked);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(m_delete, &QPushButton::clicked, this, &FileOpenDialog::deleteClicked);

    // A pattern whose directory cannot be listed still leaves its pattern to list here.
    if (!listSpec(PathFromText(m_fileSpec)) && !listSpec(PathFromText(PatternPart(m_fileSpec))))
        m_name->setText(PatternPart(m_fileSpec));
    // A successful listing has already done this; the line matters when both attempts above
    // failed.
    m_delete->setEnabled(false);

    adjustSize();
    CentreDialog(this);
}

// On failure it returns before changing a member or control, so the old listing, pattern and edit
// text stay usable.
bool FileOpenDialog::listSpec(const std::string& spec) {
    const std::optional<DirectoryListing> listing = ListDirectoryBytes(spec);
    if (!listing)
        return false;
    m_fileSpec = listing->pattern;
    {
        // Refilling is not the user's choice of an entry.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (const DirectoryEntry& entry : listing->entries) {
            auto* item = new QListWidgetItem(entry.label(), m_list);
            item->setData(kKindRole, static_cast<int>(entry.kind));
            item->setData(kNameRole, entry.name);
            item->setData(kBytesRole, QByteArray::fromStdString(entry.bytes));
        }
    }
    // Nothing is selected in the new listing, so there is no file to delete.
    m_delete->setEnabled(false);
    m_directory->setText(listing->directory);
    // The entries chosen before belong to the previous listing.
    setChosen(m_fileSpec, PathFromText(m_fileSpec));
    return true;
}

void FileOpenDialog::setChosen(const QString& text, const std::string& bytes) {
    m_chosenText = text;
    m_chosenBytes = bytes;
    m_name->setText(text);
}

// Compares texts instead of tracking edits: after "a.qlp" is chosen and "b.qlp" typed over it, the
// typed text is converted, but typing "a.qlp" again brings the stored bytes back.
std::string FileOpenDialog::editBytes() const {
    const QString text = m_name->text();
    return !m_chosenText.isEmpty() && text == m_chosenText ? m_chosenBytes : PathFromText(text);
}

void FileOpenDialog::selectionChanged() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    const auto kind = static_cast<EntryKind>(selected.front()->data(kKindRole).toInt());
    const QString name = selected.front()->data(kNameRole).toString();
    const std::string bytes = BytesOf(*selected.front());
    if (kind == EntryKind::File) {
        m_delete->setEnabled(true);
        setChosen(name, bytes);
    } else {
        m_delete->setEnabled(false);
        setChosen(DirectoryPrefix(kind, name) + m_fileSpec,
                  DirectoryPrefix(kind, bytes) + PathFromText(m_fileSpec));
    }
}

void FileOpenDialog::entryDoubleClicked(QListWidgetItem* item) {
    const auto kind = static_cast<EntryKind>(item->data(kKindRole).toInt());
    const QString name = item->data(kNameRole).toString();
    // A copy is needed, because listSpec clears the list and so destroys the item.
    const std::string bytes = BytesOf(*item);
    if (kind == EntryKind::File) {
        setChosen(name, bytes);
        openClicked();
    } else if (!listSpec(DirectoryPrefix(kind, bytes) + PathFromText(m_fileSpec))) {
        InvalidFilePathBox(m_prompter);
    }
}

// When no path comes back the dialog stays open, showing either a new listing or the name as it
// was.
void FileOpenDialog::openClicked() {
    if (const std::optional<std::string> path = processFileName()) {
        m_resultPath = *path;
        done(1);
    }
}

// Works on the name in the edit, not on the selected row, as the two can differ after typing. A
// pattern or directory in the edit is listed and nothing is deleted.
void FileOpenDialog::deleteClicked() {
    const std::optional<std::string> path = processFileName();
    if (!path || !ConfirmDelete(m_prompter, DisplayPath(*path)))
        return;
    // FullPath resolves only the directory and keeps the last component, so deleting a symbolic
    // link removes the link and leaves its target.
    if (::unlink(path->c_str()) != 0) {
        m_prompter.beep();
        return;
    }
    // Refreshes the list, puts the pattern back in the edit and disables Delete again.
    listSpec(PathFromText(m_fileSpec));
}

std::optional<std::string> FileOpenDialog::processFileName() {
    if (!IsAcceptablePathText(m_name->text())) {
        InvalidFilePathBox(m_prompter);
        return std::nullopt;
    }
    const std::string typed = editBytes();
    const std::string spec = typed.ends_with('/') ? typed + PathFromText(m_fileSpec) : typed;
    if (HasWildcard(spec)) {
        if (!listSpec(spec))
            InvalidFilePathBox(m_prompter);
        return std::nullopt;
    }
    if (IsDirectory(spec)) {
        if (!listSpec(spec + '/' + PathFromText(m_fileSpec)))
            InvalidFilePathBox(m_prompter);
        return std::nullopt;
    }
    // The name exactly as typed wins; the default extension is appended only when no readable file
    // has that name.
    std::string name = typed;
    if (!IsReadableFile(name)) {
        name += PathFromText(m_defaultExt);
        if (!IsReadableFile(name)) {
            m_prompter.beep();
            return std::nullopt;
        }
    }
    // Can still fail for a readable file: a short relative name may stand for a full path longer
    // than kMaxPathBytes.
    std::optional<std::string> full = FullPath(name);
    if (!full)
        InvalidFilePathBox(m_prompter);
    return full;
}

} // namespace quillet::shell
