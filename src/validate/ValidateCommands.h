#pragma once

class CCmdUI;
class CFrameWnd;
class CQuilletDoc;
class IResultList;

// XML > Validate: against the DTD or schema the document names or, when
// it names none, the schema last chosen for it with Validate Against.
void OnValidate(CQuilletDoc& doc, IResultList& results, CFrameWnd* pFrame);
// XML > Validate Against...: asks for a schema file (.xsd, .rng, .dtd),
// remembers it for the document and validates against it.
void OnValidateAgainst(CQuilletDoc& doc, IResultList& results, CFrameWnd* pFrame);
// The menu item names the schema chosen for the document, if any.
void OnUpdateValidateAgainst(const CQuilletDoc& doc, CCmdUI* pCmdUI);
