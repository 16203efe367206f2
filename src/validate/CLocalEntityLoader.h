#pragma once

#include <libxml/parser.h>

#include <functional>
#include <string>

// While it lives, every resource libxml2 loads (a DTD, an external entity,
// a schema and what it includes) goes through it: local files are read,
// first where the location names them, then where the system's XML
// catalogs put them; any other location (http:, ftp:, ...) is refused and
// the refusal told to onRefused. The catalogs are read afresh, so a
// catalog installed or named in XML_CATALOG_FILES since the last time
// counts.
class CLocalEntityLoader {
public:
    using Refusal = std::function<void(const std::string& strLocation)>;

    explicit CLocalEntityLoader(Refusal onRefused);
    ~CLocalEntityLoader();
    CLocalEntityLoader(const CLocalEntityLoader&) = delete;
    CLocalEntityLoader& operator=(const CLocalEntityLoader&) = delete;

    // The local path a location names (a path or a file: URL), or empty.
    static std::string LocalPath(const char* pszLocation);
    // The local file the catalogs give for a public or system identifier,
    // or empty.
    static std::string FromCatalogs(const char* pszPublicId, const char* pszLocation);

private:
    static xmlParserInputPtr Load(const char* pszUrl, const char* pszId, xmlParserCtxtPtr pCtxt);

    Refusal m_onRefused;
    xmlExternalEntityLoader m_pfnPrevious;
    CLocalEntityLoader* m_pOuter;
};
