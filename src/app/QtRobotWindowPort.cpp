/*
 * Each call is wrapped in a lambda and queued with Qt::QueuedConnection to this object's thread,
 * so the matching function in Handlers runs there and not on the caller's thread.
 */
#include "app/QtRobotWindowPort.h"

namespace vok {

QtRobotWindowPort::QtRobotWindowPort(Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {}

void QtRobotWindowPort::Post(const RobotEvent& event) {
    QMetaObject::invokeMethod(
        this,
        [this, event] {
            // The event is captured by value, so the queued copy outlives the caller's reference.
            // A handler left empty turns the call into nothing.
            if (handlers_.event)
                handlers_.event(event);
        },
        Qt::QueuedConnection);
}

void QtRobotWindowPort::EnableMainWindow(bool enable) {
    QMetaObject::invokeMethod(
        this,
        [this, enable] {
            if (handlers_.enableWindow)
                handlers_.enableWindow(enable);
        },
        Qt::QueuedConnection);
}

void QtRobotWindowPort::ShowRobotControls() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (handlers_.showRobotControls)
                handlers_.showRobotControls();
        },
        Qt::QueuedConnection);
}

} // namespace vok
