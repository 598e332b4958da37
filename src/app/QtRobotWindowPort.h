#pragma once
// The worker's way to the main window: every call, from whatever thread,
// becomes a queued call that the window handles later on its own thread, in
// the order they were made. Calls still queued when the window goes are
// dropped with it.

#include <QObject>
#include <functional>

#include "robot/RobotWindowPort.h"

namespace vok {

class QtRobotWindowPort final : public QObject, public IRobotWindowPort {
    Q_OBJECT

public:
    struct Handlers {
        std::function<void(const RobotEvent&)> event;
        std::function<void(bool)> enableWindow;
        std::function<void()> showRobotControls;
    };

    // The handlers run on the thread this object lives on (the window's).
    explicit QtRobotWindowPort(Handlers handlers, QObject* parent = nullptr);

    void Post(const RobotEvent& event) override;
    void EnableMainWindow(bool enable) override;
    void ShowRobotControls() override;

private:
    Handlers handlers_;
};

} // namespace vok
