#pragma once

#include <QString>

#include <string>

class QUrl;

// Paths are bytes on Linux and need not be UTF-8; Qt's file names are text
// and lose the bytes that are not. The program keeps every path as its
// bytes and crosses into Qt only here.
class CFilePath {
public:
    // The absolute path, with "." and ".." steps and repeated slashes taken
    // out by their text, as QDir::cleanPath does.
    static std::string Absolute(const std::string& strPath);
    // The part after the last slash.
    static std::string FileName(const std::string& strPath);
    // Readable text for a title or a menu: a byte that is not part of a
    // UTF-8 character shows as its Windows-1252 character, as in the text.
    static QString Display(const std::string& strPath);

    // A path to show in a file dialog.
    static QString ToQt(const std::string& strPath);
    // The bytes of a path a file dialog gave as text: each step that does
    // not exist under its UTF-8 bytes is the entry of its folder whose name
    // reads as that text (so a name typed as the title shows it is found);
    // a new name keeps its UTF-8 bytes.
    static std::string FromQt(const QString& strPath);
    // The local file of a dropped URL, from its percent-encoded bytes.
    static std::string FromUrl(const QUrl& url);

private:
    static std::string EntryReadAs(const std::string& strFolder, const QString& strName);
};
