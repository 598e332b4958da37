/*
 * Connects the editor to the simulation window. It opens one window lazily and builds the program
 * from the chart under the chart's lock. It also turns the robot page's values into the simulated
 * robot's setup and maps program slots back to chart symbols for highlighting. symbolOfSlot_ is
 * rebuilt on each BuildProgram and read by ShowRunningSlot and RunEnded. Chart changes clear the
 * highlight, and breakpoint edits are pushed to an open window as slot lists.
 */
#include "app/SimulationCommand.h"

#include "app/ShellTexts.h"

#include <mutex>

#include "codegen/PortSensors.h"
#include "codegen/TNKProgramManager.h"
#include "document/EditorContext.h"
#include "editor/WorkArea.h"
#include "model/FlowObjects.h"
#include "model/QEVAAddrGenerator.h"
#include "robot/RobotPageValues.h"
#include "simview/SimulationWindow.h"

namespace vok {

SimulationCommand::SimulationCommand(SimulationPanes panes, QObject* parent)
    : QObject(parent), panes_(std::move(panes)) {
    // The destructor removes this observer again.
    panes_.context.AddObserver(this);
    connect(&panes_.workArea, &CDlgWorkArea::breakpointsChanged, this, [this] {
        if (window_)
            window_->SetBreakpointSlots(BreakpointSlots());
    });
}

SimulationCommand::~SimulationCommand() {
    panes_.context.RemoveObserver(this);
    // Deleting a null pointer does nothing, so this also covers the case where no window was ever
    // opened.
    delete window_.data();
}

void SimulationCommand::Open() {
    if (!window_) {
        window_ = new simview::SimulationWindow(*this, panes_.settingsFile, panes_.parent);
        // Closing only hides the window, so a later Open shows the same window with its state.
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

simview::SimulationProgram SimulationCommand::BuildProgram() {
    simview::SimulationProgram program;
    const CFlowObjectManager& chart = panes_.context.Chart();
    {
        // One build from one state of the chart: the image, the port
        // sensors and the symbol of every slot.
        std::lock_guard guard(chart.Lock());
        // BuildProgramImage may lower fit from Fits. A problem text is stored only when
        // ProgramFitText gives one.
        ProgramFit fit = ProgramFit::Fits;
        program.image = BuildProgramImage(chart, fit);
        if (const char* why = ProgramFitText(fit))
            program.problem = why;
        const ChartPortSensors ports = PortSensorsOf(chart);
        program.port3 = ports.port3;
        program.port4 = ports.port4;
        // Cleared here so that slots from the previous build never map to symbols again.
        symbolOfSlot_.clear();
        const QEVAAddrGenerator& addresses = chart.Services().addresses;
        chart.ForEachObject([&](const IFLOWOBJECT& object) {
            // Id 0 is skipped; SymbolOfSlot uses 0 to mean a slot with no symbol.
            if (object.Deleted() || object.IsLine() || object.Id() == 0)
                return;
            // As the program is laid out: a later symbol at the same
            // address takes its slot.
            const std::optional<int> address = addresses.find(object.Id());
            // Addresses above HIGHEST_PROGRAM_ADDRESS get no slot and can never be highlighted.
            if (address && *address <= isa::HIGHEST_PROGRAM_ADDRESS)
                symbolOfSlot_[isa::SlotOfAddress(*address)] = object.Id();
        });
    }
    // BreakpointSlots locks the chart itself, so it is called after the guard's scope has ended.
    program.breakpointSlots = BreakpointSlots();
    return program;
}

sim::RobotConfig SimulationCommand::RobotSettings() {
    sim::RobotConfig config;
    config.trim = panes_.robotValues.trimPosition;
    // Battery item 1 means rechargeable and any other item dry. For the motor, item 1 means B, 2
    // means C, and anything else, such as -1, means A.
    config.battery = panes_.robotValues.batteryItem == 1 ? sim::Battery::Rechargeable : sim::Battery::Dry;
    switch (panes_.robotValues.motorItem) {
    case 1:
        config.motor = sim::MotorType::B;
        break;
    case 2:
        config.motor = sim::MotorType::C;
        break;
    default:
        config.motor = sim::MotorType::A;
        break;
    }
    return config;
}

void SimulationCommand::ShowRunningSlot(int slot) {
    // A slot with no symbol passes 0 to the work area.
    panes_.workArea.SetRunningSymbol(SymbolOfSlot(slot));
}

void SimulationCommand::RunEnded(const std::string& text, int slot) {
    // A slot of 0 leaves the running symbol as it is.
    if (slot != 0)
        panes_.workArea.SetRunningSymbol(SymbolOfSlot(slot));
    // The window's own words fill the %s of kSimulationEnded.
    panes_.context.Log().AddLine(FormatText(texts::kSimulationEnded, text));
}

void SimulationCommand::OnChartChanged() {
    if (!window_)
        return;
    // With no window open nothing happens; otherwise the highlight is cleared before the window is
    // told.
    panes_.workArea.SetRunningSymbol(0);
    window_->ChartChanged();
}

std::vector<int> SimulationCommand::BreakpointSlots() const {
    std::vector<int> marked;
    const CFlowObjectManager& chart = panes_.context.Chart();
    std::lock_guard guard(chart.Lock());
    const QEVAAddrGenerator& addresses = chart.Services().addresses;
    // Breakpoints use the same address-to-slot rule as symbolOfSlot_. Marks on symbols without a
    // program address are dropped, and two marks sharing a slot give that slot twice.
    for (ObjectId id : panes_.workArea.Breakpoints()) {
        const std::optional<int> address = addresses.find(id);
        if (address && *address <= isa::HIGHEST_PROGRAM_ADDRESS)
            marked.push_back(isa::SlotOfAddress(*address));
    }
    return marked;
}

ObjectId SimulationCommand::SymbolOfSlot(int slot) const {
    const auto found = symbolOfSlot_.find(slot);
    // 0 when the last build gave this slot no symbol.
    return found == symbolOfSlot_.end() ? 0 : found->second;
}

} // namespace vok
