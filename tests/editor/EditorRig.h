#pragma once
// The flowchart page's panes in a window of their own, laid out where the
// main window puts them, on a fresh editor context: a recording main window,
// prompts and a report page that record what reaches them, and helpers that
// press, move and release the mouse through the window system as a pupil
// would (a press keeps the mouse for the pressed pane until the release).

#ifndef QTEST_QPA_MOUSE_HANDLING
#define QTEST_QPA_MOUSE_HANDLING
#endif

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/EditorContext.h"
#include "editor/EditorHost.h"
#include "editor/FlowIconArea.h"
#include "editor/ReportPageInterface.h"
#include "editor/ViewState.h"
#include "editor/WorkArea.h"
#include "support/FreshEditorContext.h"
#include "support/QtTestFailure.h"

namespace vok::editortest {

class RecordingHost : public IEditorHost {
public:
    int focusRequests = 0;
    std::vector<Point> cursorCells;
    std::vector<Page> pages;
    std::vector<bool> menusEnabled;
    QWidget* parent = nullptr;

    void ShowCursorCell(int x, int y) override { cursorCells.push_back({x, y}); }
    void OnPageChanged(Page page) override { pages.push_back(page); }
    void SetEditAndViewMenusEnabled(bool enabled) override { menusEnabled.push_back(enabled); }
    void FocusMainWindow() override { ++focusRequests; }
    QWidget* DialogParent() override { return parent; }
};

// What the context told of its changes, counted: the window's counters, tool
// bar and menus follow these alone.
class HeardChanges : public IContextObserver {
public:
    int chart = 0;
    int selection = 0;
    int history = 0;
    int clipboard = 0;
    void OnChartChanged() override { ++chart; }
    void OnSelectionChanged() override { ++selection; }
    void OnHistoryChanged(std::size_t) override { ++history; }
    void OnClipboardChanged(bool) override { ++clipboard; }
};

class RecordingReportPage : public IReportPage {
public:
    QWidget page;
    REPORT_HEADER record;
    int clears = 0;
    int dateRefreshes = 0;
    int prints = 0;
    int reads = 0;

    QWidget* Widget() override { return &page; }
    REPORT_HEADER GetRecord() override {
        ++reads;
        return record;
    }
    void SetRecord(const REPORT_HEADER& r) override { record = r; }
    void Clear() override {
        ++clears;
        record = REPORT_HEADER{};
    }
    std::string RefreshDate() override {
        ++dateRefreshes;
        return "2024年01月02日";
    }
    void Print() override { ++prints; }
};

// Runs an action on the next modal dialog or pop-up menu once it shows,
// looking for it every few milliseconds until a deadline; the action closes
// it. `seen` tells afterwards whether it came.
class OnNextModal : public QObject {
public:
    enum Which { Any, Popup, Dialog };

    explicit OnNextModal(std::function<void(QWidget*)> action, Which which = Any,
                         int deadlineMs = 5000)
        : action_(std::move(action)), which_(which) {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        deadline_.start();
        deadlineMs_ = deadlineMs;
        timer_.start();
    }
    bool seen = false;

private:
    void Poll() {
        QWidget* w = which_ != Dialog ? QApplication::activePopupWidget() : nullptr;
        if (!w && which_ != Popup)
            w = QApplication::activeModalWidget();
        if (w && w->isVisible()) {
            timer_.stop();
            seen = true;
            action_(w);
            return;
        }
        if (deadline_.elapsed() > deadlineMs_)
            timer_.stop();
    }
    std::function<void(QWidget*)> action_;
    Which which_ = Any;
    QTimer timer_;
    QElapsedTimer deadline_;
    int deadlineMs_ = 5000;
};

// The offscreen platform cannot grab the mouse for the whole screen and
// says so each time the work area holds the pointer; Qt itself still sends
// every mouse event to the holder, which is all the tests need.
inline void QuietenGrabNotices() {
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.startsWith(QLatin1String("This plugin does not support")))
                return;
            if (previous)
                previous(type, context, message);
        });
}

struct EditorRig : testing::FreshEditorContext {
    // The main window's client area is 1024 x 768 with a status bar of 20
    // pixels: the pane area is 1024 x 748.
    static constexpr int CLIENT_WIDTH = 1024;
    static constexpr int PANE_HEIGHT = 748;

    explicit EditorRig(QSize paneArea = QSize(CLIENT_WIDTH, PANE_HEIGHT))
        : FreshEditorContext(testing::FailQtTest) {
        QuietenGrabNotices();
        context.AddObserver(&heard);
        context.Log().Bind();
        host.parent = &window;
        window.resize(paneArea);
        palette = new CDlgFlowIconArea(context, view, host, &window);
        workArea = new CDlgWorkArea(context, view, host, &window);
        workArea->SetPalette(palette);
        workArea->SetReportPage(&report);
        workArea->SetSettingsPage(&settingsPage);
        Layout(paneArea);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ~EditorRig() {
        context.RemoveObserver(&heard);
        // The pages belong to the rig, not to the work area.
        report.page.setParent(nullptr);
        settingsPage.setParent(nullptr);
        delete workArea;
        delete palette;
    }
    EditorRig(const EditorRig&) = delete;
    EditorRig& operator=(const EditorRig&) = delete;

    void Layout(QSize paneArea) {
        window.resize(paneArea);
        const QRect area(QPoint(0, 0), paneArea);
        palette->LayoutIn(area);
        workArea->LayoutIn(area);
        // What the main window keeps: the palette and the work area together,
        // two pixels inside, in screen coordinates.
        const QRect p(palette->mapToGlobal(QPoint(0, 0)), palette->size());
        const QRect w(workArea->mapToGlobal(QPoint(0, 0)), workArea->size());
        view.dragClipRect = {p.left() + 2, p.top() + 2, w.left() + w.width() - 2,
                             w.top() + w.height() - 2};
    }

    CFlowObjectManager& chart() { return context.Chart(); }

    // The work area's client point of a sheet point at the current scroll.
    QPoint Client(int sx, int sy) const {
        return {sx - view.scrollX * GRID_CELL, sy - view.scrollY * GRID_CELL + 24};
    }
    // The centre of palette item i at the palette's scroll position.
    QPoint PaletteItem(int i) const {
        return {40, i * 36 + 18 - palette->Manager().ScrollPosition() * 36};
    }

    void Press(QPoint client, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mousePress(workArea, b, {}, client);
    }
    void Release(QPoint client, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseRelease(workArea, b, {}, client);
    }
    void Move(QPoint client) { QTest::mouseMove(workArea, client); }
    void Click(QPoint client, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(workArea, b, {}, client);
    }
    void DoubleClick(QPoint client) { QTest::mouseDClick(workArea, Qt::LeftButton, {}, client); }
    // Presses on a symbol's picture in the palette, moves to the client
    // point of the work area and releases there.
    void DragFromPalette(int item, QPoint workAreaClient) {
        QTest::mousePress(palette, Qt::LeftButton, {}, PaletteItem(item));
        QTest::mouseMove(workArea, workAreaClient);
        QTest::mouseRelease(workArea, Qt::LeftButton, {}, workAreaClient);
    }

    // Live objects in chart order.
    std::vector<ObjectId> LiveIds() const {
        std::vector<ObjectId> out;
        for (const auto& o : context.Chart().Objects())
            if (!o->Deleted())
                out.push_back(o->Id());
        return out;
    }
    Rect BoundsOf(ObjectId id) const {
        auto o = context.Chart().FindObject(id);
        return o ? o->Bounds() : Rect{};
    }
    std::string LastLogLine() const {
        const auto& lines = context.Log().Lines();
        return lines.empty() ? std::string() : lines.back();
    }
    // The work area as it is on the screen now.
    QImage Screen() { return workArea->grab().toImage(); }

    ViewState view;
    RecordingHost host;
    HeardChanges heard;
    RecordingReportPage report;
    QWidget settingsPage;
    QWidget window;
    CDlgFlowIconArea* palette = nullptr;
    CDlgWorkArea* workArea = nullptr;
};

} // namespace vok::editortest
