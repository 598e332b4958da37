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
#include "document/XMLReader.h"
#include "document/XMLStreamWriter.h"
#include "document/XMLWellFormed.h"
#include "document/XMLWriter.h"

namespace vok {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

TEST(XMLWriter, StartsFromTheEmptyDocumentAndIndents) {
    CXMLWriter writer;
    ASSERT_TRUE(writer.Create("unused.xml"));
    EXPECT_EQ(writer.ToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vkx />\n");

    CXMLWriter::Attributes attributes{{"b", "2"}, {"a", "1"}};
    const XmlNode parent = writer.AddElement(writer.Root(), "parent", "", attributes);
    EXPECT_TRUE(attributes.empty());
    writer.AddElement(parent, "child", "text");
    writer.AddElement(parent, "empty", "");
    EXPECT_EQ(writer.ToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<vkx>\n"
                                 "  <parent b=\"2\" a=\"1\">\n"
                                 "    <child>text</child>\n"
                                 "    <empty />\n"
                                 "  </parent>\n"
                                 "</vkx>\n");
    EXPECT_FALSE(writer.AddElement(XmlNode(), "orphan", "x"));
    // Names XML does not allow are never written.
    for (const char* name : {"", "a b", "1st", "-x", "a<b", "a\"", "\xFF"})
        EXPECT_FALSE(writer.AddElement(writer.Root(), name, "x")) << name;
    EXPECT_TRUE(writer.AddElement(writer.Root(), "記号_1.a-b", ""));
    EXPECT_FALSE(writer.AddAttribute(writer.Root(), "a b", "x"));
    // An attribute once per element, as XML demands.
    EXPECT_FALSE(writer.AddAttribute(parent, "a", "again"));
    EXPECT_THAT(writer.ToString(), HasSubstr("<parent b=\"2\" a=\"1\">"));
}

// Whatever a pupil types comes back unchanged, however it has to be escaped.
TEST(XMLWriter, EscapesEveryCharacterThatNeedsIt) {
    const std::string attribute = "a<b>&c\"d'e\tf\ng\rh 報告]]>";
    const std::string text = "x<y>&z\"'\n\t]]> end";
    CXMLWriter writer;
    ASSERT_TRUE(writer.Create("unused.xml"));
    CXMLWriter::Attributes attributes{{"title", attribute}};
    const XmlNode report = writer.AddElement(writer.Root(), "report", "", attributes);
    writer.AddElement(report, "comment", text);
    const std::string out = writer.ToString();
    EXPECT_THAT(out, HasSubstr("title=\"a&lt;b>&amp;c&quot;d'e&#09;f&#10;g&#13;h"));
    EXPECT_THAT(out, HasSubstr("x&lt;y&gt;&amp;z"));
    // "]]>" may not appear in text content.
    EXPECT_THAT(out, HasSubstr("]]&gt; end"));

    CXMLReader reader;
    ASSERT_TRUE(reader.OpenBuffer(out));
    const XmlNode read = reader.SelectReport();
    EXPECT_EQ(reader.GetAttribute(read, "title"), attribute);
    EXPECT_EQ(reader.GetText(reader.SelectChild(read, "./comment")), text);
}

// What a pupil pastes into the report page may hold characters that no XML
// file can: they are left out, and the file stays readable.
TEST(XMLWriter, LeavesOutWhatXmlCannotHold) {
    struct Case {
        const char* what;
        std::string typed;
        std::string kept;
    };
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
        CXMLWriter writer;
        ASSERT_TRUE(writer.Create("unused.xml"));
        CXMLWriter::Attributes attributes{{"title", c.typed}};
        const XmlNode report = writer.AddElement(writer.Root(), "report", "", attributes);
        writer.AddElement(report, "comment", c.typed);
        const std::string out = writer.ToString();
        EXPECT_TRUE(CheckWellFormed(out).ok) << c.what << ": " << CheckWellFormed(out).cause;

        CXMLReader reader;
        ASSERT_TRUE(reader.OpenBuffer(out)) << c.what;
        const XmlNode read = reader.SelectReport();
        EXPECT_EQ(reader.GetAttribute(read, "title"), c.kept) << c.what;
        EXPECT_EQ(reader.GetText(reader.SelectChild(read, "./comment")), c.kept) << c.what;
    }
}

// The chart file is written in one pass by the stream writer; the document
// writer's serializer is the reference for every byte of it.
TEST(XMLStreamWriter, WritesExactlyWhatTheDocumentWriterSaves) {
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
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
        for (int n = pick(0, 6); n > 0; --n)
            t += pieces[static_cast<std::size_t>(pick(0, static_cast<int>(pieces.size()) - 1))];
        return t;
    };
    const char* const names[] = {"vkx", "report", "fobj", "a", "b-c", "d.e", "記号"};
    int withText = 0;
    int withChildren = 0;
    for (int round = 0; round < 300; ++round) {
        CXMLWriter document;
        ASSERT_TRUE(document.Create("unused.xml"));
        std::string streamed;
        CXMLStreamWriter stream(streamed);
        // The same random tree through both: elements with attributes and
        // either a text or children.
        std::function<void(XmlNode, int)> grow = [&](XmlNode parent, int depth) {
            for (int n = pick(0, 3); n > 0; --n) {
                const char* name = names[pick(0, 6)];
                const bool children = depth < 3 && pick(0, 1) == 0;
                const std::string content = children ? "" : text();
                ASSERT_TRUE(stream.Start(name));
                const XmlNode element = document.AddElement(parent, name, content);
                for (int k = pick(0, 2); k > 0; --k) {
                    const char* attribute = names[pick(1, 6)];
                    const std::string value = text();
                    stream.Attribute(attribute, value);
                    document.AddAttribute(element, attribute, value);
                }
                if (children) {
                    ++withChildren;
                    grow(element, depth + 1);
                } else {
                    withText += content.empty() ? 0 : 1;
                    stream.Text(content);
                }
                stream.End();
            }
        };
        ASSERT_TRUE(stream.Start("vkx"));
        grow(document.Root(), 0);
        stream.End();
        ASSERT_EQ(streamed, document.ToString()) << "round " << round;
        ASSERT_EQ(CheckWellFormed(streamed).ok, 1) << streamed;
    }
    EXPECT_GT(withText, 300);
    EXPECT_GT(withChildren, 300);

    // Names XML does not allow are refused, and nothing is written for them.
    std::string out;
    CXMLStreamWriter stream(out);
    const std::string before = out;
    EXPECT_FALSE(stream.Start("a b"));
    EXPECT_FALSE(stream.Start(""));
    EXPECT_EQ(out, before);
}

TEST(XMLWriter, SavesTheFileAndRefusesWithoutAPath) {
    TempDir dir;
    CXMLWriter unset;
    EXPECT_FALSE(unset.Save());

    CXMLWriter writer;
    ASSERT_TRUE(writer.Create(dir.File("out.xml")));
    writer.AddElement(writer.Root(), "report", "r");
    const FileResult saved = writer.Save();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.notice, Notice{});
    EXPECT_EQ(ReadText(dir.File("out.xml")), writer.ToString());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.xml"});
}

// A system call that fails with a fixed errno, standing in for a full disk,
// a failing device or a rename across file systems.
int g_injectedError = 0;
ssize_t FailingWrite(int, const void*, std::size_t) {
    errno = g_injectedError;
    return -1;
}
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

struct FailureCase {
    const char* what;
    AtomicFileOps ops;
    int error;
};

TEST(XMLWriter, AFailedSaveKeepsTheOldFileAndReportsTheError) {
    const AtomicFileOps sys = SystemFileOps();
    const FailureCase cases[] = {
        {"disk full", {&FailingWrite, sys.fsync, sys.rename}, ENOSPC},
        {"full after half", {&ShortWrite, sys.fsync, sys.rename}, ENOSPC},
        {"device error on sync", {sys.write, &FailingFsync, sys.rename}, EIO},
        {"rename refused", {sys.write, sys.fsync, &FailingRename}, EXDEV},
    };
    for (const FailureCase& c : cases) {
        TempDir dir;
        const std::string path = dir.File("chart.xml");
        const std::string previous = "<vkx>the pupil's previous work</vkx>\n";
        WriteText(path, previous);
        g_injectedError = c.error;

        for (const bool unnamed : {true, false}) {
            AtomicFileOps ops = c.ops;
            ops.unnamedTemporary = unnamed;
            CXMLWriter writer(ops);
            ASSERT_TRUE(writer.Create(path));
            writer.AddElement(writer.Root(), "report", std::string(100000, 'x'));
            const FileResult saved = writer.Save();
            EXPECT_FALSE(saved) << c.what;
            EXPECT_EQ(ReadText(path), previous) << c.what;
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"chart.xml"}) << c.what;
            EXPECT_EQ(saved.notice, (Notice{FormatWriteError(c.error), MessageIcon::Error}));
        }
    }
}

TEST(XMLWriter, RealFailuresAreReportedWithTheirErrno) {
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
    };
    for (const Case& c : cases) {
        CXMLWriter writer;
        ASSERT_TRUE(writer.Create(c.path));
        const FileResult saved = writer.Save();
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.notice.text, c.expected);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"folder"});
}

TEST(AtomicFile, ReplacesContentKeepsPermissionsAndCopesWithPartialWrites) {
    TempDir dir;
    const std::string path = dir.File("a.bin");
    WriteText(path, "old content that is longer than the new one");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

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
    EXPECT_EQ(WriteFileAtomically(path, "new", trickle), 0);
    EXPECT_EQ(ReadText(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.bin"});

    EXPECT_EQ(WriteFileAtomically(dir.File("fresh.bin"), std::string_view("\0\1", 2)), 0);
    EXPECT_EQ(ReadText(dir.File("fresh.bin")), std::string("\0\1", 2));
    EXPECT_EQ(WriteFileAtomically("", "x"), ENOENT);
}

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
            EXPECT_TRUE(S_ISLNK(Lstat(dir.File(link)).st_mode)) << link;
            EXPECT_EQ(Lstat(dir.File("sub/real.xml")).st_mode & 07777, 0604u);
        }
    }
    // A link to a file not there yet names where the new file goes.
    EXPECT_EQ(WriteFileAtomically(dir.File("dangling"), "new"), 0);
    EXPECT_EQ(ReadText(dir.File("sub/new.xml")), "new");
    EXPECT_TRUE(S_ISLNK(Lstat(dir.File("dangling")).st_mode));

    ASSERT_EQ(::symlink("loop-b", dir.File("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", dir.File("loop-b").c_str()), 0);
    EXPECT_EQ(WriteFileAtomically(dir.File("loop-a"), "x"), ELOOP);

    std::vector<std::string> entries = dir.Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"absolute", "chain", "dangling", "loop-a",
                                                 "loop-b", "relative", "sub"}));
    std::vector<std::string> inSub;
    for (const auto& e : std::filesystem::directory_iterator(dir.File("sub")))
        inSub.push_back(e.path().filename().string());
    std::sort(inSub.begin(), inSub.end());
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
            EXPECT_EQ(WriteFileAtomically(dir.File(c.name), "data", ops), c.error) << c.name;
            EXPECT_EQ(Lstat(dir.File(c.name)).st_mode & S_IFMT, c.type) << c.name;
        }
    }
    EXPECT_EQ(FormatWriteError(ENOTSUP), "Error: 0000005F\n説明: Operation not supported\n");
    EXPECT_EQ(dir.Entries().size(), cases.size());
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder")));
}

bool OffersUnnamedFiles(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Saves in a child process that is killed at the given step; the exit
// signal it died of.
int SaveAndDie(const std::string& path, const AtomicFileOps& ops) {
    const pid_t child = ::fork();
    if (child == 0) {
        WriteFileAtomically(path, "never complete", ops);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(AtomicFile, ASaveKilledBeforeItsRenameLeavesNoTemporaryForGood) {
    const AtomicFileOps sys = SystemFileOps();
    const auto killedAtSync = [](int) -> int { return ::raise(SIGKILL); };
    const auto killedAtRename = [](const char*, const char*) -> int { return ::raise(SIGKILL); };
    struct Case {
        const char* what;
        AtomicFileOps ops;
        bool leftBehind; // a named temporary remains until the next save
    };
    TempDir probe;
    const bool unnamedFiles = OffersUnnamedFiles(probe.Path().string());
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
        EXPECT_EQ(dir.Entries().size(), c.leftBehind ? 4u : 3u) << c.what;

        ASSERT_EQ(WriteFileAtomically(path, "saved"), 0) << c.what;
        EXPECT_EQ(ReadText(path), "saved");
        std::vector<std::string> entries = dir.Entries();
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{live, odd, "chart.xml"})) << c.what;
    }
}

} // namespace
} // namespace vok
