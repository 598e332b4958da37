#include "app/LogFileWriter.h"

namespace vok {

LogFileWriter::LogFileWriter(const QString& path) : file_(path) {
    file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void LogFileWriter::OnLogLineAdded(const std::string& line) {
    if (!file_.isOpen())
        return;
    file_.write(line.data(), static_cast<qint64>(line.size()));
    file_.write("\n", 1);
    // Whoever reads it sees each line as soon as the pupil does.
    file_.flush();
}

} // namespace vok
