// A dialog's progress bar, repainted only when a change would show.

#include "platform/CProgressCtrl.h"

#include <QProgressBar>

#include <cstdlib>

void CProgressCtrl::Attach(QProgressBar* pBar)
{
    m_pBar = pBar;
    m_pBar->setRange(m_nLower, m_nUpper);
    m_pBar->setValue(m_nPos);
    m_nShown = m_nPos;
}

void CProgressCtrl::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
    if (!m_pBar)
        return;
    m_pBar->setRange(nLower, nUpper);
    m_nShown = m_pBar->value();
}

void CProgressCtrl::SetPos(int nPos)
{
    m_nPos = nPos;
    if (!m_pBar)
        return;
    const long long nUnseen = (static_cast<long long>(m_nUpper) - m_nLower) / 1000;
    if (std::llabs(static_cast<long long>(nPos) - m_nShown) > nUnseen || nPos >= m_nUpper - 1) {
        // Qt's bar would paint at once; a window's control paints at the next
        // turn of the event loop, once for all the positions set until then.
        m_pBar->setUpdatesEnabled(false);
        m_pBar->setValue(nPos);
        m_pBar->setUpdatesEnabled(true);
        m_nShown = nPos;
    }
}
