#include "shell/DirectoryListing.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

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
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return NameBefore(a.name, b.name); });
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
    const qsizetype slash = spec.lastIndexOf(u'/');
    if (slash >= 0) {
        const QString directory = slash == 0 ? QStringLiteral("/") : spec.left(slash);
        const QFileInfo info(directory);
        if (!info.isDir() || !info.isReadable() || !info.isExecutable() || !QDir::setCurrent(directory))
            return std::nullopt;
    }
    const QDir current = QDir::current();
    if (!current.isReadable())
        return std::nullopt;

    DirectoryListing listing;
    listing.directory = QDir::currentPath();
    listing.pattern = spec.mid(slash + 1);

    std::vector<DirectoryEntry> files;
    std::vector<DirectoryEntry> directories;
    // Hidden names follow the shell's rule: a file whose name begins with "." is listed only for a
    // pattern that begins with "." too; hidden directories are not listed but can be typed.
    const bool hiddenFiles = listing.pattern.startsWith(u'.');
    const QFileInfoList infos =
        current.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& info : infos) {
        const QString name = info.fileName();
        const bool hidden = name.startsWith(u'.');
        if (info.isDir()) {
            if (!hidden)
                directories.push_back({EntryKind::Directory, name});
        } else if ((!hidden || hiddenFiles) && MatchesWildcard(listing.pattern, name)) {
            files.push_back({EntryKind::File, name});
        }
    }
    SortByName(files);
    SortByName(directories);

    listing.entries = std::move(files);
    if (!current.isRoot())
        listing.entries.push_back({EntryKind::Directory, QStringLiteral("..")});
    listing.entries.insert(listing.entries.end(), directories.begin(), directories.end());
    listing.entries.push_back({EntryKind::Root, QStringLiteral("/")});
    return listing;
}

} // namespace quillet::shell
