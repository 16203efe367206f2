#pragma once

#include "base/Geometry.h"

#include <memory>
#include <string>
#include <vector>

class CDC;
class CFont;
class ILineSource;
struct LOGFONT;

// The pages of one print job: the lines in the printer's font, each broken
// to the width between the margins, a page taking lines while their printed
// heights fit and always its first line, with bands for a header and a
// footer one and a half times the height of "X".
class CPrintLayout {
public:
    CPrintLayout();
    ~CPrintLayout();

    // The job's font goes into dc; false when it cannot be made (the device
    // keeps its own).
    bool BeginJob(CDC& dc, const LOGFONT& lf);
    // Lays out the pages of rcPage with the margins in hundredths of a
    // millimetre, in dc's font.
    void LayoutPages(CDC& dc, const CRect& rcPage, const CRect& rcMargins, bool bHeaderOn, bool bFooterOn,
                     const ILineSource& lines, int nTabWidth);
    void EndJob();

    bool IsLaidOut() const { return !m_arrPageFirstLine.empty(); }
    // Pages laid out, 0 before the layout.
    int PageCount() const { return static_cast<int>(m_arrPageFirstLine.size()); }
    // Prints the lines of page nPage (from 1) into the text rectangle.
    void PrintLines(CDC& dc, int nPage, const ILineSource& lines, int nTabWidth);
    CRect HeaderBand() const;
    CRect FooterBand() const;

private:
    int PrintedLineHeight(CDC& dc, const ILineSource& lines, int nLine, int nTabWidth);
    int BandHeight() const { return m_nPrintLineHeight + m_nPrintLineHeight / 2; }
    void Expand(const ILineSource& lines, int nLine, int nTabWidth);

    std::vector<int> m_arrPageFirstLine; // first line of each page; empty until laid out
    std::unique_ptr<CFont> m_pPrinterFont;
    int m_nPrintLineHeight = 0; // height of "X": an empty line, and the bands' unit
    CRect m_rcPrintPage;
    CRect m_rcPrintText; // the page less the margins and the bands
    std::string m_strExpanded;
};
