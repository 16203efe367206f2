// Align Document's pass over the buffer: one line re-indented per step.

#include "align/CAlignPass.h"

#include "align/CAlignDepths.h"
#include "textbuffer/CTextBuffer.h"
#include "xml/ShortBytes.h"

#include <cstdint>

namespace {

// Only these bytes are stripped from line edges; 0xA0 and the rest of the
// upper half are text.
bool IsAlignSpace(char ch)
{
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// The high bit of each byte of w that is zero, and of no other.
uint64_t ZeroBytes(uint64_t w)
{
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((w & kLow7) + kLow7) | w | kLow7);
}

// The length of the leading whitespace of p[0, n). Indentation is mostly
// spaces and tabs, passed eight bytes at a time.
int LeadingSpace(const char* p, int n)
{
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const uint64_t w = LoadUnaligned<uint64_t>(p + k);
        const uint64_t blanks = ZeroBytes(w ^ (kOnes * ' ')) | ZeroBytes(w ^ (kOnes * '\t'));
        if (blanks != kOnes * 0x80) {
            k += __builtin_ctzll(~blanks & (kOnes * 0x80)) / 8; // the first byte in memory is the lowest
            break;
        }
    }
    while (k < n && IsAlignSpace(p[k]))
        ++k;
    return k;
}

} // namespace

bool CAlignPass::Run(const Step& step)
{
    const int nLines = m_buffer.LineCount();
    CAlignDepths depths(m_depths, nLines);
    for (int i = 0; i < nLines; ++i) {
        if (!step(i, nLines))
            return false;
        AlignLine(i, depths.DepthOf(i));
    }
    return true;
}

void CAlignPass::AlignLine(int nLine, int nDepth)
{
    int n = m_buffer.LineLength(nLine);
    const char* p = m_buffer.LineChars(nLine);
    if (n > 0) {
        const int k = LeadingSpace(p, n);
        if (k > 0) {
            m_buffer.RemoveNoUndo(m_pSource, nLine, 0, nLine, k);
            n = m_buffer.LineLength(nLine);
            p = m_buffer.LineChars(nLine);
        }
    }
    int j = n - 1;
    while (j > 0 && IsAlignSpace(p[j]))
        --j;
    if (j < n - 1) {
        m_buffer.RemoveNoUndo(m_pSource, nLine, j + 1, nLine, n);
        n = m_buffer.LineLength(nLine);
    }
    if (n == 0)
        return;
    int nEndLine = 0;
    int nEndChar = 0;
    m_buffer.InsertNoUndo(m_pSource, nLine, 0, m_settings.Indentation(nDepth), nEndLine, nEndChar);
}
