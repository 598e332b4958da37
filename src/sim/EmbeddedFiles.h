#pragma once
// Files the simulator carries inside itself: the built-in fields and their
// pictures (src/sim/fields), compiled in by cmake/EmbedFiles.cmake.

#include <cstddef>

namespace vok::sim {

struct EmbeddedFile {
    const char* name; // the file's name in src/sim/fields
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedFile kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;

} // namespace vok::sim
