#pragma once
// What the document tests share: a chart with its own collaborators, a
// scratch folder and small file helpers.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/MessageArea.h"
#include "support/Engine.h"
#include "support/TempDir.h"

namespace vok::testing {

// The shared chart fixture with a bound log, as a freshly started editor has.
struct ChartEnv : Engine {
    CMessageArea log;

    ChartEnv() { log.Bind(); }
};

// A line between two symbols' connectors, drawn as the work area draws it.
inline ObjectId Link(ChartEnv& env, ObjectId from, int key, ObjectId to,
                     std::vector<Point> bends = {}) {
    return env.Link(from, key, to, std::move(bends));
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace vok::testing
