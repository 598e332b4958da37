#pragma once
// The output files of a command given a class's charts, each written
// atomically as every output of vok-cli is, several at a time. A disk takes
// flushes that come together in one go, where flushes one after another
// each wait their turn: 200 programs take about 1.2 s written one by one on
// a plain disk, and a tenth of that eight at a time.

#include <condition_variable>
#include <deque>
#include <iosfwd>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vok::cli {

class OutputWriter {
public:
    explicit OutputWriter(std::ostream& err, int writers = 8);
    // Waits for every file, as Finish does.
    ~OutputWriter();
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    // Queues the bytes for the file; waits while many are queued, so that a
    // class's pictures are not all held at once.
    void Write(std::string path, std::string bytes);
    // Waits until every file is written. False when one could not be: each
    // of those is said in one line on err, in the order they were queued.
    bool Finish();

private:
    struct Job {
        std::size_t index = 0;
        std::string path;
        std::string bytes;
    };

    void Work();

    std::ostream& err_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable taken_;
    std::deque<Job> queue_;
    bool closing_ = false;
    std::vector<std::string> paths_; // by index
    std::vector<int> errors_;        // by index: 0, or the errno of the write
    std::vector<std::thread> threads_;
    bool finished_ = false;
    bool allWritten_ = true;
};

} // namespace vok::cli
