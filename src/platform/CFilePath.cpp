// Paths kept as their bytes, and their crossing into Qt's text and back.

#include "platform/CFilePath.h"

#include "base/CUtf8.h"

#include <QFile>
#include <QUrl>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace {

// Carries paths between their raw bytes and Qt's text. ToQt and Display turn bytes into text,
// which may lose some of them; FromQt goes back by encoding the text and, when nothing exists
// under the result, walks the path from the root and lets EntryReadAs search a folder for a name
// that reads the same. Absolute and FileName work on the characters alone, apart from the current
// directory put before a relative path.
std::string CurrentDirectory()
{
    std::vector<char> buffer(256);
    while (!getcwd(buffer.data(), buffer.size())) {
        // ERANGE means the buffer was too small, so it doubles (256, 512, ...) and tries again;
        // another error, such as a removed directory, gives the root.
        if (errno != ERANGE)
            return "/";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool Exists(const std::string& strPath)
{
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as an existing name.
    return lstat(strPath.c_str(), &st) == 0;
}

} // namespace

// The entry of a folder whose name reads as strName, as Qt shows it or as
// this program does; empty when none does.
std::string CFilePath::EntryReadAs(const std::string& strFolder, const QString& strName)
{
    // FromQt passes an empty folder for the root.
    const std::unique_ptr<DIR, int (*)(DIR*)> pDir(opendir(strFolder.empty() ? "/" : strFolder.c_str()), closedir);
    if (!pDir)
        return {};
    while (const dirent* pEntry = readdir(pDir.get())) {
        if (QFile::decodeName(pEntry->d_name) == strName || Display(pEntry->d_name) == strName)
            return pEntry->d_name;
    }
    return {};
}

std::string CFilePath::Absolute(const std::string& strPath)
{
    const std::string strFull = !strPath.empty() && strPath[0] == '/' ? strPath : CurrentDirectory() + "/" + strPath;
    std::vector<std::string> arrSteps;
    size_t nStart = 0;
    while (nStart <= strFull.size()) {
        // A last step without a slash ends at size(), and nStart then passes it and ends the loop:
        // "/a/../b//c" gives "/b/c".
        const size_t nEnd = std::min(strFull.find('/', nStart), strFull.size());
        const std::string strStep = strFull.substr(nStart, nEnd - nStart);
        if (strStep == "..") {
            // A ".." at the root stays at the root.
            if (!arrSteps.empty())
                arrSteps.pop_back();
        } else if (!strStep.empty() && strStep != ".") {
            arrSteps.push_back(strStep);
        }
        nStart = nEnd + 1;
    }
    std::string strClean;
    for (const std::string& strStep : arrSteps)
        strClean += "/" + strStep;
    return strClean.empty() ? "/" : strClean;
}

std::string CFilePath::FileName(const std::string& strPath)
{
    // Without a slash, npos + 1 wraps to 0 and the whole string is returned.
    return strPath.substr(strPath.rfind('/') + 1);
}

QString CFilePath::Display(const std::string& strPath)
{
    std::u32string strChars;
    const char* p = strPath.data();
    const char* const pEnd = p + strPath.size();
    while (p < pEnd) {
        const int nLen = CUtf8::CharLength(p, pEnd);
        strChars += CUtf8::Decode(p, nLen);
        p += nLen;
    }
    return QString::fromStdU32String(strChars);
}

QString CFilePath::ToQt(const std::string& strPath)
{
    return QFile::decodeName(QByteArray::fromStdString(strPath));
}

std::string CFilePath::FromQt(const QString& strPath)
{
    const std::string strBytes = QFile::encodeName(strPath).toStdString();
    if (Exists(strBytes) || !strPath.startsWith(QLatin1Char('/')))
        return strBytes;
    std::string strFolder;
    for (const QString& strStep : strPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        std::string strName = QFile::encodeName(strStep).toStdString();
        // strFolder already holds the bytes found for the steps before, so a step below a folder
        // with a non-UTF-8 name is looked up in the right place.
        if (!Exists(strFolder + "/" + strName)) {
            const std::string strEntry = EntryReadAs(strFolder, strStep);
            if (!strEntry.empty())
                strName = strEntry;
        }
        strFolder += "/" + strName;
    }
    return strFolder;
}

std::string CFilePath::FromUrl(const QUrl& url)
{
    // "%E9" becomes the single byte E9, although that alone is not UTF-8.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}
