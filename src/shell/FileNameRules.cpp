/*
 * Turns a name into a full path and tests what the file system holds there. The text rules look at
 * the string alone, while FullPath and the file checks ask the system. A failure comes back as
 * false or nullopt, without the reason.
 */
#include "shell/FileNameRules.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::shell {

bool IsAcceptablePathText(const QString& text) {
    return !text.contains(QChar(u'\0')) && text.toUtf8().size() <= kMaxPathBytes;
}

QString LastComponent(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Only the directory part is resolved, so the file itself need not exist: with /home/u current,
// "a.qlp" gives "/home/u/a.qlp".
std::optional<std::string> FullPath(const std::string& name) {
    const auto slash = name.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string(".")
                                  : slash == 0               ? std::string("/")
                                                             : name.substr(0, slash);
    if (!IsDirectory(directory))
        return std::nullopt;
    const std::unique_ptr<char, decltype(&std::free)> canonical(::realpath(directory.c_str(), nullptr),
                                                                &std::free);
    if (!canonical)
        return std::nullopt;
    const std::string base = canonical.get();
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string full = base.ends_with('/') ? base + last : base + '/' + last;
    // Checked on the joined path, because resolving a short relative name can take it past the
    // limit.
    if (full.find('\0') != std::string::npos || static_cast<qsizetype>(full.size()) > kMaxPathBytes)
        return std::nullopt;
    return full;
}

QString WithDefaultExtension(const QString& name, const QString& defaultExt) {
    // A dot in a directory does not count: with ".QLP", "v1.2/plan" becomes "v1.2/plan.qlp" and
    // "v1.2/Plan" becomes "v1.2/Plan.QLP".
    const QString last = LastComponent(name);
    if (last.contains(u'.'))
        return name;
    const bool anyUpper = std::any_of(last.begin(), last.end(), [](QChar c) { return c.isUpper(); });
    return name + (anyUpper ? defaultExt : defaultExt.toLower());
}

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Opens(const std::string& path, int flags, mode_t mode = 0) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsReadableFile(const std::string& path) {
    // The type is asked first: opening a named pipe would wait for a writer.
    return IsRegularFile(path) && Opens(path, O_RDONLY);
}

bool IsWritableFile(const std::string& path) {
    // Without O_TRUNC the trial open leaves the contents as they are.
    return IsRegularFile(path) && Opens(path, O_WRONLY | O_APPEND);
}

bool CreateEmptyFile(const std::string& path) {
    // O_EXCL makes the open fail when the name is already taken, so an existing file is never
    // emptied or reused.
    return Opens(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
}

} // namespace quillet::shell
