/*
 * Makes arrow clicks and clicks beside the thumb move exactly one position, and Home and End jump
 * to the ends: the constructor routes the slider's actionTriggered signal to Step, which replaces
 * the position the action would reach, while thumb drags keep their own.
 */
#include "widgets/StepScrollBar.h"

#include <algorithm>

namespace vok {

StepScrollBar::StepScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    setSingleStep(1);
    connect(this, &QAbstractSlider::actionTriggered, this, &StepScrollBar::Step);
}

void StepScrollBar::Step(int action) {
    // value() still holds the position from before the action (the action has already moved
    // sliderPosition by a full page step), so starting here keeps each step at one.
    int position = value();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
        // Clamped, so a step at the maximum stays there.
        position = std::min(position + 1, maximum());
        break;
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
        position = std::max(position - 1, minimum());
        break;
    case QAbstractSlider::SliderToMinimum:
        position = minimum();
        break;
    case QAbstractSlider::SliderToMaximum:
        position = maximum();
        break;
    default:
        return; // the thumb carries its own position
    }
    setSliderPosition(position);
}

} // namespace vok
