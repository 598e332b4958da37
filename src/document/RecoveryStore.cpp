/*
 * Manages the folder of recovery copies: each running editor creates a uniquely named lock file,
 * holds an exclusive flock on it for its life, and writes its copy beside it under the same base
 * name. A copy is a short header (magic line, save time, escaped chart path, blank line) followed
 * by the chart text. Listing offers copies whose lock file is gone or free, and moves unreadable
 * ones into a broken subfolder. Open must succeed before Write or Adopt do anything, and RemoveOwn
 * does nothing until then.
 */
#include "document/RecoveryStore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/RegularFile.h"
#include "document/XMLReader.h"

namespace vok {

namespace {

constexpr std::string_view kMagic = "VOK-RECOVERY 1\n";
constexpr std::string_view kCopySuffix = ".vokcopy";
constexpr std::string_view kLockSuffix = ".lock";
constexpr const char* kBrokenFolder = "broken";
// A copy holds a chart file, which the reader takes up to kMaxChartFileSize,
// after a header of a path and a time.
constexpr std::size_t kLargestCopy = kMaxChartFileSize + 8192;

// HOME wins when set and non-empty; otherwise the password entry of the real user id gives the
// folder; empty when neither does.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Makes every missing folder of `path`; the ones made here are the user's
// alone. 0, or the errno.
int MakeFolders(const std::string& path) {
    if (path.empty())
        return ENOENT;
    // The search starts at index 1 so that a leading '/' gives no empty first part; each prefix up
    // to a slash is made in turn, then the whole path, with EEXIST taken as success. For "/a/b":
    // "/a", then "/a/b".
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            break;
    }
    // A part that already existed may be a plain file, so the final stat refuses a path that is
    // not a folder with ENOTDIR.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// A file name's path written on one line: control characters, '%' and DEL
// as %XX.
std::string EscapePath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // A tab becomes %09 and '%' itself %25, so the value never holds a newline and
        // UnescapePath can reverse it; bytes from 0x80 up are kept as they are.
        if (byte < 0x20 || byte == 0x7F || c == '%') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

// Only the upper-case hex digits that EscapePath writes are accepted.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool UnescapePath(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A '%' needs two more characters; "%4" at the end of the text is refused.
        if (i + 2 >= text.size())
            return false;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// One "key value\n" line of the header; false when the text does not start
// with it.
bool TakeLine(std::string_view& text, std::string_view key, std::string_view& value) {
    // The key must be followed by a space; the value runs to the first newline, and that whole
    // line is removed from the text. A missing newline refuses.
    if (text.substr(0, key.size()) != key || text.size() <= key.size() || text[key.size()] != ' ')
        return false;
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return false;
    value = text.substr(key.size() + 1, end - key.size() - 1);
    text.remove_prefix(end + 1);
    return true;
}

std::string NewCopyName() {
    std::random_device random;
    // Seconds, process id and 32 random bits together keep names apart even for two editors
    // started in the same second; Open's O_EXCL refuses a clash all the same.
    const unsigned long tag = (static_cast<unsigned long>(random()) << 16) ^ random();
    char name[96];
    std::snprintf(name, sizeof name, "editor-%lld-%ld-%08lx",
                  static_cast<long long>(std::time(nullptr)), static_cast<long>(::getpid()),
                  tag & 0xFFFFFFFFUL);
    return name;
}

std::string LockPathOf(const std::string& copyPath) {
    // Expects a path ending in kCopySuffix: "x.vokcopy" becomes "x.lock".
    return copyPath.substr(0, copyPath.size() - kCopySuffix.size()) + std::string(kLockSuffix);
}

// True when no running editor holds the lock of the copy.
bool EditorGone(const std::string& copyPath) {
    // A missing lock file counts as gone; any other open error counts as held. A non-blocking
    // flock that succeeds means no process holds the lock.
    const int fd = ::open(LockPathOf(copyPath).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd); // lets go of the lock taken just now, if any
    return free;
}

} // namespace

std::string DefaultRecoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is not to be used: fall back to the home folder.
    if (state && state[0] == '/')
        return std::string(state) + "/vok/recovery";
    const std::string home = HomeFolder();
    if (home.empty())
        return {};
    return home + "/.local/state/vok/recovery";
}

std::string RecoveryCopyText(std::string_view chartText, const std::string& chartPath,
                             std::int64_t savedAt) {
    // For savedAt 1700 and the path /p.vok: the magic line, "saved 1700", "file /p.vok", an empty
    // line, then the chart text unchanged.
    std::string text(kMagic);
    text += "saved " + std::to_string(savedAt) + "\n";
    text += "file " + EscapePath(chartPath) + "\n\n";
    text += chartText;
    return text;
}

bool ParseRecoveryCopy(std::string_view text, RecoveryCopy& copy, std::string& chartText) {
    if (text.substr(0, kMagic.size()) != kMagic)
        return false;
    text.remove_prefix(kMagic.size());
    std::string_view saved;
    std::string_view file;
    if (!TakeLine(text, "saved", saved) || !TakeLine(text, "file", file))
        return false;
    // The blank line ends the header; everything after it is taken as the chart text as is.
    if (text.empty() || text.front() != '\n')
        return false;
    text.remove_prefix(1);
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(saved.data(), saved.data() + saved.size(), seconds);
    // from_chars must use the whole value, so "12x" or an empty value refuses.
    if (error != std::errc() || end != saved.data() + saved.size() || saved.empty())
        return false;
    std::string chartPath;
    if (!UnescapePath(file, chartPath))
        return false;
    copy.savedAt = seconds;
    copy.chartPath = std::move(chartPath);
    chartText.assign(text);
    return true;
}

RecoveryStore::RecoveryStore(std::string folder) : folder_(std::move(folder)) {}

RecoveryStore::~RecoveryStore() {
    // Nothing was opened, so no lock file of this store exists.
    if (lockFd_ < 0)
        return;
    // A copy still here is left for the next start: without its lock file
    // it belongs to no running editor.
    ::unlink(ownLock_.c_str());
    ::close(lockFd_);
}

int RecoveryStore::Open() {
    // A second Open keeps the first lock and copy name.
    if (lockFd_ >= 0)
        return 0;
    if (const int error = MakeFolders(folder_))
        return error;
    const std::string base = folder_ + "/" + NewCopyName();
    const std::string lock = base + std::string(kLockSuffix);
    // O_EXCL fails when a file of that name exists, and O_NOFOLLOW refuses a symbolic link, so the
    // lock file is one this call created, readable by its owner only.
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno;
    // The lock is kept until the destructor closes the descriptor; when it cannot be taken, the
    // new file is removed again.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(lock.c_str());
        return error;
    }
    lockFd_ = fd;
    ownLock_ = lock;
    // The copy itself is not created here; the first Write makes it.
    ownCopy_ = base + std::string(kCopySuffix);
    return 0;
}

int RecoveryStore::Write(std::string_view chartText, const std::string& chartPath,
                         std::int64_t savedAt, const AtomicFileOps& ops) {
    if (lockFd_ < 0)
        return EBADF;
    // The whole copy text is rebuilt on each call and handed to WriteFileAtomically for this
    // store's copy path.
    return WriteFileAtomically(ownCopy_, RecoveryCopyText(chartText, chartPath, savedAt), ops);
}

int RecoveryStore::RemoveOwn() {
    if (lockFd_ < 0)
        return 0;
    // A copy that was never written counts as removed.
    if (::unlink(ownCopy_.c_str()) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

std::vector<RecoveryCopy> RecoveryStore::ListOrphans(std::vector<std::string>* movedAside) {
    std::vector<RecoveryCopy> copies;
    DIR* folder = ::opendir(folder_.c_str());
    if (!folder)
        return copies;
    std::vector<std::string> paths;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        // Hidden names and a bare suffix with no base name are skipped, and this editor's own copy
        // is left out.
        if (name.empty() || name.front() == '.' || !EndsWith(name, kCopySuffix) ||
            name.size() == kCopySuffix.size())
            continue;
        const std::string path = folder_ + "/" + std::string(name);
        if (path != ownCopy_)
            paths.push_back(path);
    }
    ::closedir(folder);
    // The names are all gathered and the folder closed before any file is read, moved or removed.
    for (const std::string& path : paths) {
        if (!EditorGone(path))
            continue; // a running editor's copy is never offered
        RecoveredText read;
        RecoveryCopy copy;
        copy.path = path;
        if (Read(copy, read)) {
            copies.push_back(read.copy);
            continue;
        }
        struct stat info {};
        // When lstat still finds the file, it could not be read or parsed: it is moved aside, and
        // the new path is reported, or the old one when moving failed.
        if (::lstat(path.c_str(), &info) != 0)
            continue; // gone in between: another editor took it
        const std::string aside = MoveAside(copy);
        if (movedAside)
            movedAside->push_back(aside.empty() ? path : aside);
    }
    // Newest save first; equal times are ordered by path so that the order is the same on every
    // call.
    std::sort(copies.begin(), copies.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
        return a.savedAt != b.savedAt ? a.savedAt > b.savedAt : a.path < b.path;
    });
    return copies;
}

bool RecoveryStore::Read(const RecoveryCopy& copy, RecoveredText& out) const {
    std::string text;
    if (ReadRegularFile(copy.path, kLargestCopy, text).problem != RegularFileRead::NONE)
        return false;
    out.copy.path = copy.path;
    return ParseRecoveryCopy(text, out.copy, out.chartText);
}

std::string RecoveryStore::MoveAside(const RecoveryCopy& copy) {
    const std::string broken = folder_ + "/" + kBrokenFolder;
    // The file keeps its name under broken/; when that folder cannot be made or the rename fails,
    // the copy is deleted and an empty string returned. The lock file is removed in both cases.
    const std::size_t slash = copy.path.rfind('/');
    const std::string target =
        broken + "/" + (slash == std::string::npos ? copy.path : copy.path.substr(slash + 1));
    std::string moved;
    if (MakeFolders(broken) == 0 && ::rename(copy.path.c_str(), target.c_str()) == 0)
        moved = target;
    else
        ::unlink(copy.path.c_str());
    ::unlink(LockPathOf(copy.path).c_str());
    return moved;
}

int RecoveryStore::Delete(const RecoveryCopy& copy) {
    int error = 0;
    // A copy that is already gone is no error; the removal of the lock file is not checked.
    if (::unlink(copy.path.c_str()) != 0 && errno != ENOENT)
        error = errno;
    ::unlink(LockPathOf(copy.path).c_str());
    return error;
}

int RecoveryStore::Adopt(const RecoveryCopy& copy) {
    if (lockFd_ < 0)
        return EBADF;
    // Renaming the orphan onto this editor's copy path puts it under this store's lock, so the
    // next Write or RemoveOwn acts on it; the orphan's own lock file is then removed.
    if (::rename(copy.path.c_str(), ownCopy_.c_str()) != 0)
        return errno;
    ::unlink(LockPathOf(copy.path).c_str());
    return 0;
}

} // namespace vok
