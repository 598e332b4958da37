#pragma once
// Copies every line of the message area into a text file as it is added
// (vok-editor --log-file): a record of a lesson, and what the real-window
// check of the editor reads.

#include <QFile>
#include <QString>

#include "document/ContextObserver.h"

namespace vok {

class LogFileWriter final : public IContextObserver {
public:
    // Appends to the file; Ready() is false when it cannot be opened.
    explicit LogFileWriter(const QString& path);
    bool Ready() const { return file_.isOpen(); }

    void OnLogLineAdded(const std::string& line) override;

private:
    QFile file_;
};

} // namespace vok
