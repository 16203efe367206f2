// Reading and compiling a schema file with libxml2, and its own problems as
// results.

#include "validate/CCompiledSchema.h"

#include "platform/CFilePath.h"
#include "validate/CDtdValidation.h"
#include "validate/CLocalEntityLoader.h"
#include "validate/CRngValidation.h"
#include "validate/CXsdValidation.h"
#include "xml/IResultList.h"

#include <libxml/parser.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Turns a schema description into a compiled libxml2 schema, and that into the validation for a
// parse. Load first tries to open a local schema file, then Compile routes libxml2's errors to
// OnSchemaError while CompileKind fills the one pointer that belongs to m_nKind. OnSchemaError
// lists each problem and counts the errors in m_nErrors, and a count above zero rejects the
// schema. XSD and RELAX NG schemas stay owned here, so this object must outlive the validations
// that use them; a DTD is handed over.
constexpr const char* WHITE_SPACE = " \t\n\v\f\r";

// A schema file that cannot be opened is named with the reason; libxml2
// would only say that it failed to load it.
std::string Unreadable(const std::string& strPath)
{
    const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    // errno is read at once, before another call can change it; an empty result means that the
    // file could be opened.
    if (fd < 0)
        return std::strerror(errno);
    close(fd);
    return {};
}

// Frees a parser context on every way out of CompileKind; for a null pointer unique_ptr does not
// call pfnFree.
template <class Ctxt, class Free> std::unique_ptr<std::remove_pointer_t<Ctxt>, Free> Owned(Ctxt p, Free pfnFree)
{
    return {p, pfnFree};
}

} // namespace

CCompiledSchema::~CCompiledSchema()
{
    // A schema that was built but rejected for its errors is freed here too, when Load drops the
    // object.
    if (m_pXsd)
        xmlSchemaFree(m_pXsd);
    if (m_pRng)
        xmlRelaxNGFree(m_pRng);
    if (m_pDtd)
        xmlFreeDtd(m_pDtd);
}

std::unique_ptr<CCompiledSchema> CCompiledSchema::Load(const SCHEMASPEC& schema, IResultList& results, int& nErrors)
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<CCompiledSchema> pSchema(new CCompiledSchema(schema.nKind));
    // OnSchemaError uses the result list and the label, so both must be set before Compile runs.
    pSchema->m_pResults = &results;
    pSchema->m_strLabel = schema.strLabel;
    nErrors = 0;
    // m_pDtd stays null here, which tells CDtdValidation to use the document's own DTD.
    if (schema.nKind == SCHEMA_DTD && schema.strLocation.empty())
        return pSchema;
    // With strImports filled, the schema is compiled from that text in memory, so there is no file
    // to try.
    if (schema.strImports.empty()) {
        const std::string strLocal = CLocalEntityLoader::LocalPath(schema.strLocation.c_str());
        const std::string strWhy = strLocal.empty() ? std::string() : Unreadable(strLocal);
        if (!strWhy.empty()) {
            results.AddResult(0, 0, "Cannot read the schema " + schema.strLocation + ": " + strWhy);
            nErrors = 1;
            return nullptr;
        }
    }
    const bool bCompiled = pSchema->Compile(schema);
    nErrors = pSchema->m_nErrors;
    if (!bCompiled) {
        // Compiling can fail without a counted error, as when no parser context could be made; one
        // result is added so that a null return always comes with a reason and a count of at least
        // 1.
        if (nErrors == 0) {
            results.AddResult(0, 0, "The schema " + schema.strLabel + " could not be used.");
            nErrors = 1;
        }
        return nullptr;
    }
    return pSchema;
}

// libxml2 reports the problems of the files a schema reads (a DTD, an
// include that cannot be loaded) to whoever takes all errors.
bool CCompiledSchema::Compile(const SCHEMASPEC& schema)
{
    const xmlStructuredErrorFunc pfnPrevious = xmlStructuredError;
    void* pPreviousContext = xmlStructuredErrorContext;
    xmlSetStructuredErrorFunc(this, OnSchemaError);
    const bool bCompiled = CompileKind(schema);
    // The handler holds a pointer to this object and must not stay installed after it; note that
    // the context comes first in this call.
    xmlSetStructuredErrorFunc(pPreviousContext, pfnPrevious);
    return bCompiled;
}

bool CCompiledSchema::CompileKind(const SCHEMASPEC& schema)
{
    switch (m_nKind) {
    case SCHEMA_XSD: {
        auto pParser = Owned(schema.strImports.empty()
                                 ? xmlSchemaNewParserCtxt(schema.strLocation.c_str())
                                 : xmlSchemaNewMemParserCtxt(schema.strImports.data(), static_cast<int>(schema.strImports.size())),
                             xmlSchemaFreeParserCtxt);
        if (!pParser)
            return false;
        xmlSchemaSetParserStructuredErrors(pParser.get(), OnSchemaError, this);
        m_pXsd = xmlSchemaParse(pParser.get());
        // libxml2 may return a schema although errors were reported, so the count is checked as
        // well as the pointer.
        return m_pXsd && m_nErrors == 0;
    }
    case SCHEMA_RNG: {
        auto pParser = Owned(xmlRelaxNGNewParserCtxt(schema.strLocation.c_str()), xmlRelaxNGFreeParserCtxt);
        if (!pParser)
            return false;
        xmlRelaxNGSetParserStructuredErrors(pParser.get(), OnSchemaError, this);
        m_pRng = xmlRelaxNGParse(pParser.get());
        return m_pRng && m_nErrors == 0;
    }
    case SCHEMA_DTD: {
        // xmlParseDTD takes no handler of its own, so its problems arrive only through the one
        // Compile has installed.
        m_pDtd = xmlParseDTD(nullptr, reinterpret_cast<const xmlChar*>(schema.strLocation.c_str()));
        return m_pDtd && m_nErrors == 0;
    }
    default:
        return false;
    }
}

// "catalog.xsd line 5, column 3: message"; warnings are listed, and only
// errors make the schema unusable.
void CCompiledSchema::OnSchemaError(void* pThis, xmlErrorPtr pError)
{
    auto* pSchema = static_cast<CCompiledSchema*>(pThis);
    if (!pError || pError->level == XML_ERR_NONE)
        return;
    std::string strText = pError->level == XML_ERR_WARNING ? "Warning: " : "";
    strText += pError->file ? CFilePath::FileName(pError->file) : pSchema->m_strLabel;
    if (pError->line > 0)
        strText += " line " + std::to_string(pError->line);
    if (pError->int2 > 0)
        strText += ", column " + std::to_string(pError->int2);
    std::string strMessage = pError->message ? pError->message : "";
    // For a message of nothing but white space the search gives npos, and npos + 1 is 0, so the
    // whole text is erased.
    strMessage.erase(strMessage.find_last_not_of(WHITE_SPACE) + 1);
    strText += ": " + strMessage;
    if (pError->level != XML_ERR_WARNING)
        ++pSchema->m_nErrors;
    if (pSchema->m_pResults->ResultCount() == 0)
        pSchema->m_pResults->ShowResults();
    pSchema->m_pResults->AddResult(0, 0, strText);
}

std::unique_ptr<CValidationHook> CCompiledSchema::MakeValidation(IResultList& results, const std::string& strDocumentPath)
{
    switch (m_nKind) {
    case SCHEMA_XSD:
        return std::make_unique<CXsdValidation>(results, strDocumentPath, m_pXsd);
    case SCHEMA_RNG:
        return std::make_unique<CRngValidation>(results, strDocumentPath, m_pRng);
    default: {
        // Since the pointer is given away, a chosen DTD serves one validation only; a second call
        // would pass null, meaning the document's own DTD.
        const xmlDtdPtr pDtd = m_pDtd;
        m_pDtd = nullptr; // the validation takes it over
        return std::make_unique<CDtdValidation>(results, strDocumentPath, pDtd);
    }
    }
}
