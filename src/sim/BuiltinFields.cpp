/*
 * Finds the built-in fields among the files embedded in the program. A field's text is the
 * embedded file named after it plus ".xml", while a picture is looked up by its file name exactly
 * as given.
 */
#include <string>
#include <vector>

#include "sim/EmbeddedFiles.h"
#include "sim/FieldFile.h"

namespace vok::sim {

namespace {

// Linear search by exact name. An empty view means no embedded file has that name.
std::string_view EmbeddedFileNamed(std::string_view name) {
    for (std::size_t i = 0; i < kEmbeddedFileCount; ++i) {
        if (name == kEmbeddedFiles[i].name)
            return {reinterpret_cast<const char*>(kEmbeddedFiles[i].data), kEmbeddedFiles[i].size};
    }
    return {};
}

} // namespace

const std::vector<std::string>& BuiltinFieldNames() {
    static const std::vector<std::string> names{"empty", "line", "maze", "arena"};
    return names;
}

bool IsBuiltinField(std::string_view name) {
    for (const std::string& n : BuiltinFieldNames()) {
        if (n == name)
            return true;
    }
    return false;
}

std::string_view BuiltinFieldText(std::string_view name) {
    // A name outside the fixed list gets an empty view, even when an embedded file of that name
    // exists.
    if (!IsBuiltinField(name))
        return {};
    return EmbeddedFileNamed(std::string(name) + ".xml");
}

std::string_view BuiltinFieldPicture(std::string_view name) {
    return EmbeddedFileNamed(name);
}

} // namespace vok::sim
