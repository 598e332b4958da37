/*
 * Tests the XML stream writer, the chart file save built on it, and the atomic replacement of a
 * file on disk. The writer tests check the exact output for fixed input, how text is escaped, how
 * characters XML cannot hold are dropped, and a randomized round trip through ParseXml, which a
 * recording handler turns into a flat event list. The save and atomic-file tests put stub write,
 * fsync and rename calls into AtomicFileOps to force failures. Each stub reports the errno held in
 * g_injectedError, so that variable must be set before each save. Other tests cover permissions,
 * symlinks, targets that are not regular files, and temporaries left by a save killed in a child
 * process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DocumentTestSupport.h"
#include "document/AtomicFile.h"
#include "document/ChartFile.h"
#include "document/XMLParser.h"
#include "document/XMLStreamWriter.h"
#include "document/XMLText.h"

namespace vok {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

// The first check runs before any Start, so the constructor writes the declaration by itself. The
// expected output shows that attributes keep the order they were added in, and that an element
// with empty text is written self-closing.
TEST(XMLStreamWriter, WritesTheDeclarationAndIndents) {
    std::string out;
    CXMLStreamWriter xml(out);
    EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    ASSERT_TRUE(xml.Start("vkx"));
    ASSERT_TRUE(xml.Start("parent"));
    EXPECT_TRUE(xml.Attribute("b", "2"));
    EXPECT_TRUE(xml.Attribute("a", "1"));
    // An attribute once per element, as XML demands.
    EXPECT_FALSE(xml.Attribute("a", "again"));
    // Element writes its start tag, text and end tag on one line, with no indentation inside.
    xml.Element("child", "text");
    xml.Element("empty", "");
    // This closes "parent". The refused Starts below leave "vkx" as the open element, so the
    // accepted name becomes its child.
    xml.End();
    // Names XML does not allow are never written.
    for (const char* name : {"", "a b", "1st", "-x", "a<b", "a\"", "\xFF"})
        EXPECT_FALSE(xml.Start(name)) << name;
    // Letters outside ASCII, digits, underscore, dot and hyphen are accepted after the first
    // character.
    ASSERT_TRUE(xml.Start("記号_1.a-b"));
    EXPECT_FALSE(xml.Attribute("a b", "x"));
    xml.End();
    // The expected text below holds nothing from the refused Starts or the refused Attribute.
    xml.End();
    EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<vkx>\n"
                   "  <parent b=\"2\" a=\"1\">\n"
                   "    <child>text</child>\n"
                   "    <empty />\n"
                   "  </parent>\n"
                   "  <記号_1.a-b />\n"
                   "</vkx>\n");
}

// The report header as the chart reader takes it from a document.
REPORT_HEADER ReadReport(const std::string& document) {
    testing::ChartEnv env;
    REPORT_HEADER report;
    // EXPECT rather than ASSERT, so a failed read still returns the report and the caller's
    // comparisons report what came back.
    EXPECT_TRUE(ReadChartData(env.chart, document, report));
    return report;
}

// A document holding only a report with a title and a comment.
std::string ReportDocument(std::string_view title, std::string_view comment) {
    std::string out;
    CXMLStreamWriter xml(out);
    // The return values are not checked; both names were accepted in the first test.
    xml.Start("vkx");
    xml.Start("report");
    xml.Attribute("title", title);
    xml.Element("comment", comment);
    xml.End();
    xml.End();
    return out;
}

// Whatever a pupil types comes back unchanged, however it has to be escaped.
TEST(XMLStreamWriter, EscapesEveryCharacterThatNeedsIt) {
    const std::string attribute = "a<b>&c\"d'e\tf\ng\rh 報告]]>";
    const std::string text = "x<y>&z\"'\n\t]]> end\r\nnext\rline";
    const std::string out = ReportDocument(attribute, text);
    // In an attribute, '<', '&' and '"' become entities, and tab, line feed and carriage return
    // become numeric references, while '>' and the apostrophe pass through unchanged. A parser
    // normalizes raw tabs and line feeds in attribute values to spaces.
    EXPECT_THAT(out, HasSubstr("title=\"a&lt;b>&amp;c&quot;d'e&#09;f&#10;g&#13;h"));
    // In text, unlike in attributes, '>' is escaped as well.
    EXPECT_THAT(out, HasSubstr("x&lt;y&gt;&amp;z"));
    // "]]>" may not appear in text content.
    EXPECT_THAT(out, HasSubstr("]]&gt; end"));
    // A carriage return in text would come back as a line feed.
    EXPECT_THAT(out, HasSubstr("end&#13;\nnext&#13;line"));

    // Reading back through the chart reader proves that every escape decodes to the exact input,
    // including the carriage return and line feed pair.
    const REPORT_HEADER read = ReadReport(out);
    EXPECT_EQ(read.title, attribute);
    EXPECT_EQ(read.comment, text);
}

// What a pupil pastes into the report page may hold characters that no XML
// file can: they are left out, and the file stays readable.
TEST(XMLStreamWriter, LeavesOutWhatXmlCannotHold) {
    struct Case {
        const char* what;
        std::string typed;
        std::string kept;
    };
    // In the first case the escape byte is dropped but the "[0m" after it is plain ASCII and
    // stays. The NUL case passes an explicit length of 3, because constructing from the literal
    // alone would stop at the NUL.
    const Case cases[] = {
        {"control characters",
         "a\x01"
         "b\x08"
         "c\x0B\x0C\x1F\x1B[0m",
         "abc[0m"},
        {"a NUL byte",
         std::string("a\0"
                     "b",
                     3),
         "ab"},
        {"tab, line feed and DEL stay", "a\tb\nc\x7F", "a\tb\nc\x7F"},
        {"a stray continuation byte",
         "名\x80"
         "前",
         "名前"},
        {"a byte that starts nothing", "\xFFok\xFE", "ok"},
        {"an overlong slash",
         "a\xC0\xAF"
         "b",
         "ab"},
        {"a surrogate in UTF-8",
         "a\xED\xA0\x80"
         "b",
         "ab"},
        {"a sequence cut short", "ab\xE3\x81", "ab"},
        {"a sequence cut short before ASCII",
         "a\xE3\x81"
         "b",
         "ab"},
        {"beyond U+10FFFF",
         "a\xF4\x90\x80\x80"
         "b",
         "ab"},
        {"U+FFFE and U+FFFF",
         "a\xEF\xBF\xBE\xEF\xBF\xBF"
         "b",
         "ab"},
        {"U+FFFD, U+0085 and U+1F600 stay", "\xEF\xBF\xBD\xC2\x85\xF0\x9F\x98\x80",
         "\xEF\xBF\xBD\xC2\x85\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        // Each case goes in as both attribute and text, so both paths must drop the same bytes.
        const std::string out = ReportDocument(c.typed, c.typed);
        // CheckWellFormed is called a second time only to print its cause on failure.
        EXPECT_TRUE(CheckWellFormed(out).ok) << c.what << ": " << CheckWellFormed(out).cause;
        const REPORT_HEADER read = ReadReport(out);
        EXPECT_EQ(read.title, c.kept) << c.what;
        EXPECT_EQ(read.comment, c.kept) << c.what;
    }
}

// The events of a parse, as text: "<name a=v>", then the text of an element
// without children as "\"text\"", then "</>". The text between the children
// of an element is the writer's indentation and is left out.
class RecordingContent final : public IXmlContent {
public:
    // The whole parse is logged as one flat list, so a single comparison checks order, names,
    // attributes and texts.
    std::vector<std::string> events;

    void StartElement(const char* name, const XmlAttributes& attributes) override {
        // Marking the parent as having children makes EndElement discard the parent's gathered
        // text, which is only indentation.
        if (!open_.empty())
            open_.back().hasChildren = true;
        std::string e = "<" + std::string(name);
        for (int i = 0; i < attributes.Size(); ++i)
            e += " " + std::string(attributes.NameAt(i)) + "=" + attributes.ValueAt(i);
        events.push_back(e + ">");
        open_.push_back({});
    }
    void EndElement() override {
        // Text is logged only for elements without children and only when it is non-empty. This
        // matches the generator below, which pushes text only when the kept text is non-empty.
        if (!open_.back().hasChildren && !open_.back().text.empty())
            events.push_back("\"" + open_.back().text + "\"");
        events.push_back("</>");
        open_.pop_back();
    }
    void Text(std::string_view text) override {
        // Text outside any element has no open entry and is ignored.
        if (!open_.empty())
            open_.back().text += text;
    }

private:
    // One entry per open element, pushed at its start and popped at its end.
    struct Open {
        std::string text;
        bool hasChildren = false;
    };
    std::vector<Open> open_;
};

// The chart file is written in one pass by the stream writer, with the
// indentation the files have always had; whatever names, attributes and
// texts go in, a conforming parser reads back exactly the elements, the
// attributes in their order and the texts, less what XML cannot hold.
TEST(XMLStreamWriter, WritesWhatAConformingParserReadsBack) {
    // A fixed seed makes every run build the same 300 documents, so the round number printed on
    // failure is enough to reproduce a failure.
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // The pieces mix markup characters, carriage return variants, an entity-like string that must
    // be escaped rather than passed through, and byte runs that XML cannot hold.
    const std::vector<std::string> pieces = {"a",
                                             "Z",
                                             "0",
                                             " ",
                                             "<",
                                             ">",
                                             "&",
                                             "\"",
                                             "'",
                                             "\t",
                                             "\n",
                                             "\r",
                                             "\r\n",
                                             "]]>",
                                             "&amp;",
                                             "花",
                                             "\x01",
                                             std::string(1, '\0'),
                                             "\x7F",
                                             "\xC2\x85",
                                             "\xFF",
                                             "\xE3\x81",
                                             "\xEF\xBF\xBF",
                                             "\xF0\x9F\x98\x80"};
    auto text = [&] {
        std::string t;
        // Between 0 and 6 pieces, so a text may be empty.
        for (int n = pick(0, 6); n > 0; --n)
            t += pieces[static_cast<std::size_t>(pick(0, static_cast<int>(pieces.size()) - 1))];
        return t;
    };
    const char* const names[] = {"vkx", "report", "fobj", "a", "b-c", "d.e", "記号"};
    int withText = 0;
    int withChildren = 0;
    for (int round = 0; round < 300; ++round) {
        std::string streamed;
        CXMLStreamWriter stream(streamed);
        // What the parser must report: the elements with the attributes
        // the writer took, and their texts, each element holding either a
        // text or children.
        std::vector<std::string> expected;
        // std::function lets the lambda call itself.
        std::function<void(int)> grow = [&](int depth) {
            for (int n = pick(0, 3); n > 0; --n) {
                const char* name = names[pick(0, 6)];
                // At depth 3 every element gets text, which bounds the recursion.
                const bool children = depth < 3 && pick(0, 1) == 0;
                const std::string content = children ? "" : text();
                ASSERT_TRUE(stream.Start(name));
                std::string start = "<" + std::string(name);
                for (int k = pick(0, 2); k > 0; --k) {
                    // Starting at index 1 keeps "vkx" out of the attribute names. When a name is
                    // picked twice, Attribute refuses the second one and the expectation is not
                    // extended; for example "a", "a" yields a single a=.
                    const char* attribute = names[pick(1, 6)];
                    const std::string value = text();
                    if (stream.Attribute(attribute, value))
                        start += " " + std::string(attribute) + "=" + XmlCharacters(value);
                }
                expected.push_back(start + ">");
                if (children) {
                    ++withChildren;
                    // grow may add no children, which leaves a start event and an end event with
                    // no text between them.
                    grow(depth + 1);
                } else {
                    stream.Text(content);
                    const std::string kept = XmlCharacters(content);
                    if (!kept.empty()) {
                        ++withText;
                        expected.push_back("\"" + kept + "\"");
                    }
                }
                stream.End();
                expected.push_back("</>");
            }
        };
        ASSERT_TRUE(stream.Start("vkx"));
        expected.push_back("<vkx>");
        grow(0);
        stream.End();
        expected.push_back("</>");

        RecordingContent read;
        const WellFormedness parsed = ParseXml(streamed, &read);
        ASSERT_EQ(parsed.ok, 1) << parsed.cause << "\n" << streamed;
        ASSERT_EQ(read.events, expected) << "round " << round << "\n" << streamed;
    }
    // These counts show the random choices produced enough elements of both shapes across 300
    // rounds to make the comparison meaningful.
    EXPECT_GT(withText, 300);
    EXPECT_GT(withChildren, 300);

    // Names XML does not allow are refused, and nothing is written for them.
    std::string out;
    CXMLStreamWriter stream(out);
    // before already holds the declaration written by the constructor.
    const std::string before = out;
    EXPECT_FALSE(stream.Start("a b"));
    EXPECT_FALSE(stream.Start(""));
    EXPECT_EQ(out, before);
}

// A system call that fails with a fixed errno, standing in for a full disk,
// a failing device or a rename across file systems.
int g_injectedError = 0;
// Ignores its arguments and fails with the injected errno, so the save's report must carry that
// errno through.
ssize_t FailingWrite(int, const void*, std::size_t) {
    errno = g_injectedError;
    return -1;
}
// Alternates between outcomes. The first call really writes half the bytes, and the next call
// fails with ENOSPC and resets the flag. The next case's save therefore starts with a half write
// again.
ssize_t ShortWrite(int fd, const void* data, std::size_t size) {
    // Half the data goes out, then the disk is full.
    static bool first = true;
    if (first) {
        first = false;
        return SystemFileOps().write(fd, data, size / 2);
    }
    first = true;
    errno = ENOSPC;
    return -1;
}
int FailingFsync(int) {
    errno = g_injectedError;
    return -1;
}
int FailingRename(const char*, const char*) {
    errno = g_injectedError;
    return -1;
}

// ops holds the stubbed calls, and error is the errno the stub reports and the notice must show.
struct FailureCase {
    const char* what;
    AtomicFileOps ops;
    int error;
};

TEST(WriteChartFile, AFailedSaveKeepsTheOldFileAndReportsTheError) {
    const AtomicFileOps sys = SystemFileOps();
    // Each case replaces one call with a stub and keeps the real system calls for the others.
    const FailureCase cases[] = {
        {"disk full", {&FailingWrite, sys.fsync, sys.rename}, ENOSPC},
        {"full after half", {&ShortWrite, sys.fsync, sys.rename}, ENOSPC},
        {"device error on sync", {sys.write, &FailingFsync, sys.rename}, EIO},
        {"rename refused", {sys.write, sys.fsync, &FailingRename}, EXDEV},
    };
    testing::ChartEnv env;
    env.chart.CreateSymbol(KIND_START, 0, 0);
    // Large enough to take several writes.
    REPORT_HEADER report;
    report.comment = std::string(100000, 'x');
    for (const FailureCase& c : cases) {
        TempDir dir;
        const std::string path = dir.File("chart.xml");
        const std::string previous = "<vkx>the pupil's previous work</vkx>\n";
        WriteText(path, previous);
        // Set before the saves so the stubs of this case report its errno.
        g_injectedError = c.error;

        // Both the unnamed and the named temporary must leave the old file intact.
        for (const bool unnamed : {true, false}) {
            AtomicFileOps ops = c.ops;
            ops.unnamedTemporary = unnamed;
            const FileResult saved = WriteChartFile(env.chart, path, report, ops);
            EXPECT_FALSE(saved) << c.what;
            EXPECT_EQ(ReadText(path), previous) << c.what;
            // Only the original name remains, so no temporary survives the failure.
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"chart.xml"}) << c.what;
            // The notice text comes from the errno through FormatWriteError, with the Error icon.
            EXPECT_EQ(saved.notice, (Notice{FormatWriteError(c.error), MessageIcon::Error}));
        }
    }
}

TEST(WriteChartFile, WritesTheDocumentAndNothingBesideIt) {
    testing::ChartEnv env;
    env.chart.CreateSymbol(KIND_START, 0, 0);
    const REPORT_HEADER report{"s", "g", "c", "n", "name", "t", "comment"};
    TempDir dir;
    const FileResult saved = WriteChartFile(env.chart, dir.File("out.xml"), report);
    ASSERT_TRUE(saved);
    // A successful save carries an empty notice.
    EXPECT_EQ(saved.notice, Notice{});
    // The file holds exactly the bytes ChartDocumentText produces for the same chart and report.
    EXPECT_EQ(ReadText(dir.File("out.xml")), ChartDocumentText(env.chart, report));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.xml"});
}

TEST(WriteChartFile, RealFailuresAreReportedWithTheirErrno) {
    testing::ChartEnv env;
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    struct Case {
        std::string path;
        const char* expected;
    };
    const Case cases[] = {
        {dir.File("no/such/folder/chart.xml"),
         "Error: 00000002\n説明: No such file or directory\n"},
        {dir.File("folder"), "Error: 00000015\n説明: Is a directory\n"},
        {"", "Error: 00000002\n説明: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        // An empty report is enough, since every case fails before any content matters.
        const FileResult saved = WriteChartFile(env.chart, c.path, {});
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.notice.text, c.expected);
    }
    // A directory given as the target is left as it was.
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"folder"});
}

TEST(AtomicFile, ReplacesContentKeepsPermissionsAndCopesWithPartialWrites) {
    TempDir dir;
    const std::string path = dir.File("a.bin");
    WriteText(path, "old content that is longer than the new one");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    // Static, so the captureless lambda can reach it. Resetting it here makes repeated runs of the
    // test start the count again.
    static int calls = 0;
    calls = 0;
    const AtomicFileOps trickle{[](int fd, const void* data, std::size_t size) -> ssize_t {
                                    // One byte per call, and an interruption now and then.
                                    if (++calls % 3 == 0) {
                                        errno = EINTR;
                                        return -1;
                                    }
                                    return SystemFileOps().write(fd, data, size > 0 ? 1 : 0);
                                },
                                SystemFileOps().fsync, SystemFileOps().rename};
    // 0 means success; on failure the result is the errno, as the empty path case below shows.
    EXPECT_EQ(WriteFileAtomically(path, "new", trickle), 0);
    EXPECT_EQ(ReadText(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The replacement keeps the 0640 mode of the file it replaced.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.bin"});

    // With no ops argument the default calls are used. The view's explicit length keeps the NUL in
    // the data.
    EXPECT_EQ(WriteFileAtomically(dir.File("fresh.bin"), std::string_view("\0\1", 2)), 0);
    EXPECT_EQ(ReadText(dir.File("fresh.bin")), std::string("\0\1", 2));
    EXPECT_EQ(WriteFileAtomically("", "x"), ENOENT);
}

// lstat does not follow links, so it shows whether the link itself was left as a link.
struct stat Lstat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

TEST(AtomicFile, FollowsLinksAndReplacesTheFileTheyName) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    WriteText(dir.File("sub/real.xml"), "old");
    ASSERT_EQ(::chmod(dir.File("sub/real.xml").c_str(), 0604), 0);
    ASSERT_EQ(::symlink("sub/real.xml", dir.File("relative").c_str()), 0);
    // A link to a link, which must be followed twice.
    ASSERT_EQ(::symlink("relative", dir.File("chain").c_str()), 0);
    ASSERT_EQ(::symlink(dir.File("sub/real.xml").c_str(), dir.File("absolute").c_str()), 0);
    ASSERT_EQ(::symlink("sub/new.xml", dir.File("dangling").c_str()), 0);

    for (const bool unnamed : {true, false}) {
        AtomicFileOps ops = SystemFileOps();
        ops.unnamedTemporary = unnamed;
        for (const char* link : {"relative", "chain", "absolute"}) {
            const std::string text = std::string("through ") + link;
            EXPECT_EQ(WriteFileAtomically(dir.File(link), text, ops), 0) << link;
            EXPECT_EQ(ReadText(dir.File("sub/real.xml")), text);
            // The link is not replaced by a regular file; the write lands at its target.
            EXPECT_TRUE(S_ISLNK(Lstat(dir.File(link)).st_mode)) << link;
            // The target keeps its 0604 mode after each replacement.
            EXPECT_EQ(Lstat(dir.File("sub/real.xml")).st_mode & 07777, 0604u);
        }
    }
    // A link to a file not there yet names where the new file goes.
    EXPECT_EQ(WriteFileAtomically(dir.File("dangling"), "new"), 0);
    // The new file is created at the path the dangling link names, and the link stays a link.
    EXPECT_EQ(ReadText(dir.File("sub/new.xml")), "new");
    EXPECT_TRUE(S_ISLNK(Lstat(dir.File("dangling")).st_mode));

    ASSERT_EQ(::symlink("loop-b", dir.File("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", dir.File("loop-b").c_str()), 0);
    // A link loop fails with ELOOP before anything is written.
    EXPECT_EQ(WriteFileAtomically(dir.File("loop-a"), "x"), ELOOP);

    std::vector<std::string> entries = dir.Entries();
    std::sort(entries.begin(), entries.end());
    // No temporary is left beside the links.
    EXPECT_EQ(entries, (std::vector<std::string>{"absolute", "chain", "dangling", "loop-a",
                                                 "loop-b", "relative", "sub"}));
    std::vector<std::string> inSub;
    for (const auto& e : std::filesystem::directory_iterator(dir.File("sub")))
        inSub.push_back(e.path().filename().string());
    std::sort(inSub.begin(), inSub.end());
    // No temporary is left in "sub" either, where the replacements happened.
    EXPECT_EQ(inSub, (std::vector<std::string>{"new.xml", "real.xml"}));
}

// Replacing a device or a pipe with a plain file would report a save that
// never reached what the name stood for.
TEST(AtomicFile, RefusesTargetsThatAreNotRegularFiles) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("pipe", dir.File("link-to-pipe").c_str()), 0);
    std::filesystem::create_directory(dir.File("folder"));
    struct Case {
        const char* name;
        int error;
        mode_t type;
    };
    // The link to the pipe is followed and refused for what it names, while lstat still finds the
    // link itself.
    std::vector<Case> cases = {
        {"pipe", ENOTSUP, S_IFIFO},
        {"link-to-pipe", ENOTSUP, S_IFLNK},
        {"folder", EISDIR, S_IFDIR},
    };
    // A private copy of /dev/null, where making one is allowed.
    if (::mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({"null", ENOTSUP, S_IFCHR});
    for (const Case& c : cases) {
        for (const bool unnamed : {true, false}) {
            AtomicFileOps ops = SystemFileOps();
            ops.unnamedTemporary = unnamed;
            // The unnamed and named modes must refuse in the same way.
            EXPECT_EQ(WriteFileAtomically(dir.File(c.name), "data", ops), c.error) << c.name;
            // A refused write leaves the node's type unchanged.
            EXPECT_EQ(Lstat(dir.File(c.name)).st_mode & S_IFMT, c.type) << c.name;
        }
    }
    EXPECT_EQ(FormatWriteError(ENOTSUP), "Error: 0000005F\n説明: Operation not supported\n");
    // Nothing was added beside the prepared nodes, whether or not the device could be made.
    EXPECT_EQ(dir.Entries().size(), cases.size());
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder")));
}

bool OffersUnnamedFiles(const std::string& folder) {
    // O_TMPFILE asks Linux for a file with no name in the folder; it fails where the file system
    // does not offer that.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Saves in a child process that is killed at the given step; the exit
// signal it died of.
int SaveAndDie(const std::string& path, const AtomicFileOps& ops) {
    // Forking confines the SIGKILL to the child while the parent inspects the folder.
    const pid_t child = ::fork();
    if (child == 0) {
        WriteFileAtomically(path, "never complete", ops);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The number of the signal that ended the child, or 0 if it exited normally.
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(AtomicFile, ASaveKilledBeforeItsRenameLeavesNoTemporaryForGood) {
    const AtomicFileOps sys = SystemFileOps();
    // raise(SIGKILL) ends the process inside the save at that step.
    const auto killedAtSync = [](int) -> int { return ::raise(SIGKILL); };
    const auto killedAtRename = [](const char*, const char*) -> int { return ::raise(SIGKILL); };
    struct Case {
        const char* what;
        AtomicFileOps ops;
        bool leftBehind; // a named temporary remains until the next save
    };
    TempDir probe;
    const bool unnamedFiles = OffersUnnamedFiles(probe.Path());
    // An unnamed temporary killed at sync vanishes with the process when the folder offers unnamed
    // files. A true value for the unnamed case killed at rename shows a named entry exists by the
    // rename step.
    const Case cases[] = {
        {"unnamed, killed at sync", {sys.write, killedAtSync, sys.rename, true}, !unnamedFiles},
        {"unnamed, killed at rename", {sys.write, sys.fsync, killedAtRename, true}, true},
        {"named, killed at sync", {sys.write, killedAtSync, sys.rename, false}, true},
        {"named, killed at rename", {sys.write, sys.fsync, killedAtRename, false}, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.File("chart.xml");
        WriteText(path, "previous");
        // Temporaries of a process that still runs, and names that only
        // look alike, are not touched.
        const std::string live = TemporaryPrefixFor(path) + "1-0-0000abcd";
        const std::string odd = TemporaryPrefixFor(path) + "x";
        WriteText(dir.File(live), "live");
        WriteText(dir.File(odd), "odd");

        ASSERT_EQ(SaveAndDie(path, c.ops), SIGKILL) << c.what;
        EXPECT_EQ(ReadText(path), "previous") << c.what;
        // The old file, the live temporary and the odd name make three entries; a leftover
        // temporary makes four.
        EXPECT_EQ(dir.Entries().size(), c.leftBehind ? 4u : 3u) << c.what;

        // The next save must remove the temporary of the killed process.
        ASSERT_EQ(WriteFileAtomically(path, "saved"), 0) << c.what;
        EXPECT_EQ(ReadText(path), "saved");
        std::vector<std::string> entries = dir.Entries();
        std::sort(entries.begin(), entries.end());
        // Only the live temporary and the look-alike name remain beside the saved file.
        EXPECT_EQ(entries, (std::vector<std::string>{live, odd, "chart.xml"})) << c.what;
    }
}

} // namespace
} // namespace vok
