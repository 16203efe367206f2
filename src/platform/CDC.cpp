// The drawing surface of views and printing: text, filled rectangles, pictures
// and device units.

#include "platform/CDC.h"

#include "base/CUtf8.h"
#include "platform/CFont.h"
#include "platform/CImageList.h"
#include "platform/ShownText.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <vector>

namespace {

// Control characters have no glyph; show them as their control pictures.
char32_t Visible(char32_t ch)
{
    // The pictures stand in the same order as the controls, so a tab, 0x09, becomes 0x2409. Delete
    // lies outside that run and has its own case below.
    if (ch < 0x20)
        return 0x2400 + ch;
    if (ch == 0x7F)
        return 0x2421;
    return ch;
}

bool IsPrintableAscii(const char* pText, int nLen)
{
    for (int i = 0; i < nLen; ++i) {
        const auto b = static_cast<unsigned char>(pText[i]);
        // Each byte of a multi-byte UTF-8 character is above 0x7E, so such text fails here. Empty
        // text passes.
        if (b < 0x20 || b > 0x7E)
            return false;
    }
    return true;
}

// Clips the painter to a rectangle while it lives, when asked to; text
// that fits is drawn without a clip, which would cost a printer's output
// for nothing.
class CClipScope {
public:
    CClipScope(QPainter& painter, bool bClip, const CRect& rc) : m_painter(painter), m_bClip(bClip)
    {
        if (!m_bClip)
            return;
        m_painter.save();
        m_painter.setClipRect(rc.left, rc.top, rc.Width(), rc.Height());
    }
    ~CClipScope()
    {
        if (m_bClip)
            m_painter.restore();
    }
    // A copy would call restore a second time for a single save.
    CClipScope(const CClipScope&) = delete;
    CClipScope& operator=(const CClipScope&) = delete;

private:
    QPainter& m_painter;
    bool m_bClip;
};

} // namespace

CDC::CDC(QPainter& painter) : m_painter(painter) {}

QColor CDC::ToQColor(COLORREF colour)
{
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is
    // ignored.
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
    // Null leaves the current font in place, and reselecting the same font keeps the cached row
    // metrics.
    if (pFont == m_pFont || !pFont)
        return pOld;
    m_pFont = pFont;
    m_bRowMetricsKnown = false;
    m_painter.setFont(pFont->Font());
    const CFont::Metrics& metrics = pFont->GridMetrics();
    // Points into the font's own metrics, so the font has to outlive its selection here.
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
        // Counts cells as ExtTextOut does, so the two agree. With cells 8 wide, two narrow
        // characters and one wide one take 4 cells, or 32. Empty text has width 0 but full height.
        nCells += CUtf8::CharCells(p, n);
        p += n;
    }
    return CSize(nCells * m_nCellWidth, m_nCellHeight);
}

CSize CDC::TextExtentOf(const CFont& font, const char* pszText, int nLen)
{
    // Uses real advances rather than cells, so the result can differ from GetTextExtent for the
    // same text.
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
        // Cells run left to right, so nothing after this one can reach into the clip.
        if (xCell >= rcClip.right)
            break;
        // Skipped characters still advance nCell, and nFirstX follows their right edge. With cells
        // 10 wide, x 0 and a clip starting at 25, two characters are skipped and nFirstX is 20;
        // the third, from 20 to 30, is kept.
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
    // The background covers just the kept cells within the clip. If no character was kept, the
    // text is done after this fill.
    const CRect rcFill(std::max(nFirstX, rcClip.left), std::max(y, rcClip.top), std::min(nRight, rcClip.right),
                       std::min(y + m_nCellHeight, rcClip.bottom));
    FillSolidRect(rcFill, m_crBack);
    if (vecChars.empty())
        return;

    // A painter clip is set only if a kept cell sticks out. In the example above nFirstX 20 is
    // left of 25, so the third character has to be cut.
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
    // Maps each character of strBmp back to its place in vecChars, because those sent to the
    // fallback leave gaps.
    std::vector<int> vecBmpIndex;
    strBmp.reserve(int(vecChars.size()));
    for (int i = 0; i < int(vecChars.size()); ++i) {
        if (vecChars[i] > 0xFFFF || !m_pRawFont) {
            DrawMissingGlyph(vecChars[i], x + vecCells[i] * m_nCellWidth, nBaseline);
            continue;
        }
        // One UTF-16 unit per character keeps glyph k in step with vecBmpIndex[k]; a character
        // above 0xFFFF would need two.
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
        // Glyph 0 is the font's mark for a character it does not have.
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
        // The positions are already in painter coordinates, hence the zero origin.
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

int CDC::DrawText(const char* pText, int nLen, CRect& rc, unsigned nFormat)
{
    if (nFormat & DT_SINGLELINE)
        return DrawSingleLine(pText, nLen, rc, nFormat);
    // A line that fits is one row high; only longer ones need laying out.
    if (!(nFormat & DT_WORDBREAK) || FitsOneRow(pText, nLen, rc.Width()))
        return DrawOneRow(pText, nLen, rc, nFormat);
    return DrawWrapped(pText, nLen, rc, nFormat);
}

const CDC::ROWMETRICS& CDC::RowMetrics()
{
    if (!m_bRowMetricsKnown) {
        QTextLayout layout(QStringLiteral("X"), m_painter.font(), m_painter.device());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Wide enough that the layout never limits the line; just its height and ascent are
        // wanted.
        line.setLineWidth(1e6);
        layout.endLayout();
        const QFontMetricsF metrics(m_painter.font(), m_painter.device());
        double dMaxAdvance = 0;
        for (char ch = 0x20; ch < 0x7F; ++ch)
            dMaxAdvance = std::max(dMaxAdvance, metrics.horizontalAdvance(QLatin1Char(ch)));
        // Rounded up so that a row is not cut, and at least 1 so that callers stepping by rows
        // advance.
        m_rowMetrics = {std::max(1, qCeil(line.height())), line.ascent(), dMaxAdvance};
        m_bRowMetricsKnown = true;
    }
    return m_rowMetrics;
}

// Printable ASCII never joins into wider shapes, so its width is at most
// its length times the widest such character; the pixel left over absorbs
// the device's rounding.
bool CDC::FitsOneRow(const char* pText, int nLen, int nWidth)
{
    // With a widest advance of 8, 20 characters need a width of 161. Text that fails may still
    // fit, but then the full layout finds out. Empty text passes at any positive width and so
    // counts as one row.
    return IsPrintableAscii(pText, nLen) && nLen * RowMetrics().dMaxAdvance + 1 <= nWidth;
}

int CDC::DrawOneRow(const char* pText, int nLen, CRect& rc, unsigned nFormat)
{
    const ROWMETRICS& metrics = RowMetrics();
    // Measuring returns before the painter's pen or clip is touched.
    if (nFormat & DT_CALCRECT) {
        rc.bottom = rc.top + metrics.nRowHeight;
        return metrics.nRowHeight;
    }
    const CClipScope clip(m_painter, metrics.nRowHeight > rc.Height(), rc);
    m_painter.setPen(ToQColor(m_crText));
    m_painter.drawText(QPointF(rc.left, rc.top + metrics.dAscent), ShownText(pText, nLen));
    return metrics.nRowHeight;
}

int CDC::DrawWrapped(const char* pText, int nLen, CRect& rc, unsigned nFormat)
{
    // Laying out for the painter's own font and device makes the measured height agree with what
    // is drawn there.
    QTextLayout layout(ShownText(pText, nLen), m_painter.font(), m_painter.device());
    QTextOption option;
    // Breaks between words where possible and inside a word that is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // An empty or inverted rectangle still gets a positive line width.
        line.setLineWidth(std::max(rc.Width(), 1));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    // Rounded up once, after summing, so fractions do not build up from line to line.
    const int nHeight = qCeil(y);
    if (nFormat & DT_CALCRECT) {
        rc.bottom = rc.top + nHeight;
        return nHeight;
    }
    const CClipScope clip(m_painter, nHeight > rc.Height(), rc);
    m_painter.setPen(ToQColor(m_crText));
    layout.draw(&m_painter, QPointF(rc.left, rc.top));
    return nHeight;
}

int CDC::DrawSingleLine(const char* pText, int nLen, CRect& rc, unsigned nFormat)
{
    const int nFlags = Qt::TextSingleLine | ((nFormat & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft)
        | ((nFormat & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop);
    const QRect rcText(rc.left, rc.top, rc.Width(), rc.Height());
    const QString strText = ShownText(pText, nLen);
    QRect rcDrawn;
    if (nFormat & DT_CALCRECT) {
        rcDrawn = m_painter.boundingRect(rcText, nFlags, strText);
        // Only the bottom edge is changed; the caller's width stays as it was.
        rc.bottom = rc.top + rcDrawn.height();
    } else {
        m_painter.setPen(ToQColor(m_crText));
        // Qt reports the rectangle it used in rcDrawn, so both branches return the height from the
        // same place.
        m_painter.drawText(rcText, nFlags, strText, &rcDrawn);
    }
    return rcDrawn.height();
}

int CDC::GetDeviceCaps(int nIndex) const
{
    const QPaintDevice& device = *m_painter.device();
    // Any index other than LOGPIXELSX gives the vertical resolution.
    return nIndex == LOGPIXELSX ? device.logicalDpiX() : device.logicalDpiY();
}

int CDC::HimetricToDots(int nHimetric, int nDpi)
{
    // An inch is 2540 hundredths of a millimetre, so 5080 at 96 dots per inch gives 192.
    return MulDiv(nHimetric, nDpi, 2540);
}

void CDC::HIMETRICtoLP(CSize& size) const
{
    // Each axis uses its own resolution, since a device may have different ones across and down.
    size.cx = HimetricToDots(size.cx, GetDeviceCaps(LOGPIXELSX));
    size.cy = HimetricToDots(size.cy, GetDeviceCaps(LOGPIXELSY));
}
