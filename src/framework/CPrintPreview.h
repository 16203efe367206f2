#pragma once

class CView;
class QPrinter;
class QWidget;

// The print preview of a view: its pages drawn by the view's page loop, one
// or two at a time as the user last chose ("Settings"/"PreviewPages"), with
// a button that prints them.
class CPrintPreview {
public:
    CPrintPreview(CView& view, QPrinter& printer);
    void DoModal(QWidget* pParent);

private:
    void OnPaintRequested(QPrinter* pPrinter);

    CView& m_view;
    QPrinter& m_printer;
};
