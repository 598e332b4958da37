#pragma once
// Writes the editor's recovery copy on a thread of its own, so that the
// flush to the disk never stalls the window. The window hands over a
// finished snapshot (the chart document as text, taken under the chart's
// lock) and goes on; the jobs run in the order given, so a removal asked
// after a write always wins, and a snapshot not yet written when a newer one
// comes is simply replaced by it.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "document/RecoveryStore.h"

namespace vok {

class RecoveryWriter {
public:
    explicit RecoveryWriter(RecoveryStore& store);
    // Finishes what was asked, then ends the thread.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // Writes this snapshot as the copy (replacing one still waiting).
    void Write(std::string chartText, std::string chartPath, std::int64_t savedAt);
    // Drops a waiting snapshot and removes the copy.
    void Remove();
    // Returns once every job asked so far is done.
    void Wait();
    // Snapshots written so far, and the errno of the last job that failed (0
    // when none has).
    std::uint64_t Written() const;
    int LastError() const;

private:
    struct Snapshot {
        std::string chartText;
        std::string chartPath;
        std::int64_t savedAt = 0;
    };
    void Run();

    RecoveryStore& store_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Snapshot> pendingWrite_;
    bool pendingRemove_ = false; // runs before the pending write, if both
    bool busy_ = false;
    bool stopping_ = false;
    std::uint64_t written_ = 0;
    int lastError_ = 0;
    std::thread thread_;
};

} // namespace vok
