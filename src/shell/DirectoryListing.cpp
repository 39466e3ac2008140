#include "shell/DirectoryListing.h"

#include "shell/PathBytes.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet::shell {

namespace {

bool SameLetter(QChar a, QChar b) {
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// Case-insensitive order, with the exact order breaking ties so that "a" and "A" keep a fixed place.
bool NameBefore(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

void SortByName(std::vector<DirectoryEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
        return a.name != b.name ? NameBefore(a.name, b.name) : a.bytes < b.bytes;
    });
}

// Makes the directory the current one, when it can be read and searched.
bool EnterDirectory(const std::string& directory) {
    struct stat info {};
    return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(directory.c_str(), R_OK | X_OK) == 0 && ::chdir(directory.c_str()) == 0;
}

// The regular files and the directories in the current directory (links followed, as a name
// given to open would be); anything else, and links that lead nowhere, are left out.
std::optional<std::vector<std::pair<EntryKind, std::string>>> ReadCurrentDirectory() {
    DIR* directory = ::opendir(".");
    if (!directory)
        return std::nullopt;
    std::vector<std::pair<EntryKind, std::string>> names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (name == "." || name == ".." || ::fstatat(::dirfd(directory), entry->d_name, &info, 0) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            names.emplace_back(EntryKind::Directory, name);
        else if (S_ISREG(info.st_mode))
            names.emplace_back(EntryKind::File, name);
    }
    ::closedir(directory);
    return names;
}

std::string CurrentDirectoryBytes() {
    return AbsolutePath(".");
}

} // namespace

bool MatchesWildcard(QStringView pattern, QStringView name) {
    // Greedy matching that returns to the last "*" on a mismatch: linear in practice, never
    // exponential.
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || SameLetter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool HasWildcard(QStringView text) {
    return text.contains(u'*') || text.contains(u'?');
}

QString DirectoryEntry::label() const {
    return kind == EntryKind::File ? name : QStringLiteral("[") + name + QStringLiteral("]");
}

QString PatternPart(const QString& spec) {
    return spec.mid(spec.lastIndexOf(u'/') + 1);
}

std::optional<DirectoryListing> ListDirectory(const QString& spec) {
    return ListDirectoryBytes(PathFromText(spec));
}

std::optional<DirectoryListing> ListDirectoryBytes(const std::string& spec) {
    const auto slash = spec.rfind('/');
    if (slash != std::string::npos) {
        const std::string directory = slash == 0 ? std::string("/") : spec.substr(0, slash);
        if (!EnterDirectory(directory))
            return std::nullopt;
    }
    const auto names = ReadCurrentDirectory();
    if (!names)
        return std::nullopt;

    DirectoryListing listing;
    const std::string current = CurrentDirectoryBytes();
    listing.directory = DisplayPath(current);
    listing.pattern = DisplayPath(slash == std::string::npos ? spec : spec.substr(slash + 1));

    std::vector<DirectoryEntry> files;
    std::vector<DirectoryEntry> directories;
    // Hidden names follow the shell's rule: a file whose name begins with "." is listed only for a
    // pattern that begins with "." too; hidden directories are not listed but can be typed.
    const bool hiddenFiles = listing.pattern.startsWith(u'.');
    for (const auto& [kind, bytes] : *names) {
        const QString name = DisplayPath(bytes);
        const bool hidden = bytes.starts_with('.');
        if (kind == EntryKind::Directory) {
            if (!hidden)
                directories.push_back({EntryKind::Directory, name, bytes});
        } else if ((!hidden || hiddenFiles) && MatchesWildcard(listing.pattern, name)) {
            files.push_back({EntryKind::File, name, bytes});
        }
    }
    SortByName(files);
    SortByName(directories);

    listing.entries = std::move(files);
    if (current != "/")
        listing.entries.push_back({EntryKind::Directory, QStringLiteral(".."), ".."});
    listing.entries.insert(listing.entries.end(), directories.begin(), directories.end());
    listing.entries.push_back({EntryKind::Root, QStringLiteral("/"), "/"});
    return listing;
}

} // namespace quillet::shell
