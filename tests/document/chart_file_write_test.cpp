/*
 * Writes charts built through ChartEnv with WriteChartFile or ChartDocumentText, then checks the
 * text exactly or reads it back with ReadChartData. The cases cover the report header and its
 * escaping, fobj elements ordered by file id, ids for symbols that hold no address, deleted
 * objects left out, and argument bytes written as given. A write goes through AtomicFileOps, so a
 * test can swap the write, fsync or rename call for one that fails. It then checks that the old
 * file and the folder are left as they were and that the failure comes back as a Notice.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "DocumentTestSupport.h"
#include "codegen/ObjectCode.h"
#include "document/ChartFile.h"

namespace vok {
namespace {

using testing::ChartEnv;
using testing::Link;
using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

TEST(WriteChartFile, WritesTheReportAndEverySymbolInFileIdOrder) {
    // ChartEnv supplies the chart and its id source. Each symbol call returns 0 on failure, which
    // the ASSERT below guards against.
    ChartEnv env;
    // Created out of address order: the file lists them by file id.
    const ObjectId fwd = env.chart.CreateSymbol(KIND_FWD, 120, 144);
    const ObjectId end = env.chart.CreateSymbol(KIND_END, 120, 480);
    const ObjectId sensor = env.chart.CreateSymbol(KIND_SENSOR, 120, 288);
    const ObjectId start = env.chart.CreateSymbol(KIND_START, 100, 50); // position 4,2
    ASSERT_TRUE(fwd && end && sensor && start);
    // Link returns the new line's id, and its brace list gives bend points written as grid
    // positions. Each coordinate is divided by 24 and rounded down, so {148, 120} becomes 6,5 and
    // {168, 120} becomes 7,5 in the start's next element.
    Link(env, start, CONNECTOR_NEXT, fwd, {{148, 120}, {168, 120}});
    Link(env, fwd, CONNECTOR_NEXT, sensor);
    Link(env, sensor, CONNECTOR_NEXT, end);
    // The sensor's branch leads back to fwd through three bend points, with 264, 312 written as
    // 11,13. The branch is written after the sensor's next element in the same fobj.
    Link(env, sensor, CONNECTOR_BRANCH, fwd, {{264, 312}, {264, 120}, {168, 120}});

    // The fields go in the order school, grade, class, number, name, title, comment, as the
    // expected attributes show. In the name, & and < become entities while > stays as it is, and
    // the empty comment becomes a self-closing element.
    REPORT_HEADER report{"第一小学校", "5", "2", "17", "山田 & <花子>", "四角を走る", ""};
    TempDir dir;
    const std::string path = dir.File("chart.xml");
    // On success ok is 1 and the notice stays empty, so no message would be shown.
    const FileResult written = WriteChartFile(env.chart, path, report);
    ASSERT_EQ(written.ok, 1);
    EXPECT_EQ(written.notice, Notice{});
    // Start and end were created last and second, yet they are written as ids 1 and 2, ahead of
    // fwd (3) and sensor (4). Each position is the symbol's x and y divided by 24 and rounded
    // down, so fwd at 120, 144 is 5,6. argo is one more than the byte count in each qevaobj. A
    // line without bend points is written as a self-closing next.
    EXPECT_EQ(ReadText(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<vkx>\n"
                              "  <report title=\"四角を走る\">\n"
                              "    <user school=\"第一小学校\" grade=\"5\" class=\"2\" "
                              "number=\"17\" name=\"山田 &amp; &lt;花子>\" />\n"
                              "    <comment />\n"
                              "  </report>\n"
                              "  <chart chartId=\"0\" chartArea=\"80,112\">\n"
                              "    <fobj id=\"1\" symbol=\"端子\">\n"
                              "      <name>start_flow</name>\n"
                              "      <qevaobj name=\"start_flow\" argo=\"2\">0x00</qevaobj>\n"
                              "      <position>4,2</position>\n"
                              "      <next id=\"3\">6,5 7,5</next>\n"
                              "    </fobj>\n"
                              "    <fobj id=\"2\" symbol=\"端子\">\n"
                              "      <name>end_flow</name>\n"
                              "      <qevaobj name=\"end_flow\" argo=\"2\">0x00</qevaobj>\n"
                              "      <position>5,20</position>\n"
                              "    </fobj>\n"
                              "    <fobj id=\"3\" symbol=\"処理\">\n"
                              "      <name>op_fwd</name>\n"
                              "      <qevaobj name=\"op_fwd\" argo=\"4\">0x04,0x01,0xF4</qevaobj>\n"
                              "      <position>5,6</position>\n"
                              "      <next id=\"4\" />\n"
                              "    </fobj>\n"
                              "    <fobj id=\"4\" symbol=\"判断\">\n"
                              "      <name>op_sensor1</name>\n"
                              "      <qevaobj name=\"op_sensor1\" argo=\"2\">0x00</qevaobj>\n"
                              "      <position>5,12</position>\n"
                              "      <next id=\"2\" />\n"
                              "      <branch id=\"3\">11,13 11,5 7,5</branch>\n"
                              "    </fobj>\n"
                              "  </chart>\n"
                              "</vkx>\n");
}

// A damaged file can hold a second start or end: the one read later takes
// the address and the other is left without one. Each is still written under
// an id of its own, so that the next open reads every symbol, and a line into
// one without an address names it rather than the start.
TEST(WriteChartFile, EverySymbolIsWrittenUnderAnIdOfItsOwn) {
    ChartEnv env;
    // Creates a symbol straight from a record, as the reader does, with a fresh id, x of 48 and
    // the kind's default settings, so two starts and two ends can be held at once.
    auto add = [&](int kind, int y) {
        return env.chart.CreateFromRecord(
            {env.ids.NewId(), kind, 48, y, env.chart.DefaultSettings(kind)});
    };
    // In the order the reader creates them from such a file.
    const ObjectId firstStart = add(KIND_START, 0);
    const ObjectId firstEnd = add(KIND_END, 96);
    const ObjectId loop = add(KIND_LOOPBEGIN, 192);
    const ObjectId secondStart = add(KIND_START, 288);
    const ObjectId secondEnd = add(KIND_END, 384);
    ASSERT_TRUE(firstStart && firstEnd && loop && secondStart && secondEnd);
    ASSERT_NE(Link(env, firstStart, CONNECTOR_NEXT, loop), 0u);
    // Both lines are needed for the checks below: the first start's line shows the file id the
    // start was written under, and the loop's line shows the id the first end got.
    ASSERT_NE(Link(env, loop, CONNECTOR_NEXT, firstEnd, {{240, 264}, {240, 96 - 24}}), 0u);

    const std::string text = ChartDocumentText(env.chart, REPORT_HEADER{});
    std::vector<std::string> ids;
    // 10 is the length of <fobj id=", so each id is the text from there to the next quote.
    // Searching again from at + 1 collects the ids in the order the fobj elements appear.
    for (std::size_t at = text.find("<fobj id=\""); at != std::string::npos;
         at = text.find("<fobj id=\"", at + 1))
        ids.push_back(text.substr(at + 10, text.find('"', at + 10) - at - 10));
    // Addresses plus one where there is an address; the lowest free ids for
    // the two without one, in the chart's order.
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_THAT(text, ::testing::HasSubstr("<fobj id=\"3\" symbol=\"ループ端\">"));
    // The loop's line ends on the first end (file id 5), the first start's
    // line leaves from file id 4.
    EXPECT_THAT(text, ::testing::HasSubstr("<next id=\"5\">"));
    // The first start's line to the loop has no bend points, so it is written as a self-closing
    // next that names the loop's id 3.
    EXPECT_THAT(text, ::testing::HasSubstr("<next id=\"3\" />"));

    ChartEnv reread;
    REPORT_HEADER report;
    // Reading the text back must succeed. The loop below then checks that neither line ends on a
    // start, which would happen if a line named the wrong symbol.
    ASSERT_TRUE(ReadChartData(reread.chart, text, report));
    int symbols = 0;
    int lines = 0;
    for (const auto& object : reread.chart.Objects()) {
        if (object->Deleted())
            continue;
        if (!object->IsLine()) {
            ++symbols;
            continue;
        }
        ++lines;
        EXPECT_NE(reread.chart.FindObject(object->LineInfo().endId)->Kind(), KIND_START);
    }
    // Five symbols and two lines mean that nothing was lost on the way through the file.
    EXPECT_EQ(symbols, 5);
    EXPECT_EQ(lines, 2);
}

TEST(WriteChartFile, LeavesOutDeletedObjectsAndWritesArgumentsAsGiven) {
    ChartEnv env;
    const ObjectId loop = env.chart.CreateSymbol(KIND_LOOPBEGIN, 0, 0);
    const ObjectId gone = env.chart.CreateSymbol(KIND_STOP, 0, 96);
    const ObjectId twist = env.chart.CreateSymbol(KIND_RTWIST, 0, 192);
    // Deleting the stop below takes this line with it, which is why the text must hold no next
    // element at all.
    Link(env, loop, CONNECTOR_NEXT, gone);
    FLOW_SETTINGS s = env.chart.FindObject(twist)->Settings();
    // Four bytes replace the arguments of the twist's first function object. The text must show
    // them unchanged, with argo 5, one more than the byte count.
    s.funcObjects[0].args = {0x06, 0x00, 0x64, 0xAB};
    env.chart.SetObjectsSettings({twist}, s);
    env.chart.Select(gone, true, 0, 0);
    env.chart.DeleteSelection();

    const std::string text = ChartDocumentText(env.chart, {});
    EXPECT_THAT(text, ::testing::HasSubstr("<fobj id=\"3\" symbol=\"ループ端\">"));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("op_stop")));
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("<next")));
    // The twist keeps its address 4, now with a gap before it.
    EXPECT_THAT(text,
                ::testing::HasSubstr(
                    "<fobj id=\"5\" symbol=\"処理\">\n      <name>op_rtwist</name>\n"
                    "      <qevaobj name=\"op_rtwist\" argo=\"5\">0x06,0x00,0x64,0xAB</qevaobj>\n"
                    "      <position>0,8</position>"));
}

TEST(WriteChartFile, AFailedWriteKeepsThePreviousFileByteForByte) {
    ChartEnv env;
    env.chart.CreateSymbol(KIND_START, 0, 0);
    TempDir dir;
    const std::string path = dir.File("pupil.xml");
    const std::string previous =
        ChartDocumentText(env.chart, {"s", "g", "c", "n", "name", "t", "c"});
    WriteText(path, previous);
    env.chart.CreateSymbol(KIND_END, 0, 96);

    // Only write is replaced: it sets errno to ENOSPC and returns -1, as a failing write does.
    // fsync and rename stay the system's, so the failure comes at the writing step.
    const AtomicFileOps diskFull{[](int, const void*, std::size_t) -> ssize_t {
                                     errno = ENOSPC;
                                     return -1;
                                 },
                                 SystemFileOps().fsync, SystemFileOps().rename};
    const FileResult written = WriteChartFile(env.chart, path, {}, diskFull);
    EXPECT_EQ(written.ok, 0);
    EXPECT_EQ(ReadText(path), previous);
    // Afterwards the folder must hold only the old file, with no temporary file left beside it.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"pupil.xml"});
    // The notice shows errno as eight hex digits plus the system's description, with the Error
    // icon. ENOSPC is 28 on Linux, so it shows as 0000001C.
    EXPECT_EQ(written.notice,
              (Notice{"Error: 0000001C\n説明: No space left on device\n", MessageIcon::Error}));

    // A target that is a folder: a real failure that root cannot get around.
    std::filesystem::create_directory(dir.File("folder"));
    // Called with three arguments, so the default file operations are used. A folder as the target
    // fails with EISDIR, 21 on Linux, which shows as 00000015, and nothing is put inside the
    // folder.
    const FileResult folder = WriteChartFile(env.chart, dir.File("folder"), {});
    EXPECT_EQ(folder.ok, 0);
    EXPECT_EQ(folder.notice.text, "Error: 00000015\n説明: Is a directory\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder")));
}

} // namespace
} // namespace vok
