#pragma once
// A ready 512-byte machine-code image waiting to be sent to the robot. It is
// the same program image that a chart compiles to, so a machine-code file and
// a compiled chart travel to the robot alike. The machine-code command fills
// it on the UI thread; the transfer worker sends it and empties it again, so
// access is guarded.

#include <mutex>

#include "codegen/TNKProgramManager.h"

namespace vok {

class CMachineData {
public:
    static constexpr int SIZE = PROGRAM_IMAGE_SIZE;
    using Bytes = ProgramImage;

    CMachineData() { bytes_.fill(0xFF); }
    virtual ~CMachineData() = default;

    void Load(const Bytes& bytes) {
        std::lock_guard g(mutex_);
        bytes_ = bytes;
        loaded_ = 1;
    }
    void Empty() {
        std::lock_guard g(mutex_);
        bytes_.fill(0xFF);
        loaded_ = 0;
    }
    int Loaded() const {
        std::lock_guard g(mutex_);
        return loaded_;
    }
    Bytes Snapshot() const {
        std::lock_guard g(mutex_);
        return bytes_;
    }

private:
    mutable std::mutex mutex_;
    int loaded_ = 0;
    Bytes bytes_;
};

} // namespace vok
