// One way to hear of the chart: for each command, which of the editor
// context's notifications arrive, and that the status counters, the tool bar
// and the menus are right afterwards with nobody refreshing them by hand.

#include <QAction>
#include <QtTest>
#include <functional>
#include <set>

#include "ShellTestHost.h"
#include "app/MainMenu.h"
#include "app/MessageAreaView.h"
#include "app/StatusTexts.h"
#include "app/ToolBar.h"
#include "editor/CommandIds.h"
#include "model/SettingsDialogs.h"

using namespace vok;
using namespace vok::testing;

namespace {

using Heard = std::set<std::string>;

// Every notification, by name, since the last Clear.
class HeardNotifications : public IContextObserver {
public:
    // Because this is a set, a notification sent several times during one step is recorded once.
    // The steps compare only which kinds arrived.
    Heard heard;
    void OnChartChanged() override { heard.insert("chart"); }
    void OnSelectionChanged() override { heard.insert("selection"); }
    void OnDocumentStateChanged(const DocumentState&) override { heard.insert("document"); }
    void OnHistoryChanged(std::size_t) override { heard.insert("history"); }
    void OnClipboardChanged(bool) override { heard.insert("clipboard"); }
    void OnLogLineAdded(const std::string&) override { heard.insert("log"); }
};

// An operation symbol's dialog answered "right turn, fast, 2 seconds".
class AnsweringDialogs : public ISettingsDialogs {
public:
    // Every operation dialog gets the same fixed answer. The other dialogs return no value, so in
    // this test only an operation's settings can change the chart.
    std::optional<OperationChoice> EditOperation(const OperationChoice&) override {
        return OperationChoice{2, 2, "2"};
    }
    std::optional<int> EditSensor(int) override { return std::nullopt; }
    std::optional<std::string> EditLoopBegin(const std::string&) override { return std::nullopt; }
    void ShowNoSettings() override {}
};

// Converts the context's std::string texts with QString::fromStdString. The status and title texts
// can then be compared with what the widgets show.
QString Texts(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// Each slot owns its host, window and context, so the notifications heard in one slot never reach
// another.
class NotificationsTest : public QObject {
    Q_OBJECT

private slots:
    // The steps run in order, each on the chart left by the one before. After each step, the test
    // compares the set of notifications heard, the symbol count in status pane 1, and the enabled
    // state of paste and undo in both the tool bar and the menu.
    void eachCommandIsHeardAndThePanesFollow() {
        ShellHost host;
        CVOKDlg& window = host.OpenShown();
        CMainMenu& menu = PartOf<CMainMenu>(window);
        // The test waits for the robot connection and an idle worker first. This keeps connection
        // traffic out of the steps; the last step also needs the link idle.
        QVERIFY(host.WaitConnected());
        QVERIFY(
            QTest::qWaitFor([&] { return PartOf<RobotLink>(window).Worker().State() == Idle; }));
        AnsweringDialogs dialogs;
        // With these dialogs installed, the settings double-click gets its answer at once and no
        // modal dialog blocks the test.
        host.context.SetSettingsDialogs(&dialogs);
        HeardNotifications observer;
        host.context.AddObserver(&observer);
        // Attaching can itself deliver notifications, as the title test below relies on. Clearing
        // here keeps them out of the first step.
        observer.heard.clear();

        CDlgWorkArea& area = PartOf<CDlgWorkArea>(window);
        const ViewState& view = window.View();
        // Maps a chart point to a point in the work area widget. It subtracts the scroll offset in
        // cells times GRID_CELL and adds 24 to y. With no scroll, chart point (100, 130) becomes
        // widget point (100, 154).
        auto client = [&](int sx, int sy) {
            return QPoint(sx - view.scrollX * GRID_CELL, sy - view.scrollY * GRID_CELL + 24);
        };
        // Every key is sent to the message area widget, not to the work area.
        auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(&PartOf<CMessageAreaView>(window), k, modifiers);
        };
        // Returns the id of the first non-line object whose bounds start exactly at the point. If
        // there is none, it returns 0.
        auto symbolAt = [&](Point at) {
            for (const auto& o : host.context.Chart().Objects())
                if (o->Kind() != KIND_LINE && o->Bounds().left == at.x && o->Bounds().top == at.y)
                    return o->Id();
            return ObjectId{0};
        };
        // The palette's 前進, dropped at (96, 120); its own grid point after a
        // move of two cells to the right is (144, 120).
        const Point placed{96, 120};
        // A drag of 48 to the right takes the symbol's grid point from x 96 to x 144.
        const Point moved{144, 120};

        // Besides the notifications expected, a step records the count shown in the status pane
        // and whether paste and undo must be enabled afterwards.
        struct Step {
            const char* name;
            std::function<void()> act;
            Heard heard;
            int symbols;
            bool paste;
            bool undo;
        };
        // Paste stays disabled until the copy step fills the clipboard. Undo is enabled from the
        // first placement onwards.
        const Step steps[] = {
            {"place from the palette",
             [&] {
                 // The drag starts on the palette and is released over the work area at chart
                 // point (100, 130), which lands the symbol at placed.
                 QTest::mousePress(&PartOf<CDlgFlowIconArea>(window), Qt::LeftButton, {},
                                   QPoint(40, 2 * 36 + 18));
                 QTest::mouseMove(&area, client(100, 130));
                 QTest::mouseRelease(&area, Qt::LeftButton, {}, client(100, 130));
             },
             {"chart", "selection", "document", "history"},
             1,
             false,
             true},
            {"move",
             [&] {
                 // The press falls inside the symbol, offset (5, 20) from its grid point. Moving
                 // 48 to the right ends the drag at the same offset from moved.
                 QTest::mousePress(&area, Qt::LeftButton, {}, client(placed.x + 5, placed.y + 20));
                 QTest::mouseMove(&area, client(placed.x + 53, placed.y + 20));
                 QTest::mouseRelease(&area, Qt::LeftButton, {}, client(placed.x + 53, placed.y + 20));
             },
             {"chart", "history"},
             1,
             false,
             true},
            {"settings",
             [&] { QTest::mouseDClick(&area, Qt::LeftButton, {}, client(moved.x + 5, moved.y + 20)); },
             {"chart", "history"},
             1,
             false,
             true},
            {"copy", [&] { key(Qt::Key_C, Qt::ControlModifier); }, {"clipboard"}, 1, true, true},
            {"paste", [&] { key(Qt::Key_V, Qt::ControlModifier); }, {"chart", "selection", "history"}, 2, true, true},
            {"select all", [&] { key(Qt::Key_A, Qt::ControlModifier); }, {"selection"}, 2, true, true},
            {"cut", [&] { key(Qt::Key_X, Qt::ControlModifier); }, {"chart", "selection", "history"}, 0, true, true},
            {"undo", [&] { menu.Action(ID_EDIT_UNDO)->trigger(); }, {"chart", "selection", "history", "log"}, 2, true, true},
            {"delete",
             [&] {
                 // Undo gave back both selected: a click beside them lets go
                 // of them, a click on the first takes it alone.
                 QTest::mouseClick(&area, Qt::LeftButton, {}, client(400, 300));
                 // This lands at the same offset inside the symbol at moved as the settings
                 // double-click did.
                 QTest::mouseClick(&area, Qt::LeftButton, {}, client(moved.x + 5, moved.y + 20));
                 key(Qt::Key_Delete);
             },
             {"chart", "selection", "history"},
             1,
             true,
             true},
            {"page switch", [&] { SelectPage(window, 1); }, {}, 1, true, true},
            {"back to the chart", [&] { SelectPage(window, 0); }, {}, 1, true, true},
            {"transfer",
             [&] {
                 // The flowchart page read the robot's information again first.
                 QVERIFY(QTest::qWaitFor(
                     [&] { return PartOf<RobotLink>(window).Worker().State() == Idle; }, 10000));
                 // F8 starts the transfer. The step waits up to 10 seconds for the completion
                 // line, and only a log notification should be heard.
                 key(Qt::Key_F8);
                 QVERIFY(QTest::qWaitFor([&] { return host.Logged("データ転送が完了しました。"); },
                                         10000));
             },
             {"log"},
             1,
             true,
             true},
        };
        // Clearing before each act means each step is judged only by the notifications that step
        // itself caused.
        for (const Step& step : steps) {
            observer.heard.clear();
            step.act();
            // Delivers any queued notifications and widget updates before the checks read them.
            QCoreApplication::processEvents();
            const QByteArray name(step.name);
            // On failure, the message names the step and lists what was heard, separated by
            // spaces.
            QVERIFY2(observer.heard == step.heard,
                     (name + ": heard " +
                      QByteArray::fromStdString([&] {
                          std::string all;
                          for (const std::string& h : observer.heard)
                              all += h + " ";
                          return all;
                      }()))
                         .constData());
            // Pane 1 must show the same text SymbolCountText builds for the expected count. Since
            // nobody refreshes it by hand, only the notifications can have updated it.
            QCOMPARE(StatusPaneText(window, 1), Texts(SymbolCountText(step.symbols)));
            QVERIFY2(PartOf<CDlgToolBar>(window).Button(IDC_TB_PASTE)->isEnabled() == step.paste,
                     name);
            QVERIFY2(PartOf<CDlgToolBar>(window).Button(IDC_TB_UNDO)->isEnabled() == step.undo,
                     name);
            QVERIFY2(menu.Action(ID_EDIT_PASTE)->isEnabled() == step.paste, name);
            QVERIFY2(menu.Action(ID_EDIT_UNDO)->isEnabled() == step.undo, name);
        }
        // After the whole sequence, a symbol must still sit at the moved grid point.
        QVERIFY(symbolAt(moved) != 0);
        // The observer and the dialogs are locals declared after host, so they are destroyed
        // before it. Detaching them here means the context holds no pointer to them by then.
        host.context.RemoveObserver(&observer);
        host.context.SetSettingsDialogs(nullptr);
    }

    // The title follows the document's state through the observer: the
    // window hears it when it attaches, and on every change after.
    void theTitleFollowsTheDocumentByOneRoute() {
        // The window is opened without being shown; the title depends only on the observer route.
        ShellHost host;
        CVOKDlg& window = host.Open();
        QCOMPARE(window.windowTitle(), Texts(host.context.Title()));
        host.context.PlaceSymbol(KIND_FWD, 96, 96);
        // Placing a symbol changes the document state, and the window's title then carries a
        // trailing "*" exactly as the context's Title reports it.
        QVERIFY(window.windowTitle().endsWith(QStringLiteral("*")));
        QCOMPARE(window.windowTitle(), Texts(host.context.Title()));
    }
};

QTEST_MAIN(NotificationsTest)
#include "notifications_test.moc"
