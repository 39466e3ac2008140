#pragma once
// The modal dialogs that the file commands run, behind one interface so that tests can answer
// them from a script; real runs use ModalDialogs.

#include "edit/StyleCommands.h"
#include "model/StyleEntries.h"
#include "shell/ExportSettings.h"
#include "shell/FileDialogs.h"

#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace quillet::shell {

// What the New dialog chose.
enum class NewFileChoice { Cancelled, Drawing, Library };

// The New dialog's buttons for the two kinds, the ids it ends with (0 for Cancel).
inline constexpr int kNewDrawing = 6001;
inline constexpr int kNewLibrary = 6002;

// The Paste Special dialog's methods, the ids it ends with on OK (0 for Cancel).
inline constexpr int kPasteNoLink = 5101;
inline constexpr int kPasteLinked = 5102;
inline constexpr int kPasteSeparate = 5103;

// What the Properties dialog of a library symbol shows and gives back.
struct SymbolProperties {
    QString description; // lines separated by "\n"
    bool readOnly = false;
};

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // The full path of the file chosen, or nothing when cancelled.
    virtual std::optional<std::string> openFile(QWidget* owner, const std::string& pattern,
                                                const std::string& defaultExt) = 0;
    // The name accepted, and whether the dialog made it, or nothing when cancelled.
    virtual std::optional<SaveDialogResult> saveFile(QWidget* owner, const std::string& pattern,
                                                     const std::string& defaultExt) = 0;
    // The kind chosen, or Cancelled; the dialog opens with lastKind and keeps the user's choice
    // there for the rest of the run.
    virtual NewFileChoice newFile(QWidget* owner, int& lastKind) = 0;
    virtual void about(QWidget* owner) = 0;
    // The Paste Special method chosen (5101, 5102 or 5103), or 0 when cancelled; the dialog opens
    // with lastMethod and keeps the user's choice there for the rest of the run.
    virtual int pasteSpecial(QWidget* owner, int& lastMethod) = 0;
    // The Properties dialog of a library symbol: true on OK, with properties as the user left
    // them; false on Cancel. A runner without the dialog answers Cancel.
    virtual bool symbolProperties(QWidget* owner, SymbolProperties& properties) {
        static_cast<void>(owner);
        static_cast<void>(properties);
        return false;
    }
    // The style dialogs edit the values in place; true for OK. Samples are drawn at the screen
    // resolution pixelsPerInch. A runner that does not show them (a test's) cancels them.
    virtual bool fillColor(QWidget* owner, edit::FillChoice& choice, int pixelsPerInch) {
        static_cast<void>(owner), static_cast<void>(choice), static_cast<void>(pixelsPerInch);
        return false;
    }
    virtual bool penStyle(QWidget* owner, edit::LineChoice& choice, int pixelsPerInch) {
        static_cast<void>(owner), static_cast<void>(choice), static_cast<void>(pixelsPerInch);
        return false;
    }
    // The radio button chosen for a line-ending code (lastRadio keeps the choice for the run), or
    // 0 for Cancel.
    virtual int lineEndings(QWidget* owner, int startCode, int& lastRadio, int pixelsPerInch) {
        static_cast<void>(owner), static_cast<void>(startCode), static_cast<void>(lastRadio),
            static_cast<void>(pixelsPerInch);
        return 0;
    }
    // The font dialog sets the face name, point size, pitch and family and character set of the
    // font on OK (true).
    virtual bool fontsSelect(QWidget* owner, model::CurrentFont& font, int pixelsPerInch) {
        static_cast<void>(owner), static_cast<void>(font), static_cast<void>(pixelsPerInch);
        return false;
    }
    // The polygon type chosen (8, 9 or 10), or 0 for Cancel.
    virtual int polygonType(QWidget* owner, model::ObjectType type) {
        static_cast<void>(owner), static_cast<void>(type);
        return 0;
    }
    // The Export dialog over the settings of the run: the format's id when a file was accepted
    // (the settings then name it), or 0 when cancelled.
    virtual int exportDrawing(QWidget* owner, ExportSettings& settings) = 0;
};

} // namespace quillet::shell
