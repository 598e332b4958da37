#pragma once
// The simulation window beside the editor: opened from the tools menu or
// with F5, one per editor. Its runs work on the chart being edited: the
// program image is built under the chart's lock once as a run starts, the
// symbol whose instruction runs is lit in the work area, the work area's
// breakpoints become the slots the run stops at, how a run ended is also
// written in the message area, and any change of the chart stops the run
// and takes it back to the start.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>

#include "document/ContextObserver.h"
#include "model/FlowTypes.h"
#include "simview/SimulationHost.h"
#include "simview/SimulationWindow.h"

class QWidget;

namespace vok {

class CDlgWorkArea;
class CEditorContext;
struct RobotPageValues;

struct SimulationPanes {
    CEditorContext& context;
    CDlgWorkArea& workArea;
    RobotPageValues& robotValues; // the robot settings page's trim, battery and motor
    QWidget* parent;              // the main window
    QString settingsFile;         // where the window keeps its place, size and field
};

class SimulationCommand : public QObject, public simview::ISimulationHost, public IContextObserver {
    Q_OBJECT

public:
    explicit SimulationCommand(SimulationPanes panes, QObject* parent = nullptr);
    ~SimulationCommand() override;

    // Shows the window, made on first use, and brings it to the front.
    void Open();
    // The window once it was opened, else null.
    simview::SimulationWindow* Window() const { return window_; }

    // --- ISimulationHost ------------------------------------------------------------------
    simview::SimulationProgram BuildProgram() override;
    sim::RobotConfig RobotSettings() override;
    void ShowRunningSlot(int slot) override;
    void RunEnded(const std::string& text, int slot) override;

    // --- IContextObserver -----------------------------------------------------------------
    void OnChartChanged() override;

private:
    std::vector<int> BreakpointSlots() const;
    ObjectId SymbolOfSlot(int slot) const;

    SimulationPanes panes_;
    QPointer<simview::SimulationWindow> window_;
    // The symbol at each slot of the program the run works on, made with it.
    std::map<int, ObjectId> symbolOfSlot_;
};

} // namespace vok
