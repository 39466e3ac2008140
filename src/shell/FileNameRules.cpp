#include "shell/FileNameRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quillet::shell {

bool IsAcceptablePathText(const QString& text) {
    return !text.contains(QChar(u'\0')) && text.toUtf8().size() <= kMaxPathBytes;
}

QString LastComponent(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

std::optional<QString> FullPath(const QString& name) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const QString directory = slash < 0    ? QStringLiteral(".")
                              : slash == 0 ? QStringLiteral("/")
                                           : name.left(slash);
    const QFileInfo info(directory);
    const QString canonical = info.canonicalFilePath();
    if (!info.isDir() || canonical.isEmpty())
        return std::nullopt;
    const QString last = name.mid(slash + 1);
    QString full = canonical.endsWith(u'/') ? canonical + last : canonical + u'/' + last;
    if (!IsAcceptablePathText(full))
        return std::nullopt;
    return full;
}

QString WithDefaultExtension(const QString& name, const QString& defaultExt) {
    const QString last = LastComponent(name);
    if (last.contains(u'.'))
        return name;
    const bool anyUpper = std::any_of(last.begin(), last.end(), [](QChar c) { return c.isUpper(); });
    return name + (anyUpper ? defaultExt : defaultExt.toLower());
}

bool IsReadableFile(const QString& path) {
    // The type is asked first: opening a named pipe would wait for a writer.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

bool IsWritableFile(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool CreateEmptyFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

} // namespace quillet::shell
