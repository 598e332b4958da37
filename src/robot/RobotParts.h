#pragma once
// The transfer worker and the presence logic that finds the robot and hands
// the worker its commands, wired to each other and to what they share. The
// window and the command-line tool both build them this one way; what runs
// their posted events and timers is the caller's (the window's event loop,
// or the tool's own loop until the transfer ends).

#include <memory>

#include "codegen/MachineData.h"
#include "model/MessageLog.h"
#include "model/Prompts.h"
#include "robot/RobotPageValues.h"
#include "robot/RobotPresence.h"
#include "robot/RobotWindowPort.h"
#include "robot/Sleeper.h"
#include "robot/TransferWorker.h"
#include "robot/UsbInterface.h"

namespace vok {

struct RobotPartsServices {
    UsbInterface& usb;
    IRobotWindowPort& port; // the worker posts its events through it
    IMessageLog& log;
    IPrompts& prompts;
    RobotPageValues& page;
    CMachineData& machineData;
    IRobotView& view;
    ITimerPort& timer;
    std::shared_ptr<ISleeper> sleeper; // null: real time
    WorkerOptions workerOptions;
};

struct RobotParts {
    explicit RobotParts(const RobotPartsServices& s)
        : worker(TransferWorkerServices{s.usb, s.port, s.log, s.prompts, s.page, s.machineData},
                 s.sleeper, s.workerOptions),
          presence(RobotPresenceServices{s.usb, worker, s.port, s.log, s.view, s.timer, s.page}) {}

    TransferWorker worker;
    CRobotPresence presence; // made after the worker and ended before it
};

} // namespace vok
