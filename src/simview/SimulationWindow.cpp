/*
 * Drives one simulation run from the window's buttons, keys and frame timer, and keeps the views
 * in step with it. Run, Step and frames go through EnsureRun, which builds the program from the
 * host once per run. AdvanceBy and Step pass their ticks through Show to the trace, field view,
 * plot and reading labels, then through AfterTicks, which turns the run's state into a status and
 * tells the host. ResetRun is the only way back to the start: it drops the run, the trace and the
 * holds, and stands the robot at the field's start. Any change of robot setup or field resets the
 * run; the field and the window's place are saved through SimulationSettings.
 */
#include "simview/SimulationWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHideEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSaveFile>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "sim/FieldFile.h"
#include "sim/RobotModel.h"
#include "sim/Trace.h"
#include "simview/FieldView.h"
#include "simview/SensorPlot.h"
#include "simview/SimViewTexts.h"
#include "simview/SimulationSettings.h"
#include "widgets/FileDialogDates.h"

namespace vok::simview {

namespace {

constexpr int kFrameMs = 16; // about 60 frames a second
// A frame that comes late (the machine was busy) runs at most this much of
// the run's time, so the window never freezes catching up.
constexpr qint64 kLongestFrameMs = 250;
// The field shown when none was chosen before, or the one chosen no longer
// reads: the plain floor, which always does.
constexpr const char* kDefaultField = "empty";

// The six sensors in port order, by the names the hold toggles and reading
// labels are found by.
constexpr const char* kSensorKeys[6] = {"touchRight", "touchLeft", "port3", "port4", "irReceiver", "light"};

// Gives a reference into r, so a sensor can be read or set by its port index 0 ... 5, in the same
// order as kSensorKeys and texts::kSensorNames; the index must lie in that range.
bool& SensorFlag(sim::SensorReadings& r, int index) {
    bool* flags[] = {&r.touchRight, &r.touchLeft, &r.port3, &r.port4, &r.irReceiver, &r.light};
    return *flags[index];
}

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// A built-in field's name shows as its window text; any other name, such as a file's path, shows
// as it stands.
QString ShownFieldName(const std::string& name) {
    for (const texts::BuiltinFieldName& field : texts::kBuiltinFieldNames)
        if (name == field.name)
            return Text(field.shown);
    return QString::fromStdString(name);
}

// printf-style formatting into a 512-byte buffer; snprintf truncates any longer result to 511
// bytes.
template <typename... Args>
QString Format(const char* format, Args... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return QString::fromUtf8(text);
}

// The box carries the given object name and one item per text, in order, so an item's index is
// what Config and the constructor map to a setting.
QComboBox* Choice(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const char* item : items)
        box->addItem(Text(item));
    return box;
}

// Maps to the port choices' items: 1 for infrared, and 0 for both Line and None, so a config
// saying None shows as the line item.
int PortIndex(isa::PortSensor sensor) {
    return sensor == isa::PortSensor::Infrared ? 1 : 0;
}

} // namespace

SimulationWindow::SimulationWindow(ISimulationHost& host, QString settingsPath, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host), settingsPath_(std::move(settingsPath)) {
    setWindowTitle(Text(texts::kWindowTitle));
    BuildControls();

    // The robot's settings fill the controls before any signal is connected, so none of these sets
    // reaches OnSettingChanged; trim is clamped to the spin box's range first.
    const sim::RobotConfig robot = host_.RobotSettings();
    trim_->setValue(std::clamp(robot.trim, sim::model::TRIM_MIN, sim::model::TRIM_MAX));
    battery_->setCurrentIndex(robot.battery == sim::Battery::Rechargeable ? 1 : 0);
    motor_->setCurrentIndex(robot.motor == sim::MotorType::B ? 1 : robot.motor == sim::MotorType::C ? 2 : 0);
    port3_->setCurrentIndex(PortIndex(robot.port3));
    port4_->setCurrentIndex(PortIndex(robot.port4));

    // A geometry saved in an earlier session wins; without one the window places itself beside the
    // editor.
    const SimulationSettings saved = ReadSimulationSettings(settingsPath_);
    if (saved.geometry.isValid())
        setGeometry(saved.geometry);
    else
        PlaceBesideEditor();
    // A saved field that no longer reads (a file moved away) says why and
    // the plain floor stands in; the saved choice is only replaced when the
    // pupil chooses another.
    const bool savedFieldReads = !saved.field.empty() && ChooseField(saved.field);
    // A failed ChooseField has already set the status to why the field cannot be read; that text
    // is restored after the default loads. When nothing was saved, the status is still empty, so
    // the empty text comes back.
    if (!savedFieldReads) {
        const QString why = status_->text();
        ChooseField(kDefaultField);
        SetStatus(why);
    }

    // PreciseTimer keeps frames near 16 ms apart; OnFrame still measures the real elapsed time, so
    // late frames do not slow the run.
    frameTimer_.setTimerType(Qt::PreciseTimer);
    frameTimer_.setInterval(kFrameMs);
    connect(&frameTimer_, &QTimer::timeout, this, &SimulationWindow::OnFrame);

    connect(runButton_, &QPushButton::clicked, this, &SimulationWindow::StartPlaying);
    connect(pauseButton_, &QPushButton::clicked, this, &SimulationWindow::Pause);
    connect(stepButton_, &QPushButton::clicked, this, &SimulationWindow::Step);
    connect(resetButton_, &QPushButton::clicked, this, [this] { ResetRun(texts::kBackToStart); });
    connect(saveTraceButton_, &QPushButton::clicked, this, &SimulationWindow::SaveTrace);
    BindKeys();
    // activated comes only from the pupil's own choice, not from ShowField refilling the box.
    connect(fieldChoice_, &QComboBox::activated, this, &SimulationWindow::OnFieldChosen);
    // Every change of the robot's setup resets the run, because the run was built with the old
    // Config.
    for (QComboBox* box : {port3_, port4_, battery_, motor_})
        connect(box, &QComboBox::currentIndexChanged, this, &SimulationWindow::OnSettingChanged);
    connect(trim_, &QSpinBox::valueChanged, this, &SimulationWindow::OnSettingChanged);
    for (QCheckBox* hold : holds_)
        connect(hold, &QCheckBox::toggled, this, &SimulationWindow::OnHoldToggled);
    UpdateControls();
}

// A window still visible here has not had its hideEvent, which otherwise does the saving, so it
// saves now.
SimulationWindow::~SimulationWindow() {
    if (isVisible())
        SaveSettings();
}

// The window's first place, before it was ever moved: right of the editor
// when the screen has room there, else left of it, else where it is.
void SimulationWindow::PlaceBesideEditor() {
    // The editor is the parent's top-level window; with no parent or no screen, the window stays
    // wherever Qt put it.
    QWidget* editor = parentWidget() ? parentWidget()->window() : nullptr;
    if (!editor)
        return;
    const QScreen* screen = editor->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect beside = editor->frameGeometry();
    // Worked case: editor frame right edge 1200, hint width 700, room right 1919; 1200 + 8 + 700 =
    // 1908 ≤ 1919, so the window moves to x 1208 at the editor's top, kept below the room's top.
    const QSize size = sizeHint().boundedTo(room.size());
    constexpr int kGap = 8;
    if (beside.right() + kGap + size.width() <= room.right())
        move(beside.right() + kGap, std::max(room.top(), beside.top()));
    else if (beside.left() - kGap - size.width() >= room.left())
        move(beside.left() - kGap - size.width(), std::max(room.top(), beside.top()));
}

// Keys for what the pupil does most, said in the buttons' tips: F5 runs,
// F6 pauses, F7 steps, Ctrl+1 to Ctrl+4 choose the speed, Escape closes.
void SimulationWindow::BindKeys() {
    // Each shortcut is a child of the window, so it acts only while this window is active and goes
    // with it.
    auto bind = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    // A key clicks its button only when the button is enabled, so F5 while playing does nothing,
    // just as the disabled button would.
    auto press = [](QPushButton* button) {
        return [button] {
            if (button->isEnabled())
                button->click();
        };
    };
    bind(QKeySequence(Qt::Key_F5), press(runButton_));
    bind(QKeySequence(Qt::Key_F6), press(pauseButton_));
    bind(QKeySequence(Qt::Key_F7), press(stepButton_));
    // Ctrl+1 picks speed item 0, and so on for each item; with the four items that is Ctrl+1 to
    // Ctrl+4.
    for (int i = 0; i < speed_->count(); ++i)
        bind(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)), [this, i] { speed_->setCurrentIndex(i); });
    bind(QKeySequence(Qt::Key_Escape), [this] { close(); });
    runButton_->setToolTip(Text(texts::kRunKey));
    pauseButton_->setToolTip(Text(texts::kPauseKey));
    stepButton_->setToolTip(Text(texts::kStepKey));
    speed_->setToolTip(Text(texts::kSpeedKeys));
}

// Every control is created as a child of the window and given an object name, by which findChild
// can look it up.
void SimulationWindow::BuildControls() {
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(Text(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    runButton_ = button("run", texts::kRun);
    pauseButton_ = button("pause", texts::kPause);
    stepButton_ = button("step", texts::kStep);
    resetButton_ = button("reset", texts::kReset);
    saveTraceButton_ = button("saveTrace", texts::kSaveTrace);

    // Item order matters: the index selects the kSpeeds entry that OnFrame and StartPlaying read,
    // and Ctrl+1 onwards follow it.
    speed_ = Choice(this, "speed", {"×1", "×4", "×16", texts::kSpeedFastest});
    fieldChoice_ = new QComboBox(this);
    fieldChoice_->setObjectName(QStringLiteral("field"));
    // Index 0 is line and 1 is infrared, as PortIndex and Config read them.
    port3_ = Choice(this, "port3", {texts::kLineSensor, texts::kInfraredSensor});
    port4_ = Choice(this, "port4", {texts::kLineSensor, texts::kInfraredSensor});
    trim_ = new QSpinBox(this);
    trim_->setObjectName(QStringLiteral("trim"));
    trim_->setRange(sim::model::TRIM_MIN, sim::model::TRIM_MAX);
    battery_ = Choice(this, "battery", {texts::kDryCell, texts::kRechargeable});
    motor_ = Choice(this, "motor", {texts::kMotorA, texts::kMotorB, texts::kMotorC});

    fieldView_ = new FieldView(this);
    fieldView_->setObjectName(QStringLiteral("field_view"));
    plot_ = new SensorPlot(this);
    plot_->setObjectName(QStringLiteral("sensor_plot"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {runButton_, pauseButton_, stepButton_, resetButton_})
        buttons->addWidget(b);

    auto* setup = new QFormLayout;
    setup->addRow(Text(texts::kSpeed), speed_);
    setup->addRow(Text(texts::kField), fieldChoice_);
    setup->addRow(Text(texts::kPort3), port3_);
    setup->addRow(Text(texts::kPort4), port4_);
    setup->addRow(Text(texts::kTrim), trim_);
    setup->addRow(Text(texts::kBattery), battery_);
    setup->addRow(Text(texts::kMotor), motor_);

    auto* sensors = new QGroupBox(Text(texts::kSensors), this);
    auto* sensorGrid = new QGridLayout(sensors);
    // Grid row i is sensor i in port order: its reading label and its hold toggle, named after
    // kSensorKeys[i].
    for (int i = 0; i < 6; ++i) {
        readings_[static_cast<std::size_t>(i)] = new QLabel(sensors);
        readings_[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("reading_") + QLatin1String(kSensorKeys[i]));
        auto* hold = new QCheckBox(Text(texts::kHoldByHand), sensors);
        hold->setObjectName(QStringLiteral("hold_") + QLatin1String(kSensorKeys[i]));
        holds_[static_cast<std::size_t>(i)] = hold;
        sensorGrid->addWidget(readings_[static_cast<std::size_t>(i)], i, 0);
        sensorGrid->addWidget(hold, i, 1);
    }

    auto* side = new QVBoxLayout;
    side->addLayout(buttons);
    side->addLayout(setup);
    side->addWidget(sensors);
    side->addWidget(saveTraceButton_);
    side->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(fieldView_, 1);
    top->addLayout(side);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(plot_);
    all->addWidget(status_);
}

// The inverse of the constructor's mapping: any index other than those tested falls to the first
// value (Dry, A, Line), so ports here are never None.
sim::RobotConfig SimulationWindow::Config() const {
    sim::RobotConfig config;
    config.trim = trim_->value();
    config.battery = battery_->currentIndex() == 1 ? sim::Battery::Rechargeable : sim::Battery::Dry;
    config.motor = motor_->currentIndex() == 1   ? sim::MotorType::B
                   : motor_->currentIndex() == 2 ? sim::MotorType::C
                                                 : sim::MotorType::A;
    config.port3 = port3_->currentIndex() == 1 ? isa::PortSensor::Infrared : isa::PortSensor::Line;
    config.port4 = port4_->currentIndex() == 1 ? isa::PortSensor::Infrared : isa::PortSensor::Line;
    return config;
}

void SimulationWindow::SetStatus(const QString& text) {
    status_->setText(text);
}

// On success the field, its name and the view change together, and the run resets because it was
// made on the old field. On failure field_ and fieldName_ stay as they were.
bool SimulationWindow::ChooseField(const std::string& nameOrPath) {
    const sim::FieldRead read = sim::LoadField(nameOrPath);
    if (!read.ok) {
        SetStatus(Format(texts::kFieldUnreadable, nameOrPath.c_str(), read.problem.c_str()));
        ShowField(); // the choice goes back to the field shown
        return false;
    }
    // Copied into a new shared const field, which EnsureRun passes to each run it makes.
    field_ = std::make_shared<const sim::Field>(read.field);
    fieldName_ = nameOrPath;
    fieldView_->SetField(*field_);
    ResetRun(nullptr);
    ShowField();
    return true;
}

// The field choice: the built-ins, the file shown when it is one, and the
// way to choose a file.
void SimulationWindow::ShowField() {
    // Clearing and refilling emit no signals, so the rebuild counts as no change.
    const QSignalBlocker block(fieldChoice_);
    fieldChoice_->clear();
    for (const std::string& name : sim::BuiltinFieldNames())
        fieldChoice_->addItem(ShownFieldName(name), QString::fromStdString(name));
    if (!fieldName_.empty() && !sim::IsBuiltinField(fieldName_)) {
        const QString path = QString::fromStdString(fieldName_);
        fieldChoice_->addItem(QFileInfo(path).fileName(), path);
    }
    // This last item has no data; OnFieldChosen recognizes it by its invalid QVariant.
    fieldChoice_->addItem(Text(texts::kFieldFromFile));
    // findData gives -1 when no item holds the name (for example before any field was chosen);
    // that is raised to 0, the first built-in.
    fieldChoice_->setCurrentIndex(std::max(0, fieldChoice_->findData(QString::fromStdString(fieldName_))));
}

void SimulationWindow::OnFieldChosen(int index) {
    const QVariant item = fieldChoice_->itemData(index);
    std::string chosen = item.toString().toStdString();
    if (!item.isValid()) {
        const QString path =
            ChooseFileToOpen(this, Text(texts::kFieldFileTitle), Text(texts::kFieldFileFilter));
        // A cancelled dialog puts the box back on the field shown, since it now shows the file
        // item.
        if (path.isEmpty()) {
            ShowField();
            return;
        }
        chosen = path.toStdString();
    }
    // Choosing the field already shown does nothing, so its run is kept; a choice is saved only
    // when its field reads.
    if (chosen != fieldName_ && ChooseField(chosen))
        SaveSettings();
}

// The run is dropped before the holds are released, so ReleaseHolds has no run to tell. A null
// status leaves the status text as it is.
void SimulationWindow::ResetRun(const char* status) {
    playing_ = false;
    frameTimer_.stop();
    run_.reset();
    trace_.clear();
    tickCarry_ = 0;
    ReleaseHolds();
    if (field_) {
        // The way begins where the robot stands.
        fieldView_->ClearPath();
        // The way starts with the start pose alone, and the robot is drawn there with no sensor
        // lit.
        fieldView_->ExtendPath({field_->start});
        fieldView_->SetRobot(RobotState{field_->start, sim::SensorReadings{}, Config()});
    }
    plot_->Clear();
    // Tells the host that no slot runs, but only if one was shown.
    ShowRunningSlot(0);
    ShowReadings();
    UpdateControls();
    if (status)
        SetStatus(Text(status));
}

void SimulationWindow::ChartChanged() {
    // The run's program came from the old chart, so the run goes back to the start and the status
    // says why.
    ResetRun(texts::kChartChanged);
}

// Kept for the next run and handed to the present run at once; EnsureRun later replaces the list
// with the chart's own marks.
void SimulationWindow::SetBreakpointSlots(const std::vector<int>& marked) {
    breakpoints_ = marked;
    if (run_)
        run_->SetBreakpoints(breakpoints_);
}

void SimulationWindow::OnSettingChanged() {
    // Always resets; the status says "back to start" only when there was a run to lose.
    ResetRun(run_ ? texts::kBackToStart : nullptr);
}

// Returns true once a run is ready to tick: the present one if it has not finished, otherwise a
// fresh one built from the host's program. A finished run resets first, so the trace, path and
// plot start anew.
bool SimulationWindow::EnsureRun() {
    if (run_ && !run_->Finished())
        return true;
    if (run_)
        ResetRun(nullptr); // the last run ended: this one starts afresh
    const SimulationProgram program = host_.BuildProgram();
    // With a problem no run is made, and run_ stays null, so the callers return without ticking.
    if (!program.problem.empty()) {
        SetStatus(Format(texts::kCannotRun, program.problem.c_str()));
        return false;
    }
    {
        // The chart says what sits on its ports; that is no change of the
        // pupil's, so the run is not reset for it.
        const QSignalBlocker block3(port3_);
        const QSignalBlocker block4(port4_);
        // A port that no symbol reads (None) keeps the pupil's choice.
        if (program.port3 != isa::PortSensor::None)
            port3_->setCurrentIndex(PortIndex(program.port3));
        if (program.port4 != isa::PortSensor::None)
            port4_->setCurrentIndex(PortIndex(program.port4));
    }
    breakpoints_ = program.breakpointSlots;
    run_ = std::make_unique<sim::SimulationRun>(program.image, Config(), field_);
    run_->SetBreakpoints(breakpoints_);
    // Toggles ticked before the run existed reach it now, as the run's first held readings.
    sim::SensorReadings held;
    for (int i = 0; i < 6; ++i)
        SensorFlag(held, i) = holds_[static_cast<std::size_t>(i)]->isChecked();
    run_->HoldSensors(held);
    fieldView_->SetRobot(RobotState{run_->CurrentPose(), sim::SensorReadings{}, Config()});
    return true;
}

void SimulationWindow::StartPlaying() {
    if (playing_ || !EnsureRun())
        return;
    // The hand lets go as the robot runs on: the toggles cannot be reached
    // while it runs.
    ReleaseHolds();
    playing_ = true;
    SetStatus(Text(texts::kRunning));
    UpdateControls();
    // A speed of 0 runs up to MaxTicks ticks within this call, with no timer.
    if (kSpeeds[static_cast<std::size_t>(speed_->currentIndex())] == 0) {
        AdvanceBy(run_->MaxTicks());
        return;
    }
    // The carry is cleared and the clock restarted, so the first frame counts from now and not
    // from before a pause.
    tickCarry_ = 0;
    clock_.start();
    frameTimer_.start();
}

void SimulationWindow::Pause() {
    if (!playing_)
        return;
    playing_ = false;
    frameTimer_.stop();
    SetStatus(Text(texts::kPaused));
    UpdateControls();
}

void SimulationWindow::Step() {
    if (playing_ || !EnsureRun())
        return;
    // Runs one instruction's ticks, which are then shown like a frame's.
    const std::vector<sim::TickRecord> ticks = run_->StepInstruction();
    Show(ticks);
    if (run_->GetState() == sim::SimulationRun::State::Paused)
        SetStatus(Text(texts::kPaused));
    AfterTicks();
}

void SimulationWindow::OnFrame() {
    if (!playing_ || !run_) {
        frameTimer_.stop();
        return;
    }
    // Read on every frame, so a speed chosen while playing takes effect from the next frame.
    const int speed = kSpeeds[static_cast<std::size_t>(speed_->currentIndex())];
    if (speed == 0) {
        AdvanceBy(run_->MaxTicks());
        return;
    }
    // Elapsed time is capped at 250 ms. Worked case, with a TICK_MS of 10, speed 4 and a 16 ms
    // frame: 0 + 16 / 10 × 4 = 6.4, so 6 ticks run and 0.4 carries into the next frame.
    const qint64 elapsed = std::min(clock_.restart(), kLongestFrameMs);
    const double ticks = tickCarry_ + static_cast<double>(elapsed) / sim::model::TICK_MS * speed;
    const int whole = static_cast<int>(ticks);
    tickCarry_ = ticks - whole;
    if (whole > 0)
        AdvanceBy(whole);
}

void SimulationWindow::AdvanceBy(int ticks) {
    if (!playing_ || !run_ || run_->Finished())
        return;
    std::vector<sim::TickRecord> ran;
    // The reservation is clamped to 0 ... MaxTicks, so a negative or oversized request reserves no
    // more than a whole run.
    ran.reserve(static_cast<std::size_t>(std::clamp(ticks, 0, run_->MaxTicks())));
    run_->RunTicks(ticks, [&ran](const sim::TickRecord& t) { ran.push_back(t); });
    Show(ran);
    AfterTicks();
}

// Every tick goes into trace_, which feeds the CSV, and every pose onto the path. The plot gets
// all the ticks but keeps only the last PLOT_TICKS. The robot is drawn at the run's current pose,
// with the last tick's sensors lighting its spots.
void SimulationWindow::Show(const std::vector<sim::TickRecord>& ticks) {
    if (ticks.empty() || !run_)
        return;
    trace_.insert(trace_.end(), ticks.begin(), ticks.end());
    std::vector<sim::Pose> poses;
    poses.reserve(ticks.size());
    for (const sim::TickRecord& t : ticks)
        poses.push_back(t.pose);
    fieldView_->ExtendPath(poses);
    fieldView_->SetRobot(RobotState{run_->CurrentPose(), ticks.back().sensors, Config()});
    plot_->Append(ticks);
    ShowReadings();
}

void SimulationWindow::AfterTicks() {
    if (!run_)
        return;
    // Told before the state is looked at, so the host sees the final slot even when the run has
    // just finished.
    ShowRunningSlot(run_->CurrentSlot());
    switch (run_->GetState()) {
    case sim::SimulationRun::State::Finished: {
        playing_ = false;
        frameTimer_.stop();
        QString text;
        // The host gets StopSlot for every ending, including End.
        const int slot = run_->StopSlot();
        switch (run_->Reason()) {
        case sim::StopReason::End:
            text = Text(texts::kEnded);
            break;
        case sim::StopReason::UnlinkedExit:
            text = Format(texts::kUnlinkedExit, slot);
            break;
        case sim::StopReason::LoopsTooDeep:
            text = Format(texts::kLoopsTooDeep, slot);
            break;
        case sim::StopReason::BadInstruction:
            text = Format(texts::kBadInstruction, slot);
            break;
        case sim::StopReason::TimeLimit:
            // Integer division, so the limit shows in whole seconds.
            text = Format(texts::kTimeLimit, run_->MaxTicks() / sim::model::TICKS_PER_SECOND);
            break;
        case sim::StopReason::Running:
            break;
        }
        SetStatus(text);
        host_.RunEnded(text.toStdString(), slot);
        break;
    }
    case sim::SimulationRun::State::PausedAtBreakpoint:
        playing_ = false;
        frameTimer_.stop();
        SetStatus(Text(texts::kAtBreakpoint));
        break;
    // A plain Paused state leaves playing_ unchanged, so frames keep coming.
    case sim::SimulationRun::State::Paused:
        break;
    }
    UpdateControls();
}

void SimulationWindow::ShowRunningSlot(int slot) {
    // The host is told only when the slot changes, not on every frame that ticks within the same
    // slot.
    if (slot == shownSlot_)
        return;
    shownSlot_ = slot;
    host_.ShowRunningSlot(slot);
}

void SimulationWindow::ShowReadings() {
    // With no run, every reading is false, so only the hold toggles count.
    const sim::SensorReadings last = run_ ? run_->LastReadings() : sim::SensorReadings{};
    for (int i = 0; i < 6; ++i) {
        // SensorFlag needs a non-const reference, hence the copy taken for each sensor.
        sim::SensorReadings copy = last;
        const bool detects = SensorFlag(copy, i) || holds_[static_cast<std::size_t>(i)]->isChecked();
        readings_[static_cast<std::size_t>(i)]->setText(Text(texts::kSensorNames[i]) + QStringLiteral(": ") +
                                                        Text(detects ? texts::kDetects : texts::kDoesNotDetect));
    }
}

void SimulationWindow::OnHoldToggled() {
    // The whole set of toggles is sent each time, replacing what the run held before.
    sim::SensorReadings held;
    for (int i = 0; i < 6; ++i)
        SensorFlag(held, i) = holds_[static_cast<std::size_t>(i)]->isChecked();
    if (run_)
        run_->HoldSensors(held);
    ShowReadings();
}

void SimulationWindow::ReleaseHolds() {
    for (QCheckBox* hold : holds_) {
        // Blocked so that unticking does not call OnHoldToggled once per toggle; the run is told
        // once afterwards.
        const QSignalBlocker block(hold);
        hold->setChecked(false);
    }
    if (run_)
        run_->HoldSensors(sim::SensorReadings{});
}

void SimulationWindow::UpdateControls() {
    // While playing only Pause is usable. Saving also needs at least one recorded tick, and holds
    // can change only while stopped.
    runButton_->setEnabled(!playing_);
    pauseButton_->setEnabled(playing_);
    stepButton_->setEnabled(!playing_);
    saveTraceButton_->setEnabled(!playing_ && !trace_.empty());
    for (QCheckBox* hold : holds_)
        hold->setEnabled(!playing_);
}

bool SimulationWindow::SaveTraceTo(const QString& path) {
    if (trace_.empty()) {
        SetStatus(Text(texts::kNoTrace));
        return false;
    }
    const std::string csv = sim::TraceCsv(trace_);
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a failed or
    // short write leaves any earlier file in place.
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size()) &&
                         file.commit();
    if (!written) {
        SetStatus(Format(texts::kTraceNotSaved, file.errorString().toUtf8().constData()));
        return false;
    }
    SetStatus(Text(texts::kTraceSaved));
    return true;
}

void SimulationWindow::SaveTrace() {
    // Checked before the dialog opens, so the pupil is not asked for a path when there is nothing
    // to save.
    if (trace_.empty()) {
        SetStatus(Text(texts::kNoTrace));
        return;
    }
    const QString path =
        ChooseFileToSave(this, Text(texts::kTraceFileTitle), Text(texts::kTraceFileFilter));
    if (!path.isEmpty())
        SaveTraceTo(path);
}

void SimulationWindow::SaveSettings() {
    // Saves the present geometry and field name; a failed write is ignored.
    WriteSimulationSettings(settingsPath_, SimulationSettings{geometry(), fieldName_});
}

void SimulationWindow::closeEvent(QCloseEvent* event) {
    // Closing stops and drops the run, and through ResetRun the host hears that no slot runs.
    ResetRun(nullptr);
    QWidget::closeEvent(event);
}

// Closed, hidden or gone with the editor: where it stood is kept.
void SimulationWindow::hideEvent(QHideEvent* event) {
    // Saving on every hide covers a close, a hide, and going with the editor.
    SaveSettings();
    QWidget::hideEvent(event);
}

} // namespace vok::simview
