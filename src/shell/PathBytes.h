#pragma once
// Paths as the system's bytes. A file name need not be valid UTF-8, so a path from the command
// line, a dialog's listing or a hand-over is kept as the bytes it came as for every file
// operation; it becomes text (with a replacement character for bytes that are not UTF-8) only
// to be shown.

#include <QByteArray>
#include <QString>

#include <string>

namespace quillet::shell {

// The path as text to show.
QString DisplayPath(const std::string& path);
// A name typed as text, as the bytes the system stores for it.
std::string PathFromText(const QString& text);
// The path made absolute against the current directory, with "." components and repeated "/"
// dropped and "a/.." folded as the file system layer folds them; nothing else of its bytes changes.
std::string AbsolutePath(const std::string& path);

} // namespace quillet::shell
