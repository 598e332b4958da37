#pragma once
// The main window with everything it is handed made for a test: the virtual
// robot behind the USB interface, a device watcher whose events the test
// sends through a real descriptor, prompts that record and answer from a
// script, a browser that answers as told, fast worker pauses, and folders of
// its own for the program's files.

#include <QTemporaryDir>
#include <QtTest>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/AppPaths.h"
#include "app/HelpLauncher.h"
#include "app/MainWindow.h"
#include "app/ShellPrompts.h"
#include "robot/UsbInterface.h"
#include "robot/VirtualRobot.h"
#include "support/FreshEditorContext.h"
#include "support/QtTestFailure.h"

#include "WindowParts.h"

namespace vok::testing {

class FakeBrowser final : public IUrlOpener {
public:
    bool opens = true;
    bool launcher = true;
    std::vector<QUrl> opened;
    bool Open(const QUrl& url) override {
        opened.push_back(url);
        return opens;
    }
    bool HasLauncher() const override { return launcher; }
};

// A device watcher whose descriptor becomes readable when the test queues an
// event, as the udev monitor's does when the system reports one.
class PipeWatcher final : public IDeviceWatcher {
public:
    PipeWatcher() {
        if (::pipe(fds_) != 0)
            fds_[0] = fds_[1] = -1;
    }
    ~PipeWatcher() override {
        for (int fd : fds_)
            if (fd >= 0)
                ::close(fd);
    }
    bool Start() override { return running_ = (fds_[0] >= 0); }
    void Stop() override { running_ = false; }
    bool IsRunning() const override { return running_; }
    std::string Why() const override { return {}; }
    int FileDescriptor() const override { return running_ ? fds_[0] : -1; }
    std::vector<DeviceEvent> ReadEvents() override {
        char drained[64];
        [[maybe_unused]] const auto n = ::read(fds_[0], drained, 1);
        std::lock_guard g(mutex_);
        std::vector<DeviceEvent> out(pending_.begin(), pending_.end());
        pending_.clear();
        return out;
    }
    void Send(const DeviceEvent& event) {
        {
            std::lock_guard g(mutex_);
            pending_.push_back(event);
        }
        [[maybe_unused]] const auto n = ::write(fds_[1], "e", 1);
    }

private:
    int fds_[2] = {-1, -1};
    bool running_ = false;
    std::mutex mutex_;
    std::deque<DeviceEvent> pending_;
};

struct ShellHost : FreshEditorContext {
    ShellHost() : FreshEditorContext(FailQtTest) {}
    ShellHost(const ShellHost&) = delete;
    ShellHost& operator=(const ShellHost&) = delete;

    QTemporaryDir folder;
    VirtualRobot robot;
    PipeWatcher watcher;
    UsbInterface usb{robot, &watcher};
    FakeBrowser browser;
    std::shared_ptr<ScaledSleeper> sleeper = std::make_shared<ScaledSleeper>(20);
    std::unique_ptr<CVOKDlg> window;

    // The program's folder, its data folder and the configuration folder
    // are folders of the temporary one.
    AppPaths Paths() const {
        return AppPaths{folder.filePath(QStringLiteral("bin")),
                        folder.filePath(QStringLiteral("share/vok")),
                        folder.filePath(QStringLiteral("config/vok"))};
    }

    CVOKDlg& Open(WindowSizeSetting size = {}) {
        window = std::make_unique<CVOKDlg>(
            MainWindowServices{context, usb, prompts, browser, Paths(), size, sleeper, 2000});
        // No test opens the system's print dialog: printing is declined.
        if (auto* report = dynamic_cast<CDlgReport*>(&window->Report()))
            report->SetPrinterChooser([](QPrinter&) { return false; });
        return *window;
    }
    CVOKDlg& OpenShown(WindowSizeSetting size = {}) {
        Open(size).show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not exposed");
        return *window;
    }

    const std::deque<std::string>& Lines() const { return context.Log().Lines(); }
    bool Logged(const std::string& line) const {
        for (const std::string& l : Lines())
            if (l == line)
                return true;
        return false;
    }
    // Waits until the worker has read the robot's information.
    bool WaitConnected() {
        return QTest::qWaitFor([&] { return Logged("テヌカから初期情報を読み込みました。"); },
                               10000);
    }

    ~ShellHost() {
        robot.SetBlocking(false);
        window.reset();
    }
};

// Picks a page as the pupil does: a click on its tab in the work area's strip
// (0 flowchart, 1 robot settings, 2 report, from left to right).
inline void SelectPage(CVOKDlg& window, int tabNumber) {
    CDlgWorkArea& area = PartOf<CDlgWorkArea>(window);
    const QPoint tab(tabNumber * CTopTabManager::STRIP_WIDTH / CTopTabManager::TAB_COUNT + 20, 12);
    QTest::mouseClick(&area, Qt::LeftButton, Qt::NoModifier, tab);
    QTRY_COMPARE(window.View().selectedPage, static_cast<Page>(tabNumber));
}

// The commands the work area receives while it lives.
struct CommandLog {
    explicit CommandLog(CVOKDlg& window) {
        QObject::connect(&PartOf<CDlgWorkArea>(window), &CDlgWorkArea::commandReceived,
                         [this](int id) { ids.push_back(id); });
    }
    std::vector<int> ids;
};

} // namespace vok::testing
