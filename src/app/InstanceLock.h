#pragma once
// One editor per user: a lock file in the user's runtime folder. The lock of
// a program that ended without letting go (a crash) is taken over; the lock
// of a running editor never is.

#include <QLockFile>
#include <QString>
#include <memory>

namespace vok {

inline constexpr const char* kInstanceLockName = "ZERAZEZirava.exe.lock";

class InstanceLock {
public:
    // The lock file in the given folder (by default the user's runtime
    // folder, else the temporary folder).
    explicit InstanceLock(const QString& folder = DefaultFolder());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock; false when another editor
    // does (or the folder cannot hold the file).
    bool TryAcquire();
    bool Held() const { return held_; }
    QString FilePath() const { return path_; }

    static QString DefaultFolder();

private:
    QString path_;
    std::unique_ptr<QLockFile> file_;
    bool held_ = false;
};

} // namespace vok
