#pragma once
// Reading a whole file that the user named, without ever blocking on it: a
// named pipe with no writer, a terminal or a device is refused before it is
// read, and so is a file larger than the caller allows.

#include <cstddef>
#include <string>

namespace vok {

struct RegularFileRead {
    enum Problem { NONE, NOT_FOUND, PERMISSION_DENIED, NOT_REGULAR_FILE, TOO_LARGE, FAILED };
    Problem problem = NONE;
    int error = 0; // the errno behind FAILED (and behind the first two)
};

// Fills `data` with the file's bytes when it is a regular file of at most
// maxSize bytes; `data` is left empty otherwise.
RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxSize, std::string& data);

} // namespace vok
