#pragma once
// The "Export" dialog: the file to export to, its format, whether the selection or the entire
// drawing goes into it, and a bitmap's size in pixels, "Full Screen" taking the size of the screen
// the dialog's owner is on.
//
// Controls by object name: "10" the file name, "11" the current directory, "14" "Metafile",
// "15" "Bitmap", "23" "SVG", "24" "PDF" (group "File Format"), "21" "Current Selection", "22"
// "Entire Drawing" (group "Include"), "18" "Full Screen", "16" the width with its label "19",
// "17" the height with its label "20" (group "Bitmap Size"), "1" OK (default), "2" Cancel.
//
// Choosing a format keeps it in the settings at once, puts its pattern ("*.WMF", "*.BMP",
// "*.svg", "*.pdf") into the name and makes its extension the one a name without a "." gets. OK is enabled
// when a name is there and, for Bitmap, both sizes are whole numbers from 1 to 65535. OK refuses a name that
// cannot be a file with "Invalid File Path", asks "Overwrite <name>?" for an existing file, and creates a new
// one empty; the dialog then ends with the format's id, the settings holding the choices and the full path.
// Cancel ends with 0 and leaves the other settings as they were.

#include "shell/ExportSettings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quillet::platform {
class Prompter;
}

namespace quillet::shell {

class ExportDialog final : public QDialog {
public:
    // settings must outlive the dialog; screenSize is what "Full Screen" puts into the sizes.
    ExportDialog(QWidget* owner, platform::Prompter& prompter, ExportSettings& settings, QSize screenSize);

private:
    void formatStep();
    void updateOk();
    void fullScreenToggled();
    void okClicked();
    int checkedFormat() const;
    QString defaultExtension() const;

    platform::Prompter& m_prompter;
    ExportSettings& m_settings;
    QSize m_screenSize;
    int m_format;
    QLineEdit* m_name;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QCheckBox* m_fullScreen;
    QPushButton* m_ok;
};

// Runs the dialog modally over owner, "Full Screen" taking the size of the owner's screen: the
// format's id, or 0 when cancelled.
int RunExportDialog(QWidget* owner, platform::Prompter& prompter, ExportSettings& settings);

} // namespace quillet::shell
