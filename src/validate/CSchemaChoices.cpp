// The schema chosen for each document, kept in the settings.

#include "validate/CSchemaChoices.h"

#include "framework/Profile.h"

namespace {

// Keeps one schema path per document path in the profile store, under a key made by escaping the
// document path. A document without a path has no key: Get returns an empty string and Set returns
// false.
constexpr const char* CHOICES_SECTION = "Validation\\Schemas";

} // namespace

std::string CSchemaChoices::Get(const std::string& strDocumentPath)
{
    if (strDocumentPath.empty())
        return {};
    return GetProfileString(CHOICES_SECTION, Key(strDocumentPath).c_str());
}

bool CSchemaChoices::Set(const std::string& strDocumentPath, const std::string& strSchemaPath)
{
    if (strDocumentPath.empty())
        return false;
    return WriteProfileString(CHOICES_SECTION, Key(strDocumentPath).c_str(), strSchemaPath);
}

std::string CSchemaChoices::Key(const std::string& strPath)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string strKey;
    for (unsigned char ch : strPath) {
        // Escaping '%' as well keeps keys distinct: "/a%2F" becomes "%2Fa%252F". The unsigned char
        // keeps UTF-8 bytes from counting as control characters.
        if (ch == '/' || ch == '\\' || ch == '%' || ch == '=' || ch < 0x20) {
            strKey += '%';
            strKey += HEX[ch >> 4];
            strKey += HEX[ch & 15];
        } else {
            strKey += static_cast<char>(ch);
        }
    }
    return strKey;
}
