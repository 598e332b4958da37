/*
 * The picture is cut into equal horizontal bands, one per state. On every paint the band is chosen
 * from the enabled, down, hover and focus state, and the text is drawn centred on top. Without a
 * picture, painting goes to the widget style as an ordinary push button. Hover is tracked through
 * enter and leave events.
 */
#include "widgets/GUIButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <utility>

#include "widgets/Pictures.h"

namespace vok {

GUIButton::GUIButton(QWidget* parent) : QAbstractButton(parent) {
    // Strong focus lets the button take focus by tab and by click, so the focused frame can show.
    setFocusPolicy(Qt::StrongFocus);
}

bool GUIButton::LoadPicture(int resourceId) {
    QImage picture = LoadPngResource(resourceId);
    // A picture shorter than five rows would give frames of no height, so it is refused and any
    // earlier picture stays.
    if (picture.isNull() || picture.height() < FRAME_COUNT)
        return false;
    picture_ = std::move(picture);
    frameWidth_ = picture_.width();
    // This is integer division: 100 rows give frames of 20, and 102 rows also give 20, with the
    // last two rows never drawn.
    frameHeight_ = picture_.height() / FRAME_COUNT;
    resize(frameWidth_, frameHeight_);
    updateGeometry();
    update();
    return true;
}

void GUIButton::SetHoverHighlighting(bool on) {
    hoverHighlighting_ = on;
    update();
}

int GUIButton::CurrentFrame() const {
    if (!isEnabled())
        return FRAME_DISABLED;
    if (isDown())
        return FRAME_PRESSED;
    if (hoverHighlighting_ && hovered_)
        return FRAME_HOVERED;
    if (hasFocus())
        return FRAME_FOCUSED;
    return FRAME_NORMAL;
}

QSize GUIButton::sizeHint() const {
    if (HasPicture())
        return {frameWidth_, frameHeight_};
    return {24, 24};
}

void GUIButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!HasPicture()) {
        PaintPlain(painter);
        return;
    }
    // What lies under the button is already on the screen (the parent paints
    // first), so the frame is blended straight over it.
    const QRect source(0, CurrentFrame() * frameHeight_, frameWidth_, frameHeight_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(0, 0), picture_, source);
    if (!text().isEmpty()) {
        QRect area = rect();
        // While the button is pressed the text moves one pixel down and right, so it looks pushed
        // in.
        if (isDown())
            area.translate(1, 1);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        painter.drawText(area, Qt::AlignCenter, text());
    }
}

void GUIButton::PaintPlain(QPainter& painter) {
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    if (isDown())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

void GUIButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void GUIButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void GUIButton::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

} // namespace vok
