#pragma once
// A scroll bar that steps by one: a click on an arrow and a click beside the
// thumb both move one position, Home and End go to the first and the last.
// The work area scrolls by grid cells with two of them, the palette by items
// with one.

#include <QScrollBar>

namespace vok {

class StepScrollBar : public QScrollBar {
public:
    explicit StepScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

private:
    void Step(int action);
};

} // namespace vok
