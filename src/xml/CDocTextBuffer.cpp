// The document's text buffer, whose modified state is the document's.

#include "xml/CDocTextBuffer.h"

#include "xml/CQuilletDoc.h"

void CDocTextBuffer::SetDirty(bool bDirty)
{
    m_pOwnerDoc->SetModifiedFlag(bDirty);
}
