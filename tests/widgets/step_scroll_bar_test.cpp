// The scroll bar that steps by one, whatever the page step says.

#include <QSignalSpy>
#include <QtTest>

#include "widgets/StepScrollBar.h"

namespace vok {

class StepScrollBarTest : public QObject {
    Q_OBJECT

private slots:
    void everyStepMovesOneAndTheEndsGoToTheEnds_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("expected");
        // With a page step of 7, page actions still move the value by one, just as line steps do.
        QTest::newRow("line down") << 5 << int(QAbstractSlider::SliderSingleStepAdd) << 6;
        QTest::newRow("page down") << 5 << int(QAbstractSlider::SliderPageStepAdd) << 6;
        QTest::newRow("line up") << 5 << int(QAbstractSlider::SliderSingleStepSub) << 4;
        QTest::newRow("page up") << 5 << int(QAbstractSlider::SliderPageStepSub) << 4;
        // The value is clamped to the range, so 20 + 1 stays 20 and 0 - 1 stays 0.
        QTest::newRow("page down at the end") << 20 << int(QAbstractSlider::SliderPageStepAdd) << 20;
        QTest::newRow("line up at the start") << 0 << int(QAbstractSlider::SliderSingleStepSub) << 0;
        QTest::newRow("to the first") << 5 << int(QAbstractSlider::SliderToMinimum) << 0;
        QTest::newRow("to the last") << 5 << int(QAbstractSlider::SliderToMaximum) << 20;
    }
    void everyStepMovesOneAndTheEndsGoToTheEnds() {
        QFETCH(int, start);
        QFETCH(int, action);
        QFETCH(int, expected);
        StepScrollBar bar(Qt::Vertical);
        bar.setRange(0, 20);
        bar.setPageStep(7);
        bar.setValue(start);
        QSignalSpy changes(&bar, &QAbstractSlider::valueChanged);
        bar.triggerAction(QAbstractSlider::SliderAction(action));
        QCOMPARE(bar.value(), expected);
        // valueChanged fires once when the value moves and not at all when it is already at the
        // end, as in the two clamped rows.
        QCOMPARE(changes.count(), expected == start ? 0 : 1);
    }
};

} // namespace vok

QTEST_MAIN(vok::StepScrollBarTest)
#include "step_scroll_bar_test.moc"
