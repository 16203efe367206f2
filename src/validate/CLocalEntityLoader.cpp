// The entity loader that reads local files and catalog entries only.

#include "validate/CLocalEntityLoader.h"

#include <libxml/catalog.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>

#include <libxml/xmlIO.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <strings.h>
#include <unistd.h>

namespace {

// The loader libxml2 calls is a plain function: it finds the live loader
// here (the program parses on one thread).
CLocalEntityLoader* s_pActive = nullptr;

struct XmlFree {
    void operator()(void* p) const { xmlFree(p); }
};

// "scheme:" of a URL; a plain path has none.
std::string SchemeOf(const char* psz)
{
    const char* p = psz;
    if (!std::isalpha(static_cast<unsigned char>(*p)))
        return {};
    while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '+' || *p == '-' || *p == '.')
        ++p;
    return *p == ':' ? std::string(psz, p) : std::string();
}

bool IsReadable(const std::string& strPath)
{
    return !strPath.empty() && access(strPath.c_str(), R_OK) == 0;
}

// libxml2 reads its inputs, catalogs included, through callbacks that can
// fetch http: and ftp: locations; only the plain file reader is kept.
bool KeepOnlyFileInput()
{
    xmlCleanupInputCallbacks();
    return xmlRegisterInputCallbacks(xmlFileMatch, xmlFileOpen, xmlFileRead, xmlFileClose) >= 0;
}

} // namespace

CLocalEntityLoader::CLocalEntityLoader(Refusal onRefused)
    : m_onRefused(std::move(onRefused)), m_pfnPrevious(xmlGetExternalEntityLoader()), m_pOuter(s_pActive)
{
    static const bool s_bFileInputOnly = KeepOnlyFileInput();
    (void)s_bFileInputOnly;
    xmlCatalogCleanup();
    xmlInitializeCatalog();
    s_pActive = this;
    xmlSetExternalEntityLoader(Load);
}

CLocalEntityLoader::~CLocalEntityLoader()
{
    xmlSetExternalEntityLoader(m_pfnPrevious);
    s_pActive = m_pOuter;
}

std::string CLocalEntityLoader::LocalPath(const char* pszLocation)
{
    if (!pszLocation || !*pszLocation)
        return {};
    const std::string strScheme = SchemeOf(pszLocation);
    if (strScheme.empty())
        return pszLocation;
    if (strScheme.size() != 4 || strncasecmp(strScheme.c_str(), "file", 4) != 0)
        return {};
    const std::unique_ptr<xmlURI, decltype(&xmlFreeURI)> pUri(xmlParseURI(pszLocation), xmlFreeURI);
    if (!pUri || !pUri->path)
        return {};
    if (pUri->server && *pUri->server && std::strcmp(pUri->server, "localhost") != 0)
        return {};
    return pUri->path;
}

std::string CLocalEntityLoader::FromCatalogs(const char* pszPublicId, const char* pszLocation)
{
    const auto* pszPublic = reinterpret_cast<const xmlChar*>(pszPublicId);
    const auto* pszSystem = reinterpret_cast<const xmlChar*>(pszLocation);
    std::unique_ptr<xmlChar, XmlFree> pResolved(xmlCatalogResolve(pszPublic, pszSystem));
    if (!pResolved && pszSystem)
        pResolved.reset(xmlCatalogResolveURI(pszSystem));
    if (!pResolved)
        return {};
    const std::string strPath = LocalPath(reinterpret_cast<const char*>(pResolved.get()));
    return IsReadable(strPath) ? strPath : std::string();
}

// A local file where it is named, then where the catalogs put it; a local
// file that cannot be read is left to libxml2 to report; anything else is
// refused.
xmlParserInputPtr CLocalEntityLoader::Load(const char* pszUrl, const char* pszId, xmlParserCtxtPtr pCtxt)
{
    const std::string strLocal = LocalPath(pszUrl);
    if (IsReadable(strLocal))
        return xmlNewInputFromFile(pCtxt, strLocal.c_str());
    const std::string strCataloged = FromCatalogs(pszId, pszUrl);
    if (!strCataloged.empty())
        return xmlNewInputFromFile(pCtxt, strCataloged.c_str());
    if (!strLocal.empty())
        return xmlNewInputFromFile(pCtxt, strLocal.c_str());
    if (!pszUrl || !*pszUrl)
        return nullptr;
    if (s_pActive && s_pActive->m_onRefused)
        s_pActive->m_onRefused(pszUrl);
    return nullptr;
}
