#include "app/InstanceLock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace vok {

namespace {
// A lock file is written within moments of being made: one that is still
// unreadable after this long was left damaged.
constexpr qint64 kUnreadableLockAgeMs = 1000;
constexpr int kRecheckMs = 50;
} // namespace

InstanceLock::InstanceLock(const QString& folder)
    : path_(QDir(folder).filePath(QString::fromLatin1(kInstanceLockName))),
      file_(std::make_unique<QLockFile>(path_)) {
    // Only a lock whose program is gone is stale, however old it is.
    file_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() {
    if (held_)
        file_->unlock();
}

InstanceLock::Result InstanceLock::Acquire() {
    if (held_)
        return Result::Acquired;
    why_.clear();
    // A few looks at most: an unreadable lock is left alone while it is new.
    for (int look = 0; look < 2 * kUnreadableLockAgeMs / kRecheckMs; ++look) {
        if (file_->tryLock(0)) {
            held_ = true;
            return Result::Acquired;
        }
        qint64 pid = 0;
        QString host;
        QString application;
        if (file_->error() == QLockFile::LockFailedError &&
            file_->getLockInfo(&pid, &host, &application))
            return Result::HeldByAnother; // a running editor's own lock
        const QFileInfo lock(path_);
        if (!lock.exists() && !lock.isSymLink()) {
            // Nothing in the way: the folder itself refuses the file.
            why_ = QStringLiteral("cannot make the lock file %1").arg(path_);
            return Result::Failed;
        }
        // A link that leads nowhere has no time of its own: it is old.
        const QDateTime modified = lock.lastModified();
        const qint64 age = modified.isValid() ? modified.msecsTo(QDateTime::currentDateTime())
                                              : kUnreadableLockAgeMs;
        if (age >= 0 && age < kUnreadableLockAgeMs) {
            QThread::msleep(kRecheckMs);
            continue;
        }
        if (!RemoveUnreadableLock())
            return Result::Failed;
    }
    why_ = QStringLiteral("cannot take the lock file %1").arg(path_);
    return Result::Failed;
}

// Removes what stands at the lock's place and names no editor: a damaged
// file, or an empty folder. Anything else is left and said.
bool InstanceLock::RemoveUnreadableLock() {
    const QFileInfo lock(path_);
    if (lock.isDir() && !lock.isSymLink()) {
        if (QDir().rmdir(path_))
            return true;
        why_ = QStringLiteral("a folder that is not empty stands where the lock file goes: %1")
                   .arg(path_);
        return false;
    }
    if (file_->removeStaleLockFile() || QFile::remove(path_))
        return true;
    why_ = QStringLiteral("cannot remove the damaged lock file %1").arg(path_);
    return false;
}

QString InstanceLock::DefaultFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The temporary folder is shared by every user: the lock there names its
    // user, so that one pupil's editor never keeps another's from starting.
    if (folder.isEmpty())
        folder = QDir::tempPath() + QStringLiteral("/vok-") +
                 qEnvironmentVariable("USER", QStringLiteral("user"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace vok
