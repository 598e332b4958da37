#pragma once
// The 200-pixel column at the right of the main window: whether the robot is
// connected and, once its information is in, the supply voltage (in red when
// it is low) with advice about the batteries.

#include <QFrame>

#include "robot/RobotProtocol.h"
#include "widgets/GUIMemDC.h"

namespace vok {

inline constexpr int INFORMATION_AREA_WIDTH = 200;

class CDlgInformationArea : public QFrame {
    Q_OBJECT

public:
    static constexpr int TITLE_CELL_HEIGHT = 26;
    static constexpr int LINE_CELL_HEIGHT = 16;
    static constexpr int TEXT_TOP = 28;       // below the pane's top
    static constexpr int VOLTAGE_OFFSET = 40; // below the title
    static constexpr int ADVICE_OFFSET = 28;  // below the voltage line

    explicit CDlgInformationArea(QWidget* parent = nullptr);

    // What the connection logic composed; redraws.
    void SetDisplay(const InformationDisplay& display);
    const InformationDisplay& Display() const { return display_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw(QPainter& painter, const QRect& client) const;

    InformationDisplay display_;
    QFont titleFont_;
    QFont lineFont_;
    GUIMemDC image_;
};

} // namespace vok
