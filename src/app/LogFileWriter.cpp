#include "app/LogFileWriter.h"

#include <cstdio>

namespace vok {

LogFileWriter::LogFileWriter(const QString& path, Reporter report)
    : file_(path), report_(std::move(report)) {
    if (!report_)
        report_ = [](const QString& why) {
            std::fprintf(stderr, "vok-editor: %s\n", qPrintable(why));
        };
    // Unbuffered: whoever reads the file sees each line as soon as the pupil
    // does, and a write that fails says so at once.
    file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered);
}

void LogFileWriter::OnLogLineAdded(const std::string& line) {
    if (!file_.isOpen())
        return;
    const std::string text = line + '\n';
    const qint64 written = file_.write(text.data(), static_cast<qint64>(text.size()));
    if (written == static_cast<qint64>(text.size()) || failed_)
        return;
    failed_ = true;
    report_(QStringLiteral("cannot write the log file %1: %2")
                .arg(file_.fileName(), file_.errorString()));
}

} // namespace vok
