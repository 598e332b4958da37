#pragma once
// Copies every line of the message area into a text file as it is added
// (vok-editor --log-file): a record of a lesson, and what the real-window
// check of the editor reads. A line that cannot be written (a full disk, a
// device that takes nothing) is said once on standard error, and the lines
// after it are still tried.

#include <QFile>
#include <QString>
#include <functional>

#include "document/ContextObserver.h"

namespace vok {

class LogFileWriter final : public IContextObserver {
public:
    // Says a failure once; by default on standard error.
    using Reporter = std::function<void(const QString& why)>;

    // Appends to the file; Ready() is false when it cannot be opened.
    explicit LogFileWriter(const QString& path, Reporter report = {});
    bool Ready() const { return file_.isOpen(); }
    // Whether a line could not be written since the file was opened.
    bool Failed() const { return failed_; }

    void OnLogLineAdded(const std::string& line) override;

private:
    QFile file_;
    Reporter report_;
    bool failed_ = false;
};

} // namespace vok
