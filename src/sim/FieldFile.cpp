/*
 * Reads a field description in two passes. First, expat collects the root element and its direct
 * children as flat records of name, attributes and line, and refuses deeper nesting, non-blank
 * text, doctypes and entities. Then BuildField turns those records into a Field: it checks each
 * attribute's presence, number form and range, and throws a Refusal carrying the offending line.
 * Floor pictures come through a PictureSource, which LoadField points either at the embedded files
 * for built-in names or at the field file's folder. Every failure ends as a FieldRead with ok
 * false and a problem text prefixed by its line.
 */
#include "sim/FieldFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <system_error>

#include <expat.h>

#include "sim/Geometry.h"
#include "sim/RobotModel.h"
#include "sim/SimTexts.h"
#include "sim/Solids.h"

namespace vok::sim {

namespace {

// Writes into a fixed 512-byte buffer, and vsnprintf cuts longer text, so a message built with a
// long name from the file stays bounded.
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// --- the XML pass: the root and one level of empty elements under it -------------

struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    unsigned long line = 0;
};

// Shared by the expat callbacks through the parser's user data. Only the first refusal is kept,
// together with the line it happened on.
struct Parse {
    XML_Parser parser = nullptr;
    std::vector<std::string> open;  // the elements open now, outermost first
    std::vector<Element> elements; // the root first
    std::string problem;
    unsigned long problemLine = 0;

    void Refuse(std::string text) {
        if (problem.empty()) {
            problem = std::move(text);
            problemLine = XML_GetCurrentLineNumber(parser);
        }
        // Stopping without resuming makes XML_Parse return an error status. ParseElements then
        // reports the problem set here rather than expat's own error.
        XML_StopParser(parser, XML_FALSE);
    }
};

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* p = static_cast<Parse*>(data);
    // Two open elements means the root and one child are open, so this element would be a
    // grandchild. Only one level under the root is accepted.
    if (p->open.size() >= 2) {
        p->Refuse(Format(texts::kNestedElement, p->open.back().c_str(), name));
        return;
    }
    p->open.emplace_back(name);
    Element e;
    e.name = name;
    e.line = XML_GetCurrentLineNumber(p->parser);
    // Expat passes the attributes as a null-terminated array of alternating names and values.
    for (int i = 0; attributes[i] != nullptr; i += 2)
        e.attributes.emplace_back(attributes[i], attributes[i + 1]);
    p->elements.push_back(std::move(e));
}

void OnEnd(void* data, const XML_Char*) {
    static_cast<Parse*>(data)->open.pop_back();
}

void OnText(void* data, const XML_Char* text, int length) {
    auto* p = static_cast<Parse*>(data);
    for (int i = 0; i < length; ++i) {
        // Only spaces, tabs and line breaks may stand between elements. Any other character
        // refuses the file, naming the innermost open element.
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            p->Refuse(Format(texts::kTextInElement, p->open.empty() ? "" : p->open.back().c_str()));
            return;
        }
    }
}

// A doctype, an entity declaration or a reference to an undeclared entity each refuses the file,
// so entity definitions never take part in the parse.
void OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<Parse*>(data)->Refuse(texts::kNoDoctype);
}

void OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
              const XML_Char*, const XML_Char*) {
    static_cast<Parse*>(data)->Refuse(texts::kNoDoctype);
}

void OnSkippedEntity(void* data, const XML_Char*, int) {
    static_cast<Parse*>(data)->Refuse(texts::kNoDoctype);
}

struct ParserFree {
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

// False with problem and line set when the text is not a field's shape of XML.
bool ParseElements(std::string_view text, Parse& parse) {
    // Expat takes the length as an int, so text longer than INT_MAX is refused before the cast.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        parse.problem = Format(texts::kFileTooLarge, MAX_FIELD_FILE_BYTES);
        return false;
    }
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree> parser(XML_ParserCreate("UTF-8"));
    if (!parser) {
        parse.problem = texts::kFileReadFailed;
        return false;
    }
    // Refuse needs the parser both to read the line and to stop parsing, so the pointer is set
    // before any handler can run.
    parse.parser = parser.get();
    XML_SetUserData(parser.get(), &parse);
    XML_SetElementHandler(parser.get(), &OnStart, &OnEnd);
    XML_SetCharacterDataHandler(parser.get(), &OnText);
    XML_SetStartDoctypeDeclHandler(parser.get(), &OnDoctype);
    XML_SetEntityDeclHandler(parser.get(), &OnEntity);
    XML_SetSkippedEntityHandler(parser.get(), &OnSkippedEntity);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
    // The whole text is passed as one final buffer, so every handler has run by the time this
    // returns.
    const XML_Status status = XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE);
    if (status == XML_STATUS_OK && parse.problem.empty())
        return true;
    if (parse.problem.empty()) {
        const XML_LChar* what = XML_ErrorString(XML_GetErrorCode(parser.get()));
        parse.problemLine = XML_GetCurrentLineNumber(parser.get());
        // Expat counts columns from 0, hence the +1 to give the column as a user counts it.
        parse.problem = Format(texts::kNotXml, XML_GetCurrentColumnNumber(parser.get()) + 1,
                               what ? what : "error");
    }
    return false;
}

// --- the field's elements -----------------------------------------------------------

constexpr double kFarMm = 100000.0; // 100 m: no place on a field lies further out

// Thrown on the first bad element from BuildField and Attributes, and caught in ReadFieldText,
// which puts the line in front of the text.
struct Refusal {
    std::string text;
    unsigned long line = 0;
};

// The attributes of one element, each taken once; those left over are
// refused.
class Attributes {
public:
    explicit Attributes(const Element& e) : e_(e) {}

    // Has counts as asking, so an attribute only looked at with Has is not refused by Finish.
    bool Has(const char* name) const { return Find(name) != nullptr; }

    std::string Text(const char* name) {
        const std::string* v = Find(name);
        if (!v)
            throw Refusal{Format(texts::kMissingAttribute, e_.name.c_str(), name), e_.line};
        return *v;
    }

    // Only fixed notation is read. "1.5" and "-3" pass, while "+2", " 2", "1e3", "inf" and an
    // empty value are refused. A number outside low..high is also refused, with both ends allowed.
    double Number(const char* name, double low, double high) {
        const std::string value = Text(name);
        double number = 0;
        const char* first = value.data();
        const char* last = first + value.size();
        const auto [end, error] = std::from_chars(first, last, number, std::chars_format::fixed);
        if (value.empty() || error != std::errc() || end != last || !std::isfinite(number))
            throw Refusal{Format(texts::kNotNumber, e_.name.c_str(), name, value.c_str()), e_.line};
        if (number < low || number > high)
            throw Refusal{Format(texts::kOutOfRange, e_.name.c_str(), name, Shown(low).c_str(), Shown(high).c_str()),
                          e_.line};
        return number;
    }

    // An absent attribute gives the fallback with no range check, while a present one must pass
    // the full check.
    double Number(const char* name, double low, double high, double fallback) {
        return Has(name) ? Number(name, low, high) : fallback;
    }

    // Every attribute must have been asked for.
    void Finish() const {
        // Refuses the first attribute, in file order, that nothing asked for. Duplicate names
        // never reach this point, because expat rejects them as malformed.
        for (const auto& [name, value] : e_.attributes) {
            if (!taken_.count(name))
                throw Refusal{Format(texts::kUnknownAttribute, e_.name.c_str(), name.c_str()), e_.line};
        }
    }

private:
    // Returns the first attribute with that name and marks it taken. It can be const because
    // taken_ is mutable, which lets Has mark attributes too.
    const std::string* Find(const char* name) const {
        for (const auto& [n, v] : e_.attributes) {
            if (n == name) {
                taken_.insert(n);
                return &v;
            }
        }
        return nullptr;
    }
    static std::string Shown(double v) { return Format("%g", v); }

    const Element& e_;
    mutable std::set<std::string> taken_;
};

// A list may reach MAX_FIELD_ITEMS entries, and the element that would go past that is refused.
void CheckCount(std::size_t count, const Element& e) {
    if (count >= static_cast<std::size_t>(MAX_FIELD_ITEMS))
        throw Refusal{Format(texts::kTooMany, e.name.c_str(), MAX_FIELD_ITEMS), e.line};
}

Field BuildField(const std::vector<Element>& elements, const PictureSource& pictures) {
    // A successful parse always has a root element, so front() is safe to take.
    const Element& root = elements.front();
    if (root.name != "field")
        throw Refusal{texts::kRootNotField, root.line};
    Field field;
    Attributes top(root);
    // A version, when given, must be exactly 1. It is checked but not kept.
    if (top.Has("version"))
        top.Number("version", 1, 1);
    // Width and height come as a pair: naming either one makes both required, each 100 to 20000
    // mm.
    const bool sized = top.Has("width") || top.Has("height");
    if (sized) {
        field.width = top.Number("width", 100, 20000);
        field.height = top.Number("height", 100, 20000);
    }
    if (top.Has("edges")) {
        const std::string edges = top.Text("edges");
        if (edges != "wall" && edges != "open")
            throw Refusal{Format(texts::kBadChoice, "field", "edges", "wall, open"), root.line};
        field.walledEdges = edges == "wall";
    }
    top.Finish();

    // Children are handled in file order, each through its own Attributes, so unknown names are
    // caught element by element.
    bool haveStart = false;
    bool haveFloor = false;
    unsigned long startLine = root.line;
    for (std::size_t i = 1; i < elements.size(); ++i) {
        const Element& e = elements[i];
        Attributes a(e);
        if (e.name == "floor") {
            if (haveFloor)
                throw Refusal{Format(texts::kOnlyOne, "floor"), e.line};
            haveFloor = true;
            // All attributes are read and Finish is called before the picture is fetched, so a
            // misspelt attribute is reported without opening any file.
            field.floor.name = a.Text("picture");
            field.floor.mmPerPixel = a.Number("mm-per-pixel", 0.05, 100);
            a.Finish();
            std::string bytes;
            std::string problem;
            // A missing source, a failed fetch and a failed decode all give the same refusal,
            // which names the picture and the problem text left by the source or the decoder.
            if (!pictures || !pictures(field.floor.name, bytes, problem) ||
                !DecodeFloorPicture(std::move(bytes), field.floor, problem))
                throw Refusal{Format(texts::kPictureUnreadable, field.floor.name.c_str(), problem.c_str()), e.line};
        } else if (e.name == "start") {
            if (haveStart)
                throw Refusal{Format(texts::kOnlyOne, "start"), e.line};
            haveStart = true;
            startLine = e.line;
            field.start.x = a.Number("x", -kFarMm, kFarMm);
            field.start.y = a.Number("y", -kFarMm, kFarMm);
            // The heading defaults to 0 and must lie between 0 and 359.99.
            field.start.heading = a.Number("heading", 0, 359.99, 0);
            a.Finish();
        } else if (e.name == "wall") {
            CheckCount(field.walls.size(), e);
            FieldRect r;
            r.x = a.Number("x", -kFarMm, kFarMm);
            r.y = a.Number("y", -kFarMm, kFarMm);
            // Walls need at least 0.1 mm of width and height, while goals further down need at
            // least 1 mm.
            r.width = a.Number("width", 0.1, kFarMm);
            r.height = a.Number("height", 0.1, kFarMm);
            a.Finish();
            field.walls.push_back(r);
        } else if (e.name == "obstacle" || e.name == "light") {
            // Obstacles and lights share the circle form and the limit per list, but each fills
            // its own list.
            auto& list = e.name == "obstacle" ? field.obstacles : field.lights;
            CheckCount(list.size(), e);
            FieldCircle c;
            c.x = a.Number("x", -kFarMm, kFarMm);
            c.y = a.Number("y", -kFarMm, kFarMm);
            c.radius = a.Number("radius", 0.1, kFarMm);
            a.Finish();
            list.push_back(c);
        } else if (e.name == "goal") {
            // The optional itself records that a goal was already read.
            if (field.goal)
                throw Refusal{Format(texts::kOnlyOne, "goal"), e.line};
            FieldRect r;
            r.x = a.Number("x", -kFarMm, kFarMm);
            r.y = a.Number("y", -kFarMm, kFarMm);
            r.width = a.Number("width", 1, kFarMm);
            r.height = a.Number("height", 1, kFarMm);
            a.Finish();
            field.goal = r;
        } else if (e.name == "beacon") {
            CheckCount(field.beacons.size(), e);
            Beacon b;
            b.x = a.Number("x", -kFarMm, kFarMm);
            b.y = a.Number("y", -kFarMm, kFarMm);
            // When reach is absent, it falls back to the model's default beacon reach.
            b.reach = a.Number("reach", 1, kFarMm, model::BEACON_DEFAULT_REACH_MM);
            a.Finish();
            field.beacons.push_back(b);
        } else {
            throw Refusal{Format(texts::kUnknownElement, e.name.c_str()), e.line};
        }
    }
    // Without an explicit size, the floor picture gives it. For example, 800 by 600 pixels at 2.5
    // mm per pixel make 2000 by 1500 mm, which is accepted, whereas 50 pixels at 1 mm per pixel
    // give 50 mm and are refused.
    if (!sized) {
        if (field.floor.Empty())
            throw Refusal{texts::kNoSize, root.line};
        field.width = field.floor.width * field.floor.mmPerPixel;
        field.height = field.floor.height * field.floor.mmPerPixel;
        if (field.width < 100 || field.width > 20000 || field.height < 100 || field.height > 20000)
            throw Refusal{Format(texts::kOutOfRange, "floor", "picture", "100 mm", "20000 mm"), root.line};
    }
    if (!haveStart)
        throw Refusal{texts::kNoStart, root.line};

    // These checks run only after every element has been read, because they need the final size,
    // walls and obstacles.
    const Solids solids(field);
    const Pose& s = field.start;
    // With open edges the start may lie off the field. With walled edges it must lie within
    // 0..width and 0..height, edges included.
    if (field.walledEdges && (s.x < 0 || s.y < 0 || s.x > field.width || s.y > field.height))
        throw Refusal{texts::kStartOutside, startLine};
    // The body box reaches BODY_REAR_MM behind the start, BODY_FRONT_MM ahead and
    // BODY_HALF_WIDTH_MM to each side, in the start pose's frame. Any overlap with a solid refuses
    // the start.
    const OrientedBox body = OrientedBox::InFrame(Frame::Of(s), -model::BODY_REAR_MM, model::BODY_FRONT_MM,
                                                  -model::BODY_HALF_WIDTH_MM, model::BODY_HALF_WIDTH_MM);
    if (solids.Overlap(body))
        throw Refusal{texts::kStartBlocked, startLine};
    for (std::size_t i = 0; i < field.beacons.size(); ++i) {
        // A Beacon keeps no line, so the i-th beacon element is found by counting beacon elements
        // in file order.
        if (solids.Inside({field.beacons[i].x, field.beacons[i].y})) {
            // Name the beacon's own line.
            unsigned long line = root.line;
            std::size_t seen = 0;
            for (const Element& e : elements) {
                if (e.name == "beacon" && seen++ == i)
                    line = e.line;
            }
            throw Refusal{texts::kBeaconInside, line};
        }
    }
    return field;
}

// --- files --------------------------------------------------------------------------------

// The whole file when it is a regular file of at most maxSize bytes.
bool ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize, std::string& bytes,
                   std::string& problem) {
    // Each failure sets problem to a ready text and returns false. bytes holds the file only when
    // true is returned.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A failed status check other than permission denied, such as a missing folder, is reported as
    // not found.
    if (ec || !std::filesystem::exists(status)) {
        problem = ec == std::errc::permission_denied ? texts::kFilePermissionDenied : texts::kFileNotFound;
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        problem = texts::kFileNotRegular;
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        problem = texts::kFileReadFailed;
        return false;
    }
    if (size > maxSize) {
        problem = Format(texts::kFileTooLarge, maxSize);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = errno == EACCES ? texts::kFilePermissionDenied : texts::kFileReadFailed;
        return false;
    }
    bytes.assign(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A short read, such as from a file that shrank after its size was taken, counts as a read
    // failure.
    if (in.gcount() != static_cast<std::streamsize>(size) || in.bad()) {
        problem = texts::kFileReadFailed;
        return false;
    }
    // A file that grew meanwhile is refused rather than cut.
    if (in.peek() != std::char_traits<char>::eof()) {
        problem = Format(texts::kFileTooLarge, maxSize);
        return false;
    }
    return true;
}

} // namespace

// The size is checked before parsing, so oversized text never reaches expat. On failure the field
// stays default and ok stays false. The problem carries expat's line for XML faults and the
// element's line for field faults.
FieldRead ReadFieldText(std::string_view text, const PictureSource& pictures) {
    FieldRead read;
    if (text.size() > MAX_FIELD_FILE_BYTES) {
        read.problem = Format(texts::kFileTooLarge, MAX_FIELD_FILE_BYTES);
        return read;
    }
    Parse parse;
    if (!ParseElements(text, parse)) {
        read.problem = Format(texts::kAtLine, parse.problemLine, parse.problem.c_str());
        return read;
    }
    try {
        read.field = BuildField(parse.elements, pictures);
    } catch (const Refusal& r) {
        read.problem = Format(texts::kAtLine, r.line, r.text.c_str());
        return read;
    }
    read.ok = true;
    return read;
}

FieldRead LoadField(const std::string& nameOrPath) {
    FieldRead read;
    if (IsBuiltinField(nameOrPath)) {
        // Built-in fields take pictures only from the embedded files, by exact name. A picture
        // that is not embedded reads as not found.
        read = ReadFieldText(BuiltinFieldText(nameOrPath), [](const std::string& name, std::string& bytes,
                                                              std::string& problem) {
            const std::string_view file = BuiltinFieldPicture(name);
            if (file.empty()) {
                problem = texts::kFileNotFound;
                return false;
            }
            bytes.assign(file);
            return true;
        });
    } else {
        const std::filesystem::path path(nameOrPath);
        std::string text;
        // The field file goes through the same existence, regular-file and size checks as its
        // pictures, but with its own size limit.
        if (!ReadWholeFile(path, MAX_FIELD_FILE_BYTES, text, read.problem))
            return read;
        const std::filesystem::path folder = path.parent_path();
        // Picture names are joined to the field file's folder by std::filesystem rules, so an
        // absolute picture name replaces the folder.
        read = ReadFieldText(text, [&folder](const std::string& name, std::string& bytes, std::string& problem) {
            return ReadWholeFile(folder / std::filesystem::path(name), MAX_PICTURE_FILE_BYTES, bytes, problem);
        });
    }
    // The name is set only on success, and it is the name as given, not a resolved path.
    if (read.ok)
        read.field.name = nameOrPath;
    return read;
}

} // namespace vok::sim
