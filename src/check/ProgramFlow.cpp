#include "check/ProgramFlow.h"

#include <algorithm>
#include <array>
#include <set>

namespace vok::check {

namespace {

using isa::InstructionClass;

constexpr int kSlots = isa::PROGRAM_SLOTS;
constexpr int kTopLevel = 0; // the frame of no open loop; slot 0 is never a loop begin

using Instruction = std::array<std::uint8_t, isa::INSTRUCTION_SIZE>;
using Edges = std::array<SlotSet, kSlots>;

template <class Visit> void ForEachSlot(const SlotSet& set, Visit&& visit) {
    if (set.none())
        return;
    for (int s = 0; s < kSlots; ++s)
        if (set.test(static_cast<std::size_t>(s)))
            visit(s);
}

// The strongly connected parts of a graph that hold a way round: more than
// one node, or one with an edge to itself. Each part's slots lowest first.
class CycleFinder {
public:
    CycleFinder(const SlotSet& nodes, const Edges& edges) : nodes_(nodes), edges_(edges) {}

    std::vector<std::vector<int>> Cycles() {
        ForEachSlot(nodes_, [&](int s) {
            if (index_[s] < 0)
                Visit(s);
        });
        return std::move(cycles_);
    }

private:
    // Tarjan's algorithm; a program has at most 128 instructions, so the
    // recursion stays shallow.
    void Visit(int s) {
        index_[s] = low_[s] = next_++;
        stack_.push_back(s);
        onStack_.set(static_cast<std::size_t>(s));
        ForEachSlot(edges_[s] & nodes_, [&](int t) {
            if (index_[t] < 0) {
                Visit(t);
                low_[s] = std::min(low_[s], low_[t]);
            } else if (onStack_.test(static_cast<std::size_t>(t))) {
                low_[s] = std::min(low_[s], index_[t]);
            }
        });
        if (low_[s] != index_[s])
            return;
        std::vector<int> part;
        int t = -1;
        do {
            t = stack_.back();
            stack_.pop_back();
            onStack_.reset(static_cast<std::size_t>(t));
            part.push_back(t);
        } while (t != s);
        if (part.size() > 1 || edges_[s].test(static_cast<std::size_t>(s))) {
            std::sort(part.begin(), part.end());
            cycles_.push_back(std::move(part));
        }
    }

    const SlotSet& nodes_;
    const Edges& edges_;
    std::array<int, kSlots> index_ = Filled(-1);
    std::array<int, kSlots> low_ = Filled(-1);
    int next_ = 0;
    std::vector<int> stack_;
    SlotSet onStack_;
    std::vector<std::vector<int>> cycles_;

    static std::array<int, kSlots> Filled(int value) {
        std::array<int, kSlots> a;
        a.fill(value);
        return a;
    }
};

class Follower {
public:
    explicit Follower(const ProgramImage& image) {
        for (int s = 0; s < kSlots; ++s) {
            const std::size_t at = static_cast<std::size_t>(s) * isa::INSTRUCTION_SIZE;
            code_[s] = {image[at], image[at + 1], image[at + 2], image[at + 3]};
            class_[s] = isa::ClassOf(code_[s][0]);
            empty_[s] = code_[s] == Instruction{0xFF, 0xFF, 0xFF, 0xFF};
        }
    }

    ProgramFlow Run() {
        ProgramFlow flow;
        flow.hasStart = class_[1] == InstructionClass::Start;
        if (flow.hasStart)
            Reach(kTopLevel, 1);
        while (!work_.empty()) {
            const auto [frame, slot] = work_.back();
            work_.pop_back();
            Process(frame, slot);
        }
        for (const SlotSet& frame : reached_)
            flow.reached |= frame;
        flow.endReached = endReached_;
        for (int s = 0; s < kSlots; ++s) {
            const std::size_t bit = static_cast<std::size_t>(s);
            if (openNext_.test(bit))
                flow.openExits.push_back({s, FlowExit::Next});
            if (openYes_.test(bit))
                flow.openExits.push_back({s, FlowExit::Yes});
            if (openNo_.test(bit))
                flow.openExits.push_back({s, FlowExit::No});
        }
        flow.loopEndsOutsideLoops = outside_;
        ForEachSlot(opened_, [&](int loop) {
            if (pops_[loop].none())
                flow.loopsWithoutLoopEnd.set(static_cast<std::size_t>(loop));
        });
        flow.unknownReached = unknown_;
        flow.idleCycles = IdleCycles();
        flow.endless = AnyWayRound();
        return flow;
    }

private:
    // The slot a link byte leads to, or -1 when the robot would stop there:
    // no link, a slot beyond the image or one that holds no instruction.
    int Target(std::uint8_t link) const {
        if (link == isa::NO_LINK)
            return -1;
        const int slot = isa::SlotOfAddress(link);
        if (slot >= kSlots || empty_[slot])
            return -1;
        return slot;
    }

    bool Silent(int slot) const {
        return class_[slot] == InstructionClass::LoopBegin || class_[slot] == InstructionClass::LoopEnd;
    }

    void Reach(int frame, int slot) {
        SlotSet& reached = reached_[frame];
        if (reached.test(static_cast<std::size_t>(slot)))
            return;
        reached.set(static_cast<std::size_t>(slot));
        work_.push_back({frame, slot});
    }

    void Follow(int frame, int from, FlowExit exit, std::uint8_t link) {
        const int target = Target(link);
        if (target >= 0) {
            Reach(frame, target);
            return;
        }
        const std::size_t bit = static_cast<std::size_t>(from);
        (exit == FlowExit::Next ? openNext_ : exit == FlowExit::Yes ? openYes_ : openNo_).set(bit);
    }

    // The loop `frame` opened, closed at a loop end: the run goes on past
    // that loop end wherever the loop was opened.
    void Close(int frame, int loopEnd) {
        ForEachSlot(callers_[frame], [&](int caller) { Follow(caller, loopEnd, FlowExit::Next, code_[loopEnd][1]); });
    }

    void Process(int frame, int slot) {
        const Instruction& in = code_[slot];
        switch (class_[slot]) {
        case InstructionClass::Start:
            Follow(frame, slot, FlowExit::Next, in[2]);
            break;
        case InstructionClass::End:
            endReached_ = true;
            break;
        case InstructionClass::Motor:
            Follow(frame, slot, FlowExit::Next, in[1]);
            break;
        case InstructionClass::Sensor:
            Follow(frame, slot, FlowExit::Yes, in[2]);
            Follow(frame, slot, FlowExit::No, in[3]);
            break;
        case InstructionClass::LoopBegin:
            callers_[slot].set(static_cast<std::size_t>(frame));
            if (!opened_.test(static_cast<std::size_t>(slot))) {
                opened_.set(static_cast<std::size_t>(slot));
                Follow(slot, slot, FlowExit::Next, in[1]); // into the body, the loop open
            }
            ForEachSlot(pops_[slot], [&](int loopEnd) { Follow(frame, loopEnd, FlowExit::Next, code_[loopEnd][1]); });
            break;
        case InstructionClass::LoopEnd:
            if (frame == kTopLevel) {
                // No loop open: the robot goes straight on.
                outside_.set(static_cast<std::size_t>(slot));
                Follow(frame, slot, FlowExit::Next, in[1]);
            } else if (!pops_[frame].test(static_cast<std::size_t>(slot))) {
                // Back to the body's first symbol (already followed), or,
                // its passes over, on past the loop end.
                pops_[frame].set(static_cast<std::size_t>(slot));
                Close(frame, slot);
            }
            break;
        case InstructionClass::Unknown:
            unknown_.set(static_cast<std::size_t>(slot));
            break;
        }
    }

    // The frames followed: the top level and every loop opened.
    template <class Visit> void ForEachFrame(Visit&& visit) const {
        visit(kTopLevel);
        ForEachSlot(opened_, visit);
    }

    // Where a run goes from a slot within one frame; a loop begin leads past
    // each loop end that closes its loop (by `closers`). A loop end inside a
    // loop only goes back to the body's start, which it can do just as many
    // times as the count says, so it leads nowhere that could go on for ever.
    Edges EdgesOf(int frame, const Edges& closers, bool silentOnly) const {
        Edges edges{};
        ForEachSlot(reached_[frame], [&](int s) {
            if (silentOnly && !Silent(s))
                return;
            auto add = [&](std::uint8_t link) {
                const int t = Target(link);
                if (t >= 0 && (!silentOnly || Silent(t)))
                    edges[s].set(static_cast<std::size_t>(t));
            };
            const Instruction& in = code_[s];
            switch (class_[s]) {
            case InstructionClass::Start:
                add(in[2]);
                break;
            case InstructionClass::Motor:
                add(in[1]);
                break;
            case InstructionClass::Sensor:
                add(in[2]);
                add(in[3]);
                break;
            case InstructionClass::LoopBegin:
                ForEachSlot(closers[s], [&](int loopEnd) { add(code_[loopEnd][1]); });
                break;
            case InstructionClass::LoopEnd:
                if (frame == kTopLevel)
                    add(in[1]);
                break;
            case InstructionClass::End:
            case InstructionClass::Unknown:
                break;
            }
        });
        return edges;
    }

    // For every loop, the loop ends that close it by a way from its body's
    // start that passes loop begins and loop ends only.
    Edges SilentClosers() const {
        Edges closers{};
        bool changed = true;
        while (changed) {
            changed = false;
            ForEachSlot(opened_, [&](int loop) {
                const int entry = Target(code_[loop][1]);
                if (entry < 0 || !Silent(entry))
                    return;
                SlotSet seen;
                std::vector<int> stack{entry};
                seen.set(static_cast<std::size_t>(entry));
                while (!stack.empty()) {
                    const int s = stack.back();
                    stack.pop_back();
                    if (class_[s] == InstructionClass::LoopEnd) {
                        if (!closers[loop].test(static_cast<std::size_t>(s))) {
                            closers[loop].set(static_cast<std::size_t>(s));
                            changed = true;
                        }
                        continue;
                    }
                    ForEachSlot(closers[s], [&](int loopEnd) {
                        const int t = Target(code_[loopEnd][1]);
                        if (t >= 0 && Silent(t) && !seen.test(static_cast<std::size_t>(t))) {
                            seen.set(static_cast<std::size_t>(t));
                            stack.push_back(t);
                        }
                    });
                }
            });
        }
        return closers;
    }

    std::vector<std::vector<int>> IdleCycles() const {
        const Edges closers = SilentClosers();
        std::set<std::vector<int>> cycles;
        ForEachFrame([&](int frame) {
            SlotSet silent;
            ForEachSlot(reached_[frame], [&](int s) {
                if (Silent(s))
                    silent.set(static_cast<std::size_t>(s));
            });
            if (silent.none())
                return;
            const Edges edges = EdgesOf(frame, closers, true);
            for (std::vector<int>& cycle : CycleFinder(silent, edges).Cycles())
                cycles.insert(std::move(cycle));
        });
        return {cycles.begin(), cycles.end()};
    }

    bool AnyWayRound() const {
        bool found = false;
        ForEachFrame([&](int frame) {
            if (!found)
                found = !CycleFinder(reached_[frame], EdgesOf(frame, pops_, false)).Cycles().empty();
        });
        return found;
    }

    std::array<Instruction, kSlots> code_{};
    std::array<InstructionClass, kSlots> class_{};
    std::array<bool, kSlots> empty_{};

    // By frame: the top level, or the slot of the loop begin whose body it is.
    Edges reached_{}; // slots come to with that loop the last one open
    Edges pops_{};    // loop ends that close that loop
    Edges callers_{}; // frames the loop was opened from
    SlotSet opened_;  // loops opened
    std::vector<std::pair<int, int>> work_; // (frame, slot) still to follow

    bool endReached_ = false;
    SlotSet openNext_, openYes_, openNo_;
    SlotSet outside_;
    SlotSet unknown_;
};

} // namespace

ProgramFlow FollowProgram(const ProgramImage& image) {
    return Follower(image).Run();
}

} // namespace vok::check
