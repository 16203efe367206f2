#pragma once

#include "platform/LogFont.h"

#include <QFont>
#include <QRawFont>

#include <memory>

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
