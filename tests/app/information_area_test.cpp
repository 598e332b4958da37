// The information area: the robot's state and supply voltage as drawn, for
// each voltage case of both battery types.

#include <QtTest>

#include "ShellTestHost.h"
#include "app/InformationArea.h"
#include "editor/CommandIds.h"

using namespace vok;
using namespace vok::testing;

namespace {

// The pane's background; any other colour in a band counts as something drawn.
const QRgb kBackground = qRgb(222, 231, 231);

struct Band {
    // Set by any pixel that differs from the background.
    bool ink = false; // anything drawn
    // Set by a loose reddish test, so the edges of red text count too.
    bool red = false; // drawn in RGB(255, 0, 0)
};

// What lies in the rows [top, top + height) of the pane's client area.
Band Look(const QImage& image, const QRect& client, int top, int height) {
    Band band;
    // Rows are counted from the client area's top, and every column of each row is scanned.
    for (int y = client.top() + top; y < client.top() + top + height; ++y) {
        for (int x = client.left(); x <= client.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Only the colour bits are compared, so the alpha byte does not matter.
            if ((p & 0xFFFFFF) != (kBackground & 0xFFFFFF))
                band.ink = true;
            if (qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90)
                band.red = true;
        }
    }
    return band;
}

} // namespace

class InformationAreaTest : public QObject {
    Q_OBJECT

private slots:
    // battery 1 is dry cells and 2 rechargeable; 0 stands for no information yet and 7 for a type
    // that is not known. advice says whether a line is drawn below the voltage.
    void drawsTheStateAndTheVoltage_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("battery");
        QTest::addColumn<int>("raw");
        QTest::addColumn<QString>("voltage"); // the line as composed, "" when not drawn
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("advice");
        // The line drawn when the voltage cannot be shown.
        const QString unknown = QStringLiteral(" 電源電圧：?? v\n\n");
        QTest::newRow("not connected") << false << 1 << 100 << QString() << false << false;
        QTest::newRow("no information yet") << true << 0 << 0 << unknown << false << false;
        QTest::newRow("unknown battery") << true << 7 << 150 << unknown << false << false;
        QTest::newRow("dry 130") << true << 1 << 130 << QStringLiteral(" 電源電圧：2.5 v\n\n")
                                 << true << false;
        QTest::newRow("dry 100") << true << 1 << 100 << QStringLiteral(" 電源電圧：1.9 v\n\n")
                                 << true << true;
        QTest::newRow("dry 124") << true << 1 << 124 << QStringLiteral(" 電源電圧：2.4 v\n\n")
                                 << true << true;
        QTest::newRow("dry 137") << true << 1 << 137 << QStringLiteral(" 電源電圧：2.6 v\n\n")
                                 << true << false;
        // 137 and 138 bound the red band for dry cells: 2.6 v is red, 2.7 v is not; for
        // rechargeable cells 132 and 133 bound it.
        QTest::newRow("dry 138") << true << 1 << 138 << QStringLiteral(" 電源電圧：2.7 v\n\n")
                                 << false << false;
        // Out of range the voltage is unknown and not red, yet a low reading still brings the
        // advice.
        QTest::newRow("dry 69") << true << 1 << 69 << unknown << false << true;
        QTest::newRow("dry 190") << true << 1 << 190 << unknown << false << false;
        QTest::newRow("rechargeable 109")
            << true << 2 << 109 << QStringLiteral(" 電源電圧：2.1 v\n\n") << true << true;
        QTest::newRow("rechargeable 132")
            << true << 2 << 132 << QStringLiteral(" 電源電圧：2.5 v\n\n") << true << false;
        QTest::newRow("rechargeable 133")
            << true << 2 << 133 << QStringLiteral(" 電源電圧：2.6 v\n\n") << false << false;
        QTest::newRow("rechargeable 69") << true << 2 << 69 << unknown << false << true;
    }
    void drawsTheStateAndTheVoltage() {
        QFETCH(bool, connected);
        QFETCH(int, battery);
        QFETCH(int, raw);
        QFETCH(QString, voltage);
        QFETCH(bool, red);
        QFETCH(bool, advice);

        // The pane is tested on its own, with no window or robot behind it.
        CDlgInformationArea area;
        area.resize(200, 300);
        // ComposeInformation turns the raw reading into what the pane displays, and SetDisplay
        // hands it to the pane.
        area.SetDisplay(ComposeInformation(connected, battery, raw));
        QCOMPARE(QString::fromStdString(area.Display().title),
                 connected ? QStringLiteral("テヌカ接続中") : QStringLiteral("テヌカ未接続"));
        // Without a link the voltage line is not compared, only the title.
        if (connected)
            QCOMPARE(QString::fromStdString(area.Display().voltage.voltageLine), voltage);

        const QImage image = area.grab().toImage();
        const QRect client = area.contentsRect();
        // Title 28 below the top, the voltage 40 below it, the advice 28 further.
        QVERIFY(Look(image, client, 0, 28).ink == false);
        const Band title = Look(image, client, 28, 26);
        QVERIFY(title.ink);
        QVERIFY(!title.red);
        const Band volts = Look(image, client, 68, 20);
        // The voltage is drawn whenever the robot is linked, even as the unknown line.
        QCOMPARE(volts.ink, connected);
        QCOMPARE(volts.red, red);
        const Band adviceBand = Look(image, client, 96, 20);
        QCOMPARE(adviceBand.ink, advice);
        QVERIFY(!adviceBand.red);
    }

    void detachTurnsThePaneBackAtOnce() {
        ShellHost host;
        // The supply is set before the window opens, so the robot's first reading already gives
        // the red 1.9 v.
        host.robot.SetSupplyVoltage(100);
        CVOKDlg& window = host.Open();
        CDlgInformationArea& information = PartOf<CDlgInformationArea>(window);
        QVERIFY(host.WaitConnected());
        QTRY_COMPARE(information.Display().voltage.voltageLine,
                     std::string(" 電源電圧：1.9 v\n\n"));
        QVERIFY(information.Display().connected);
        QVERIFY(information.Display().voltage.red);
        // The values are read straight after the command with no wait, because detaching must turn
        // the pane back at once.
        window.ExecuteCommand(ID_ROBOT_DETACH);
        QVERIFY(!information.Display().connected);
        QCOMPARE(information.Display().title, std::string("テヌカ未接続"));
    }
};

QTEST_MAIN(InformationAreaTest)
#include "information_area_test.moc"
