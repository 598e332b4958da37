#pragma once
// Switches the process to a locale whose decimal point is a comma, building
// one in a scratch folder with glibc's localedef when none is installed, so
// that locale-independence tests run on any machine with the locale sources.

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace vok::testing {

// Returns the locale's name, or an empty text when none could be set. The
// caller restores the previous locale (and may unset LOCPATH).
inline std::string UseDecimalCommaLocale(int category = LC_ALL) {
    auto commaLocale = [&](const char* name) {
        return std::setlocale(category, name) &&
               std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    };
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (commaLocale(name))
            return name;
    const auto dir = std::filesystem::temp_directory_path() / "vok-test-locales";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::exists(dir / "de_DE.UTF-8")) {
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 && !std::filesystem::exists(dir / "de_DE.UTF-8"))
            return {};
    }
    setenv("LOCPATH", dir.c_str(), 1);
    if (commaLocale("de_DE.UTF-8"))
        return "de_DE.UTF-8";
    unsetenv("LOCPATH");
    return {};
}

} // namespace vok::testing
