#pragma once

#include <QFont>
#include <QRawFont>

#include <memory>

// The platform's logical font record: the fields a font is made from.
struct LOGFONT {
    int lfHeight = 0; // 0: the platform's default size; < 0: character height in pixels
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 400;
    bool lfItalic = false;
    bool lfUnderline = false;
    bool lfStrikeOut = false;
    unsigned char lfCharSet = 0;
    unsigned char lfOutPrecision = 0;
    unsigned char lfClipPrecision = 0;
    unsigned char lfQuality = 0;
    unsigned char lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};

// A font made from a LOGFONT. "FixedSys" is the platform's fixed font;
// "Courier" a Courier-like monospace face.
class CFont {
public:
    bool CreateFontIndirect(const LOGFONT& lf);
    // The record the font was made from, with the character height in
    // pixels the platform gave it (negative, as made).
    void GetLogFont(LOGFONT& lf) const;
    const QFont& Font() const { return m_font; }

    // What drawing text on a grid of cells needs, worked out once per font.
    struct Metrics {
        QRawFont rawFont;
        int nCellWidth; // advance of the letter X
        int nHeight;
        int nAscent;
    };
    const Metrics& GridMetrics() const;

private:
    LOGFONT m_lf;
    QFont m_font;
    mutable std::unique_ptr<Metrics> m_pMetrics;
};
