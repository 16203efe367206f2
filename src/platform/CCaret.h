#pragma once

#include "base/Geometry.h"

#include <QBasicTimer>
#include <QColor>
#include <QObject>

class QPainter;
class QWidget;

// A text caret for a custom-painted widget (Qt has none): a bar that blinks
// at the platform's cursor flash time and is painted over the widget's own
// drawing. It inverts what lies under it, so it shows on any background.
class CCaret : public QObject {
public:
    explicit CCaret(QWidget* pWidget);

    // Replaces any previous caret; a new caret starts hidden.
    void Create(int nWidth, int nHeight, QColor colour = Qt::white);
    // A caret that stands out less, for a position that is only proposed.
    void CreateGrey(int nWidth, int nHeight);
    void Destroy();
    void SetPos(CPoint pt);
    void Show();
    void Hide();

    bool IsCreated() const { return m_bCreated; }
    bool IsShown() const { return m_bShown; }
    CPoint Pos() const { return m_pt; }
    CRect Rect() const;

    // Called by the widget at the end of its paint.
    void Paint(QPainter& painter) const;

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void Repaint() const;
    void RestartBlink();

    QWidget* m_pWidget;
    QBasicTimer m_timerBlink;
    QColor m_colour;
    CPoint m_pt;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bCreated = false;
    bool m_bShown = false;
    bool m_bBlinkOn = true;
};
