#pragma once

#include "base/Geometry.h"

#include <QImage>
#include <QString>

class QPainter;

// A strip of equally wide pictures, loaded from a resource file (PNG or SVG).
// White pixels of a picture are transparent.
class CImageList {
public:
    bool Create(const QString& strPath, int nWidth, int nHeight);
    int ImageCount() const;
    void Draw(QPainter& painter, int nImage, CPoint pt) const;

private:
    QImage m_image;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
