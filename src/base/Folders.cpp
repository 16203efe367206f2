// Folders made on the way to a file of the program's own.
#include "base/Folders.h"

#include <sys/stat.h>

#include <cerrno>

bool MakeFolders(const std::string& strPath)
{
    for (size_t nPos = 1; nPos <= strPath.size(); ++nPos) {
        if (nPos < strPath.size() && strPath[nPos] != '/')
            continue;
        const std::string strStep = strPath.substr(0, nPos);
        if (mkdir(strStep.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}
