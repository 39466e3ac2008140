/*
 * Builds the export dialog, keeps its controls consistent and turns the entries into
 * ExportSettings. Choosing a format runs formatStep, which resets the name and enables or disables
 * the size controls; edits to the name or the size run updateOk, which governs the OK button.
 * okClicked makes the final checks and stores the result. The dialog returns the format's id on OK
 * and 0 on Cancel, so no format may have the id 0. The chosen format is written to the settings at
 * once and therefore survives Cancel, while the other values are stored only on OK.
 */
#include "shell/ExportDialog.h"

#include "shell/CentreDialog.h"
#include "shell/DirectoryListing.h"
#include "shell/FileDialogPrompts.h"
#include "shell/FileNameRules.h"
#include "shell/PathBytes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace quillet::shell {

namespace {

// The id is also the radio button's object name and the dialog's result, so it must differ from
// the other numeric object names in the dialog. The pattern is what the name edit shows when the
// format is chosen; the extension is the default for a typed name.
struct Format {
    int id;
    const char* text;
    const char* pattern;
    const char* extension;
};

constexpr Format kFormats[] = {
    {kExportMetafile, "Metafile", "*.WMF", ".WMF"},
    {kExportBitmap, "Bitmap", "*.BMP", ".BMP"},
    {kExportSvg, "SVG", "*.svg", ".svg"},
    {kExportPdf, "PDF", "*.pdf", ".pdf"},
};

const Format& FormatOf(int id) {
    for (const Format& f : kFormats) {
        if (f.id == id) {
            return f;
        }
    }
    // An unknown id counts as Bitmap. The fallback goes by position, so reordering the table would
    // change it.
    return kFormats[1];
}

// The largest side accepted. It has five digits, and the edits' maximum length of 5 must grow with
// it.
constexpr int kMaxSide = 65535;

// A size edit's number, or 0 when it holds none.
int SideOf(const QLineEdit& edit) {
    bool ok = false;
    const int v = edit.text().toInt(&ok);
    // "0" is within the validator's range but gives 0 here, just as an empty edit does, so neither
    // is a usable size.
    return ok && v > 0 && v <= kMaxSide ? v : 0;
}

// The pattern that formatStep puts in the edit, such as "*.BMP", is refused for its wildcard, so
// OK needs a real name. An empty last component, "." or ".." names no file either.
bool IsFileName(const QString& name) {
    const QString last = LastComponent(name);
    return IsAcceptablePathText(name) && !HasWildcard(name) && !last.isEmpty() && last != u"." &&
           last != u"..";
}

QString Id(int id) {
    return QString::number(id);
}

} // namespace

// The format passes through FormatOf first, so that one radio button is checked even when the
// settings hold an unknown id.
ExportDialog::ExportDialog(QWidget* owner, platform::Prompter& prompter, ExportSettings& settings,
                           QSize screenSize)
    : QDialog(owner), m_prompter(prompter), m_settings(settings), m_screenSize(screenSize),
      m_format(FormatOf(settings.format).id), m_name(new QLineEdit(this)), m_width(new QLineEdit(this)),
      m_height(new QLineEdit(this)), m_fullScreen(new QCheckBox(QStringLiteral("Full Screen"), this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)) {
    setWindowTitle(QStringLiteral("Export"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* directory = new QLabel(this);
    m_name->setObjectName(Id(10));
    directory->setObjectName(Id(11));
    m_width->setObjectName(Id(16));
    m_height->setObjectName(Id(17));
    m_fullScreen->setObjectName(Id(18));
    m_ok->setObjectName(Id(1));
    cancel->setObjectName(Id(2));
    m_ok->setDefault(true);
    m_name->setMaxLength(static_cast<int>(kMaxPathBytes));
    m_name->setMinimumWidth(240);
    directory->setText(DisplayPath(AbsolutePath(".")));
    // Ignoring the label's width hint keeps a long directory path from widening the dialog.
    directory->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* nameLabel = new QLabel(QStringLiteral("Export File To:"), this);
    nameLabel->setBuddy(m_name);

    // Radio buttons exclude one another among those with the same parent, so the formats and the
    // two Include choices each need a group box of their own.
    auto* formatGroup = new QGroupBox(QStringLiteral("File Format"), this);
    auto* formats = new QVBoxLayout(formatGroup);
    for (const Format& f : kFormats) {
        auto* button = new QRadioButton(QString::fromLatin1(f.text), formatGroup);
        button->setObjectName(Id(f.id));
        // Done before the signal is connected, so the initial choice does not run formatStep while
        // later controls are still missing.
        button->setChecked(f.id == m_format);
        formats->addWidget(button);
        const int id = f.id;
        // Toggled rather than clicked, so that choosing with the arrow keys counts too.
        connect(button, &QRadioButton::toggled, this, [this, id](bool on) {
            // A change of choice toggles two buttons, the old one off and the new one on; only the
            // latter counts.
            if (on && id != m_format) {
                m_format = id;
                m_settings.format = id;
                formatStep();
            }
        });
    }

    auto* includeGroup = new QGroupBox(QStringLiteral("Include"), this);
    auto* include = new QVBoxLayout(includeGroup);
    auto* selection = new QRadioButton(QStringLiteral("Current Selection"), includeGroup);
    auto* entire = new QRadioButton(QStringLiteral("Entire Drawing"), includeGroup);
    // okClicked finds this button again by its name, 21.
    selection->setObjectName(Id(21));
    entire->setObjectName(Id(22));
    (settings.currentSelection ? selection : entire)->setChecked(true);
    include->addWidget(selection);
    include->addWidget(entire);

    auto* sizeGroup = new QGroupBox(QStringLiteral("Bitmap Size"), this);
    auto* size = new QGridLayout(sizeGroup);
    auto* widthLabel = new QLabel(QStringLiteral("Width:"), sizeGroup);
    auto* heightLabel = new QLabel(QStringLiteral("Height:"), sizeGroup);
    widthLabel->setObjectName(Id(19));
    heightLabel->setObjectName(Id(20));
    widthLabel->setBuddy(m_width);
    heightLabel->setBuddy(m_height);
    for (QLineEdit* edit : {m_width, m_height}) {
        edit->setValidator(new QIntValidator(0, kMaxSide, edit));
        edit->setMaxLength(5);
    }
    m_width->setText(QString::number(settings.width));
    m_height->setText(QString::number(settings.height));
    m_fullScreen->setChecked(settings.fullScreen);
    size->addWidget(m_fullScreen, 0, 0, 1, 3);
    size->addWidget(widthLabel, 1, 0);
    size->addWidget(m_width, 1, 1);
    size->addWidget(new QLabel(QStringLiteral("Pixels"), sizeGroup), 1, 2);
    size->addWidget(heightLabel, 2, 0);
    size->addWidget(m_height, 2, 1);
    size->addWidget(new QLabel(QStringLiteral("Pixels"), sizeGroup), 2, 2);

    auto* fields = new QVBoxLayout;
    fields->addWidget(nameLabel);
    fields->addWidget(m_name);
    fields->addWidget(directory);
    auto* groups = new QHBoxLayout;
    groups->addWidget(formatGroup);
    groups->addWidget(includeGroup);
    fields->addLayout(groups);
    fields->addWidget(sizeGroup);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(m_name, &QLineEdit::textChanged, this, &ExportDialog::updateOk);
    connect(m_width, &QLineEdit::textChanged, this, &ExportDialog::updateOk);
    connect(m_height, &QLineEdit::textChanged, this, &ExportDialog::updateOk);
    // Unlike toggled, clicked is not sent by setChecked, so restoring the box from the settings
    // leaves the stored width and height alone.
    connect(m_fullScreen, &QCheckBox::clicked, this, &ExportDialog::fullScreenToggled);
    connect(m_ok, &QPushButton::clicked, this, &ExportDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    // This must follow the creation and naming of the controls, which it looks up by object name.
    // It also sets the name's text, so the selectAll below has to come after it for typing to
    // replace the pattern.
    formatStep();
    m_name->setFocus();
    m_name->selectAll();
    adjustSize();
    CentreDialog(this);
}

// Whatever name was typed is replaced by the new format's pattern.
void ExportDialog::formatStep() {
    m_name->setText(QString::fromLatin1(FormatOf(m_format).pattern));
    const bool bitmap = m_format == kExportBitmap;
    m_fullScreen->setEnabled(bitmap);
    // With Bitmap and Full Screen both on, the size edits are disabled, but their numbers still
    // count for the export.
    const bool sizes = bitmap && !m_fullScreen->isChecked();
    for (const char* id : {"16", "17", "19", "20"}) {
        // The lookup is not checked for null, so these names must match the ones given in the
        // constructor.
        findChild<QWidget*>(QString::fromLatin1(id))->setEnabled(sizes);
    }
    // Called explicitly because setText sends no textChanged when the text stays the same, while
    // the new format may change whether a size is required.
    updateOk();
}

// A metafile, SVG or PDF export does not depend on the bitmap's size, so only a bitmap's OK waits
// for a usable one.
void ExportDialog::updateOk() {
    const bool sizes = m_format != kExportBitmap || (SideOf(*m_width) > 0 && SideOf(*m_height) > 0);
    // Any text will do at this point, even the bare pattern; okClicked judges whether it is a file
    // name.
    m_ok->setEnabled(!m_name->text().isEmpty() && sizes);
}

// Switching on copies the screen's size into the edits; switching off leaves those numbers there
// as a starting point. The format needs no test, since formatStep enables this box only for
// Bitmap.
void ExportDialog::fullScreenToggled() {
    const bool on = m_fullScreen->isChecked();
    if (on) {
        m_width->setText(QString::number(m_screenSize.width()));
        m_height->setText(QString::number(m_screenSize.height()));
    }
    for (const char* id : {"16", "17", "19", "20"}) {
        findChild<QWidget*>(QString::fromLatin1(id))->setEnabled(!on);
    }
}

QString ExportDialog::defaultExtension() const {
    return QString::fromLatin1(FormatOf(m_format).extension);
}

// Each failed check returns with the dialog still open and the settings not yet touched, so the
// user can correct the name and try again.
void ExportDialog::okClicked() {
    const QString typed = m_name->text();
    if (!IsFileName(typed)) {
        InvalidFilePathBox(m_prompter);
        return;
    }
    // The extension comes before the file tests, so that the overwrite question and the file
    // created both concern the final name.
    const QString shown = WithDefaultExtension(typed, defaultExtension());
    const std::string name = PathFromText(shown);
    const std::optional<std::string> full = FullPath(name);
    if (!full) {
        InvalidFilePathBox(m_prompter);
        return;
    }
    bool created = false;
    if (IsWritableFile(name)) {
        if (!ConfirmOverwrite(m_prompter, shown)) {
            return;
        }
    } else if (CreateEmptyFile(name)) {
        // Remembered so that ExportCommand can remove the empty file if the export fails.
        created = true;
    } else {
        InvalidFilePathBox(m_prompter);
        return;
    }
    // The absolute path is stored because listing a directory in a file dialog changes the
    // process's current directory, which would give a relative name another meaning.
    m_settings.fileName = *full;
    m_settings.created = created;
    m_settings.currentSelection = findChild<QRadioButton*>(Id(21))->isChecked();
    m_settings.fullScreen = m_fullScreen->isChecked();
    // Formats other than Bitmap may get here without a usable size. An empty width is then stored
    // as 0 and shown as "0" next time, and OK stays disabled for Bitmap until a size is entered.
    m_settings.width = SideOf(*m_width);
    m_settings.height = SideOf(*m_height);
    done(m_format);
}

int RunExportDialog(QWidget* owner, platform::Prompter& prompter, ExportSettings& settings) {
    const QScreen* screen = owner ? owner->screen() : nullptr;
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    // With no screen at all the size is QSize(), whose sides are -1. Full Screen would then write
    // "-1", which SideOf turns into 0, leaving OK disabled for a bitmap.
    ExportDialog dialog(owner, prompter, settings, screen ? screen->geometry().size() : QSize());
    return dialog.exec();
}

} // namespace quillet::shell
