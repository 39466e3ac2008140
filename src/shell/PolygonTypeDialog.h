#pragma once
// The "Polygon Type" dialog: "Closed" (8201, a Polygon), "Open" (8202, a Segment) or "Bezier"
// (8203), the object's own type checked; "1" OK (default), "2" Cancel.

#include "model/ObjectType.h"

#include <QDialog>

namespace quillet::shell {

class PolygonTypeDialog final : public QDialog {
public:
    PolygonTypeDialog(QWidget* owner, model::ObjectType type);
};

// Runs the dialog modally: the type chosen (8, 9 or 10), or 0 for Cancel.
int RunPolygonTypeDialog(QWidget* owner, model::ObjectType type);

} // namespace quillet::shell
