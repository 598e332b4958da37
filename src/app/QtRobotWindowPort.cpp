#include "app/QtRobotWindowPort.h"

namespace vok {

QtRobotWindowPort::QtRobotWindowPort(Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {}

void QtRobotWindowPort::PostMessage(WindowMessage message, std::uint32_t wParam,
                                    std::uint32_t lParam) {
    const PostedMessage posted{message, wParam, lParam};
    QMetaObject::invokeMethod(
        this,
        [this, posted] {
            if (handlers_.message)
                handlers_.message(posted);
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
