/*
 * Checks a chart before it is sent and returns its findings. ChartChecker first gathers every
 * symbol that is neither deleted nor a line, with its address and program slot; it then builds the
 * program image, follows it with FollowProgram and turns each result given by slot back into the
 * symbol that holds that slot. Motor times and port use are read from the symbols themselves. The
 * findings are sorted at the end, and CheckChart holds the chart's lock for the whole run.
 */
#include "check/ChartCheck.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <optional>

#include "check/CheckTexts.h"
#include "check/ProgramFlow.h"
#include "codegen/TNKProgramManager.h"
#include "instructions/InstructionSet.h"
#include "model/FlowObjectManager.h"
#include "model/QEVAAddrGenerator.h"
#include "model/SymbolDrawing.h"

namespace vok::check {

namespace {

struct Symbol {
    const IFLOWOBJECT* object = nullptr;
    int address = -1; // -1: none
    int slot = -1;    // its slot in the program, -1 when the program does not hold it
};

class ChartChecker {
public:
    explicit ChartChecker(const CFlowObjectManager& chart) : chart_(chart) {}

    // CollectSymbols must come first, since every later step reads symbols_, atSlot_ and start_.
    // The flow is followed only when a start exists. Run moves findings_ out, so one checker gives
    // one run.
    std::vector<Finding> Run() {
        CollectSymbols();
        if (!start_)
            Add(FindingKind::NoStart, Level::Error, nullptr, texts::kNoStart);
        ProgramFit fit = ProgramFit::Fits;
        // BuildProgramImage reports through fit whether the image holds every symbol; a non-null
        // text from ProgramFitText means it does not. The finding names the first symbol without a
        // slot, or the chart as a whole when there is none.
        const ProgramImage image = BuildProgramImage(chart_, fit);
        if (const char* why = ProgramFitText(fit))
            Add(FindingKind::LostSymbols, Level::Error, FirstLostSymbol(), why);
        if (start_)
            CheckFlow(FollowProgram(image));
        CheckMotorTimes();
        CheckPorts();
        // Errors come before warnings, then lower addresses; a symbol without one has -1 and comes
        // first. For example, a warning at address 5 and an error at 12 sort as the error first.
        // Ties keep the order in which they were added, because the sort is stable.
        std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
            if (a.level != b.level)
                return a.level == Level::Error;
            if (a.address != b.address)
                return a.address < b.address;
            if (a.kind != b.kind)
                return a.kind < b.kind;
            return a.connector < b.connector;
        });
        return std::move(findings_);
    }

private:
    void CollectSymbols() {
        const QEVAAddrGenerator& addresses = chart_.Services().addresses;
        chart_.ForEachObject([&](const IFLOWOBJECT& object) {
            if (object.Deleted() || object.IsLine())
                return;
            Symbol symbol{&object};
            // Id 0 is never looked up, so such a symbol keeps address -1.
            const std::optional<int> address = object.Id() != 0 ? addresses.find(object.Id()) : std::nullopt;
            if (address) {
                symbol.address = *address;
                // An address above the program's range keeps its address but gets no slot, so it
                // counts as lost.
                if (*address <= isa::HIGHEST_PROGRAM_ADDRESS) {
                    symbol.slot = isa::SlotOfAddress(*address);
                    // As the program is laid out: a later symbol in the same
                    // slot takes it.
                    atSlot_[static_cast<std::size_t>(symbol.slot)] = symbols_.size();
                }
            }
            // Only the first start in chart order counts.
            if (object.Kind() == KIND_START && !start_)
                start_ = symbols_.size();
            symbols_.push_back(symbol);
        });
    }

    const Symbol* AtSlot(int slot) const {
        const std::size_t index = atSlot_[static_cast<std::size_t>(slot)];
        // atSlot_ starts filled with the largest size_t, which lies past the end of symbols_ and
        // gives nullptr.
        return index < symbols_.size() ? &symbols_[index] : nullptr;
    }

    const Symbol* FirstLostSymbol() const {
        for (const Symbol& s : symbols_)
            if (s.slot < 0)
                return &s;
        return nullptr;
    }

    void Add(FindingKind kind, Level level, const Symbol* symbol, std::string text, int connector = -1) {
        Finding f;
        f.kind = kind;
        f.level = level;
        if (symbol) {
            f.symbol = symbol->object->Id();
            f.address = symbol->address;
            f.label = SymbolLabel(*symbol->object);
        }
        f.connector = connector;
        f.text = std::move(text);
        findings_.push_back(std::move(f));
    }

    // Findings from the flow are warnings, and are dropped when no symbol holds that slot.
    void AddAtSlot(FindingKind kind, int slot, const char* text, int connector = -1) {
        if (const Symbol* symbol = AtSlot(slot))
            Add(kind, Level::Warning, symbol, text, connector);
    }

    void CheckFlow(const ProgramFlow& flow) {
        auto each = [](const SlotSet& set, auto&& visit) {
            for (int s = 0; s < isa::PROGRAM_SLOTS; ++s)
                if (set.test(static_cast<std::size_t>(s)))
                    visit(s);
        };
        each(flow.unknownReached, [&](int s) { AddAtSlot(FindingKind::UnknownInstruction, s, texts::kUnknownInstruction); });
        for (const OpenExit& open : flow.openExits) {
            const char* text = open.exit == FlowExit::Yes  ? texts::kOpenYes
                               : open.exit == FlowExit::No ? texts::kOpenNo
                                                           : texts::kOpenNext;
            AddAtSlot(FindingKind::OpenExit, open.slot, text,
                      open.exit == FlowExit::No ? CONNECTOR_BRANCH : CONNECTOR_NEXT);
        }
        // Only the symbol that owns its slot is judged, so a symbol overtaken by a later one in
        // the same slot is never reported as unreachable.
        for (const Symbol& s : symbols_)
            if (s.slot >= 0 && AtSlot(s.slot) == &s && !flow.reached.test(static_cast<std::size_t>(s.slot)))
                Add(FindingKind::Unreachable, Level::Warning, &s, texts::kUnreachable);
        each(flow.loopEndsOutsideLoops, [&](int s) { AddAtSlot(FindingKind::LoopEndOutsideLoop, s, texts::kLoopEndOutsideLoop); });
        each(flow.loopsWithoutLoopEnd, [&](int s) { AddAtSlot(FindingKind::LoopWithoutLoopEnd, s, texts::kLoopWithoutLoopEnd); });
        // One finding for each way round, at its symbol of the lowest address.
        for (const std::vector<int>& cycle : flow.idleCycles)
            AddAtSlot(FindingKind::IdleCycle, cycle.front(), texts::kIdleCycle);
        // start_ is set here, because CheckFlow runs only when there is a start. A run with
        // neither an end nor a way round can only stop.
        if (!flow.endReached && !flow.endless)
            Add(FindingKind::NoWayToEnd, Level::Warning, &symbols_[*start_], texts::kNoWayToEnd);
    }

    void CheckMotorTimes() {
        for (const Symbol& s : symbols_) {
            const int kind = s.object->Kind();
            // Only kinds numbered from KIND_FWD to KIND_STOP are looked at; the first instruction
            // byte must also read as a motor operation.
            if (kind < KIND_FWD || kind > KIND_STOP)
                continue;
            const CodePair code = s.object->Code();
            const std::array<std::uint8_t, 4> instruction{code.InstructionByte(0), code.InstructionByte(1),
                                                         code.InstructionByte(2), code.InstructionByte(3)};
            if (isa::ClassOf(instruction[0]) == isa::InstructionClass::Motor && isa::MotorTime(instruction) == 0)
                Add(FindingKind::ZeroTime, Level::Warning, &s, texts::kZeroTime);
        }
    }

    // One port takes one sensor: the first symbol, in chart order, that reads
    // a port as the other kind of sensor than the symbols before it.
    void CheckPorts() {
        struct Port {
            int number;
            isa::PortSensor first = isa::PortSensor::None;
            bool reported = false;
        } ports[] = {{isa::SENSOR_PORT_RIGHT}, {isa::SENSOR_PORT_LEFT}};
        for (const Symbol& s : symbols_) {
            const int type = s.object->Settings().typeIndex;
            if (s.object->Kind() != KIND_SENSOR || type < isa::FIRST_SENSOR_TYPE || type > isa::LAST_SENSOR_TYPE)
                continue;
            // The type was checked to lie between FIRST_SENSOR_TYPE and LAST_SENSOR_TYPE, so this
            // index stays inside kTypes.
            const isa::TypeFormat& format = isa::kTypes[static_cast<std::size_t>(type)];
            for (Port& port : ports) {
                if (format.sensorPort != port.number || format.portSensor == isa::PortSensor::None)
                    continue;
                if (port.first == isa::PortSensor::None) {
                    port.first = format.portSensor;
                } else if (format.portSensor != port.first && !port.reported) {
                    char text[256];
                    std::snprintf(text, sizeof text, texts::kPortConflict, port.number);
                    Add(FindingKind::PortConflict, Level::Warning, &s, text);
                    port.reported = true;
                }
            }
        }
    }

    const CFlowObjectManager& chart_;
    std::vector<Symbol> symbols_;
    // The symbol in each program slot, as an index into symbols_ (past its end: none).
    std::array<std::size_t, isa::PROGRAM_SLOTS> atSlot_ = [] {
        std::array<std::size_t, isa::PROGRAM_SLOTS> a;
        a.fill(static_cast<std::size_t>(-1));
        return a;
    }();
    std::optional<std::size_t> start_;
    std::vector<Finding> findings_;
};

} // namespace

std::vector<Finding> CheckChart(const CFlowObjectManager& chart) {
    // One reading of the chart: the transfer worker cannot change it meanwhile
    // (it only reads), and the user-interface thread waits.
    std::lock_guard guard(chart.Lock());
    // A temporary checker, so Run's move of its findings is its only use.
    return ChartChecker(chart).Run();
}

FindingCount CountFindings(const std::vector<Finding>& findings) {
    FindingCount count;
    for (const Finding& f : findings)
        ++(f.level == Level::Error ? count.errors : count.warnings);
    return count;
}

std::string FindingsSummary(const std::vector<Finding>& findings) {
    if (findings.empty())
        return texts::kNoFindings;
    const FindingCount count = CountFindings(findings);
    char text[128];
    std::snprintf(text, sizeof text, texts::kFindingCount, count.errors, count.warnings);
    return text;
}

} // namespace vok::check
