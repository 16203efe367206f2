#pragma once

#include "textbuffer/FileIdentity.h"

#include <string>

// What a document knows of its file on disk: the file's identity as the
// document last read or wrote it, and the change of it that the user was
// last told of, so that each change is told once. Looking costs one stat.
class CFileOnDisk {
public:
    enum Change { Unchanged, Changed, Deleted };

    // The document has no file.
    void Forget();
    // The document read or wrote the file as identity.
    void Remember(const FILEIDENTITY& identity);
    // The document is named after a file that does not exist yet.
    void RememberAbsent();

    // How the file at strPath stands against what was remembered; a file
    // that cannot be looked at counts as unchanged. A file that appears
    // where none was is a change.
    Change Look(const std::string& strPath) const;
    // The same, but a change the user has been told of already counts as
    // none; a change returned counts as told.
    Change LookForNews(const std::string& strPath);

private:
    struct STATE {
        bool bPresent = false;
        FILEIDENTITY identity;
        bool operator==(const STATE& other) const
        {
            return bPresent == other.bPresent && (!bPresent || identity == other.identity);
        }
    };

    Change Compare(const STATE& now) const;
    static bool Read(const std::string& strPath, STATE& state);

    bool m_bKnown = false;
    STATE m_remembered;
    STATE m_told;
};
