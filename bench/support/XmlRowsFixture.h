/*
 * Shows a text in a view that colours it as XML, and paints its visible rows into an image on
 * demand. The constructor does the filling, sizing and showing once, so that Paint measures
 * drawing alone and can be called repeatedly.
 */
#pragma once

#include "platform/CWndView.h"
#include "textbuffer/CTextBuffer.h"
#include "textbuffer/TextBufferDefs.h"
#include "xmlui/CXmlScanner.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <string>

// A view of type TView with the XML view's colouring.
template <class TView>
class CXmlBenchView : public TView {
public:
    ScanState ScanLine(ScanState state, int nLine, CColourRuns* pRuns) override
    {
        return CXmlScanner::ScanLine(state, this->LineChars(nLine), this->LineLength(nLine), pRuns);
    }
    ScanState ScanLineFrom(ScanCursor& cursor, int nLine, int nStop, CColourRuns* pRuns) override
    {
        return CXmlScanner::ScanFrom(cursor, this->LineChars(nLine), this->LineLength(nLine), nStop, pRuns);
    }
};

// A text in such a view, shown 1000 pixels wide and nRows rows high, and
// painted into an image of that size.
template <class TView>
struct XmlRowsFixture {
    XmlRowsFixture(const std::string& strText, int nRows)
    {
        buffer.CreateEmpty(LINEEND_CRLF);
        int nEndLine, nEndChar;
        buffer.InsertNoUndo(nullptr, 0, 0, strText.c_str(), nEndLine, nEndChar);
        auto* pArea = static_cast<QAbstractScrollArea*>(view.GetWidget());
        view.BindBuffer(&buffer);
        // The height of 100 is provisional: once shown, the area tells how much of its height the
        // viewport does not get. With rows of 16 pixels, 50 rows and 18 pixels lost, the final
        // height is 818.
        pArea->resize(1000, 100);
        pArea->show();
        const int nBars = pArea->height() - pArea->viewport()->height();
        pArea->resize(1000, nRows * view.RowHeight() + nBars);
        // Lets pending resize events be handled before the viewport's size is taken for the image.
        QApplication::processEvents();
        image = QImage(pArea->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void Paint()
    {
        QPainter painter(&image);
        view.GetWnd()->viewport()->render(&painter);
    }

    // Declared before the view bound to it, so it is destroyed after the view.
    CTextBuffer buffer;
    CXmlBenchView<TView> view;
    QImage image;
};
