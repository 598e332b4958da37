#pragma once
// One editor per user: a lock file in the user's runtime folder. The lock of
// a program that ended without letting go (a crash) is taken over; the lock
// of a running editor never is. A lock file that cannot be read (empty,
// damaged, or a folder in its place) names no running editor and is taken
// over as well, once it is old enough not to be one being written now.

#include <QLockFile>
#include <QString>
#include <memory>

namespace vok {

inline constexpr const char* kInstanceLockName = "ZERAZEZirava.exe.lock";

class InstanceLock {
public:
    enum class Result {
        Acquired,      // this process now holds the lock
        HeldByAnother, // another editor runs
        Failed,        // the lock cannot be made; Why() says why
    };

    // The lock file in the given folder (by default the user's runtime
    // folder, else the temporary folder).
    explicit InstanceLock(const QString& folder = DefaultFolder());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock.
    bool TryAcquire() { return Acquire() == Result::Acquired; }
    Result Acquire();
    bool Held() const { return held_; }
    QString FilePath() const { return path_; }
    QString Why() const { return why_; }

    static QString DefaultFolder();

private:
    bool RemoveUnreadableLock();

    QString path_;
    std::unique_ptr<QLockFile> file_;
    bool held_ = false;
    QString why_;
};

} // namespace vok
