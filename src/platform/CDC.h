#pragma once

#include "base/Geometry.h"
#include "platform/ColorRef.h"

#include <QColor>

#include <cstdint>

class CFont;
class CImageList;
class QPainter;
class QRawFont;

// Formats of DrawText. Text is never scanned for '&' prefixes, so
// DT_NOPREFIX only says what the caller expects.
enum : unsigned {
    DT_CENTER = 0x0001,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
};

// Capabilities of the device a context draws on.
enum { LOGPIXELSX = 88, LOGPIXELSY = 90 };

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

    // Draws UTF-8 text into rc in the selected font as the device lays it
    // out, clipped to rc, and returns its height. DT_SINGLELINE draws one
    // line (DT_CENTER, DT_BOTTOM place it); DT_WORDBREAK breaks lines between
    // words to fit the width, and inside a word wider than the width;
    // DT_CALCRECT only measures, setting rc.bottom.
    int DrawText(const char* pText, int nLen, CRect& rc, unsigned nFormat);
    // Dots per inch of the device, across (LOGPIXELSX) or down (LOGPIXELSY).
    int GetDeviceCaps(int nIndex) const;
    // A size in hundredths of a millimetre to the device's units.
    void HIMETRICtoLP(CSize& size) const;
    static int HimetricToDots(int nHimetric, int nDpi);

    // Extent of the letters in a font, measured without a window.
    static CSize TextExtentOf(const CFont& font, const char* pszText, int nLen);
    static QColor ToQColor(COLORREF colour);
    static COLORREF FromQColor(const QColor& colour);

private:
    // How the device lays out text in the selected font, found once per font.
    struct ROWMETRICS {
        int nRowHeight;    // height of one laid-out row
        double dAscent;    // baseline below the row's top
        double dMaxAdvance; // widest printable ASCII character
    };

    void DrawMissingGlyph(char32_t ch, int x, int nBaseline);
    const ROWMETRICS& RowMetrics();
    bool FitsOneRow(const char* pText, int nLen, int nWidth);
    int DrawOneRow(const char* pText, int nLen, CRect& rc, unsigned nFormat);
    int DrawWrapped(const char* pText, int nLen, CRect& rc, unsigned nFormat);
    int DrawSingleLine(const char* pText, int nLen, CRect& rc, unsigned nFormat);

    QPainter& m_painter;
    const CFont* m_pFont = nullptr;
    const QRawFont* m_pRawFont = nullptr;
    int m_nCellWidth = 1;
    int m_nCellHeight = 1;
    int m_nAscent = 0;
    COLORREF m_crText = RGB(0, 0, 0);
    COLORREF m_crBack = RGB(255, 255, 255);
    bool m_bRowMetricsKnown = false;
    ROWMETRICS m_rowMetrics = {};
};
