#pragma once

#include "validate/SchemaSpec.h"

#include <string>

class CQuilletDoc;
class IResultList;

// One validation of the document's text: the schema is read and compiled,
// then the text is parsed as Parse Document parses it, with the validator
// riding along, and every problem listed in the results under the title
// "Validation: catalog.xsd — 3 errors". While it runs, only local files
// are read.
class CDocumentValidation {
public:
    struct OUTCOME {
        bool bRan = false;       // the document was parsed
        bool bCompleted = false; // and not cancelled
        bool bValid = false;     // well-formed, and no error or warning
        int nErrors = 0;
        int nWarnings = 0;
        // For the status bar: "Valid against catalog.xsd", or why not.
        std::string strStatus;
    };

    CDocumentValidation(CQuilletDoc& doc, IResultList& results) : m_doc(doc), m_results(results) {}

    // The schema the document names; nKind is SCHEMA_NONE when it names none.
    SCHEMASPEC NamedSchema() const;
    // A schema file chosen by the user, by its extension (.xsd, .rng, .dtd)
    // or, failing that, by what it holds.
    static SCHEMASPEC ChosenSchema(const std::string& strPath);
    OUTCOME Validate(const SCHEMASPEC& schema);

private:
    std::string Title(const SCHEMASPEC& schema, const OUTCOME& outcome) const;

    CQuilletDoc& m_doc;
    IResultList& m_results;
};
