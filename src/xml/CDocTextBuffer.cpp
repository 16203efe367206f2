/*
 * Forwards the dirty state to the owning document, bypassing any base-class handling.
 */
#include "xml/CDocTextBuffer.h"

#include "xml/CQuilletDoc.h"

void CDocTextBuffer::SetDirty(bool bDirty)
{
    m_pOwnerDoc->SetModifiedFlag(bDirty);
}
