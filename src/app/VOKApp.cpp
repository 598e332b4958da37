/*
 * Reads the command line into AppOptions, then builds the process-wide objects in a fixed order
 * and runs the main window. The robot backend is chosen first: a virtual robot, optionally shown
 * in a folder with a posted watcher, or the hidapi backend with a udev watcher, or a backend with
 * no devices. The USB interface, generators, name tables, prompts and editor context are built on
 * top of it and handed by reference to the main window. After the window shows, recovery and the
 * opening of a chart run from the event loop, and once the loop ends the window's links into the
 * shared objects are undone.
 */
#include "app/VOKApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "app/AboutDialog.h"
#include "app/AppPaths.h"
#include "app/EditorRecovery.h"
#include "app/HelpLauncher.h"
#include "app/LogFileWriter.h"
#include "app/MainWindow.h"
#include "app/PostedDeviceWatcher.h"
#include "app/QtPrompts.h"
#include "app/ShellTexts.h"
#include "app/VirtualRobotFolder.h"
#include "app/WindowSizeSetting.h"
#include "document/EditorContext.h"
#include "model/NameTables.h"
#include "model/QEVAAddrGenerator.h"
#include "model/UidGenerator.h"
#include "render/CanvasFonts.h"
#include "robot/UsbInterface.h"
#include "robot/VirtualRobot.h"
#include "widgets/Pictures.h"
#ifdef VOK_HAVE_HIDAPI
#include "robot/hidapi/HidapiBackend.h"
#include "robot/hidapi/UdevDeviceWatcher.h"
#endif

namespace vok {

namespace {
// Where no USB access was built in: a system without robots.
class NoDevices final : public IHidBackend {
public:
    // Enumerate reports zero devices and Open yields null, so the editor runs with no robot ever
    // found.
    int Enumerate(std::vector<UsbDeviceInfo>&) override { return 0; }
    std::unique_ptr<IHidDevice> Open(const std::string&) override { return nullptr; }
};
} // namespace

// Returns false, with the text to print, in four cases: a parse error (exit code 2), help (0),
// version (0), and more than one chart (2). Otherwise it fills options and returns true.
bool ParseAppOptions(const QStringList& arguments, AppOptions& options, QString& output,
                     int& exitCode) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(texts::kProductName));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption virtualRobot(
        QStringLiteral("virtual-robot"),
        QStringLiteral("Start with a robot inside the program plugged in (demonstrations, "
                       "lessons without robots)."));
    const QCommandLineOption logFile(QStringLiteral("log-file"),
                                     QStringLiteral("Also append every message-area line to FILE."),
                                     QStringLiteral("FILE"));
    const QCommandLineOption robotFolder(
        QStringLiteral("virtual-robot-folder"),
        QStringLiteral("With the virtual robot (implied): show what it holds in DIR "
                       "(program.bin, settings.txt); a file \"unplugged\" in DIR pulls it out, "
                       "a file \"hold\" makes it wait."),
        QStringLiteral("DIR"));
    const QCommandLineOption quitAfterPaint(
        QStringLiteral("quit-after-first-paint"),
        QStringLiteral("Print \"painted\" and end once the window was first painted (start-up "
                       "measurements)."));
    parser.addOption(virtualRobot);
    parser.addOption(logFile);
    parser.addOption(robotFolder);
    parser.addOption(quitAfterPaint);
    parser.addPositionalArgument(QStringLiteral("chart"),
                                 QStringLiteral("A chart file (.xml) to open at start."),
                                 QStringLiteral("[CHART.xml]"));
    if (!parser.parse(arguments)) {
        output = parser.errorText() + QLatin1Char('\n');
        exitCode = 2;
        return false;
    }
    if (parser.isSet(help)) {
        output = parser.helpText();
        // Asked before the application object exists (so that no display
        // is needed), the parser does not know the program's name.
        output.replace(QStringLiteral("<executable_name>"),
                       arguments.isEmpty() ? QStringLiteral("vok-editor") : arguments.front());
        exitCode = 0;
        return false;
    }
    if (parser.isSet(version)) {
        output =
            QStringLiteral("vok-editor ") + QString::fromUtf8(ProgramVersion()) + QLatin1Char('\n');
        exitCode = 0;
        return false;
    }
    const QStringList charts = parser.positionalArguments();
    if (charts.size() > 1) {
        output = QStringLiteral("vok-editor: one chart file at most\n");
        exitCode = 2;
        return false;
    }
    options.robotFolder = parser.value(robotFolder);
    // Naming a folder is enough to turn on the virtual robot.
    options.virtualRobot = parser.isSet(virtualRobot) || !options.robotFolder.isEmpty();
    options.logFile = parser.value(logFile);
    options.quitAfterFirstPaint = parser.isSet(quitAfterPaint);
    // Taken against the folder the editor was started in.
    options.chartPath = charts.isEmpty() ? QString() : QFileInfo(charts.front()).absoluteFilePath();
    return true;
}

// The process-wide objects, in the order they are created; they go in the
// reverse order.
struct CVOKApp::Objects {
    // Declared first, so it is destroyed last, after everything that talks to the robot.
    std::unique_ptr<IHidBackend> backend;
    std::unique_ptr<IDeviceWatcher> watcher;
    std::unique_ptr<VirtualRobotFolder> robotFolder; // uses the two above
    std::unique_ptr<UsbInterface> usb;
    std::unique_ptr<QEVAAddrGenerator> addresses;
    std::unique_ptr<UidGenerator> ids;
    std::unique_ptr<NameTables> names;
    QtPrompts prompts{texts::kMainCaption};
    // Made after the generators, names and prompts it is given references to.
    std::unique_ptr<CEditorContext> context;
    DesktopUrlOpener browser;
    std::unique_ptr<LogFileWriter> logFile;
};

CVOKApp::CVOKApp(AppOptions options) : options_(std::move(options)) {}

CVOKApp::~CVOKApp() = default;

// Builds everything in Objects, shows the window, runs the event loop, and undoes the window's
// links before it returns. The window and the recovery are locals, so they are gone once Run
// returns, while objects_ lives as long as the CVOKApp.
int CVOKApp::Run() {
    objects_ = std::make_unique<Objects>();
    Objects& o = *objects_;
    // With the virtual robot, the backend is the robot itself. The folder keeps a reference to it,
    // which stays valid after the unique_ptr is moved into the backend because only the pointer
    // moves.
    if (options_.virtualRobot) {
        auto robot = std::make_unique<VirtualRobot>();
        if (!options_.robotFolder.isEmpty()) {
            // The watcher exists only alongside the folder; without a folder, o.watcher stays null
            // and the USB interface gets no watcher.
            auto watcher = std::make_unique<PostedDeviceWatcher>();
            // It says on standard error when it cannot make or write the folder.
            o.robotFolder =
                std::make_unique<VirtualRobotFolder>(*robot, options_.robotFolder, watcher.get());
            o.watcher = std::move(watcher);
        }
        o.backend = std::move(robot);
    } else {
#ifdef VOK_HAVE_HIDAPI
        o.backend = std::make_unique<HidapiBackend>();
        o.watcher = std::make_unique<UdevDeviceWatcher>();
#else
        o.backend = std::make_unique<NoDevices>();
#endif
    }
    // The watcher may be null here, both for a virtual robot without a folder and for a build
    // without hidapi.
    o.usb = std::make_unique<UsbInterface>(*o.backend, o.watcher.get());
    o.addresses = std::make_unique<QEVAAddrGenerator>();
    o.ids = std::make_unique<UidGenerator>();
    o.names = std::make_unique<NameTables>();
    // The chart's pens and fonts are made once, before anything draws.
    render::CanvasFont(FontKind::Label);
    render::CanvasFont(FontKind::Small);
    o.context =
        std::make_unique<CEditorContext>(ChartServices{*o.ids, *o.addresses, *o.names}, o.prompts);
    EnsurePictures();

    // The writer is added as an observer even when it cannot write; the failure is only printed on
    // standard error.
    if (!options_.logFile.isEmpty()) {
        o.logFile = std::make_unique<LogFileWriter>(options_.logFile);
        if (!o.logFile->Ready())
            std::fprintf(stderr, "vok-editor: cannot write %s\n", qPrintable(options_.logFile));
        o.context->AddObserver(o.logFile.get());
    }

    // The window size is taken from the first settings file among the candidates that opens.
    const AppPaths paths = AppPaths::ForRunningProgram();
    MainWindowServices services{*o.context, *o.usb,
                                o.prompts,  o.browser,
                                paths,      ReadWindowSizeFrom(paths.SettingsFileCandidates())};
    CVOKDlg window(services);
    o.prompts.SetParent(&window);
    if (options_.quitAfterFirstPaint)
        QObject::connect(&window, &CVOKDlg::firstPainted, &window, [] {
            std::fputs("painted\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    window.show();
    // Once the window shows: the copies of an editor that died are offered
    // first, then the chart named on the command line is opened.
    EditorRecovery recovery(*o.context, window.Report(), o.prompts);
    // The path is converted to the file system's local encoding for the window's std::string
    // interface.
    const std::string chart = QFile::encodeName(options_.chartPath).toStdString();
    // A zero-length timer fires only once the event loop runs, so the window is already shown. The
    // lambda holds window and recovery by reference; both outlive the loop. The chart is copied.
    QTimer::singleShot(0, &window, [&window, &recovery, chart] {
        recovery.Start();
        if (!chart.empty())
            window.OpenChartAtStart(chart);
    });
    QApplication::exec();
    // The recovery is finished after the loop ends, while the context it uses still exists.
    recovery.Finish();
    o.prompts.SetParent(nullptr);
    // The writer is removed from the context's observers before either of them is destroyed.
    if (o.logFile)
        o.context->RemoveObserver(o.logFile.get());
    return 0;
}

} // namespace vok
