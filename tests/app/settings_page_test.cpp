// The robot settings page against the virtual robot, with the real transfer
// worker and connection logic: the robot's values shown, sent back, hidden
// and reset after a detach and back on reconnection; its layout, and keys
// going to the main window's routing.

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QtTest>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "app/PageTransfer.h"
#include "app/SettingsPage.h"
#include "codegen/MachineData.h"
#include "model/MessageLog.h"
#include "model/Prompts.h"
#include "robot/RobotPresence.h"
#include "robot/RobotProtocol.h"
#include "robot/TransferWorker.h"
#include "robot/UsbInterface.h"
#include "robot/VirtualRobot.h"

using namespace vok;

namespace {

// The worker thread adds lines while the test thread checks them, so one mutex guards the vector.
// It is mutable so the const Contains can lock it.
class LockedLog final : public IMessageLog {
public:
    void AddLine(const std::string& text) override {
        std::lock_guard g(mutex_);
        lines_.push_back(text);
    }
    bool Contains(const std::string& text) const {
        std::lock_guard g(mutex_);
        return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Plays the main window for the robot link: what the worker posts becomes a
// queued call on the GUI thread, the presence logic's display goes to the
// settings page, and the rescan timer is never needed.
class PageWindow final : public QObject,
                         public IRobotWindowPort,
                         public IRobotView,
                         public ITimerPort {
public:
    // The presence is set after construction because the Rig builds it after this window. It is
    // cleared before the Rig tears the presence down.
    explicit PageWindow(CDlgSetting& page) : page_(page) {}
    void SetPresence(CRobotPresence* presence) { presence_ = presence; }

    // disables is counted at once on the calling thread. enabled changes only when the queued call
    // runs on the GUI thread.
    std::atomic<int> disables{0};
    std::atomic<bool> enabled{true};

    // The event is copied into the queued call. presence_ is read when the call runs, so events
    // handled after SetPresence(nullptr) are dropped.
    void Post(const RobotEvent& event) override {
        QMetaObject::invokeMethod(
            this,
            [this, event] {
                if (presence_)
                    presence_->HandleEvent(event);
            },
            Qt::QueuedConnection);
    }
    void EnableMainWindow(bool enable) override {
        if (!enable)
            ++disables;
        QMetaObject::invokeMethod(
            this, [this, enable] { enabled = enable; }, Qt::QueuedConnection);
    }
    void ShowRobotControls() override {
        QMetaObject::invokeMethod(
            this, [this] { page_.ShowRobotControls(); }, Qt::QueuedConnection);
    }

    // The presence logic runs on the GUI thread, so values and hiding go straight to the page.
    // Information and the toolbar are not needed here.
    void ShowInformation(const InformationDisplay&) override {}
    void ShowRobotValues(int p, int b, int m) override { page_.ShowRobotValues(p, b, m); }
    void HideRobotControls() override { page_.HideRobotControls(); }
    void RefreshToolBar() override {}

    // Timers are never started, so a rescan happens only when a test calls it.
    void SetTimer(int, int) override {}
    void KillTimer(int) override {}

private:
    CDlgSetting& page_;
    CRobotPresence* presence_ = nullptr;
};

// The robot with trim (6, 0xF9), rechargeable cells and motor B, the
// settings page, the worker and the connection logic, wired as the main
// window wires them. F8 on the page asks for the page's transfer.
struct Rig {
    Rig() {
        // The robot's stored values, which the page shows as trim -6, rechargeable cells and motor
        // B.
        robot.SetSettings(VirtualRobot::Settings{6, 0xF9, 2, 1});
        robot.SetSupplyVoltage(150);
        window.SetPresence(&presence);
        // Every key the page routes is recorded. F8 also asks for the settings page's transfer
        // kind and, when there is one, requests it from the worker.
        page.SetKeyRouter([this](const QKeyEvent& key) {
            routed.push_back(key.key());
            if (key.key() == Qt::Key_F8) {
                if (auto kind = TransferKindForPage(Page::RobotSettings))
                    worker.RequestTransfer(*kind);
            }
        });
    }
    ~Rig() {
        // The worker stops before the members are destroyed, so its thread no longer uses the
        // window, log or device.
        worker.StopWorker();
        window.SetPresence(nullptr);
    }

    VirtualRobot robot;
    UsbInterface usb{robot};
    // Members are built in declaration order, which each later one relies on. The page needs the
    // values, the window the page, the worker the device and window, and the presence the worker.
    RobotPageValues values;
    CDlgSetting page{values};
    PageWindow window{page};
    LockedLog log;
    SilentPrompts prompts;
    CMachineData machine;
    TransferWorker worker{TransferWorkerServices{usb, window, log, prompts, values, machine},
                          std::make_shared<ScaledSleeper>(20)};
    CRobotPresence presence{
        RobotPresenceServices{usb, worker, window, log, window, window, values}};
    std::vector<int> routed;
};

// Finds a list by object name; nullptr when none has it.
QComboBox* List(CDlgSetting& page, const char* name) {
    return page.findChild<QComboBox*>(QString::fromLatin1(name));
}

// The page shows the robot's values: -6, rechargeable cells, motor B.
void VerifyRobotValuesShown(Rig& rig) {
    // The values arrive through queued calls, so the first checks poll.
    QTRY_VERIFY(rig.page.RobotControlsShown());
    QTRY_COMPARE(rig.page.TrimPosition(), -6);
    QCOMPARE(rig.page.findChild<QSlider*>(QStringLiteral("trackbar"))->value(), -6);
    QCOMPARE(List(rig.page, "battery")->currentText(), QStringLiteral("充電池"));
    QCOMPARE(List(rig.page, "motor")->currentText(), QStringLiteral("モータB"));
    QCOMPARE(rig.values.trimPosition.load(), -6);
    QCOMPARE(rig.values.batteryItem.load(), 1);
    QCOMPARE(rig.values.motorItem.load(), 1);
}

// Hidden and reset after a detach: every value is back to 0, and the picture and hint are not
// hidden.
void VerifyHiddenAndReset(Rig& rig) {
    QVERIFY(!rig.page.RobotControlsShown());
    QCOMPARE(rig.page.TrimPosition(), 0);
    QCOMPARE(rig.page.BatteryItem(), 0);
    QCOMPARE(rig.page.MotorItem(), 0);
    QCOMPARE(rig.values.trimPosition.load(), 0);
    QCOMPARE(rig.values.batteryItem.load(), 0);
    QCOMPARE(rig.values.motorItem.load(), 0);
    QVERIFY(!rig.page.findChild<QLabel*>(QStringLiteral("picture"))->isHidden());
    QVERIFY(!rig.page.findChild<QLabel*>(QStringLiteral("hint"))->isHidden());
}

} // namespace

class SettingsPageTest : public QObject {
    Q_OBJECT

private slots:
    // Only the page's direct children are counted, so widgets inside other widgets are ignored.
    void withoutARobotOnlyThePictureAndTheHintShow() {
        RobotPageValues values;
        CDlgSetting page(values);
        page.resize(720, 560);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QStringList visible;
        for (QWidget* w : page.findChildren<QWidget*>()) {
            if (w->isVisible() && w->parentWidget() == &page)
                visible << w->objectName();
        }
        visible.sort();
        QCOMPARE(visible, (QStringList{QStringLiteral("hint"), QStringLiteral("picture")}));
        VerifyHiddenAndResetValues(page, values);
    }

    void controlsSitWhereThePageHasThem() {
        RobotPageValues values;
        CDlgSetting page(values);
        // The page is never shown, so the geometries are the ones the page sets itself.
        page.ShowRobotControls();
        auto* picture = page.findChild<QLabel*>(QStringLiteral("picture"));
        QCOMPARE(picture->geometry(), QRect(108, 100, 500, 423));
        QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(), QSize(500, 423));
        auto* trackbar = page.findChild<QSlider*>(QStringLiteral("trackbar"));
        QCOMPARE(trackbar->geometry(), QRect(108, 80, 500, 40));
        // The trackbar spans -6 to 6 in steps of one, starting at 0.
        QCOMPARE(trackbar->minimum(), -6);
        QCOMPARE(trackbar->maximum(), 6);
        QCOMPARE(trackbar->tickInterval(), 1);
        QVERIFY(trackbar->tickPosition() != QSlider::NoTicks);
        QCOMPARE(trackbar->value(), 0);

        // The scale: "6" to "0" on the left, "1" to "6" on the right, and the
        // middle mark centred on x = 360.
        const int xs[] = {118, 157, 196, 235, 274, 313, 354, 393, 432, 471, 510, 549, 588};
        const char* digits[] = {"6", "5", "4", "3", "2", "1", "0", "1", "2", "3", "4", "5", "6"};
        QList<QLabel*> scale;
        QLabel* middle = nullptr;
        QMap<QString, QLabel*> byText;
        // Scale digits are told apart from other labels by their top at 62 and their 40 by 40
        // size. byText keeps the last label of each text, which is enough for the unique captions.
        for (QLabel* label : page.findChildren<QLabel*>()) {
            if (label->geometry().top() == 62 && label->size() == QSize(40, 40))
                scale << label;
            if (label->text() == QStringLiteral("｜"))
                middle = label;
            byText[label->text()] = label;
        }
        std::sort(scale.begin(), scale.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        QCOMPARE(scale.size(), 13);
        for (int i = 0; i < 13; ++i) {
            QCOMPARE(scale[i]->x(), xs[i]);
            QCOMPARE(scale[i]->text(), QString::fromLatin1(digits[i]));
        }
        QVERIFY(middle);
        QCOMPARE(middle->y(), 120);
        QVERIFY(qAbs(middle->geometry().center().x() - 360) <= 1);

        QCOMPARE(byText.value(QStringLiteral("直進性の設定"))->geometry(), QRect(108, 10, 500, 40));
        QCOMPARE(byText.value(QStringLiteral("左方向へ調整"))->geometry(), QRect(0, 40, 200, 40));
        QCOMPARE(byText.value(QStringLiteral("右方向へ調整"))->geometry(), QRect(516, 40, 200, 40));
        QCOMPARE(byText.value(QStringLiteral("直進性の設定"))->fontInfo().pixelSize(),
                 byText.value(QStringLiteral("左方向へ調整"))->fontInfo().pixelSize());
        // The captions share one pixel size, at least 19 pixels high.
        QVERIFY(byText.value(QStringLiteral("直進性の設定"))->fontMetrics().height() >= 19);

        QComboBox* battery = List(page, "battery");
        QComboBox* motor = List(page, "motor");
        // Each list sits 80 pixels below the other, and its caption sits 20 pixels above it with
        // the list's size.
        QCOMPARE(battery->pos(), QPoint(318, 360));
        QCOMPARE(motor->pos(), QPoint(318, 440));
        QCOMPARE(motor->size(), battery->size());
        // Each list is wide enough for its longest item.
        for (QComboBox* list : {battery, motor})
            QVERIFY2(list->width() >= list->sizeHint().width(), qPrintable(list->objectName()));
        QCOMPARE(byText.value(QStringLiteral("電池種類"))->geometry(),
                 QRect(QPoint(318, 340), battery->size()));
        QCOMPARE(byText.value(QStringLiteral("モータ種類"))->geometry(),
                 QRect(QPoint(318, 420), battery->size()));
        QCOMPARE(battery->count(), 2);
        QCOMPARE(battery->itemText(0), QStringLiteral("乾電池"));
        QCOMPARE(battery->itemText(1), QStringLiteral("充電池"));
        QCOMPARE(motor->count(), 3);
        QCOMPARE(motor->itemText(0), QStringLiteral("モータA"));
        QCOMPARE(motor->itemText(1), QStringLiteral("モータB"));
        QCOMPARE(motor->itemText(2), QStringLiteral("モータC"));

        auto* hint = page.findChild<QLabel*>(QStringLiteral("hint"));
        QCOMPARE(hint->geometry(), QRect(140, 490, 480, 60));
        // The hint text is compared exactly, line breaks included.
        QCOMPARE(hint->text(), QStringLiteral("調整後、「通信」→「転送」を行ってください。\n"
                                              "または「転送アイコン」で転送を行ってください。\n"
                                              "転送後はテヌカを再起動してください。"));
    }

    // What the mouse finds on the trackbar's groove and on the lists is the
    // control itself, not the scale's digits or the captions laid over them.
    void textsLetTheMouseThroughToTheControls() {
        RobotPageValues values;
        CDlgSetting page(values);
        page.resize(720, 560);
        page.ShowRobotControls();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* trackbar = page.findChild<QSlider*>(QStringLiteral("trackbar"));
        QComboBox* battery = List(page, "battery");
        QComboBox* motor = List(page, "motor");
        // The option copies the trackbar's state so the style can return the groove rectangle. It
        // is in the trackbar's own coordinates, hence the added trackbar y.
        QStyleOptionSlider option;
        option.initFrom(trackbar);
        option.subControls = QStyle::SC_All;
        option.orientation = trackbar->orientation();
        option.minimum = trackbar->minimum();
        option.maximum = trackbar->maximum();
        option.sliderPosition = option.sliderValue = trackbar->value();
        option.tickPosition = trackbar->tickPosition();
        option.tickInterval = trackbar->tickInterval();
        option.singleStep = trackbar->singleStep();
        option.pageStep = trackbar->pageStep();
        const QRect groove = trackbar->style()->subControlRect(QStyle::CC_Slider, &option,
                                                               QStyle::SC_SliderGroove, trackbar);
        QVERIFY(!groove.isEmpty());
        const int grooveY = trackbar->y() + groove.center().y();
        // Every 7 pixels along the groove, the widget under the mouse must be the trackbar itself.
        // The labels laid over it must therefore let the mouse through.
        for (int x = trackbar->x() + 2; x < trackbar->geometry().right() - 1; x += 7)
            QVERIFY2(page.childAt(x, grooveY) == trackbar, qPrintable(QString::number(x)));
        for (QComboBox* list : {battery, motor}) {
            const QRect place = list->geometry();
            QCOMPARE(page.childAt(place.center().x(), place.top() + 1), list);
            QCOMPARE(page.childAt(place.center()), list);
        }
        // A press on the groove right of the handle moves it that way.
        QTest::mouseClick(trackbar, Qt::LeftButton, {},
                          QPoint(groove.right() - 10, groove.center().y()));
        QVERIFY(trackbar->value() > 0);
        QCOMPARE(values.trimPosition.load(), trackbar->value());
    }

    void robotValuesAreTurnedIntoTheControls() {
        const struct {
            std::uint8_t trim1, trim2, battery, motor;
            int position, batteryItem, motorItem;
        } cases[] = {
            {6, 0xF9, 2, 1, -6, 1, 1},   {0xF9, 6, 1, 2, 6, 0, 2}, {0, 0, 1, 0, 0, 0, 0},
            {0, 4, 2, 2, 2, 1, 2},       {4, 0, 1, 1, -2, 0, 1},   {0xFD, 6, 1, 0, 4, 0, 0},
            {1, 1, 3, 7, 0, 0, 0}, // nothing known: position 0, dry cells, motor A
            {6, 0xF9, 0, 255, -6, 0, 0},
        };
        for (const auto& c : cases) {
            RobotPageValues values;
            CDlgSetting page(values);
            page.ApplyRobotValues(c.trim1, c.trim2, c.battery, c.motor);
            QCOMPARE(page.TrimPosition(), c.position);
            QCOMPARE(page.BatteryItem(), c.batteryItem);
            QCOMPARE(page.MotorItem(), c.motorItem);
            QCOMPARE(values.trimPosition.load(), c.position);
            QCOMPARE(values.batteryItem.load(), c.batteryItem);
            QCOMPARE(values.motorItem.load(), c.motorItem);
            // The lists and the trackbar show; the scale waits for the worker.
            QVERIFY(!List(page, "battery")->isHidden());
            QVERIFY(!List(page, "motor")->isHidden());
            QVERIFY(!page.findChild<QSlider*>(QStringLiteral("trackbar"))->isHidden());
        }
    }

    void everyPositionIsSentAsItsTrimBytes() {
        RobotPageValues values;
        CDlgSetting page(values);
        auto* trackbar = page.findChild<QSlider*>(QStringLiteral("trackbar"));
        for (int p = -6; p <= 6; ++p) {
            // Setting the trackbar updates the shared trim at once.
            trackbar->setValue(p);
            QCOMPARE(values.trimPosition.load(), p);
            // Bytes 8 and 10 of the block are the two trim bytes for the position, and applying
            // them back gives the same position.
            const RobotMessage block = page.BuildUserSettings();
            const auto [first, second] = TrimBytesFromPosition(p);
            QCOMPARE(block[8], first);
            QCOMPARE(block[10], second);
            // And read back from the robot, the page shows the same position.
            page.ApplyRobotValues(first, second, 1, 0);
            QCOMPARE(page.TrimPosition(), p);
        }
        // The trackbar is left at 6 by the loop. Battery item 1 and motor item 2 then make the
        // block MakeUserSettingsBlock(6, 2, 2), since battery item 1 is sent as 2.
        List(page, "battery")->setCurrentIndex(1);
        List(page, "motor")->setCurrentIndex(2);
        QCOMPARE(values.batteryItem.load(), 1);
        QCOMPARE(values.motorItem.load(), 2);
        const RobotMessage block = page.BuildUserSettings();
        QCOMPARE(block, MakeUserSettingsBlock(6, 2, 2));
    }

    void robotValuesShowAndAreSentBackUnchanged() {
        Rig rig;
        rig.page.show();
        rig.presence.Start();
        VerifyRobotValuesShown(rig);
        QVERIFY(rig.usb.IsOpen());

        const RobotMessage block = rig.page.BuildUserSettings();
        // The block holds the robot's own values as read at start, from byte 8 to byte 15.
        QCOMPARE(block[8], std::uint8_t{6});
        QCOMPARE(block[9], std::uint8_t{0xF9});
        QCOMPARE(block[10], std::uint8_t{0xF9});
        QCOMPARE(block[11], std::uint8_t{6});
        QCOMPARE(block[12], std::uint8_t{2});
        QCOMPARE(block[13], std::uint8_t{0xFD});
        QCOMPARE(block[14], std::uint8_t{1});
        QCOMPARE(block[15], std::uint8_t{0xFE});

        // The robot takes a different setting meanwhile; the page's values
        // are what is sent.
        rig.robot.SetSettings(VirtualRobot::Settings{0, 0, 1, 0});
        rig.robot.ClearReports();
        // F8 reaches the Rig's key router, which starts the settings transfer with the page's
        // values.
        QTest::keyClick(&rig.page, Qt::Key_F8);
        QTRY_COMPARE(rig.robot.SettingsCommits(), 1);
        QCOMPARE(rig.robot.CurrentSettings(), (VirtualRobot::Settings{6, 0xF9, 2, 1}));
        const std::vector<RobotReport> reports = rig.robot.Reports();
        QVERIFY(!reports.empty());
        // The first report's bytes after its first one are the block as built.
        QVERIFY(std::equal(block.begin(), block.end(), reports.front().begin() + 1));

        // After the user settings the robot is always let go: the page
        // shows the picture and the hint only, its values reset.
        QTRY_VERIFY(!rig.usb.IsOpen());
        QTRY_VERIFY(rig.log.Contains(texts::kRobotClosed));
        VerifyHiddenAndReset(rig);
        // The transfer disabled the window at least once and the queued enable brought it back.
        QVERIFY(rig.window.disables.load() >= 1);
        QTRY_VERIFY(rig.window.enabled.load());
    }

    void hiddenAfterADetachAndBackOnReconnection() {
        Rig rig;
        rig.page.show();
        rig.presence.Start();
        VerifyRobotValuesShown(rig);
        // The pupil moves the trackbar; the detach forgets it.
        rig.page.findChild<QSlider*>(QStringLiteral("trackbar"))->setValue(3);
        QCOMPARE(rig.values.trimPosition.load(), 3);

        rig.presence.DetachRobot();
        VerifyHiddenAndReset(rig);

        rig.presence.RescanRobot();
        VerifyRobotValuesShown(rig);

        // Pulled out: the removal detaches it again.
        rig.robot.Unplug();
        // Handling the loss directly, as the worker's post would, hides and resets the page.
        rig.presence.HandleEvent(RobotLost{});
        VerifyHiddenAndReset(rig);

        // Plugged in with other values: those show.
        rig.robot.Plug();
        // New stored values: trim (0xFB, 6) shows as 5, battery byte 1 as dry cells, motor byte 2
        // as motor C.
        rig.robot.SetSettings(VirtualRobot::Settings{0xFB, 6, 1, 2});
        rig.presence.RescanRobot();
        QTRY_VERIFY(rig.page.RobotControlsShown());
        QTRY_COMPARE(rig.page.TrimPosition(), 5);
        QCOMPARE(List(rig.page, "battery")->currentText(), QStringLiteral("乾電池"));
        QCOMPARE(List(rig.page, "motor")->currentText(), QStringLiteral("モータC"));
    }

    void changedValuesAreWhatTheRobotGets() {
        Rig rig;
        rig.page.show();
        rig.presence.Start();
        VerifyRobotValuesShown(rig);
        rig.page.findChild<QSlider*>(QStringLiteral("trackbar"))->setValue(4);
        List(rig.page, "battery")->setCurrentIndex(0);
        // Trim 4, battery item 0 and motor item 2 reach the robot as 0xFD, 6, 1, 2. F8 pressed on
        // a list is routed like one on the page.
        List(rig.page, "motor")->setCurrentIndex(2);
        QTest::keyClick(List(rig.page, "motor"), Qt::Key_F8);
        QTRY_COMPARE(rig.robot.SettingsCommits(), 1);
        QCOMPARE(rig.robot.CurrentSettings(), (VirtualRobot::Settings{0xFD, 6, 1, 2}));
    }

    void keysGoToTheWindowsRoutingAndNoFurther() {
        RobotPageValues values;
        QDialog window;
        // The page is a child of a dialog, to show that keys never reach the dialog's own
        // handling.
        auto* page = new CDlgSetting(values, &window);
        page->resize(720, 560);
        std::vector<int> routed;
        page->SetKeyRouter([&](const QKeyEvent& key) { routed.push_back(key.key()); });
        QSignalSpy rejected(&window, &QDialog::rejected);
        QSignalSpy accepted(&window, &QDialog::accepted);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        page->ShowRobotControls();
        auto* trackbar = page->findChild<QSlider*>(QStringLiteral("trackbar"));
        trackbar->setFocus();
        QTest::keyClick(trackbar, Qt::Key_Right);
        QTest::keyClick(trackbar, Qt::Key_PageUp);
        QTest::keyClick(List(*page, "battery"), Qt::Key_Down);
        QTest::keyClick(trackbar, Qt::Key_Escape);
        QTest::keyClick(page, Qt::Key_Return);
        QTest::keyClick(trackbar, Qt::Key_F8);
        // Every key is routed, and none is handled on the way. The trackbar stays at 0 and the
        // battery list at item 0.
        QCOMPARE(routed, (std::vector<int>{Qt::Key_Right, Qt::Key_PageUp, Qt::Key_Down,
                                           Qt::Key_Escape, Qt::Key_Return, Qt::Key_F8}));
        QCOMPARE(trackbar->value(), 0);
        QCOMPARE(List(*page, "battery")->currentIndex(), 0);
        // Escape and Return neither reject nor accept the dialog, so it stays open.
        QVERIFY(window.isVisible());
        QCOMPARE(rejected.count(), 0);
        QCOMPARE(accepted.count(), 0);
    }

private:
    // Checks only what a page without a Rig shows: controls hidden and shared values back to 0.
    static void VerifyHiddenAndResetValues(CDlgSetting& page, RobotPageValues& values) {
        QVERIFY(!page.RobotControlsShown());
        QCOMPARE(values.trimPosition.load(), 0);
        QCOMPARE(values.batteryItem.load(), 0);
        QCOMPARE(values.motorItem.load(), 0);
    }
};

QTEST_MAIN(SettingsPageTest)
#include "settings_page_test.moc"
