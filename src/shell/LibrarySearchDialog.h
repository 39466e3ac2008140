#pragma once
// The modeless "LibrarySearch" dialog of a library window: the text to look for in the symbol
// descriptions. Find runs a search and leaves the dialog open; Cancel (or Escape) closes it. It
// has no close button: Cancel is the way out. It belongs to the library window that opened it and
// goes with that window, so that no search ever acts on a closed library.

#include <QDialog>
#include <QString>

#include <functional>

namespace quillet::shell {

inline constexpr int kMaxSearchTextLength = 127;

// Controls by object name: "8001" the text under "Search For:", "1" Find... (default), "2" Cancel.
class LibrarySearchDialog final : public QDialog {
public:
    // The edit starts with lastText; Find stores the text there and hands it to find. The dialog
    // deletes itself when closed. lastText must outlive it.
    LibrarySearchDialog(QWidget* owner, QString& lastText, std::function<void(const QString&)> find);
};

} // namespace quillet::shell
