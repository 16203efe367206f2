#pragma once

#include "base/CPendingSave.h"

#include <functional>
#include <string>

// Saves a file whose path is bytes so that a save that fails or is killed
// half-way leaves the old file whole and nothing beside it. The new text
// goes to a file without a name in the target's folder (O_TMPFILE), which
// is given a name only once it is written and synced, and then renamed over
// the target. Where the file system cannot make such a file, a named
// temporary beside the target takes its place, recorded (CPendingSave) so
// that the next start removes it if this process dies first. A symbolic
// link is followed (the file it points to is replaced) and the old file's
// permissions are kept; other hard links keep the old text. A file that may
// be written in a folder that refuses new files is written in place instead
// (its owner, inode and hard links stay), after its text has been kept safe
// elsewhere. Every failure leaves errno set.
class CSaveFile {
public:
    explicit CSaveFile(std::string strPath) : m_strPath(std::move(strPath)) {}
    ~CSaveFile();
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    // Creates the new file; its descriptor is Handle(). Before the target
    // is written in place, fnBeforeInPlace keeps the text safe from a crash
    // half-way; its false (errno set) gives the save up.
    bool Open(const std::function<bool()>& fnBeforeInPlace = {});
    int Handle() const { return m_fd; }
    bool IsInPlace() const { return m_bInPlace; }
    // Makes the written bytes durable and puts the new file in place.
    // fnGiveTurns (the event loop's turns) runs every slice while the bytes
    // go to disk.
    bool Commit(const std::function<void()>& fnGiveTurns = {});

    // The moments of a save that a test may stop it at.
    enum Step { STEP_OPENED, STEP_SYNCED, STEP_NAMED, STEP_REPLACED };
    using StepHook = void (*)(Step nStep);
    static void SetStepHook(StepHook pfnHook);
    // Tests stand in for a file system that cannot make files without a name.
    static void AllowUnnamedFiles(bool bAllow);

private:
    bool OpenUnnamed(unsigned nMode);
    bool OpenNamed();
    bool OpenInPlace(const std::function<bool()>& fnBeforeInPlace);
    bool CommitInPlace(const std::function<void()>& fnGiveTurns);
    bool LinkUnnamed(const std::string& strName) const;
    bool PlaceUnnamed();
    bool PlaceNamed();
    void Discard();

    std::string m_strPath;
    std::string m_strTarget;
    std::string m_strFolder;
    std::string m_strTemp;
    int m_fd = -1;
    bool m_bUnnamed = false;
    bool m_bTargetExists = false;
    bool m_bTargetRegular = false;
    bool m_bInPlace = false;
    CPendingSave m_pending;
};
