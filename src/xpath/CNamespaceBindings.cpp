// The namespace prefixes a query may use.

#include "xpath/CNamespaceBindings.h"

#include <algorithm>

namespace {

bool IsNameByte(unsigned char ch)
{
    // Bytes from 0x80 up all count, so a multi-byte UTF-8 character stays within its name without
    // being decoded. The colon is left out, so a scan stops at the end of a prefix.
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           ch == '-' || ch == '.' || ch >= 0x80;
}

bool IsNameStartByte(unsigned char ch)
{
    return IsNameByte(ch) && !(ch >= '0' && ch <= '9') && ch != '-' && ch != '.';
}

} // namespace

// One pass from left to right: "/a:b/@c:d" gives a and c. Repeated prefixes are listed again, and
// the views point into strQuery, which must outlive them.
std::vector<std::string_view> CNamespaceBindings::QueryPrefixes(std::string_view strQuery)
{
    std::vector<std::string_view> vecPrefixes;
    size_t i = 0;
    while (i < strQuery.size()) {
        const unsigned char ch = strQuery[i];
        if (ch == '\'' || ch == '"') {
            const size_t nEnd = strQuery.find(static_cast<char>(ch), i + 1);
            // A literal that is never closed takes the rest of the query with it.
            i = nEnd == std::string_view::npos ? strQuery.size() : nEnd + 1;
            continue;
        }
        if (!IsNameStartByte(ch)) {
            ++i;
            continue;
        }
        const size_t nStart = i;
        while (i < strQuery.size() && IsNameByte(strQuery[i]))
            ++i;
        // A single colon must be followed by a name or *, so "a:b" and "a:*" have a prefix and
        // "child::b" has none.
        const bool bPrefix = i + 1 < strQuery.size() && strQuery[i] == ':' && strQuery[i + 1] != ':' &&
                             (IsNameStartByte(strQuery[i + 1]) || strQuery[i + 1] == '*');
        if (bPrefix) {
            vecPrefixes.push_back(strQuery.substr(nStart, i - nStart));
            // Only the colon is passed; the local name is scanned next, as a name without a
            // prefix.
            ++i;
        } else if (i + 1 < strQuery.size() && strQuery[i] == ':' && strQuery[i + 1] == ':') {
            // Past both colons, so that in "child::p:x" the p is still found.
            i += 2;
        }
    }
    return vecPrefixes;
}

void CNamespaceBindings::Declare(std::string_view strPrefix, std::string_view strUri)
{
    const std::string_view strBound = strPrefix.empty() ? DEFAULT_PREFIX : strPrefix;
    const auto it = std::find_if(m_vecBindings.begin(), m_vecBindings.end(),
                                 [strBound](const auto& binding) { return binding.first == strBound; });
    // A prefix declared again takes the new name, but the default namespace never replaces an
    // existing "_". So an explicit "_" wins whichever of the two comes first.
    if (it == m_vecBindings.end())
        m_vecBindings.emplace_back(strBound, strUri);
    else if (!strPrefix.empty())
        it->second = strUri;
}

bool CNamespaceBindings::IsBound(std::string_view strPrefix) const
{
    // XML binds this prefix without a declaration.
    if (strPrefix == "xml")
        return true;
    return std::any_of(m_vecBindings.begin(), m_vecBindings.end(),
                       [strPrefix](const auto& binding) { return binding.first == strPrefix; });
}

std::string CNamespaceBindings::FirstUnknownPrefix(std::string_view strQuery) const
{
    for (const std::string_view strPrefix : QueryPrefixes(strQuery)) {
        if (!IsBound(strPrefix))
            return std::string(strPrefix);
    }
    return {};
}

std::string CNamespaceBindings::UnknownPrefixMessage(const std::string& strPrefix) const
{
    // With a bound to urn:x and a default namespace urn:y, the list reads "a (urn:x), _ (urn:y)",
    // which shows the user that "_" stands for the default one.
    std::string strText = "Unknown namespace prefix \"" + strPrefix + "\" in the query; ";
    if (m_vecBindings.empty())
        return strText + "the document element declares no namespaces";
    strText += "the document element declares ";
    for (size_t i = 0; i < m_vecBindings.size(); ++i) {
        if (i > 0)
            strText += ", ";
        strText += m_vecBindings[i].first + " (" + m_vecBindings[i].second + ")";
    }
    return strText;
}
