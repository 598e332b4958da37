/*
 * Implements the INI settings file on QSettings. Open only records the path and whether the file
 * counts as open. Every GetString or WriteString call builds a fresh QSettings on that path, so no
 * file content is kept between calls. Reads find the section and key whatever their case.
 */
#include "app/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace vok::Utility {

namespace {
QString LocalPath(const std::string& path) {
    // Turns the std::string path into a QString with Qt's file-name decoding; every path the class
    // hands to Qt passes through here.
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The name among the given ones that matches whatever its case.
QString FindName(const QStringList& names, const QString& wanted) {
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    // An empty name tells the caller that nothing matched.
    return {};
}
} // namespace

bool CAppIniFile::Open(const std::string& path, bool mustExist) {
    if (open_ || path.empty())
        return false;
    path_ = path;
    if (QFileInfo::exists(LocalPath(path))) {
        open_ = true;
        return true;
    }
    // A missing file with mustExist false leaves the object open with its path, so reads give
    // empty and a write can make the file. With mustExist true, nothing stays recorded.
    open_ = !mustExist;
    if (!open_)
        path_.clear();
    return false;
}

std::string CAppIniFile::GetString(const std::string& section, const std::string& key) {
    if (!open_)
        return {};
    const QString path = LocalPath(path_);
    const QFileInfo file(path);
    // Reading a pipe or a device could block the start-up for good.
    if (!file.isFile() || !file.isReadable() || file.size() > kMaxFileBytes)
        return {};
    QSettings settings(path, QSettings::IniFormat);
    // childGroups lists the sections as written in the file, and FindName picks the one equal to
    // section ignoring case, such as "Window" for "window".
    const QString group = FindName(settings.childGroups(), QString::fromStdString(section));
    if (group.isEmpty())
        return {};
    settings.beginGroup(group);
    const QString name = FindName(settings.childKeys(), QString::fromStdString(key));
    if (name.isEmpty())
        return {};
    const QVariant value = settings.value(name);
    // QSettings splits an unquoted value at its commas.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    // A single value comes back without its surrounding white space.
    return value.toString().trimmed().toStdString();
}

void CAppIniFile::WriteString(const std::string& section, const std::string& key,
                              const std::string& value) {
    if (!open_)
        return;
    // The section and key are used exactly as given, joined as section/key, with no
    // case-insensitive lookup.
    QSettings settings(LocalPath(path_), QSettings::IniFormat);
    settings.setValue(QString::fromStdString(section) + QLatin1Char('/') +
                          QString::fromStdString(key),
                      QString::fromStdString(value));
    settings.sync();
}

} // namespace vok::Utility
