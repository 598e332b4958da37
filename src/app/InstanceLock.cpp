#include "app/InstanceLock.h"

#include <QDir>
#include <QStandardPaths>

namespace vok {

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

bool InstanceLock::TryAcquire() {
    if (!held_)
        held_ = file_->tryLock(0);
    return held_;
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
