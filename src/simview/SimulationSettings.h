#pragma once
// What the simulation window remembers for the user between sessions: its
// place and size and the field last chosen. Kept in an INI file of the
// user's own (never the program's VOK.inf).

#include <QRect>
#include <QString>
#include <string>

namespace vok::simview {

struct SimulationSettings {
    QRect geometry;    // the window's place and size; null when never saved
    std::string field; // a built-in field's name or a field file's path; empty when never chosen
};

// What the file holds; a missing or unreadable file, or a value out of
// shape, reads as never saved.
SimulationSettings ReadSimulationSettings(const QString& path);
// False when the file could not be written (the previous one stays).
bool WriteSimulationSettings(const QString& path, const SimulationSettings& settings);

} // namespace vok::simview
