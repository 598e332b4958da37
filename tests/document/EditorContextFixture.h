#pragma once
// A fresh editor context on fresh process-wide objects, with scripted
// prompts, scripted settings dialogs and a window port that keeps the title.

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/SettingsDialogs.h"
#include "support/FreshEditorContext.h"
#include "support/TempDir.h"

namespace vok::testing::editing {

// The main window's title as the context's observers hear it.
class RecordingWindow : public IContextObserver {
public:
    std::vector<std::string> titles;
    void OnDocumentStateChanged(const DocumentState& state) override {
        titles.push_back(state.title);
    }
    std::string Current() const { return titles.empty() ? std::string() : titles.back(); }
};

// Settings dialogs that hand back scripted choices and record what they were
// opened with. An unscripted dialog is cancelled. Watching a chart's lock,
// they fail the running test when they are opened by a thread that holds it.
class ScriptedSettingsDialogs : public ISettingsDialogs {
public:
    std::deque<std::optional<OperationChoice>> operationAnswers;
    std::deque<std::optional<int>> sensorAnswers;
    std::deque<std::optional<std::string>> loopAnswers;

    std::vector<OperationChoice> operationShown;
    std::vector<int> sensorShown;
    std::vector<std::string> loopShown;
    int noSettingsShown = 0;

    // Runs while a dialog is open, before it answers: the pupil taking time.
    std::function<void()> whileOpen;

    void WatchChartLock(const ChartLock* lock) { watched_ = lock; }

    std::optional<OperationChoice> EditOperation(const OperationChoice& current) override {
        Opened("operation dialog");
        operationShown.push_back(current);
        return Next(operationAnswers);
    }
    std::optional<int> EditSensor(int currentItem) override {
        Opened("sensor dialog");
        sensorShown.push_back(currentItem);
        return Next(sensorAnswers);
    }
    std::optional<std::string> EditLoopBegin(const std::string& currentCount) override {
        Opened("loop-begin dialog");
        loopShown.push_back(currentCount);
        return Next(loopAnswers);
    }
    void ShowNoSettings() override {
        Opened("no-settings dialog");
        ++noSettingsShown;
    }

private:
    void Opened(const char* which) {
        if (watched_ && watched_->HeldByThisThread())
            ADD_FAILURE() << which << " opened while the chart's lock is held";
        if (whileOpen)
            whileOpen();
    }
    template <class T> static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }

    const ChartLock* watched_ = nullptr;
};

// The window's scroll position as the context sees it.
class RecordingScroll : public IScrollPort {
public:
    ScrollPosition current;
    std::vector<ScrollPosition> restored;
    ScrollPosition CurrentScroll() const override { return current; }
    void RestoreScroll(ScrollPosition position) override {
        restored.push_back(position);
        current = position;
    }
};

// Everything the context tells its observers, in order, as short words.
class RecordingObserver : public IContextObserver {
public:
    std::vector<std::string> events;
    std::vector<DocumentState> states;
    std::vector<std::size_t> depths;
    std::vector<std::string> lines;
    const ChartLock* watched = nullptr;

    void OnChartChanged() override { Heard("chart"); }
    void OnSelectionChanged() override { Heard("selection"); }
    void OnDocumentStateChanged(const DocumentState& state) override {
        Heard("document");
        states.push_back(state);
    }
    void OnHistoryChanged(std::size_t depth) override {
        Heard("history");
        depths.push_back(depth);
    }
    void OnClipboardChanged(bool holdsCopies) override {
        Heard(holdsCopies ? "clipboard" : "clipboard emptied");
    }
    void OnLogLineAdded(const std::string& line) override {
        Heard("log");
        lines.push_back(line);
    }
    void Clear() {
        events.clear();
        states.clear();
        depths.clear();
        lines.clear();
    }

private:
    void Heard(const char* what) {
        if (watched && watched->HeldByThisThread())
            ADD_FAILURE() << what << " told while the chart's lock is held";
        events.push_back(what);
    }
};

inline const std::string kBase = "テヌカ制御エディタ　　";
inline const std::string kUntitledTitle = kBase + "新規フローチャート";

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

// What undo must bring back: every live object's record, the links of every
// connector and the address table.
struct ChartSnapshot {
    std::vector<FLOW_RECORD> symbols;
    std::vector<LINE_RECORD> lines;
    std::vector<std::vector<ObjectId>> links;
    std::vector<std::uint32_t> entries;
    friend bool operator==(const ChartSnapshot&, const ChartSnapshot&) = default;
};

inline void PrintTo(const ChartSnapshot& s, std::ostream* os) {
    *os << s.symbols.size() << " symbols, " << s.lines.size() << " lines";
    for (const auto& r : s.symbols)
        *os << " [" << r.id << " kind " << r.kind << " at " << r.x << "," << r.y << " "
            << r.settings.typeName << "]";
}

inline ChartSnapshot Snapshot(const CFlowObjectManager& chart, const QEVAAddrGenerator& addresses) {
    ChartSnapshot s;
    for (const auto& o : chart.Objects()) {
        if (o->Deleted())
            continue;
        if (o->IsLine()) {
            s.lines.push_back(o->GetLineRecord());
            continue;
        }
        s.symbols.push_back(o->GetRecord());
        for (const auto& [key, connector] : o->Connectors().All())
            s.links.push_back(connector->Links());
    }
    for (int a = 0; a < QEVAAddrGenerator::ENTRY_COUNT; ++a)
        s.entries.push_back(addresses.Entry(a));
    return s;
}

// Everything one editing session needs, freshly made.
struct ContextSession : FreshEditorContext {
    ContextSession() {
        context.SetSettingsDialogs(&dialogs);
        context.SetScrollPort(&scroll);
        context.AddObserver(&window);
        dialogs.WatchChartLock(&context.Chart().Lock());
        context.Log().Bind();
    }
    ContextSession(const ContextSession&) = delete;
    ContextSession& operator=(const ContextSession&) = delete;
    virtual ~ContextSession() { context.RemoveObserver(&window); }

    CFlowObjectManager& chart() { return context.Chart(); }

    // Draws a line from a symbol's outgoing connector to another's incoming
    // one, the way the work area does, and completes it through the context.
    ObjectId Link(ObjectId from, int key, ObjectId to, const std::vector<Point>& bends = {}) {
        return testing::Link(context, from, key, to, bends);
    }

    // Clicks an object and drags it by (dx, dy), as the work area does.
    int Drag(ObjectId id, int dx, int dy, bool clearFirst = true) {
        auto o = chart().FindObject(id);
        if (!o)
            return -1;
        const Point grab{o->Bounds().left, o->Bounds().top};
        context.Select(id, clearFirst, grab.x, grab.y);
        context.StartMove();
        context.Chart().MoveSelectionTo(grab.x + dx, grab.y + dy);
        return context.CompleteMove();
    }

    ChartSnapshot Snap() const { return Snapshot(context.Chart(), addresses); }

    bool IsLive(ObjectId id) const {
        auto o = context.Chart().FindObject(id);
        return o && !o->Deleted();
    }
    // The ids linked at a symbol's connector.
    std::vector<ObjectId> Links(ObjectId id, int key) const {
        auto o = context.Chart().FindObject(id);
        const ICONNECTOR* c = o ? o->Connectors().Find(key) : nullptr;
        return c ? c->Links() : std::vector<ObjectId>{};
    }
    // Live objects in chart order.
    std::vector<ObjectId> LiveIds() const {
        std::vector<ObjectId> out;
        for (const auto& o : context.Chart().Objects())
            if (!o->Deleted())
                out.push_back(o->Id());
        return out;
    }
    std::vector<std::string> LogLines() const {
        const auto& l = context.Log().Lines();
        return {l.begin(), l.end()};
    }
    std::string LastLogLine() const {
        const auto& l = context.Log().Lines();
        return l.empty() ? std::string() : l.back();
    }

    RecordingWindow window;
    ScriptedSettingsDialogs dialogs;
    RecordingScroll scroll;
};

class EditorContextTest : public ::testing::Test, public ContextSession {};

} // namespace vok::testing::editing
