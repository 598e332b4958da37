/*
 * Tests CXMLWriter, which builds a document in memory under a vkx root, prints it with ToString
 * and saves it through WriteFileAtomically; that function is also tested directly. Create takes
 * the path, and problems with the path surface only at Save, as the path under a missing folder
 * shows. Save writes exactly ToString's text through an AtomicFileOps set of write, fsync and
 * rename calls. The tests swap single calls for failing ones to check that a failed save leaves
 * the old file and no extra file behind, and shows one error prompt built by FormatWriteError from
 * errno.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "DocumentTestSupport.h"
#include "document/AtomicFile.h"
#include "document/XMLReader.h"
#include "document/XMLWriter.h"

namespace vok {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadText;
using testing::ScriptedPrompts;
using testing::TempDir;
using testing::WriteText;

TEST(XMLWriter, StartsFromTheEmptyDocumentAndIndents) {
    ScriptedPrompts prompts;
    CXMLWriter writer(prompts);
    ASSERT_TRUE(writer.Create("unused.xml"));
    // Right after Create the document is just the declaration and an empty vkx root, and no file
    // has been written.
    EXPECT_EQ(writer.ToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vkx />\n");

    CXMLWriter::Attributes attributes{{"b", "2"}, {"a", "1"}};
    const XmlNode parent = writer.AddElement(writer.Root(), "parent", "", attributes);
    // AddElement takes the attributes by reference and empties them, and the output keeps their
    // given order, b before a.
    EXPECT_TRUE(attributes.empty());
    writer.AddElement(parent, "child", "text");
    writer.AddElement(parent, "empty", "");
    EXPECT_EQ(writer.ToString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<vkx>\n"
              "  <parent b=\"2\" a=\"1\">\n"
              "    <child>text</child>\n"
              "    <empty />\n"
              "  </parent>\n"
              "</vkx>\n");
    // A null parent gives back a null node instead of an element.
    EXPECT_FALSE(writer.AddElement(XmlNode(), "orphan", "x"));
}

// Whatever a pupil types comes back unchanged, however it has to be escaped.
TEST(XMLWriter, EscapesEveryCharacterThatNeedsIt) {
    // In the attribute, <, & and the double quote must be escaped, and tab, newline and carriage
    // return become character references so a reader does not turn them into spaces; > and the
    // single quote stay as they are. In text, <, > and & are escaped, which also breaks up ]]>.
    const std::string attribute = "a<b>&c\"d'e\tf\ng\rh 報告]]>";
    const std::string text = "x<y>&z\"'\n\t]]> end\x01";
    ScriptedPrompts prompts;
    CXMLWriter writer(prompts);
    ASSERT_TRUE(writer.Create("unused.xml"));
    CXMLWriter::Attributes attributes{{"title", attribute}};
    const XmlNode report = writer.AddElement(writer.Root(), "report", "", attributes);
    writer.AddElement(report, "comment", text);
    const std::string out = writer.ToString();
    EXPECT_THAT(out, HasSubstr("title=\"a&lt;b>&amp;c&quot;d'e&#09;f&#10;g&#13;h"));
    EXPECT_THAT(out, HasSubstr("x&lt;y&gt;&amp;z"));
    // "]]>" may not appear in text content.
    EXPECT_THAT(out, HasSubstr("]]&gt; end"));

    // Reading the output back must return both strings unchanged, with no prompt from either the
    // writer or the reader.
    CXMLReader reader(prompts);
    ASSERT_TRUE(reader.OpenBuffer(out));
    const XmlNode read = reader.SelectReport();
    EXPECT_EQ(reader.GetAttribute(read, "title"), attribute);
    EXPECT_EQ(reader.GetText(reader.SelectChild(read, "./comment")), text);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(XMLWriter, SavesTheFileAndRefusesWithoutAPath) {
    TempDir dir;
    ScriptedPrompts prompts;
    CXMLWriter unset(prompts);
    // Save without a prior Create has no path and fails.
    EXPECT_FALSE(unset.Save());

    CXMLWriter writer(prompts);
    ASSERT_TRUE(writer.Create(dir.File("out.xml")));
    writer.AddElement(writer.Root(), "report", "r");
    ASSERT_TRUE(writer.Save());
    EXPECT_EQ(ReadText(dir.File("out.xml")), writer.ToString());
    // Only out.xml remains, so no temporary file is left behind after a good save.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"out.xml"});
    EXPECT_TRUE(prompts.messages.empty());
}

// A system call that fails with a fixed errno, standing in for a full disk,
// a failing device or a rename across file systems.
int g_injectedError = 0;
// Each failing call sets errno from g_injectedError and reports failure with -1.
ssize_t FailingWrite(int, const void*, std::size_t) {
    errno = g_injectedError;
    return -1;
}
ssize_t ShortWrite(int fd, const void* data, std::size_t size) {
    // Half the data goes out, then the disk is full.
    static bool first = true;
    // The flag flips back on failure, so every save meets the same pattern: a half write followed
    // by ENOSPC.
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

// Each case swaps one call in the real set for a failing one and names the errno that call
// reports.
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
        // The failing calls read their errno from this variable, so it must be set before the
        // save.
        g_injectedError = c.error;

        ScriptedPrompts prompts;
        CXMLWriter writer(prompts, c.ops);
        ASSERT_TRUE(writer.Create(path));
        // A 100000-character body gives the half write real data to cut short.
        writer.AddElement(writer.Root(), "report", std::string(100000, 'x'));
        EXPECT_FALSE(writer.Save()) << c.what;
        // Whichever step fails, the old content must survive, chart.xml must be the only file, and
        // there must be a single prompt with FormatWriteError's text for that errno.
        EXPECT_EQ(ReadText(path), previous) << c.what;
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"chart.xml"}) << c.what;
        ASSERT_EQ(prompts.messages.size(), 1u) << c.what;
        EXPECT_EQ(prompts.messages[0].text, FormatWriteError(c.error));
        EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    }
}

TEST(XMLWriter, RealFailuresAreReportedWithTheirErrno) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    struct Case {
        std::string path;
        const char* expected;
    };
    // The message shows errno as eight hexadecimal digits followed by its system description, so
    // EISDIR, which is 21 on Linux, prints as 00000015.
    const Case cases[] = {
        {dir.File("no/such/folder/chart.xml"), "Error: 00000002\n説明: No such file or directory\n"},
        {dir.File("folder"), "Error: 00000015\n説明: Is a directory\n"},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        CXMLWriter writer(prompts);
        ASSERT_TRUE(writer.Create(c.path));
        EXPECT_FALSE(writer.Save());
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].text, c.expected);
    }
    // Saving onto the folder must leave it a folder and create nothing beside it.
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder")));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"folder"});
}

TEST(AtomicFile, ReplacesContentKeepsPermissionsAndCopesWithPartialWrites) {
    TempDir dir;
    const std::string path = dir.File("a.bin");
    WriteText(path, "old content that is longer than the new one");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    // calls is static so the lambda, which captures nothing, can still count; it is reset so a
    // rerun starts from 0.
    static int calls = 0;
    calls = 0;
    // The trickle write sends at most one byte per call and fails every third call with EINTR.
    // Writing "new" therefore takes calls 1, 2 and 4, with call 3 interrupted, so
    // WriteFileAtomically has to retry both short writes and interrupted ones.
    const AtomicFileOps trickle{[](int fd, const void* data, std::size_t size) -> ssize_t {
                                    // One byte per call, and an interruption now and then.
                                    if (++calls % 3 == 0) {
                                        errno = EINTR;
                                        return -1;
                                    }
                                    return SystemFileOps().write(fd, data, size > 0 ? 1 : 0);
                                },
                                SystemFileOps().fsync, SystemFileOps().rename};
    // A return of 0 means success. The old, longer content must be gone entirely, and mode 0640
    // must be kept.
    EXPECT_EQ(WriteFileAtomically(path, "new", trickle), 0);
    EXPECT_EQ(ReadText(path), "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.bin"});

    // Embedded zero bytes are written as data, since the length comes from the string_view.
    EXPECT_EQ(WriteFileAtomically(dir.File("fresh.bin"), std::string_view("\0\1", 2)), 0);
    EXPECT_EQ(ReadText(dir.File("fresh.bin")), std::string("\0\1", 2));
    // An empty path fails with ENOENT instead of writing anywhere.
    EXPECT_EQ(WriteFileAtomically("", "x"), ENOENT);
}

} // namespace
} // namespace vok
