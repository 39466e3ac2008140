/*
 * Builds one row per line-ending code, a radio button beside a drawn sample, and returns the
 * chosen radio button's id as the dialog's result. The caller's lastRadio is the selection itself:
 * the constructor may set it, each click overwrites it and OK returns it. Cancel returns 0 but
 * does not undo clicks already stored there.
 */
#include "shell/LineEndingsDialog.h"

#include "edit/StyleCommands.h"
#include "edit/StyleSamples.h"
#include "shell/CentreDialog.h"
#include "shell/SampleButton.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace quillet::shell {

namespace {

// The sample buttons by line-ending code.
constexpr std::array<int, 9> kSampleIds{8108, 8101, 8102, 8103, 8104, 8107, 8106, 8099, 8100};
constexpr QSize kSampleSize{96, 24};

} // namespace

LineEndingsDialog::LineEndingsDialog(QWidget* owner, int startCode, int& lastRadio, int pixelsPerInch)
    : QDialog(owner) {
    setWindowTitle(QStringLiteral("Line Endings"));
    auto* endings = new QGroupBox(this);
    auto* grid = new QGridLayout(endings);
    auto* group = new QButtonGroup(this);
    // An id of 0 means the code has no radio button, and lastRadio then keeps its earlier value:
    // with 8112 remembered, that button is checked.
    if (const int radio = edit::EndingRadioId(startCode); radio != 0) {
        lastRadio = radio;
    }
    for (int code = 0; code < static_cast<int>(kSampleIds.size()); ++code) {
        const int id = edit::EndingRadioId(code);
        auto* radio = new QRadioButton(endings);
        radio->setObjectName(QString::number(id));
        // The button's group id is its radio id, so idClicked delivers the value to store.
        group->addButton(radio, id);
        radio->setChecked(id == lastRadio);
        // The code is captured by value, as the sample is drawn long after the loop has ended.
        auto* sample = new SampleButton(
            kSampleSize,
            [code, pixelsPerInch](platform::Dc& dc, platform::Size item) {
                edit::DrawEndingSample(dc, item, code, pixelsPerInch);
            },
            pixelsPerInch, endings);
        sample->setObjectName(QString::number(kSampleIds[static_cast<std::size_t>(code)]));
        grid->addWidget(radio, code, 0);
        grid->addWidget(sample, code, 1);
    }
    connect(group, &QButtonGroup::idClicked, this, [&lastRadio](int id) { lastRadio = id; });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok->setDefault(true);
    // With nothing checked lastRadio is 0, so OK then gives the same result as Cancel.
    connect(ok, &QPushButton::clicked, this, [this, &lastRadio] { done(lastRadio); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(endings, 1);
    layout->addLayout(buttons);

    adjustSize();
    CentreDialog(this);
}

int RunLineEndingsDialog(QWidget* owner, int startCode, int& lastRadio, int pixelsPerInch) {
    LineEndingsDialog dialog(owner, startCode, lastRadio, pixelsPerInch);
    // exec() returns the value passed to done(); Escape rejects the dialog, which also gives 0.
    return dialog.exec();
}

} // namespace quillet::shell
