#pragma once

#include "platform/Geometry.h"

#include <QColor>

#include <cstdint>

class CFont;
class CImageList;
class QPainter;
class QRawFont;

// Colours as 0x00BBGGRR, as the platform's drawing calls take them.
using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}

// A device context over a QPainter: the drawing calls the views make.
// Text is laid out on a grid of cells as wide as the letter X of the selected
// font (two cells for an East Asian wide character), so a fixed-pitch layout
// computed by the caller matches what is drawn exactly.
class CDC {
public:
    explicit CDC(QPainter& painter);

    void FillSolidRect(const CRect& rc, COLORREF colour);
    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    // Returns the previously selected font (none at first).
    const CFont* SelectObject(const CFont* pFont);

    // Size of the text in the selected font, one cell per character.
    CSize GetTextExtent(const char* pszText, int nLen) const;
    // Draws UTF-8 text with its top-left corner at (x, y), each cell filled
    // with the background colour first, nothing outside rcClip.
    void ExtTextOut(int x, int y, const CRect& rcClip, const char* pText, int nLen);
    // Draws picture nImage of the strip with its top-left corner at pt.
    void DrawImage(const CImageList& images, int nImage, CPoint pt);

    // Extent of the letters in a font, measured without a window.
    static CSize TextExtentOf(const CFont& font, const char* pszText, int nLen);
    static QColor ToQColor(COLORREF colour);
    static COLORREF FromQColor(const QColor& colour);

private:
    void DrawMissingGlyph(char32_t ch, int x, int nBaseline);

    QPainter& m_painter;
    const CFont* m_pFont = nullptr;
    const QRawFont* m_pRawFont = nullptr;
    int m_nCellWidth = 1;
    int m_nCellHeight = 1;
    int m_nAscent = 0;
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBack = RGB(255, 255, 255);
};
