// Field files: the built-in fields, pictures, and the reasons a bad field
// is refused with.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <png.h>
#include <unistd.h>

#include "SimTestSupport.h"

namespace vok::sim {
namespace {

using ::testing::HasSubstr;

TEST(BuiltinFields, EachReadsByNameAndHoldsWhatItIsFor) {
    for (const std::string& name : BuiltinFieldNames()) {
        const FieldRead read = LoadField(name);
        ASSERT_TRUE(read.ok) << name << ": " << read.problem;
        EXPECT_EQ(read.field.name, name);
    }
    // The empty field has open edges, no floor picture and no items of any kind, so whatever a run
    // does on it comes from the robot alone.
    const Field empty = LoadField("empty").field;
    EXPECT_FALSE(empty.walledEdges);
    EXPECT_TRUE(empty.floor.Empty());
    EXPECT_TRUE(empty.walls.empty() && empty.obstacles.empty() && empty.beacons.empty() && empty.lights.empty());

    // The floor picture covers the line field at 1200 x 900 mm; GreyAt below 128 is taken as dark,
    // and 255 is the bare white floor.
    const Field line = LoadField("line").field;
    ASSERT_EQ(line.floor.width, 1200);
    ASSERT_EQ(line.floor.height, 900);
    // The oval's middle passes (600, 750) and (1050, 450); its inside is white.
    EXPECT_LT(line.floor.GreyAt(600, 750), 128);
    // These two points are on the oval's middle: (600, 750) is 300 below the centre (600, 450),
    // and (1050, 450) is 450 to its right.
    EXPECT_LT(line.floor.GreyAt(1050, 450), 128);
    EXPECT_EQ(line.floor.GreyAt(600, 450), 255);
    // At 770 the point is 20 mm beyond the middle at 750, past the half width of a 20 mm line, so
    // it reads white.
    EXPECT_EQ(line.floor.GreyAt(600, 770), 255);

    // The maze has walled edges and inner walls but nothing else, while the arena has exactly one
    // obstacle, beacon and light.
    const Field maze = LoadField("maze").field;
    EXPECT_TRUE(maze.walledEdges);
    EXPECT_GE(maze.walls.size(), 2u);
    EXPECT_TRUE(maze.obstacles.empty() && maze.beacons.empty() && maze.lights.empty());
    const Field arena = LoadField("arena").field;
    EXPECT_TRUE(arena.walledEdges);
    EXPECT_FALSE(arena.walls.empty());
    EXPECT_EQ(arena.obstacles.size(), 1u);
    EXPECT_EQ(arena.beacons.size(), 1u);
    EXPECT_EQ(arena.lights.size(), 1u);
}

// One text carrying every element kind, a leading XML comment and fractional values, so each
// attribute can be checked to arrive unrounded.
TEST(FieldFile, ReadsEveryKindOfItem) {
    const FieldRead read = ReadFieldText(R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a comment is fine -->
<field version="1" width="1500.5" height="1000" edges="open">
  <start x="200" y="800.25" heading="270"/>
  <wall x="700" y="600" width="20" height="400"/>
  <obstacle x="450" y="350" radius="60"/>
  <beacon x="1450" y="250"/>
  <beacon x="10" y="20" reach="300"/>
  <light x="1250" y="800" radius="200"/>
  <goal x="1100" y="50" width="300" height="200.5"/>
</field>
)",
                                         nullptr);
    // ASSERT rather than EXPECT, so the field of a failed read is never inspected below.
    ASSERT_TRUE(read.ok) << read.problem;
    const Field& f = read.field;
    EXPECT_EQ(f.width, 1500.5);
    EXPECT_EQ(f.height, 1000);
    EXPECT_FALSE(f.walledEdges);
    EXPECT_EQ(f.start, (Pose{200, 800.25, 270}));
    EXPECT_EQ(f.walls, (std::vector<FieldRect>{{700, 600, 20, 400}}));
    EXPECT_EQ(f.obstacles, (std::vector<FieldCircle>{{450, 350, 60}}));
    // The first beacon gives no reach and gets 1000, while the second keeps its written 300: reach
    // is optional with that default.
    EXPECT_EQ(f.beacons, (std::vector<Beacon>{{1450, 250, 1000}, {10, 20, 300}}));
    EXPECT_EQ(f.lights, (std::vector<FieldCircle>{{1250, 800, 200}}));
    EXPECT_EQ(f.goal, (FieldRect{1100, 50, 300, 200.5}));
    // With no <floor> element the floor picture stays empty.
    EXPECT_TRUE(f.floor.Empty());
    // A field without <goal> leaves goal unset.
    EXPECT_FALSE(ReadFieldText(R"(<field width="500" height="500"><start x="250" y="250"/></field>)", nullptr)
                     .field.goal.has_value());
}

// Each case pairs a bad field text with the problem text it must produce. The line number in a
// problem counts the newlines before the offending element, so the embedded newlines place each
// fault on the line the message names.
TEST(FieldFile, RefusesABadFieldSayingWhyAndWhere) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {"<field width=\"500\" height=\"500\">\n<start x=\"250\" y=\"250\"/>\n<wal x=\"1\"/></field>",
         "3 行目: <wal> はフィールドに書けません"},
        {"<field width=\"500\" height=\"500\">\n<start x=\"250\" y=\"250\" size=\"3\"/></field>",
         "2 行目: <start> に size は書けません"},
        {"<field width=\"500\" height=\"500\">\n<start x=\"250\" y=\"250\"/>\n<wall x=\"1\" y=\"2\" width=\"3\"/></field>",
         "3 行目: <wall> に height がありません"},
        {"<field width=\"500\" height=\"500\"><start x=\"25O\" y=\"250\"/></field>",
         "1 行目: <start> の x=\"25O\" は数ではありません"},
        {"<field width=\"500\" height=\"500\"><start x=\"1e2\" y=\"250\"/></field>",
         "1 行目: <start> の x=\"1e2\" は数ではありません"},
        {"<field width=\"500\" height=\"500\"><start x=\" 250\" y=\"250\"/></field>",
         "1 行目: <start> の x=\" 250\" は数ではありません"},
        {"<field width=\"50\" height=\"500\"><start x=\"25\" y=\"250\"/></field>",
         "1 行目: <field> の width は 100 から 20000 までにしてください"},
        {"<field width=\"500\" height=\"500\"><start x=\"250\" y=\"250\" heading=\"360\"/></field>",
         "1 行目: <start> の heading は 0 から 359.99 までにしてください"},
        {"<field width=\"500\" height=\"500\"><start x=\"250\" y=\"250\"/><obstacle x=\"0\" y=\"0\" radius=\"0\"/></field>",
         "1 行目: <obstacle> の radius は 0.1 から 100000 までにしてください"},
        {"<field width=\"500\" height=\"500\" edges=\"none\"><start x=\"250\" y=\"250\"/></field>",
         "1 行目: <field> の edges は wall, open のどれかにしてください"},
        {"<field width=\"500\" height=\"500\">\n<start x=\"250\" y=\"250\"/>\n<start x=\"250\" y=\"250\"/></field>",
         "3 行目: <start> は一つだけ書けます"},
        {"<field width=\"500\" height=\"500\">\n</field>", "1 行目: <start> がありません"},
        {"<field width=\"500\" height=\"500\"><start x=\"250\" y=\"250\"/>\n<goal x=\"1\" y=\"1\" width=\"9\" height=\"9\"/>\n"
         "<goal x=\"1\" y=\"1\" width=\"9\" height=\"9\"/></field>",
         "3 行目: <goal> は一つだけ書けます"},
        {"<field width=\"500\" height=\"500\"><start x=\"250\" y=\"250\"/>\n<goal x=\"1\" y=\"1\" width=\"0.5\" height=\"9\"/></field>",
         "2 行目: <goal> の width は 1 から 100000 までにしてください"},
        {"<field width=\"500\" height=\"500\"><start x=\"250\" y=\"250\"/>\n<goal x=\"1\" y=\"1\" width=\"9\"/></field>",
         "2 行目: <goal> に height がありません"},
        {"<field>\n<start x=\"250\" y=\"250\"/></field>",
         "1 行目: <field> に width と height を書くか、<floor> で床の絵を指定してください"},
        {"<field width=\"500\" height=\"500\"><start x=\"250\" y=\"250\">\n<wall/></start></field>",
         "2 行目: <start> の中に <wall> は書けません"},
        {"<field width=\"500\" height=\"500\"><start x=\"250\" y=\"250\"/>\nhello</field>",
         "2 行目: <field> の中に文字は書けません"},
        {"<arena width=\"500\" height=\"500\"/>", "1 行目: いちばん外の要素は <field> にしてください"},
        {"<!DOCTYPE field [<!ENTITY a \"500\">]>\n<field width=\"&a;\" height=\"500\"/>",
         "1 行目: DOCTYPE やエンティティは書けません"},
        {"<field width=\"500\" height=\"500\">\n<start x=\"250\" y=\"250\"></field>", "2 行目: XML として正しくありません"},
        {"", "1 行目: XML として正しくありません"},
        {"<field width=\"500\" height=\"500\">\n<start x=\"600\" y=\"250\"/></field>",
         "2 行目: スタートの位置がフィールドの外です"},
        {"<field width=\"500\" height=\"500\">\n<start x=\"250\" y=\"30\"/></field>",
         "2 行目: スタートの位置のロボットが、かべか障害物に重なっています"},
        {"<field width=\"500\" height=\"500\">\n<start x=\"250\" y=\"250\"/>\n<obstacle x=\"250\" y=\"150\" radius=\"50\"/></field>",
         "2 行目: スタートの位置のロボットが、かべか障害物に重なっています"},
        {"<field width=\"500\" height=\"500\"><start x=\"250\" y=\"250\"/>\n<beacon x=\"10\" y=\"10\"/>\n"
         "<beacon x=\"10\" y=\"10\"/><wall x=\"0\" y=\"0\" width=\"20\" height=\"20\"/></field>",
         "2 行目: ビーコンがかべか障害物の中にあります"},
        {"<field width=\"500\" height=\"500\"><start x=\"250\" y=\"250\"/>\n<floor picture=\"a.png\" mm-per-pixel=\"1\"/></field>",
         "2 行目: 床の絵 a.png を読めません"},
    };
    // HasSubstr lets the problem carry more than the expected text, such as a trailing reason
    // after a colon.
    for (const Case& c : cases) {
        const FieldRead read = ReadFieldText(c.text, nullptr);
        EXPECT_FALSE(read.ok) << c.text;
        EXPECT_THAT(read.problem, HasSubstr(c.problem)) << c.text;
    }
}

// Exactly MAX_FIELD_ITEMS lights are accepted and one more is refused; the expected message spells
// the limit as 1000, so it must match that constant.
TEST(FieldFile, RefusesTooManyItemsOfAKind) {
    std::string text = R"(<field width="500" height="500" edges="open"><start x="250" y="250"/>)";
    for (int i = 0; i < MAX_FIELD_ITEMS; ++i)
        text += R"(<light x="1" y="1" radius="1"/>)";
    EXPECT_TRUE(ReadFieldText(text + "</field>", nullptr).ok);
    const FieldRead more = ReadFieldText(text + R"(<light x="1" y="1" radius="1"/></field>)", nullptr);
    EXPECT_FALSE(more.ok);
    EXPECT_THAT(more.problem, HasSubstr("<light> は 1000 個までです"));
}

using test::Png;

// Builds a field with only a floor picture named p.png at the given millimetres per pixel, and a
// start at (60, 80). It also supplies a reader callback that hands back the PNG bytes for that one
// name.
FieldRead WithPicture(const std::string& fieldAttributes, const std::string& png, const char* scale = "2") {
    return ReadFieldText(
        "<field " + fieldAttributes + R"(><floor picture="p.png" mm-per-pixel=")" + scale +
            R"("/><start x="60" y="80"/></field>)",
        [&png](const std::string& name, std::string& bytes, std::string& problem) {
            // Any other name fails with a problem text, so a reader that asked for the wrong file
            // would show up in the result.
            if (name != "p.png") {
                problem = "wrong name";
                return false;
            }
            bytes = png;
            return true;
        });
}

// The 60 x 60 picture is three bands of columns: 0 to 19 opaque dark blue, 20 to 39 black at alpha
// 128, and 40 to 59 fully transparent. At 2 mm per pixel, x = 10, 50 and 100 mm land in pixels 5,
// 25 and 50, one in each band.
TEST(FieldFile, AFloorPictureGivesGreyLevelsOnWhiteAtItsScale) {
    // 60 x 60 pixels of colour with transparency: dark blue opaque, black
    // half transparent, then fully transparent.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const std::uint8_t alpha = x < 20 ? 255 : x < 40 ? 128 : 0;
            const std::uint8_t blue = x < 20 ? 160 : 0;
            rgba.insert(rgba.end(), {0, 0, blue, alpha});
        }
    }
    // Only edges is given, with no width or height, so the field's size must come from the
    // picture.
    const FieldRead read = WithPicture("edges=\"open\"", Png(60, 60, PNG_FORMAT_RGBA, rgba));
    ASSERT_TRUE(read.ok) << read.problem;
    const FloorPicture& floor = read.field.floor;
    // Without a size, the field is the picture's: 60 pixels at 2 mm.
    EXPECT_EQ(read.field.width, 120);
    EXPECT_EQ(read.field.height, 120);
    EXPECT_EQ(floor.name, "p.png");
    // The picture's file content is kept on the floor, not just its name.
    EXPECT_FALSE(floor.file.empty());
    EXPECT_LT(floor.GreyAt(10, 10), 80);       // dark blue reads dark
    // Black at alpha 128 over white gives 255 * (1 - 128/255) = 127.
    EXPECT_NEAR(floor.GreyAt(50, 10), 127, 2); // half-transparent black on white
    EXPECT_EQ(floor.GreyAt(100, 10), 255); // transparent: the white floor
}

TEST(FieldFile, RefusesAPictureThatIsNoPngOrTooLarge) {
    // Bytes that do not start as a PNG are refused, and the problem keeps the picture's name in
    // front of the reason.
    EXPECT_THAT(WithPicture(R"(width="500" height="500")", "GIF89a...").problem,
                HasSubstr("床の絵 p.png を読めません: PNG の絵ではありません"));
    // A real PNG cut in half must fail the same way as non-PNG bytes, not yield a partial picture.
    std::string truncated = Png(10, 10, PNG_FORMAT_GRAY, std::vector<std::uint8_t>(100, 0));
    truncated.resize(truncated.size() / 2);
    EXPECT_THAT(WithPicture(R"(width="500" height="500")", truncated).problem, HasSubstr("PNG の絵ではありません"));
    // A header that claims 30000 pixels across is refused before anything is made of it.
    const std::string wide = Png(30000, 1, PNG_FORMAT_GRAY, std::vector<std::uint8_t>(30000, 255));
    // The header's 30000-pixel width alone is enough to refuse the picture.
    EXPECT_THAT(WithPicture(R"(width="500" height="500")", wide).problem, HasSubstr("絵が大きすぎます"));
    // A picture that makes the field too small.
    EXPECT_THAT(WithPicture("", Png(10, 10, PNG_FORMAT_GRAY, std::vector<std::uint8_t>(100, 255))).problem,
                HasSubstr("<floor> の picture は 100 mm から 20000 mm までにしてください"));
}

// Each test gets its own fresh temporary directory, removed with everything in it afterwards.
// Write puts a file there and returns its full path.
class FieldFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vok-field-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer it is given, which is why the pattern is
        // passed as writable data. It returns nullptr on failure, and the ASSERT then ends the
        // test before dir_ is used.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    std::filesystem::path dir_;
};

// The picture is 100 x 100 black pixels in a subfolder, so at 2 mm it makes a 200 mm square field
// with the start at its middle.
TEST_F(FieldFolder, AFieldFileFindsItsPictureBesideIt) {
    std::filesystem::create_directory(dir_ / "pictures");
    Write("pictures/floor.png", Png(100, 100, PNG_FORMAT_GRAY, std::vector<std::uint8_t>(10000, 0)));
    const std::string path = Write("course.xml", R"(<field><floor picture="pictures/floor.png" mm-per-pixel="2"/>)"
                                                 R"(<start x="100" y="100"/></field>)");
    // Read from elsewhere: the picture is looked for beside the field file.
    const FieldRead read = LoadField(path);
    ASSERT_TRUE(read.ok) << read.problem;
    // A field loaded from a path is named by that path, not by the file's base name.
    EXPECT_EQ(read.field.name, path);
    // 150 mm at 2 mm per pixel is pixel 75, inside the all-black picture, so it reads 0.
    EXPECT_EQ(read.field.floor.GreyAt(150, 150), 0);
}

TEST_F(FieldFolder, AFileThatCannotBeReadSaysWhy) {
    // A missing path, a directory and an oversized file each get a distinct whole problem text,
    // compared exactly rather than by substring.
    EXPECT_EQ(LoadField((dir_ / "missing.xml").string()).problem, "ファイルがありません");
    EXPECT_EQ(LoadField(dir_.string()).problem, "ふつうのファイルではありません");
    // One byte over MAX_FIELD_FILE_BYTES is refused; the expected text states the limit as
    // 1048576.
    EXPECT_EQ(LoadField(Write("big.xml", std::string(MAX_FIELD_FILE_BYTES + 1, ' '))).problem,
              "ファイルが大きすぎます（1048576 バイトまで）");
    const std::string noPicture = Write("course.xml", R"(<field width="500" height="500">)"
                                                      "\n"
                                                      R"(<floor picture="gone.png" mm-per-pixel="2"/>)"
                                                      R"(<start x="100" y="100"/></field>)");
    EXPECT_EQ(LoadField(noPicture).problem, "2 行目: 床の絵 gone.png を読めません: ファイルがありません");
    // A name that is not built in is a file name.
    EXPECT_EQ(LoadField("no-such-field").problem, "ファイルがありません");
}

} // namespace
} // namespace vok::sim
