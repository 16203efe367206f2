#pragma once

// Makes file permissions hold for this thread while it lives, also for
// root, which may otherwise write any file.
class CFilePermissionsApply {
public:
    CFilePermissionsApply();
    ~CFilePermissionsApply();
    CFilePermissionsApply(const CFilePermissionsApply&) = delete;
    CFilePermissionsApply& operator=(const CFilePermissionsApply&) = delete;

private:
    unsigned m_nSavedEffective = 0;
};
