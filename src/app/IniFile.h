#pragma once
// The settings file: an INI file of sections and keys. The editor only reads
// it (the fixed window size); writing is there for completeness of the
// interface and is never used by the editor itself.

#include <string>

namespace vok::Utility {

class IIniFile {
public:
    virtual ~IIniFile() = default;

    // False when already open or the path is empty. True when the file
    // exists; when it does not, false, and the file counts as open (empty)
    // only when it need not exist.
    virtual bool Open(const std::string& path, bool mustExist) = 0;
    virtual void Close() {
        open_ = false;
        path_.clear();
    }
    // The value of the key, empty when absent, unreadable or not open.
    virtual std::string GetString(const std::string& section, const std::string& key) = 0;
    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;

    bool IsOpen() const { return open_; }
    const std::string& Path() const { return path_; }

protected:
    bool open_ = false;
    std::string path_;
};

// An INI file read with QSettings. Sections and keys match whatever their
// case, as the settings files of the editor always have. Anything at the path
// that is not a regular file (a folder, a pipe, a device), and a file larger
// than any settings file needs to be, reads as empty.
class CAppIniFile final : public IIniFile {
public:
    // The one key with a comment or two fits many times over; a larger file
    // is not a settings file, and would be read whole and kept for as long
    // as the editor runs.
    static constexpr long long kMaxFileBytes = 16 * 1024;

    bool Open(const std::string& path, bool mustExist) override;
    std::string GetString(const std::string& section, const std::string& key) override;
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override;
};

} // namespace vok::Utility
