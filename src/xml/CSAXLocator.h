#pragma once

#include "xml/ISAXLocator.h"

// The position a reader sets before each callback.
class CSAXLocator : public ISAXLocator {
public:
    int getLineNumber() const override { return m_nLine; }
    int getColumnNumber() const override { return m_nColumn; }
    void SetPosition(int nLine, int nColumn)
    {
        m_nLine = nLine;
        m_nColumn = nColumn;
    }

private:
    int m_nLine = 1;
    int m_nColumn = 1;
};
