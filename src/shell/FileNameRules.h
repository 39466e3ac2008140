#pragma once
// Names typed into the file dialogs: how long they may be, the full path they stand for, the
// save dialog's default extension, and the tests of a file's existence and use.

#include <QString>

#include <optional>
#include <string>

namespace quillet::shell {

// The longest path the system accepts, less its terminating zero byte.
inline constexpr qsizetype kMaxPathBytes = 4095;

// True when the text is at most kMaxPathBytes bytes in UTF-8 and holds no zero character.
bool IsAcceptablePathText(const QString& text);

// The component after the last "/".
QString LastComponent(const QString& path);

// The absolute path a name (the system's bytes) stands for: the canonical path of its directory
// (the current directory for a bare name) followed by its last component as given, letter case
// kept. Taking the directory from the file system rather than by dropping "a/.." from the text
// keeps the path right when "a" is a symbolic link. Nothing when the directory does not exist or
// the path would be longer than kMaxPathBytes.
std::optional<std::string> FullPath(const std::string& name);

// The save dialog's rule: when the last component has no ".", the default extension is appended,
// in lower case when that component has no upper-case letter ("house" gives "house.qlp",
// "HOUSE" and "House" give "HOUSE.QLP" and "House.QLP" for ".QLP"): names on this system are
// mostly lower case, and an upper-case extension on a lower-case name would look foreign.
QString WithDefaultExtension(const QString& name, const QString& defaultExt);

// Paths here are the system's bytes.
// A directory (or a link to one).
bool IsDirectory(const std::string& path);
// A regular file (or a link to one) that can be opened for reading.
bool IsReadableFile(const std::string& path);
// A regular file (or a link to one) that can be opened for writing; opening it changes nothing.
bool IsWritableFile(const std::string& path);
// Creates the file empty; false when the name is taken by anything or cannot be created.
bool CreateEmptyFile(const std::string& path);

} // namespace quillet::shell
