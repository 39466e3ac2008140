#include "shell/PathBytes.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace quillet::shell {

namespace {

// The current directory's bytes; empty when it cannot be told.
std::string CurrentDirectory() {
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    return buffer;
}

} // namespace

QString DisplayPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathFromText(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    std::string full = path;
    if (!full.starts_with('/')) {
        const std::string current = CurrentDirectory();
        if (current.empty()) {
            return path;
        }
        full = current + "/" + path;
    }
    // Latin-1 maps every byte to one character and back, and the separators and dots are ASCII,
    // so cleaning the Latin-1 text cleans the bytes without touching the rest of them.
    return QDir::cleanPath(QString::fromLatin1(full.data(), static_cast<qsizetype>(full.size())))
        .toLatin1()
        .toStdString();
}

} // namespace quillet::shell
