// The status bar's message pane: one line, elided in the middle, the whole text
// as its tooltip.

#include "platform/CMessagePane.h"

#include "platform/CAccessibleText.h"

#include <QRegularExpression>

CMessagePane::CMessagePane(QWidget* pParent) : QLabel(pParent)
{
    setTextFormat(Qt::PlainText);
    // A long message must not widen the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void CMessagePane::SetMessage(const QString& strMessage)
{
    m_strMessage = strMessage;
    // The pair CR LF is tried first, so that it becomes one blank, not two.
    static const QRegularExpression s_lineBreak(QStringLiteral("\r\n|[\r\n\v\f\u2028\u2029]"));
    m_strOneLine = strMessage;
    m_strOneLine.replace(s_lineBreak, QStringLiteral(" "));
    ShowFitted();
}

void CMessagePane::Announce()
{
    CAccessibleText::Alert(*this);
}

void CMessagePane::resizeEvent(QResizeEvent* pEvent)
{
    QLabel::resizeEvent(pEvent);
    ShowFitted();
}

void CMessagePane::ShowFitted()
{
    const QString strShown = fontMetrics().elidedText(m_strOneLine, Qt::ElideMiddle, contentsRect().width());
    if (text() != strShown)
        setText(strShown);
    // A message that had line breaks gets the tooltip even when it fits.
    setToolTip(strShown == m_strMessage ? QString() : m_strMessage);
}
