#pragma once
// Saving a file so that a failure, or the end of the process at any moment, leaves either the
// previous file or the new one.
//
// The bytes go to a temporary file in the directory of the file being replaced, are flushed to
// the disk and then take its place in one rename. Where the file system allows it the temporary
// file has no name while it is written, so it vanishes with the process; it is given a name only
// for the rename itself. Where it must have a name from the start, that name tells which file
// and which process it belongs to, and the next save of the same file removes those whose
// process has ended.
//
// A symbolic link is saved through: the file it leads to is replaced, in that file's directory,
// and the link stays. The replaced file's permission bits (and, where the process may set them,
// its owner and group) are kept. A file that nobody may write, or anything that is not a regular
// file, is refused and left as it is. A file with several hard links is replaced under the name
// saved to; its other names keep the previous content (writing into the shared file instead
// would leave it half written if the save stopped part way).

#include "model/FileBytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet::model {

enum class TemporaryFile {
    Unnamed, // nameless while written, where the file system allows it; otherwise Named
    Named,   // named from the start (what a file system without nameless files gets)
};

// Success; otherwise a message naming path and saying why, with the file at path as
// it was.
FileStatus WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                               TemporaryFile temporary = TemporaryFile::Unnamed);

// The name every temporary file of a save to the file named fileName begins with (fileName is
// the last component of the file's path, after any symbolic links are followed). The name goes
// on with the saving process's id, a "-" and six more characters.
std::string TemporaryNamePrefix(const std::string& fileName);

} // namespace quillet::model
