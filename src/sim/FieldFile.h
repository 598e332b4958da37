#pragma once
// Reading a field: a small XML file, with an optional PNG picture of the
// floor beside it (docs/FIELDS.md describes the format), or one of the
// built-in fields by name. Read strictly: anything the format does not
// know is refused with a plain reason that names the line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/Field.h"

namespace vok::sim {

struct FieldRead {
    bool ok = false;
    Field field;
    // Why the field was refused, e.g. "7 行目: <wall> に height がありません".
    std::string problem;
};

// Limits of what a field may hold.
inline constexpr std::size_t MAX_FIELD_FILE_BYTES = 1 << 20;
inline constexpr std::size_t MAX_PICTURE_FILE_BYTES = 64u << 20;
inline constexpr int MAX_PICTURE_SIDE = 20000;           // pixels
inline constexpr long long MAX_PICTURE_PIXELS = 50000000; // 50 megapixels
inline constexpr int MAX_FIELD_ITEMS = 1000;             // walls, obstacles, beacons or lit zones each

// Finds the bytes of a picture that a field names; false with the reason
// when there are none.
using PictureSource = std::function<bool(const std::string& name, std::string& bytes, std::string& problem)>;

// A field from the text of its file. The field's name is left empty.
FieldRead ReadFieldText(std::string_view text, const PictureSource& pictures);

// A built-in field when `nameOrPath` is one of their names, otherwise the
// field file it names (its picture is looked for beside it).
FieldRead LoadField(const std::string& nameOrPath);

// The names of the built-in fields: empty, line, maze, arena.
const std::vector<std::string>& BuiltinFieldNames();
bool IsBuiltinField(std::string_view name);
// The text of a built-in field's file; empty for an unknown name.
std::string_view BuiltinFieldText(std::string_view name);
// A picture that the built-in fields use, by its file name; empty when
// there is none of that name.
std::string_view BuiltinFieldPicture(std::string_view fileName);

// The floor picture from a PNG file's bytes; false with the reason when it
// is no PNG or too large.
bool DecodeFloorPicture(std::string png, FloorPicture& floor, std::string& problem);

} // namespace vok::sim
