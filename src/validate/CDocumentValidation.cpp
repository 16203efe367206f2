// One validation of the document's text, from the schema to the listed results.

#include "validate/CDocumentValidation.h"

#include "platform/CFilePath.h"
#include "res/ResourceIds.h"
#include "validate/CCompiledSchema.h"
#include "validate/CLocalEntityLoader.h"
#include "validate/CNamedSchema.h"
#include "validate/CValidationHook.h"
#include "xml/CQuilletDoc.h"
#include "xml/IResultList.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Determines the schema for a document, named in its text or chosen as a file, and runs one
// validation against it. Validate compiles the schema, lets the document's parse drive the hook
// made from it, and turns the hook's counts into the outcome, the title and the status text. The
// entity loader spans both phases, and pValidation tells its callback where to report: to the
// result list while null, to the hook during the parse.
constexpr size_t SNIFF_BYTES = 4096;

// The plural is a plain "s", so pszWhat must be a regular noun: 1 gives "1 error", 0 gives "0
// errors".
std::string Counted(int nCount, const char* pszWhat)
{
    return std::to_string(nCount) + " " + pszWhat + (nCount == 1 ? "" : "s");
}

std::string FolderOf(const std::string& strPath)
{
    // "/x/a.xml" gives "/x", "/a.xml" keeps the root as "/", and a name without a slash gives an
    // empty folder.
    const size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? std::string() : strPath.substr(0, nSlash == 0 ? 1 : nSlash);
}

bool EndsWith(const std::string& str, const char* pszEnd)
{
    const std::string strEnd(pszEnd);
    if (str.size() < strEnd.size())
        return false;
    for (size_t i = 0; i < strEnd.size(); ++i) {
        // Only str is lowered, so pszEnd must be in lower case; the cast is needed because tolower
        // is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(str[str.size() - strEnd.size() + i])) != strEnd[i])
            return false;
    }
    return true;
}

} // namespace

SCHEMASPEC CDocumentValidation::NamedSchema() const
{
    // Not used by name: it acts by being alive while Find runs, so it must stay declared before
    // that call.
    const CLocalEntityLoader loader(nullptr);
    return CNamedSchema::Find(m_doc.TextBuffer(), FolderOf(m_doc.GetPathName()));
}

SCHEMASPEC CDocumentValidation::ChosenSchema(const std::string& strPath)
{
    SCHEMASPEC schema;
    schema.strLocation = strPath;
    schema.strLabel = CFilePath::FileName(strPath);
    if (EndsWith(strPath, ".xsd"))
        schema.nKind = SCHEMA_XSD;
    else if (EndsWith(strPath, ".rng"))
        schema.nKind = SCHEMA_RNG;
    else if (EndsWith(strPath, ".dtd"))
        schema.nKind = SCHEMA_DTD;
    if (schema.nKind != SCHEMA_NONE)
        return schema;
    std::ifstream file(strPath, std::ios::binary);
    std::string strHead(SNIFF_BYTES, '\0');
    file.read(strHead.data(), static_cast<std::streamsize>(strHead.size()));
    // Cuts the buffer to the bytes really read; a file that cannot be opened leaves it empty and
    // ends up as SCHEMA_DTD below.
    strHead.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    // The closing quote is part of the search, so that the longer XMLSchema-instance name, common
    // in ordinary documents, does not match.
    if (strHead.find("http://www.w3.org/2001/XMLSchema\"") != std::string::npos)
        schema.nKind = SCHEMA_XSD;
    else if (strHead.find("http://relaxng.org/ns/structure/1.0") != std::string::npos)
        schema.nKind = SCHEMA_RNG;
    else
        schema.nKind = SCHEMA_DTD;
    return schema;
}

CDocumentValidation::OUTCOME CDocumentValidation::Validate(const SCHEMASPEC& schema)
{
    OUTCOME outcome;
    m_results.StartResults("Validation: " + schema.strLabel);
    // The callback captures this variable by reference and sees each later change, so it must be
    // declared before the loader.
    CValidationHook* pValidation = nullptr;
    int nSchemaErrors = 0;
    const CLocalEntityLoader loader([&](const std::string& strLocation) {
        const std::string strText = "not read: " + strLocation + ": Quillet reads no network resources";
        if (pValidation) {
            pValidation->AddProblem(false, strText);
            return;
        }
        if (m_results.ResultCount() == 0)
            m_results.ShowResults();
        m_results.AddResult(0, 0, strText);
        ++nSchemaErrors;
    });
    std::unique_ptr<CCompiledSchema> pSchema = CCompiledSchema::Load(schema, m_results, nSchemaErrors);
    if (!pSchema) {
        outcome.nErrors = nSchemaErrors;
        m_results.SetResultsTitle("Validation: " + schema.strLabel + " — the schema cannot be used");
        m_results.ShowResults();
        outcome.strStatus = "The schema " + schema.strLabel + " cannot be used; the results say why";
        return outcome;
    }
    // The hook may use a compiled schema that pSchema still owns; being declared later, it is
    // destroyed first.
    const std::unique_ptr<CValidationHook> pHook = pSchema->MakeValidation(m_results, m_doc.GetPathName());
    pValidation = pHook.get();
    const bool bWellFormed = m_doc.ParseDocument(pHook.get(), IDS_VALIDATING, outcome.bCompleted);
    pValidation = nullptr;
    outcome.bRan = true;
    outcome.nErrors = pHook->ErrorCount();
    outcome.nWarnings = pHook->WarningCount();
    // Warnings alone make bValid false although the status still says valid: 0 errors and 2
    // warnings give "Valid against catalog.xsd, with 2 warnings".
    outcome.bValid = outcome.bCompleted && bWellFormed && outcome.nErrors == 0 && outcome.nWarnings == 0;
    m_results.SetResultsTitle(Title(schema, outcome));
    if (outcome.bValid)
        outcome.strStatus = "Valid against " + schema.strLabel;
    else if (!outcome.bCompleted)
        outcome.strStatus = "Validation cancelled: " + Counted(outcome.nErrors, "error") + " listed";
    else if (outcome.nErrors == 0)
        outcome.strStatus = "Valid against " + schema.strLabel + ", with " + Counted(outcome.nWarnings, "warning");
    else if (bWellFormed)
        outcome.strStatus = "Not valid against " + schema.strLabel + ": " + Counted(outcome.nErrors, "error");
    return outcome;
}

std::string CDocumentValidation::Title(const SCHEMASPEC& schema, const OUTCOME& outcome) const
{
    // The error count is shown even when it is 0, the warnings only when there are some:
    // "Validation: catalog.xsd — 0 errors, 1 warning (cancelled)".
    std::string strTitle = "Validation: " + schema.strLabel + " — " + Counted(outcome.nErrors, "error");
    if (outcome.nWarnings > 0)
        strTitle += ", " + Counted(outcome.nWarnings, "warning");
    if (!outcome.bCompleted)
        strTitle += " (cancelled)";
    return strTitle;
}
