#pragma once

#include "textbuffer/CTextBuffer.h"

class CQuilletDoc;

// The document's text buffer: its modified state is the document's flag.
class CDocTextBuffer : public CTextBuffer {
public:
    explicit CDocTextBuffer(CQuilletDoc* pOwnerDoc) : m_pOwnerDoc(pOwnerDoc) {}

    void SetDirty(bool bDirty) override;

private:
    CQuilletDoc* m_pOwnerDoc;
};
