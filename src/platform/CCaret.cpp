// The blinking caret of a custom-painted widget.

#include "platform/CCaret.h"

#include <QApplication>
#include <QPainter>
#include <QTimerEvent>
#include <QWidget>

CCaret::CCaret(QWidget* pWidget) : m_pWidget(pWidget) {}

void CCaret::Create(int nWidth, int nHeight, QColor colour)
{
    Destroy();
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_colour = colour;
    m_bCreated = true;
}

void CCaret::CreateGrey(int nWidth, int nHeight)
{
    Create(nWidth, nHeight, Qt::gray);
}

void CCaret::Destroy()
{
    // Hide comes first because Repaint does nothing once m_bCreated is false, and the old bar
    // would stay on screen.
    Hide();
    m_bCreated = false;
}

CRect CCaret::Rect() const
{
    return CRect(m_pt.x, m_pt.y, m_pt.x + m_nWidth, m_pt.y + m_nHeight);
}

void CCaret::SetPos(CPoint pt)
{
    if (pt == m_pt)
        return;
    // Invalidates the old place; RestartBlink invalidates the new one.
    Repaint();
    m_pt = pt;
    if (m_bShown)
        RestartBlink();
}

void CCaret::Show()
{
    if (!m_bCreated || m_bShown)
        return;
    m_bShown = true;
    RestartBlink();
}

void CCaret::Hide()
{
    if (!m_bShown)
        return;
    m_bShown = false;
    m_timerBlink.stop();
    Repaint();
}

// A moved or newly shown caret is drawn at once, then blinks.
void CCaret::RestartBlink()
{
    m_bBlinkOn = true;
    Repaint();
    const int nFlash = QApplication::cursorFlashTime();
    // The flash time covers on and off, so 1000 ms toggles every 500. Zero or less leaves the
    // caret steadily lit.
    if (nFlash > 0)
        m_timerBlink.start(nFlash / 2, this);
    else
        m_timerBlink.stop();
}

void CCaret::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() != m_timerBlink.timerId())
        return QObject::timerEvent(pEvent);
    m_bBlinkOn = !m_bBlinkOn;
    Repaint();
}

void CCaret::Repaint() const
{
    if (m_bCreated)
        m_pWidget->update(m_pt.x, m_pt.y, m_nWidth, m_nHeight);
}

void CCaret::Paint(QPainter& painter) const
{
    if (!m_bCreated || !m_bShown || !m_bBlinkOn)
        return;
    painter.save();
    // Difference with white inverts: white becomes black and black becomes white.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(m_pt.x, m_pt.y, m_nWidth, m_nHeight, m_colour);
    painter.restore();
}
