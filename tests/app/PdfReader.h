#pragma once

#include <string>
#include <vector>

// What poppler's pdfinfo and pdftotext find in a PDF file.
struct PdfWord {
    std::string strText;
    int nPage; // from 1
    double xMin, yMin, xMax, yMax; // points from the page's top-left corner
};

struct PdfLayout {
    double dPageWidth = 0; // points
    double dPageHeight = 0;
    std::vector<PdfWord> arrWords;

    // The words of page nPage.
    std::vector<PdfWord> Page(int nPage) const;
    // The first word reading strText, or null.
    const PdfWord* Find(const std::string& strText) const;
};

// -1 when pdfinfo cannot read the file.
int PdfPageCount(const std::string& strPath);
// The text of page nPage, or of the whole file when nPage is 0.
std::string PdfText(const std::string& strPath, int nPage = 0);
PdfLayout PdfWords(const std::string& strPath);
