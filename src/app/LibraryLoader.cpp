/*
 * Recognises a symbol library by its first word and reads a whole one into a LibraryLoad. Either
 * the result names a failure and the library pointer stays null, or the library is set and the
 * result may still carry a warning.
 */
#include "app/LibraryLoader.h"

#include "model/ByteReader.h"
#include "model/DrawingFile.h"
#include "model/FileSource.h"
#include "model/LibraryDocument.h"
#include "model/LibraryFile.h"

namespace quillet::app {

using namespace quillet::model;

bool IsLibraryFile(const std::string& path) {
    auto opened = FileSource::open(path);
    if (!opened) {
        return false;
    }
    std::string why;
    const auto word = ReadFirstWord(*opened.value(), why);
    // An empty word means the read failed; its reason in why is dropped, since the caller only
    // needs a yes or no.
    return word && *word == kLibraryFormatTag;
}

LibraryLoad LoadLibraryFile(const std::string& path, SharedStyles& shared) {
    LibraryLoad load;
    auto opened = FileSource::open(path);
    if (!opened) {
        load.result.failure = LoadFailure::CannotRead;
        load.result.message = opened.error().message;
        return load;
    }
    const auto file = opened.take();
    ByteReader in(*file);
    auto read = ReadLibrary(in, shared);
    if (!read) {
        load.result.failure = LoadFailure::Damaged;
        load.result.message = path + ": symbol library: " + read.error().toString();
        return load;
    }
    // Bytes left over after a complete library do not refuse it: they become a warning beside the
    // loaded library.
    if (!in.atEnd()) {
        load.result.warning = path + ": " + TrailingBytesNote(in);
    }
    load.library = read.take();
    return load;
}

} // namespace quillet::app
