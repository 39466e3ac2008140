/*
 * Offers three object types as radio buttons and returns the chosen one as a number, leaving the
 * object itself untouched. Each button carries two numbers: the object name identifies the
 * control, and its id in the button group is the model's type value. OK can therefore end with the
 * group's checked id without a lookup.
 */
#include "shell/PolygonTypeDialog.h"

#include "shell/CentreDialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillet::shell {

PolygonTypeDialog::PolygonTypeDialog(QWidget* owner, model::ObjectType type) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Polygon Type"));
    auto* types = new QGroupBox(this);
    auto* column = new QVBoxLayout(types);
    auto* group = new QButtonGroup(this);
    const struct {
        int id;
        const char* text;
        model::ObjectType type;
    } choices[] = {{8201, "Closed", model::ObjectType::Polygon},
                   {8202, "Open", model::ObjectType::Segment},
                   {8203, "Bezier", model::ObjectType::Bezier}};
    for (const auto& choice : choices) {
        auto* radio = new QRadioButton(QString::fromLatin1(choice.text), types);
        radio->setObjectName(QString::number(choice.id));
        group->addButton(radio, static_cast<int>(choice.type));
        // A type that is none of the three leaves every button unchecked. The group's checkedId is
        // then -1, which OK raises to 0, so the caller sees the same result as for Cancel.
        radio->setChecked(choice.type == type);
        column->addWidget(radio);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok->setDefault(true);
    // The checked button is the one remembered: the object's type until another is clicked.
    connect(ok, &QPushButton::clicked, this, [this, group] { done(std::max(0, group->checkedId())); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(types, 1);
    layout->addLayout(buttons);

    adjustSize();
    CentreDialog(this);
}

// Since 0 stands for Cancel, no type offered here may have the value 0.
int RunPolygonTypeDialog(QWidget* owner, model::ObjectType type) {
    PolygonTypeDialog dialog(owner, type);
    return dialog.exec();
}

} // namespace quillet::shell
