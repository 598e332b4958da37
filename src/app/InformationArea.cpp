/*
 * Paints the connection pane from the last InformationDisplay it was given. The title is always
 * drawn; when the robot is connected, a voltage line follows, red when flagged, and an optional
 * advice line below it. Painting goes into an off-screen image that is kept between paints and
 * made again only when the pane's size changes.
 */
#include "app/InformationArea.h"

#include <QPainter>

#include "app/ShellFonts.h"

namespace vok {

namespace {
const QColor kBackground(222, 231, 231);
const QColor kWarning(255, 0, 0);
const QColor kText(0, 0, 0);

// The texts end in line breaks that a single-line drawing does not show.
QString SingleLine(const std::string& text) {
    QString line = QString::fromStdString(text);
    // Only trailing breaks are removed; under the single-line flag, a break inside the text is
    // drawn as a space.
    while (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    return line;
}
} // namespace

CDlgInformationArea::CDlgInformationArea(QWidget* parent)
    : QFrame(parent), display_(ComposeInformation(false, 0, 0)),
      titleFont_(GothicFont(TITLE_CELL_HEIGHT)), lineFont_(GothicFont(LINE_CELL_HEIGHT)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The height starts at zero, and until the contents rect is nonempty, paintEvent draws only
    // the frame.
    setGeometry(824, 24, INFORMATION_AREA_WIDTH, 0);
}

void CDlgInformationArea::SetDisplay(const InformationDisplay& display) {
    display_ = display;
    update();
}

void CDlgInformationArea::paintEvent(QPaintEvent* event) {
    const QRect client = contentsRect();
    if (client.isEmpty()) {
        QFrame::paintEvent(event);
        return;
    }
    // Drawn off screen and copied in one go, so the pane never flickers.
    if (image_.Width() != client.width() || image_.Height() != client.height()) {
        image_.Release();
        image_.Create(client.width(), client.height());
    }
    {
        QPainter off(&image_.Image());
        Draw(off, QRect(0, 0, client.width(), client.height()));
    }
    QPainter painter(this);
    painter.drawImage(client.topLeft(), image_.Image());
    painter.end();
    // QFrame's own paint then draws the box border around the copied contents.
    QFrame::paintEvent(event);
}

void CDlgInformationArea::Draw(QPainter& painter, const QRect& client) const {
    painter.fillRect(client, kBackground);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(kText);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
    QRect area = client.translated(0, TEXT_TOP);

    painter.setFont(titleFont_);
    painter.drawText(area, flags, SingleLine(display_.title));
    if (!display_.connected)
        return;

    painter.setFont(lineFont_);
    // The offsets add up from the contents top: title at 28, voltage at 28 + 40 = 68, advice at 68
    // + 28 = 96 pixels.
    area.translate(0, VOLTAGE_OFFSET);
    painter.setPen(display_.voltage.red ? kWarning : kText);
    painter.drawText(area, flags, SingleLine(display_.voltage.voltageLine));
    painter.setPen(kText);
    area.translate(0, ADVICE_OFFSET);
    if (!display_.voltage.adviceLine.empty())
        painter.drawText(area, flags, SingleLine(display_.voltage.adviceLine));
}

} // namespace vok
