// The flowchart page on its own: the palette and the work area in a window
// laid out as the main window lays them out, with a status line and the
// message log below. For trying the page by hand or under Xvfb with
// xdotool, and for measuring its memory with a full chart open.
//
//   vok-flowchart-page [--chart FILE | --full-chart] [--save-to FILE] [--whole]
//                      [--quit-after-paint]
//
// --full-chart opens the benchmarks' chart at the editor's limits (100
// symbols, 150 lines with bends).
//
// Keys: Delete, Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z (undo), Ctrl+S (save,
// to --save-to without asking when given), Ctrl+W (whole view), Ctrl+N
// (normal view), F6 (frame the next symbol in the chart's order, as a
// simulated run would; after the last, none). The wheel scrolls the sheet.

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <cstdio>
#include <optional>
#include <string>

#include "document/ChartFile.h"
#include "document/EditorContext.h"
#include "editor/CommandIds.h"
#include "editor/EditorHost.h"
#include "editor/FlowIconArea.h"
#include "editor/ViewState.h"
#include "editor/WorkArea.h"
#include "engine/FullChart.h"
#include "model/FlowObjects.h"
#include "model/NameTables.h"
#include "model/QEVAAddrGenerator.h"
#include "model/UidGenerator.h"

namespace {

using namespace vok;

// Answers the editor's prompts with Qt dialogs, so that the page can be used by hand. parent stays
// null until main sets it after the window exists; until then the dialogs open without an owner.
class BoxPrompts : public IPrompts {
public:
    QWidget* parent = nullptr;
    // When set, ChooseSaveFile returns this path without opening a dialog, so that Ctrl+S can run
    // unattended under Xvfb.
    std::optional<std::string> saveTo;

    // Every box opens with an empty title. Error maps to a critical box, Warning to a warning box,
    // and any other icon to an information box.
    void MessageBox(const std::string& text, MessageIcon icon) override {
        const QString t = QString::fromStdString(text);
        switch (icon) {
        case MessageIcon::Error:
            QMessageBox::critical(parent, QString(), t);
            break;
        case MessageIcon::Warning:
            QMessageBox::warning(parent, QString(), t);
            break;
        default:
            QMessageBox::information(parent, QString(), t);
            break;
        }
    }
    // Only an explicit Yes gives true. No, or closing the box by other means, gives false.
    bool AskYesNo(const std::string& text) override {
        return QMessageBox::warning(parent, QString(), QString::fromStdString(text),
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    std::optional<std::string> ChooseOpenFile(const FileDialogSpec&) override {
        // The filter shows only .xml files. The FileDialogSpec that the editor passes is not
        // consulted.
        const QString path =
            QFileDialog::getOpenFileName(parent, QString(), QString(), QStringLiteral("*.xml"));
        // A cancelled dialog returns an empty path, which is turned into "no file" so the caller's
        // open is abandoned.
        return path.isEmpty() ? std::nullopt : std::optional<std::string>(path.toStdString());
    }
    std::optional<std::string> ChooseSaveFile(const FileDialogSpec&) override {
        // The preset path is returned on every call, with no check that it can be written.
        if (saveTo)
            return saveTo;
        const QString path =
            QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral("*.xml"));
        return path.isEmpty() ? std::nullopt : std::optional<std::string>(path.toStdString());
    }
};

// Holds the palette, the work area, the message log and a status line in one window. It serves
// both as the editor's host and as an observer of the context, so counters, title and log stay in
// step with the chart.
class PageWindow : public QWidget, public IEditorHost, public IContextObserver {
public:
    PageWindow(CEditorContext& context, ViewState& view) : context_(context) {
        resize(1024, 768);
        // Both panes are children of this window, so Qt deletes them with it. They share the same
        // context and view state, and they call back into this window as their host.
        palette_ = new CDlgFlowIconArea(context, view, *this, this);
        workArea_ = new CDlgWorkArea(context, view, *this, this);
        // The work area needs the palette in order to finish drags that start on a palette item.
        workArea_->SetPalette(palette_);
        status_ = new QLabel(this);
        log_ = new QPlainTextEdit(this);
        log_->setReadOnly(true);
        // Lines logged before the window existed are copied here. Later lines arrive through
        // OnLogLineAdded once the observer is registered on the next line.
        for (const std::string& line : context.Log().Lines())
            log_->appendPlainText(QString::fromStdString(line));
        context.AddObserver(this);
        view_ = &view;
        // Must follow the creation of status_, because ShowCounters writes to it through
        // ShowStatus.
        ShowCounters();
    }
    // Unregisters so the context, which main destroys after this window, does not call into a
    // destroyed object.
    ~PageWindow() override { context_.RemoveObserver(this); }

    CDlgWorkArea* WorkArea() const { return workArea_; }

    // The counters of the chart as it is (also after it was read around the
    // context).
    void ShowCounters() {
        const CFlowObjectManager& chart = context_.Chart();
        // Shows symbols, loop begins and loop ends, each as current count over the editor's limit,
        // with the symbol count padded to three places.
        counters_ = QString::asprintf("図記号 %3d/%3d   くり返し %d/%d   もどる %d/%d",
                                      chart.SymbolCount(), MAX_SYMBOLS, chart.CountLoopBegins(),
                                      MAX_LOOPS, chart.CountLoopEnds(), MAX_LOOPS);
        ShowStatus();
    }
    // Converts sheet pixels to 24-pixel cells and clamps them to 0..80 and 0..112. For example, x
    // 500 gives cell 20, x -5 truncates to 0, and x 3000 gives 125, which is clamped to 80.
    void ShowCursorCell(int x, int y) override {
        cell_ =
            QString::asprintf("X:%3d Y:%3d", std::clamp(x / 24, 0, 80), std::clamp(y / 24, 0, 112));
        ShowStatus();
    }
    // The palette is only useful for drawing symbols, so it is hidden whenever another page is
    // selected.
    void OnPageChanged(Page page) override { palette_->setVisible(page == Page::Flowchart); }
    // This window has no menus, so there is nothing to enable.
    void SetEditAndViewMenusEnabled(bool) override {}
    void FocusMainWindow() override { setFocus(Qt::MouseFocusReason); }
    QWidget* DialogParent() override { return this; }

    // --- IContextObserver ---
    void OnChartChanged() override { ShowCounters(); }
    void OnDocumentStateChanged(const DocumentState& state) override {
        setWindowTitle(QString::fromStdString(state.title));
    }
    void OnLogLineAdded(const std::string& line) override {
        log_->appendPlainText(QString::fromStdString(line));
    }

protected:
    // Lays out the panes first, because the drag clip below is read from their laid-out geometry.
    void resizeEvent(QResizeEvent*) override {
        const int statusHeight = 20;
        // The pane is the whole window except the 20-pixel status strip at the bottom.
        const QRect pane(0, 0, width(), height() - statusHeight);
        palette_->LayoutIn(pane);
        workArea_->LayoutIn(pane);
        // The log fills the last 80 pixels of the pane, and the status line sits directly below
        // the pane.
        log_->setGeometry(0, pane.height() - 80, width(), 80);
        status_->setGeometry(0, pane.height(), width(), statusHeight);
        const QRect p(palette_->mapToGlobal(QPoint(0, 0)), palette_->size());
        const QRect w(workArea_->mapToGlobal(QPoint(0, 0)), workArea_->size());
        // The drag clip is in global coordinates and runs from the palette's top-left to the work
        // area's bottom-right, each moved 2 pixels inward. For example, a palette at global (10,
        // 34) gives a left of 12 and a top of 36.
        view_->dragClipRect = {p.left() + 2, p.top() + 2, w.left() + w.width() - 2,
                               w.top() + w.height() - 2};
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Letter keys act only with Ctrl held; without it they map to 0 and do nothing. Delete
        // acts whatever modifiers are held.
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        int command = 0;
        switch (event->key()) {
        case Qt::Key_Delete:
            command = ID_EDIT_DELETE;
            break;
        case Qt::Key_A:
            command = ctrl ? ID_EDIT_SELECT_ALL : 0;
            break;
        case Qt::Key_C:
            command = ctrl ? ID_EDIT_COPY : 0;
            break;
        case Qt::Key_V:
            command = ctrl ? ID_EDIT_PASTE : 0;
            break;
        case Qt::Key_X:
            command = ctrl ? ID_EDIT_CUT : 0;
            break;
        case Qt::Key_Z:
            command = ctrl ? ID_EDIT_UNDO : 0;
            break;
        case Qt::Key_S:
            command = ctrl ? ID_FILE_SAVE : 0;
            break;
        case Qt::Key_W:
            command = ctrl ? ID_VIEW_WHOLE : 0;
            break;
        case Qt::Key_N:
            command = ctrl ? ID_VIEW_NORMAL : 0;
            break;
        case Qt::Key_F6:
            // F6 is handled here rather than sent to the work area as a command, so it returns
            // before the command dispatch.
            FrameNextSymbol();
            return;
        default:
            break;
        }
        // Zero means the key has no command, and the work area is not called.
        if (command != 0)
            workArea_->ExecuteCommand(command);
    }
    void wheelEvent(QWheelEvent* event) override {
        // A wheel turn scrolls the sheet only on the flowchart page, with no modifier held, and
        // with the pointer over the work area in window coordinates. Any other wheel event is left
        // unaccepted.
        if (view_->selectedPage == Page::Flowchart && event->modifiers() == Qt::NoModifier &&
            workArea_->geometry().contains(event->position().toPoint())) {
            // Passes the raw vertical angle delta, which is usually 120 per notch, and leaves the
            // conversion to the work area.
            workArea_->WheelTurned(event->angleDelta().y());
            event->accept();
        }
    }

private:
    void FrameNextSymbol() {
        const ObjectId current = workArea_->RunningSymbol();
        ObjectId next = 0;
        bool passed = current == 0;
        for (const auto& o : context_.Chart().Objects()) {
            if (o->IsLine() || o->Deleted())
                continue;
            if (passed) {
                next = o->Id();
                break;
            }
            passed = o->Id() == current;
        }
        workArea_->SetRunningSymbol(next);
    }
    // The cursor cell and the counters are kept apart so that either can be refreshed alone.
    void ShowStatus() { status_->setText(cell_ + QStringLiteral("    ") + counters_); }

    CEditorContext& context_;
    ViewState* view_ = nullptr;
    CDlgFlowIconArea* palette_ = nullptr;
    CDlgWorkArea* workArea_ = nullptr;
    QLabel* status_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    // Shown until the first cursor report arrives. Because ShowCursorCell clamps to at most 80 and
    // 112, this text cannot appear again after that.
    QString cell_ = QStringLiteral("X:100 Y:100");
    QString counters_;
};

// Ends the program once the watched widget has been painted.
class QuitAfterPaint : public QObject {
public:
    using QObject::QObject;
    // Quitting is queued with a zero-delay timer, so the paint that triggered it completes first.
    // Returning false lets every event, paints included, reach the widget.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, qApp, &QApplication::quit);
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::optional<std::string> chartPath;
    std::optional<std::string> saveTo;
    bool whole = false;
    bool fullChart = false;
    bool quitAfterPaint = false;
    const QStringList args = QCoreApplication::arguments();
    // An option that needs a file but comes last, or any unknown argument, prints the usage and
    // exits with 2.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--chart") && i + 1 < args.size())
            chartPath = args[++i].toStdString();
        else if (args[i] == QLatin1String("--save-to") && i + 1 < args.size())
            saveTo = args[++i].toStdString();
        else if (args[i] == QLatin1String("--full-chart"))
            fullChart = true;
        else if (args[i] == QLatin1String("--whole"))
            whole = true;
        else if (args[i] == QLatin1String("--quit-after-paint"))
            quitAfterPaint = true;
        else {
            std::fprintf(stderr, "usage: vok-flowchart-page [--chart FILE | --full-chart] "
                                 "[--save-to FILE] [--whole] [--quit-after-paint]\n");
            return 2;
        }
    }

    // These services and the prompts are declared before the context, so they outlive it. The
    // window is declared after the context and is destroyed before it.
    UidGenerator ids;
    QEVAAddrGenerator addresses;
    NameTables names;
    BoxPrompts prompts;
    prompts.saveTo = saveTo;
    CEditorContext context(ChartServices{ids, addresses, names}, prompts);
    context.Log().Bind();
    ViewState view;
    PageWindow window(context, view);
    // Dialogs raised from here on open over the window.
    prompts.parent = &window;
    if (chartPath) {
        REPORT_HEADER report;
        // A chart file that cannot be read ends the program with 1 before any window is shown.
        if (!ReadChartFile(context.Chart(), *chartPath, report)) {
            std::fprintf(stderr, "could not read %s\n", chartPath->c_str());
            return 1;
        }
        // Brings the counters up to date after the chart has been filled directly rather than
        // through the window.
        window.ShowCounters();
    }
    if (fullChart) {
        bench::BuildFullChart(context.Chart());
        window.ShowCounters();
    }
    window.setWindowTitle(QString::fromStdString(context.Title()));
    // Switching to the whole view before show means the first paint already shows the whole sheet.
    if (whole)
        window.WorkArea()->ExecuteCommand(ID_VIEW_WHOLE);
    window.show();
    if (quitAfterPaint)
        window.WorkArea()->installEventFilter(new QuitAfterPaint(&app));
    return app.exec();
}
