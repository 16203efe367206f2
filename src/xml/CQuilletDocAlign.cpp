/*
 * Re-indents one line of the buffer by cutting the blanks at its front, then those at its back,
 * and inserting the indentation for its depth at column 0.
 */
#include "xml/CQuilletDoc.h"

#include "platform/CView.h"

namespace {

// Only these bytes are stripped from line edges; 0xA0 and the rest of the
// upper half are text.
bool IsAlignSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

} // namespace

ITextBufferView* CQuilletDoc::XmlTextView() const
{
    return dynamic_cast<ITextBufferView*>(FindXmlView());
}

void CQuilletDoc::AlignLine(int nLine, int nDepth, ITextBufferView* pSource)
{
    int n = m_TextBuffer.LineLength(nLine);
    const char* p = m_TextBuffer.LineChars(nLine);
    if (n > 0) {
        int k = 0;
        while (k < n && IsAlignSpace(p[k]))
            ++k;
        if (k > 0) {
            m_TextBuffer.RemoveNoUndo(pSource, nLine, 0, nLine, k);
            // The removal changed the line, so its length and characters are fetched again.
            n = m_TextBuffer.LineLength(nLine);
            p = m_TextBuffer.LineChars(nLine);
        }
    }
    // A line of blanks alone is empty by now: j starts at -1, nothing is cut, and no indentation
    // goes in.
    int j = n - 1;
    while (j > 0 && IsAlignSpace(p[j]))
        --j;
    if (j < n - 1) {
        m_TextBuffer.RemoveNoUndo(pSource, nLine, j + 1, nLine, n);
        n = m_TextBuffer.LineLength(nLine);
    }
    if (n == 0)
        return;
    int nEndLine = 0;
    int nEndChar = 0;
    m_TextBuffer.InsertNoUndo(pSource, nLine, 0, m_IndentSettings.Indentation(nDepth).c_str(), nEndLine, nEndChar);
}
