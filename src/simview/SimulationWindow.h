#pragma once
// The simulation window: the chart being edited runs on a field beside the
// editor. The pupil runs, pauses, steps one instruction, goes back to the
// start, chooses the speed, the field, what sits on ports 3 and 4 and the
// robot's settings, and while paused presses a sensor by hand. The window
// tells the editor which slot runs and how the run ended.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "sim/SimulationRun.h"
#include "simview/SimulationHost.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace vok::simview {

class FieldView;
class SensorPlot;

class SimulationWindow : public QWidget {
    Q_OBJECT

public:
    // Ticks a frame runs per tick of real time at each speed; 0 runs to the end at once.
    static constexpr std::array<int, 4> kSpeeds{1, 4, 16, 0};

    SimulationWindow(ISimulationHost& host, QString settingsPath, QWidget* parent = nullptr);
    ~SimulationWindow() override;

    // The chart was edited: the run stops and goes back to the start; the
    // next 実行 builds the edited chart.
    void ChartChanged();
    // The slots marked to stop at, changed while the window is open.
    void SetBreakpointSlots(const std::vector<int>& marked);
    // Chooses a field by built-in name or file path; false, with the reason
    // in the status line, when it cannot be read (the field stays as it was).
    bool ChooseField(const std::string& nameOrPath);

    // One frame's step of a playing run: `ticks` more ticks, for the frame
    // timer and for tests that must not wait on the clock.
    void AdvanceBy(int ticks);

    bool Playing() const { return playing_; }
    const sim::SimulationRun* Run() const { return run_.get(); }
    // Every tick of the current run, for saving its trace (at most the time
    // limit's worth).
    const std::vector<sim::TickRecord>& Trace() const { return trace_; }
    const std::string& FieldName() const { return fieldName_; }
    sim::RobotConfig Config() const;
    // Writes the current run's trace as CSV; false with the reason in the
    // status line.
    bool SaveTraceTo(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void BindKeys();
    void PlaceBesideEditor();
    void StartPlaying();
    void Pause();
    void Step();
    void ResetRun(const char* status);
    bool EnsureRun();
    void OnFrame();
    void Show(const std::vector<sim::TickRecord>& ticks);
    void AfterTicks();
    void ShowRunningSlot(int slot);
    void ShowReadings();
    void UpdateControls();
    void SetStatus(const QString& text);
    void OnFieldChosen(int index);
    void OnHoldToggled();
    void ReleaseHolds();
    void OnSettingChanged();
    void SaveSettings();
    void SaveTrace();
    void ShowField();

    ISimulationHost& host_;
    QString settingsPath_;
    std::shared_ptr<const sim::Field> field_;
    std::string fieldName_;
    std::unique_ptr<sim::SimulationRun> run_;
    std::vector<sim::TickRecord> trace_;
    std::vector<int> breakpoints_;
    bool playing_ = false;
    int shownSlot_ = 0;
    double tickCarry_ = 0; // the part of a tick the last frame's time was short of
    QTimer frameTimer_;
    QElapsedTimer clock_;

    QPushButton* runButton_ = nullptr;
    QPushButton* pauseButton_ = nullptr;
    QPushButton* stepButton_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QPushButton* saveTraceButton_ = nullptr;
    QComboBox* speed_ = nullptr;
    QComboBox* fieldChoice_ = nullptr;
    QComboBox* port3_ = nullptr;
    QComboBox* port4_ = nullptr;
    QSpinBox* trim_ = nullptr;
    QComboBox* battery_ = nullptr;
    QComboBox* motor_ = nullptr;
    std::array<QLabel*, 6> readings_{};
    std::array<QCheckBox*, 6> holds_{};
    QLabel* status_ = nullptr;
    FieldView* fieldView_ = nullptr;
    SensorPlot* plot_ = nullptr;
};

} // namespace vok::simview
