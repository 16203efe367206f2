// The Validate and Validate Against commands.

#include "validate/ValidateCommands.h"

#include "framework/CCmdUI.h"
#include "framework/CFrameWnd.h"
#include "platform/CFilePath.h"
#include "platform/Prompts.h"
#include "validate/CDocumentValidation.h"
#include "validate/CSchemaChoices.h"
#include "xml/CQuilletDoc.h"
#include "xml/IResultList.h"

namespace {

// Carries out the two validation commands and sets the menu text of the second. Each command
// settles on a SCHEMASPEC and hands it to Run, which validates and reports. They share the choice
// kept in CSchemaChoices: OnValidateAgainst writes it, OnValidate falls back on it and
// OnUpdateValidateAgainst displays it.
constexpr const char* SCHEMA_FILTER = "Schemas (*.xsd *.rng *.dtd)";
constexpr const char* NOTHING_NAMED = "No DTD or schema is named in the document; use Validate Against…";

void Run(CQuilletDoc& doc, IResultList& results, CFrameWnd* pFrame, const SCHEMASPEC& schema)
{
    CDocumentValidation validation(doc, results);
    const CDocumentValidation::OUTCOME outcome = validation.Validate(schema);
    // A valid document leaves nothing to list, so the results close and the status text alone
    // tells the outcome.
    if (outcome.bValid)
        results.CloseResults();
    if (pFrame && !outcome.strStatus.empty())
        pFrame->SetMessageText(outcome.strStatus);
}

} // namespace

void OnValidate(CQuilletDoc& doc, IResultList& results, CFrameWnd* pFrame)
{
    CDocumentValidation validation(doc, results);
    SCHEMASPEC schema = validation.NamedSchema();
    // The remembered choice is consulted only here, so a schema named in the document takes
    // precedence over it.
    if (schema.nKind == SCHEMA_NONE) {
        const std::string strChosen = CSchemaChoices::Get(doc.GetPathName());
        if (strChosen.empty()) {
            results.StartResults("Validation");
            results.AddResult(0, 0, NOTHING_NAMED);
            results.ShowResults();
            if (pFrame)
                pFrame->SetMessageText(NOTHING_NAMED);
            return;
        }
        schema = CDocumentValidation::ChosenSchema(strChosen);
    }
    Run(doc, results, pFrame, schema);
}

void OnValidateAgainst(CQuilletDoc& doc, IResultList& results, CFrameWnd* pFrame)
{
    std::string strPath = CSchemaChoices::Get(doc.GetPathName());
    // strPath goes in as the previous choice and comes out as the new one. If the prompt returns
    // false, the stored choice stays and nothing is validated.
    if (!DoPromptFileName(strPath, true, SCHEMA_FILTER, ""))
        return;
    // The result is not needed: for a document without a path Set stores nothing, and the
    // validation still runs with the file just picked.
    CSchemaChoices::Set(doc.GetPathName(), strPath);
    Run(doc, results, pFrame, CDocumentValidation::ChosenSchema(strPath));
}

void OnUpdateValidateAgainst(const CQuilletDoc& doc, CCmdUI* pCmdUI)
{
    const std::string strChosen = CSchemaChoices::Get(doc.GetPathName());
    // A single '&' in a menu text marks the shortcut letter, so those in the file name are
    // doubled: "R&D.xsd" is passed as "R&&D.xsd".
    if (strChosen.empty())
        pCmdUI->SetText("Validate A&gainst...\tShift+F8");
    else
        pCmdUI->SetText("Validate A&gainst "
                        + CFilePath::Display(CFilePath::FileName(strChosen)).replace('&', "&&").toStdString()
                        + "...\tShift+F8");
}
