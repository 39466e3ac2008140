#pragma once
// The "Set Font" dialog: a typeface from a list and a point size typed or picked from the face's
// sizes. Controls by object name: "1001" the typefaces (in the order given), "2002" the point
// size, "2001" the sizes of the chosen face, "1" OK (default), "2" Cancel; a double click in
// either list is OK. The entry that begins with the current face name is chosen at the start
// (none when no face does), and the entry of the sizes that begins with the size typed.

#include "model/StyleEntries.h"
#include "shell/FontFaces.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QListWidget;

namespace quillet::shell {

class FontsSelectDialog final : public QDialog {
public:
    // font is read now and its face name, point size, pitch and family and character set are
    // written on OK; it must outlive the dialog. With no face chosen OK keeps the face the font
    // has (a stored name such as "Helv" that no installed family begins with) and takes the size.
    FontsSelectDialog(QWidget* owner, model::CurrentFont& font, std::vector<FontFace> faces,
                      int pixelsPerInch);

private:
    void fillSizes();
    void selectTypedSize();
    void accept() override;

    model::CurrentFont& m_font;
    std::vector<FontFace> m_faces;
    int m_pixelsPerInch;
    QListWidget* m_faceList = nullptr;
    QListWidget* m_sizeList = nullptr;
    QLineEdit* m_size = nullptr;
};

// Runs the dialog modally on the system's faces: true for OK.
bool RunFontsSelectDialog(QWidget* owner, model::CurrentFont& font, int pixelsPerInch);

} // namespace quillet::shell
