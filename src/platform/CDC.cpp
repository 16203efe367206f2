#include "platform/CDC.h"

#include "platform/CFont.h"
#include "platform/CImageList.h"
#include "platform/CUtf8.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

#include <vector>

namespace {

// Control characters have no glyph; show them as their control pictures.
char32_t Visible(char32_t ch)
{
    if (ch < 0x20)
        return 0x2400 + ch;
    if (ch == 0x7F)
        return 0x2421;
    return ch;
}

} // namespace

CDC::CDC(QPainter& painter) : m_painter(painter) {}

QColor CDC::ToQColor(COLORREF colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

COLORREF CDC::FromQColor(const QColor& colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

void CDC::FillSolidRect(const CRect& rc, COLORREF colour)
{
    if (!rc.IsRectEmpty())
        m_painter.fillRect(rc.left, rc.top, rc.Width(), rc.Height(), ToQColor(colour));
}

COLORREF CDC::SetTextColor(COLORREF colour)
{
    const COLORREF crOld = m_crText;
    m_crText = colour;
    return crOld;
}

COLORREF CDC::SetBkColor(COLORREF colour)
{
    const COLORREF crOld = m_crBack;
    m_crBack = colour;
    return crOld;
}

const CFont* CDC::SelectObject(const CFont* pFont)
{
    const CFont* pOld = m_pFont;
    if (pFont == m_pFont || !pFont)
        return pOld;
    m_pFont = pFont;
    m_painter.setFont(pFont->Font());
    const CFont::Metrics& metrics = pFont->GridMetrics();
    m_pRawFont = &metrics.rawFont;
    m_nCellWidth = metrics.nCellWidth;
    m_nCellHeight = metrics.nHeight;
    m_nAscent = metrics.nAscent;
    return pOld;
}

CSize CDC::GetTextExtent(const char* pszText, int nLen) const
{
    int nCells = 0;
    for (const char* p = pszText; p < pszText + nLen;) {
        const int n = CUtf8::CharLength(p, pszText + nLen);
        nCells += CUtf8::CharCells(p, n);
        p += n;
    }
    return CSize(nCells * m_nCellWidth, m_nCellHeight);
}

CSize CDC::TextExtentOf(const CFont& font, const char* pszText, int nLen)
{
    const QFontMetrics metrics(font.Font());
    return CSize(metrics.horizontalAdvance(QString::fromUtf8(pszText, nLen)), metrics.height());
}

void CDC::ExtTextOut(int x, int y, const CRect& rcClip, const char* pText, int nLen)
{
    // Only the characters whose cells reach into the clip are decoded.
    std::vector<char32_t> vecChars;
    std::vector<int> vecCells;
    int nCell = 0;
    const char* pEnd = pText + nLen;
    int nFirstX = x;
    for (const char* p = pText; p < pEnd;) {
        const int n = CUtf8::CharLength(p, pEnd);
        const int nCells = CUtf8::CharCells(p, n);
        const int xCell = x + nCell * m_nCellWidth;
        if (xCell >= rcClip.right)
            break;
        if (xCell + nCells * m_nCellWidth <= rcClip.left) {
            nFirstX = xCell + nCells * m_nCellWidth;
        } else {
            vecChars.push_back(Visible(CUtf8::Decode(p, n)));
            vecCells.push_back(nCell);
        }
        nCell += nCells;
        p += n;
    }
    const int nRight = x + nCell * m_nCellWidth;
    const CRect rcFill(std::max(nFirstX, rcClip.left), std::max(y, rcClip.top), std::min(nRight, rcClip.right),
                       std::min(y + m_nCellHeight, rcClip.bottom));
    FillSolidRect(rcFill, m_crBack);
    if (vecChars.empty())
        return;

    const bool bClip = nFirstX < rcClip.left || nRight > rcClip.right || y < rcClip.top
        || y + m_nCellHeight > rcClip.bottom;
    if (bClip) {
        m_painter.save();
        m_painter.setClipRect(rcFill.left, rcFill.top, rcFill.Width(), rcFill.Height());
    }
    m_painter.setPen(ToQColor(m_crText));
    const int nBaseline = y + m_nAscent;
    // Characters of the basic plane go through the font's glyph table in one
    // go; the rest (and anything the font lacks) through the font fallback.
    QString strBmp;
    std::vector<int> vecBmpIndex;
    strBmp.reserve(int(vecChars.size()));
    for (int i = 0; i < int(vecChars.size()); ++i) {
        if (vecChars[i] > 0xFFFF || !m_pRawFont) {
            DrawMissingGlyph(vecChars[i], x + vecCells[i] * m_nCellWidth, nBaseline);
            continue;
        }
        strBmp += QChar(char16_t(vecChars[i]));
        vecBmpIndex.push_back(i);
    }
    const QList<quint32> listGlyphs = m_pRawFont ? m_pRawFont->glyphIndexesForString(strBmp) : QList<quint32>();
    QList<quint32> listDrawn;
    QList<QPointF> listPositions;
    listDrawn.reserve(listGlyphs.size());
    listPositions.reserve(listGlyphs.size());
    for (int k = 0; k < int(listGlyphs.size()) && k < int(vecBmpIndex.size()); ++k) {
        const int i = vecBmpIndex[k];
        const int xChar = x + vecCells[i] * m_nCellWidth;
        if (listGlyphs[k] == 0) {
            DrawMissingGlyph(vecChars[i], xChar, nBaseline);
            continue;
        }
        listDrawn.push_back(listGlyphs[k]);
        listPositions.push_back(QPointF(xChar, nBaseline));
    }
    if (!listDrawn.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(*m_pRawFont);
        run.setGlyphIndexes(listDrawn);
        run.setPositions(listPositions);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
    }
    if (bClip)
        m_painter.restore();
}

// A character the font lacks is drawn through the platform's font fallback.
void CDC::DrawMissingGlyph(char32_t ch, int x, int nBaseline)
{
    m_painter.drawText(QPointF(x, nBaseline), QString::fromUcs4(&ch, 1));
}

void CDC::DrawImage(const CImageList& images, int nImage, CPoint pt)
{
    images.Draw(m_painter, nImage, pt);
}
