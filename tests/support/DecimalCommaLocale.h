#pragma once
// Switches the process to a locale whose decimal point is a comma, building
// one with glibc's localedef when none is installed, so that
// locale-independence tests run on any machine with the locale sources.

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace vok::testing {

// Returns the locale's name, or an empty text when none could be set. The
// caller restores the previous locale (and may unset LOCPATH).
inline std::string UseDecimalCommaLocale(int category = LC_ALL) {
    namespace fs = std::filesystem;
    auto commaLocale = [&](const char* name) {
        return std::setlocale(category, name) &&
               std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    };
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (commaLocale(name))
            return name;

    auto fromFolder = [&](const fs::path& folder) {
        setenv("LOCPATH", folder.c_str(), 1);
        if (commaLocale("de_DE.UTF-8"))
            return true;
        unsetenv("LOCPATH");
        return false;
    };
    const fs::path shared = fs::temp_directory_path() / "vok-test-locales";
    if (fs::exists(shared / "de_DE.UTF-8") && fromFolder(shared))
        return "de_DE.UTF-8";

    // Tests run in parallel: each builds the locale in a folder of its own
    // and then renames it into the shared place in one step, so nobody ever
    // sees half a locale there. Whoever loses the race uses its own copy.
    std::error_code ec;
    fs::create_directories(shared, ec);
    std::string scratch = (shared / "build-XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr)
        return {};
    const fs::path mine = fs::path(scratch) / "de_DE.UTF-8";
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + mine.string() + "' >/dev/null 2>&1";
    // localedef also answers non-zero for mere warnings; the files decide.
    (void)std::system(command.c_str());
    if (!fs::exists(mine / "LC_NUMERIC")) {
        fs::remove_all(scratch, ec);
        return {};
    }
    fs::rename(mine, shared / "de_DE.UTF-8", ec);
    if (!ec) {
        fs::remove_all(scratch, ec);
        return fromFolder(shared) ? "de_DE.UTF-8" : std::string();
    }
    // The locale is read when it is set, so its folder may go afterwards.
    const bool set = fromFolder(scratch);
    fs::remove_all(scratch, ec);
    return set ? "de_DE.UTF-8" : std::string();
}

} // namespace vok::testing
