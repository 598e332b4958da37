#pragma once
// A chart at the editor's limits: 100 symbols (start, end, 51 sensors and
// 47 operations) and 150 lines, one from every outgoing connector, with up to
// nine bend points each.

#include <random>
#include <vector>

#include "model/StandaloneChart.h"

namespace vok::bench {

// Links every outgoing connector of the symbols to another symbol at random
// (never back to itself, never to the first, the start). bendPoints -1 gives
// the lines 0 to 9 bend points in turn, any other value that many each.
inline void LinkAtRandom(CFlowObjectManager& chart, const std::vector<ObjectId>& symbols,
                         std::mt19937& rng, int bendPoints) {
    int line = 0;
    for (ObjectId from : symbols) {
        auto object = chart.FindObject(from);
        for (int key : {CONNECTOR_NEXT, CONNECTOR_BRANCH}) {
            const ICONNECTOR* c = object->Connectors().Find(key);
            if (!c)
                continue;
            ObjectId to = from;
            while (to == from || to == symbols[0])
                to = symbols[rng() % symbols.size()];
            const Point s = c->Anchor();
            const Point e = chart.FindObject(to)->Connectors().Find(CONNECTOR_IN)->Anchor();
            chart.BeginLine(key, from, s.x, s.y);
            const int bends = bendPoints >= 0 ? bendPoints : line % 10;
            for (int b = 0; b < bends; ++b)
                chart.AddLinePoint(static_cast<int>(rng() % 80) * 24,
                                   static_cast<int>(rng() % 112) * 24);
            chart.FinishLine(to, e.x, e.y);
            ++line;
        }
    }
    chart.ClearSelection();
}

// Fills an empty chart (bendPoints as for LinkAtRandom). Returns the
// symbols' ids.
inline std::vector<ObjectId> BuildFullChart(CFlowObjectManager& chart, int bendPoints = -1) {
    std::mt19937 rng(12345);
    std::vector<ObjectId> symbols;
    for (int i = 0; i < 100; ++i) {
        int kind = i == 0   ? KIND_START
                   : i == 1 ? KIND_END
                   : i < 53 ? KIND_SENSOR
                            : KIND_FWD + (i % 9);
        // 10 x 10 blocks of 8 by 5 cells: no two symbols share a connector.
        symbols.push_back(chart.CreateSymbol(kind, (i % 10) * 192, (i / 10) * 240 + 24));
    }
    LinkAtRandom(chart, symbols, rng, bendPoints);
    return symbols;
}

struct FullChart {
    StandaloneChart world;
    CFlowObjectManager& chart = world.chart;
    std::vector<ObjectId> symbols;

    explicit FullChart(int bendPoints = -1) : symbols(BuildFullChart(chart, bendPoints)) {}
};

} // namespace vok::bench
