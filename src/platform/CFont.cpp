// Fonts made from a LOGFONT, and their grid metrics.

#include "platform/CFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <cstring>

// Builds a QFont from a LOGFONT and measures the cell of its text grid. CreateFontIndirect stores
// the record and drops the old metrics; GridMetrics measures again at the next call and keeps the
// result, so a reference it returned ends with the next CreateFontIndirect.
bool CFont::CreateFontIndirect(const LOGFONT& lf)
{
    const QString strFace = QString::fromUtf8(lf.lfFaceName, int(strnlen(lf.lfFaceName, sizeof lf.lfFaceName)));
    if (strFace.compare(QLatin1String("FixedSys"), Qt::CaseInsensitive) == 0) {
        m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else {
        m_font = QFont(strFace);
        // Stands when lfHeight is 0; otherwise the pixel size below replaces it.
        m_font.setPointSizeF(QGuiApplication::font().pointSizeF());
        if (strFace.startsWith(QLatin1String("Courier"), Qt::CaseInsensitive))
            m_font.setStyleHint(QFont::TypeWriter);
    }
    if (lf.lfHeight != 0)
        m_font.setPixelSize(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight);
    // Weights collapse to two: 600 and up is bold, the rest normal.
    m_font.setWeight(lf.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    m_font.setItalic(lf.lfItalic);
    m_font.setUnderline(lf.lfUnderline);
    m_font.setStrikeOut(lf.lfStrikeOut);
    m_font.setFixedPitch(true);
    m_lf = lf;
    m_pMetrics.reset();
    return true;
}

void CFont::GetLogFont(LOGFONT& lf) const
{
    lf = m_lf;
    lf.lfHeight = -QFontInfo(m_font).pixelSize();
}

const CFont::Metrics& CFont::GridMetrics() const
{
    if (!m_pMetrics) {
        const QFontMetrics metrics(m_font);
        // The cell is kept at least 1 by 1, even for a font that measures 0.
        m_pMetrics = std::make_unique<Metrics>(Metrics{QRawFont::fromFont(m_font),
                                                       std::max(1, metrics.horizontalAdvance(QLatin1Char('X'))),
                                                       std::max(1, metrics.height()), metrics.ascent()});
    }
    return *m_pMetrics;
}
