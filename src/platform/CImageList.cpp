// Strips of small pictures loaded from the resources.

#include "platform/CImageList.h"

#include <QPainter>
#include <QSvgRenderer>

// Loads a strip of pictures into one image and draws single pictures by cutting the strip at
// multiples of the picture width. A failed Create leaves the former strip in place; before a first
// successful one, ImageCount is 0 and Draw does nothing.
bool CImageList::Create(const QString& strPath, int nWidth, int nHeight)
{
    QImage image;
    if (strPath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(strPath);
        if (!renderer.isValid())
            return false;
        const QSize size = renderer.defaultSize();
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
    } else if (!image.load(strPath)) {
        return false;
    }
    // Unpremultiplied, half-transparent white reads 80FFFFFF and passes the white test below;
    // premultiplied it would be 80808080 and stay.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* pRow = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((pRow[x] & 0xFFFFFF) == 0xFFFFFF)
                pRow[x] = 0;
    }
    m_image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return true;
}

int CImageList::ImageCount() const
{
    // A partial picture at the end is not counted: 100 pixels at width 16 give 6.
    return m_nWidth > 0 ? m_image.width() / m_nWidth : 0;
}

void CImageList::Draw(QPainter& painter, int nImage, CPoint pt) const
{
    if (nImage < 0 || nImage >= ImageCount())
        return;
    painter.drawImage(QPoint(pt.x, pt.y), m_image, QRect(nImage * m_nWidth, 0, m_nWidth, m_nHeight));
}
