#pragma once
// The directory listing behind the file dialogs. Listing a directory makes it the process's
// current directory, which is how each file dialog opens where the previous one left off.

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <vector>

namespace quillet::shell {

// "*" stands for any run of characters, dots included, and "?" for exactly one character;
// letters match without regard to case, so "*.QL*" matches "house.qlp".
bool MatchesWildcard(QStringView pattern, QStringView name);
bool HasWildcard(QStringView text);

enum class EntryKind { File, Directory, Root };

struct DirectoryEntry {
    EntryKind kind;
    QString name;      // as shown; ".." for the parent, "/" for the file system root
    std::string bytes; // the name as stored, which need not be UTF-8

    // A file's name, "[name]" for a directory, "[/]" for the root.
    QString label() const;
};

struct DirectoryListing {
    QString directory; // the new current directory, absolute, as shown
    QString pattern;   // the typed pattern without its directory
    // Matching files, then every subdirectory with the parent first, then the root; files and
    // subdirectories each in case-insensitive order. Names beginning with "." are left out,
    // except files when the pattern begins with "." as well.
    std::vector<DirectoryEntry> entries;
};

// The part of a spec after its last "/": the pattern a listing matches.
QString PatternPart(const QString& spec);

// Splits spec at its last "/" into a directory and a pattern, makes the directory (when there is
// one) the current directory and lists it. Nothing when the directory does not exist or cannot
// be read and searched; the current directory is then unchanged.
std::optional<DirectoryListing> ListDirectory(const QString& spec);
// The same for a spec given as the system's bytes (a directory taken from a listing).
std::optional<DirectoryListing> ListDirectoryBytes(const std::string& spec);

} // namespace quillet::shell
