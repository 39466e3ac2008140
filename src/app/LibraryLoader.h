#pragma once
// Opening a library file for the command line: refused as a whole, with where and why, when it is
// damaged.

#include "app/DrawingLoader.h"

#include <memory>
#include <string>

namespace quillet::model {
class LibraryDocument;
class SharedStyles;
} // namespace quillet::model

namespace quillet::app {

// Whether the file starts with the word of a library (false also when it cannot be read).
bool IsLibraryFile(const std::string& path);

struct LibraryLoad {
    LoadResult result;
    std::unique_ptr<model::LibraryDocument> library; // only on success
};

LibraryLoad LoadLibraryFile(const std::string& path, model::SharedStyles& shared);

} // namespace quillet::app
