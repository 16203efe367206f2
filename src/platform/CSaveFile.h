#pragma once

#include <string>

// Saves a file whose path is bytes the way QSaveFile would: the text goes
// to a new file beside it, which then replaces it by a rename, so a failed
// save never leaves a half-written file. A symbolic link is followed (the
// file it points to is replaced) and the old file's permissions are kept;
// other hard links keep the old text. Every failure leaves errno set.
class CSaveFile {
public:
    explicit CSaveFile(std::string strPath) : m_strPath(std::move(strPath)) {}
    ~CSaveFile();
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    // Creates the new file; its descriptor is Handle().
    bool Open();
    int Handle() const { return m_fd; }
    // Makes the written bytes durable and puts the new file in place. The
    // event loop gets its turns (PumpMessages) while the bytes go to disk.
    bool Commit();

private:
    void Discard();

    std::string m_strPath;
    std::string m_strTarget;
    std::string m_strTemp;
    int m_fd = -1;
};
