/*
 * Lets the user pick a typeface and a point size, and writes them to the caller's font only in
 * accept. Rows of the face list match m_faces by index, so the list must stay in that order.
 * Choosing a face refills the sizes, and choosing a size copies it to the edit, which is the one
 * place accept reads the size from. The dialog's own changes to the size list run with its signals
 * blocked, so they cannot overwrite what was typed.
 */
#include "shell/FontsSelectDialog.h"

#include "model/Windows1252.h"
#include "shell/CentreDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <limits>

namespace quillet::shell {

namespace {

QString FaceText(const std::string& bytes) {
    return QString::fromStdU16String(model::Windows1252ToUtf16(bytes));
}

// The first entry that begins with the text, letter case aside; -1 when none does.
int FirstBeginningWith(const QListWidget& list, const QString& text) {
    // List order decides between several matches: against 6, 8, 10, 12 the text "1" finds 10, and
    // "9" finds nothing.
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            return row;
        }
    }
    return -1;
}

// The selected entry; -1 when none is (the current one of a focused list need not be selected).
int SelectedRow(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front());
}

void SelectRow(QListWidget& list, int row) {
    // Clearing first means that row -1 leaves the list with nothing selected.
    list.clearSelection();
    if (row >= 0) {
        list.setCurrentRow(row);
        list.item(row)->setSelected(true);
    }
}

// An unsigned decimal number, or 0 when the text is none (or too large for a point size).
std::uint16_t PointSizeOf(const QString& text) {
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 10);
    // " 12 " gives 12, while "12.5", "-3" and "70000" (above 65535) give 0.
    return ok && value <= std::numeric_limits<std::uint16_t>::max() ? static_cast<std::uint16_t>(value) : 0;
}

} // namespace

FontsSelectDialog::FontsSelectDialog(QWidget* owner, model::CurrentFont& font, std::vector<FontFace> faces,
                                     int pixelsPerInch)
    : QDialog(owner), m_font(font), m_faces(std::move(faces)), m_pixelsPerInch(pixelsPerInch) {
    setWindowTitle(QStringLiteral("Set Font"));
    m_faceList = new QListWidget(this);
    m_faceList->setObjectName(QStringLiteral("1001"));
    m_sizeList = new QListWidget(this);
    m_sizeList->setObjectName(QStringLiteral("2001"));
    m_size = new QLineEdit(this);
    m_size->setObjectName(QStringLiteral("2002"));
    for (const FontFace& face : m_faces) {
        m_faceList->addItem(FaceText(face.name));
    }
    const QString current = FaceText(model::FaceNameString(font.faceName));
    // A font whose face is not listed leaves no face selected and the size list empty; accept then
    // keeps that face.
    if (const int row = current.isEmpty() ? -1 : FirstBeginningWith(*m_faceList, current); row >= 0) {
        SelectRow(*m_faceList, row);
        fillSizes();
    }
    // The order matters: selectTypedSize looks for the edit's text among the sizes filled in
    // above. Nothing is connected yet, so these steps are called directly.
    m_size->setText(QString::number(font.pointSize));
    selectTypedSize();

    // The edit keeps its size across a change of face: with "10" in it, the new face's 10 is
    // selected if there is one, otherwise the first size beginning with "10", or none.
    connect(m_faceList, &QListWidget::itemSelectionChanged, this, [this] {
        fillSizes();
        selectTypedSize();
    });
    // Reached only by the user's own choice of a size, as fillSizes and selectTypedSize block this
    // signal. An emptied selection leaves the edit alone.
    connect(m_sizeList, &QListWidget::itemSelectionChanged, this, [this] {
        if (const int row = SelectedRow(*m_sizeList); row >= 0) {
            m_size->setText(m_sizeList->item(row)->text());
        }
    });
    connect(m_faceList, &QListWidget::itemDoubleClicked, this, &FontsSelectDialog::accept);
    connect(m_sizeList, &QListWidget::itemDoubleClicked, this, &FontsSelectDialog::accept);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &FontsSelectDialog::accept);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    auto* faceLabel = new QLabel(QStringLiteral("&Typeface Name:"), this);
    faceLabel->setBuddy(m_faceList);
    auto* sizeLabel = new QLabel(QStringLiteral("&Point Size:"), this);
    sizeLabel->setBuddy(m_size);
    auto* grid = new QGridLayout;
    grid->addWidget(faceLabel, 0, 0);
    grid->addWidget(m_faceList, 1, 0, 2, 1);
    grid->addWidget(sizeLabel, 0, 1);
    grid->addWidget(m_size, 1, 1);
    grid->addWidget(m_sizeList, 2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    m_faceList->setFocus();
    resize(420, 280);
    CentreDialog(this);
}

void FontsSelectDialog::fillSizes() {
    const QSignalBlocker quiet(m_sizeList);
    m_sizeList->clear();
    const int row = SelectedRow(*m_faceList);
    // Without a selected face the size list stays empty.
    if (row < 0 || row >= static_cast<int>(m_faces.size())) {
        return;
    }
    // For a raster face of height 16 with internal leading 3 at 96 pixels per inch, the entry is
    // (13 × 72 + 48) / 96 = 10 points.
    for (const int points : FaceSizes(m_faces[static_cast<std::size_t>(row)], m_pixelsPerInch)) {
        m_sizeList->addItem(QString::number(points));
    }
}

// As the user did not pick it, the size typed is left as it is.
void FontsSelectDialog::selectTypedSize() {
    const QSignalBlocker quiet(m_sizeList);
    const QString typed = m_size->text();
    SelectRow(*m_sizeList, typed.isEmpty() ? -1 : FirstBeginningWith(*m_sizeList, typed));
}

// The name, pitch and character set describe one face, so they are replaced together or, with no
// face selected, kept together. The size is written either way and need not be in the list: a
// typed 11 is stored as 11.
void FontsSelectDialog::accept() {
    const int row = SelectedRow(*m_faceList);
    if (row >= 0 && row < static_cast<int>(m_faces.size())) {
        const FontFace& face = m_faces[static_cast<std::size_t>(row)];
        m_font.faceName = model::MakeFaceName(face.name);
        m_font.pitchAndFamily = face.pitchAndFamily;
        m_font.charSet = face.charSet;
    }
    m_font.pointSize = PointSizeOf(m_size->text());
    done(1);
}

// Cancel and Escape both end the dialog with 0, giving false with the font unchanged.
bool RunFontsSelectDialog(QWidget* owner, model::CurrentFont& font, int pixelsPerInch) {
    FontsSelectDialog dialog(owner, font, SystemFontFaces(), pixelsPerInch);
    return dialog.exec() == 1;
}

} // namespace quillet::shell
