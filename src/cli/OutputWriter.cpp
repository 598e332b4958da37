/*
 * A fixed pool of threads takes jobs from a bounded queue under one mutex and writes each file
 * atomically, recording its errno by the index it was queued under. Write waits on taken_ for
 * room, and workers wait on queued_ and exit once closing_ is set and the queue is empty. Finish
 * joins the threads once and then reports failures in queue order.
 */
#include "cli/OutputWriter.h"

#include <ostream>

#include "cli/ChartInput.h"
#include "document/AtomicFile.h"
#include "document/FileResult.h"

namespace vok::cli {

namespace {
// Enough queued to keep every writer busy, few enough that a class's sheet
// pictures are never held all at once.
constexpr std::size_t kMaxQueued = 16;
} // namespace

OutputWriter::OutputWriter(std::ostream& err, int writers) : err_(err) {
    for (int i = 0; i < writers; ++i)
        threads_.emplace_back([this] { Work(); });
}

OutputWriter::~OutputWriter() {
    Finish();
}

void OutputWriter::Write(std::string path, std::string bytes) {
    std::unique_lock lock(mutex_);
    // With 16 jobs queued, the 17th Write waits until a worker takes one.
    taken_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
    const std::size_t index = paths_.size();
    paths_.push_back(path);
    errors_.push_back(0);
    queue_.push_back(Job{index, std::move(path), std::move(bytes)});
    queued_.notify_one();
}

void OutputWriter::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            // The queue is empty here only when closing, so every pending job is written before a
            // worker exits.
            if (queue_.empty())
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
            taken_.notify_one();
        }
        const int error = WriteFileAtomically(job.path, job.bytes);
        std::lock_guard lock(mutex_);
        errors_[job.index] = error;
    }
}

bool OutputWriter::Finish() {
    // Later calls, the destructor's included, return the first result without reporting again.
    if (finished_)
        return allWritten_;
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    queued_.notify_all();
    for (std::thread& t : threads_)
        t.join();
    finished_ = true;
    for (std::size_t i = 0; i < errors_.size(); ++i) {
        if (errors_[i] != 0) {
            ReportFileProblem(err_, paths_[i], FormatWriteError(errors_[i]));
            allWritten_ = false;
        }
    }
    return allWritten_;
}

} // namespace vok::cli
