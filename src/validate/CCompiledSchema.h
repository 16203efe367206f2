#pragma once

#include "validate/SchemaSpec.h"

#include <libxml/relaxng.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <memory>
#include <string>

class CValidationHook;
class IResultList;

// A schema file read and compiled by libxml2, ready to check documents.
// Its own problems are listed with the schema file's name, line and column.
class CCompiledSchema {
public:
    ~CCompiledSchema();
    CCompiledSchema(const CCompiledSchema&) = delete;
    CCompiledSchema& operator=(const CCompiledSchema&) = delete;

    // Null when the schema cannot be read or compiled; the reason has been
    // listed. A DTD schema without a location needs nothing compiled.
    static std::unique_ptr<CCompiledSchema> Load(const SCHEMASPEC& schema, IResultList& results, int& nErrors);

    // The validation of one parse of a document against this schema.
    std::unique_ptr<CValidationHook> MakeValidation(IResultList& results, const std::string& strDocumentPath);

private:
    explicit CCompiledSchema(SCHEMAKIND nKind) : m_nKind(nKind) {}
    bool Compile(const SCHEMASPEC& schema);
    bool CompileKind(const SCHEMASPEC& schema);
    static void OnSchemaError(void* pThis, xmlErrorPtr pError);

    SCHEMAKIND m_nKind;
    IResultList* m_pResults = nullptr;
    // Names a problem libxml2 reports without a file.
    std::string m_strLabel;
    int m_nErrors = 0;
    xmlSchemaPtr m_pXsd = nullptr;
    xmlRelaxNGPtr m_pRng = nullptr;
    xmlDtdPtr m_pDtd = nullptr;
};
