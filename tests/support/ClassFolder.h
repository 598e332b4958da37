#pragma once
// A class's folder as a teacher collects it: good charts, one with warnings
// and one with an error, among files that are no charts at all (empty,
// malformed, another XML document, a folder, and one nobody may read).
// The files' names sort in the order listed here. Commands run on it as
// user nobody when the tests run as root (CliOptions::asNobody), so that the
// unreadable file is unreadable; everything else is open to all, and the
// folder "out" takes what they write.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/ChartFile.h"
#include "support/ChartSketch.h"
#include "support/TempDir.h"

namespace vok::testing {

class ClassFolder {
public:
    ClassFolder() {
        if (!scratch_.Ok()) {
            ADD_FAILURE() << "no temporary folder";
            return;
        }
        dir_ = scratch_.Path();
        ::chmod(dir_.c_str(), 0755);
        std::filesystem::create_directory(Path("out"));
        ::chmod(Path("out").c_str(), 0777);
        {
            // Drives ahead and stops: nothing to say.
            ChartSketch c;
            c.Chain({c.Start(), c.Move(isa::MOTOR_FWD, 150), c.End()});
            Save(c, "a-clean.xml", "まっすぐ進む");
        }
        {
            // A forward of no time.
            ChartSketch c;
            const ObjectId start = c.Start(), end = c.End();
            c.Chain({start, c.Move(isa::MOTOR_FWD, 0), end});
            Save(c, "b-warning.xml", "すぐ止まる");
        }
        {
            // No start: the robot does nothing.
            ChartSketch c;
            c.Chain({c.Move(isa::MOTOR_BACK, 100), c.End()});
            Save(c, "c-error.xml", "開始がない");
        }
        Write("d-empty.xml", "");
        Write("e-malformed.xml", "<vkx><chart>");
        Write("f-other.xml", "<?xml version=\"1.0\"?>\n<html><body/></html>\n");
        std::filesystem::create_directory(Path("g-folder.xml"));
        Write("h-secret.xml", "<vkx/>");
        ::chmod(Path("h-secret.xml").c_str(), 0);
    }
    ClassFolder(const ClassFolder&) = delete;
    ClassFolder& operator=(const ClassFolder&) = delete;

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Every file, in the order of their names.
    std::vector<std::string> All() const {
        std::vector<std::string> paths;
        for (const char* name : {"a-clean.xml", "b-warning.xml", "c-error.xml", "d-empty.xml", "e-malformed.xml",
                                 "f-other.xml", "g-folder.xml", "h-secret.xml"})
            paths.push_back(Path(name));
        return paths;
    }

    // The lines a command given them all says about the files it cannot read,
    // in order.
    std::vector<std::string> Refusals() const {
        return {"vok-cli: " + Path("d-empty.xml") + ": not well-formed XML (line 1, column 1: no element found)",
                "vok-cli: " + Path("e-malformed.xml") + ": not well-formed XML (line 1, column 13: no element found)",
                "vok-cli: " + Path("f-other.xml") + ": not a chart (its root element is not <vkx>)",
                "vok-cli: " + Path("g-folder.xml") + ": not a regular file",
                "vok-cli: " + Path("h-secret.xml") + ": permission denied"};
    }

private:
    void Save(const ChartSketch& c, const std::string& name, const std::string& title) {
        REPORT_HEADER report;
        report.name = name;
        report.title = title;
        if (!WriteChartFile(c.chart, Path(name), report))
            ADD_FAILURE() << "could not write " << name;
        ::chmod(Path(name).c_str(), 0644);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    TempDir scratch_;
    std::filesystem::path dir_;
};

} // namespace vok::testing
