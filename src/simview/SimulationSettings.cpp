/*
 * Reads and writes the window's remembered place and field as an INI file through QSettings.
 * Reading returns default settings when the path is not a file or QSettings reports an error.
 * Writing first makes the folder, then reports the status after sync.
 */
#include "simview/SimulationSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vok::simview {

namespace {

constexpr const char* kGeometryKey = "window/geometry";
constexpr const char* kFieldKey = "field/last";

} // namespace

SimulationSettings ReadSimulationSettings(const QString& path) {
    SimulationSettings settings;
    if (!QFileInfo(path).isFile())
        return settings;
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return settings;
    const QRect geometry = file.value(kGeometryKey).toRect();
    // A geometry that is invalid, or wider or taller than 100000 pixels, stays null, so the window
    // places itself instead.
    if (geometry.isValid() && geometry.width() <= 100000 && geometry.height() <= 100000)
        settings.geometry = geometry;
    settings.field = file.value(kFieldKey).toString().toStdString();
    return settings;
}

bool WriteSimulationSettings(const QString& path, const SimulationSettings& settings) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSettings file(path, QSettings::IniFormat);
    if (settings.geometry.isValid())
        file.setValue(kGeometryKey, settings.geometry);
    else
        file.remove(kGeometryKey);
    file.setValue(kFieldKey, QString::fromStdString(settings.field));
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace vok::simview
