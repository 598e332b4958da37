#pragma once
// Recovery copies: while a chart has unsaved changes, the editor keeps a copy
// of it in the user's state folder, so that work survives a killed editor, a
// power cut or a lost session. Each running editor has one copy of its own,
// named after the editor and guarded by a lock file that the editor holds
// while it runs (flock(2)); the kernel lets go of that lock however the
// editor ends, so a copy whose lock is free belongs to an editor that is gone
// and may be offered back, and a running editor's copy never is. A copy is a
// short header (the chart file it belongs to and when it was made) followed
// by the chart file exactly as a save writes it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/AtomicFile.h"

namespace vok {

// `$XDG_STATE_HOME/vok/recovery`, or `~/.local/state/vok/recovery` when that
// is unset or not an absolute path; empty when no home folder is known.
std::string DefaultRecoveryFolder();

// What a copy holds besides the chart.
struct RecoveryCopy {
    std::string path;         // the copy's own file
    std::string chartPath;    // the chart file it belongs to; empty when untitled
    std::int64_t savedAt = 0; // seconds since the epoch
};

// A copy read back: its header and the chart file's text.
struct RecoveredText {
    RecoveryCopy copy;
    std::string chartText;
};

// The copy file's text for a chart document.
std::string RecoveryCopyText(std::string_view chartText, const std::string& chartPath,
                             std::int64_t savedAt);
// Splits a copy's text into its header and the chart document; false when the
// header is not one this program writes.
bool ParseRecoveryCopy(std::string_view text, RecoveryCopy& copy, std::string& chartText);

class RecoveryStore {
public:
    // Copies live in `folder` (made on Open, user only).
    explicit RecoveryStore(std::string folder);
    // Lets go of the lock; a copy still here is offered at the next start.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const std::string& Folder() const { return folder_; }
    // Makes the folder and takes this editor's lock: 0, or the errno of the
    // step that failed (nothing is then written).
    int Open();
    bool IsOpen() const { return lockFd_ >= 0; }
    // This editor's copy file (empty before Open).
    const std::string& OwnCopyPath() const { return ownCopy_; }

    // Replaces this editor's copy atomically: 0, or the errno.
    int Write(std::string_view chartText, const std::string& chartPath, std::int64_t savedAt,
              const AtomicFileOps& ops = SystemFileOps());
    // Removes this editor's copy (none there is fine): 0, or the errno.
    int RemoveOwn();

    // Copies whose editor is no longer running, newest first. A copy whose
    // header cannot be read is moved aside and its new path added to
    // `movedAside`.
    std::vector<RecoveryCopy> ListOrphans(std::vector<std::string>* movedAside = nullptr);
    // Reads a copy back. False when it cannot be read or its header is not
    // ours; the caller then moves it aside.
    bool Read(const RecoveryCopy& copy, RecoveredText& out) const;
    // Moves a copy that cannot be used into the folder "broken" beside the
    // copies, where it is kept for a grown-up to look at; returns its new
    // path, or empty when even that failed (the copy is then removed, so
    // that it is not offered again).
    std::string MoveAside(const RecoveryCopy& copy);
    // Deletes an orphan copy and its lock file: 0, or the errno.
    int Delete(const RecoveryCopy& copy);
    // Makes an orphan copy this editor's own (a rename, so the restored work
    // is never without a copy): 0, or the errno.
    int Adopt(const RecoveryCopy& copy);

private:
    std::string folder_;
    std::string ownCopy_;
    std::string ownLock_;
    int lockFd_ = -1;
};

} // namespace vok
