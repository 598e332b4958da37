/*
 * Runs one worker thread that carries out the jobs the window posts against the RecoveryStore.
 * Write and Remove set the pending job under the mutex and signal wake_. Run takes every pending
 * job at once, releases the lock while the store works, then records the outcome and signals idle_
 * so that Wait can return. A removal runs before the write taken with it.
 */
#include "document/RecoveryWriter.h"

namespace vok {

// thread_ is declared last, so every other member is set up before Run starts on the new thread.
RecoveryWriter::RecoveryWriter(RecoveryStore& store) : store_(store), thread_([this] { Run(); }) {}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Run returns only when nothing is pending, so jobs posted before destruction still finish.
    thread_.join();
}

void RecoveryWriter::Write(std::string chartText, std::string chartPath, std::int64_t savedAt) {
    {
        std::lock_guard lock(mutex_);
        pendingWrite_ = Snapshot{std::move(chartText), std::move(chartPath), savedAt};
    }
    wake_.notify_all();
}

void RecoveryWriter::Remove() {
    {
        std::lock_guard lock(mutex_);
        // A removal asked after a write cancels it: the removal would undo
        // it anyway, and must not be overtaken by it.
        pendingWrite_.reset();
        pendingRemove_ = true;
    }
    wake_.notify_all();
}

void RecoveryWriter::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && !pendingWrite_ && !pendingRemove_; });
}

std::uint64_t RecoveryWriter::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

int RecoveryWriter::LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

void RecoveryWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || pendingWrite_ || pendingRemove_; });
        if (!pendingWrite_ && !pendingRemove_) {
            if (stopping_)
                return;
            continue;
        }
        const bool remove = pendingRemove_;
        std::optional<Snapshot> write = std::move(pendingWrite_);
        pendingRemove_ = false;
        pendingWrite_.reset();
        // busy_ keeps Wait from returning while the jobs run with the mutex released.
        busy_ = true;
        lock.unlock();
        int error = 0;
        if (remove)
            error = store_.RemoveOwn();
        // A failed removal skips the write. lastError_ keeps the last nonzero errno and is never
        // reset to 0.
        if (write && error == 0)
            error = store_.Write(write->chartText, write->chartPath, write->savedAt);
        lock.lock();
        busy_ = false;
        if (write && error == 0)
            ++written_;
        if (error != 0)
            lastError_ = error;
        idle_.notify_all();
    }
}

} // namespace vok
