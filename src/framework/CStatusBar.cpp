// The status bar: the message pane and the panes filled by update handlers.

#include "framework/CStatusBar.h"

#include "framework/CCmdUI.h"
#include "platform/CFilePath.h"
#include "platform/CMessagePane.h"
#include "res/StringTable.h"

#include <QLabel>

namespace {

// Pixels added to the width of a fixed pane's text, shared by its two sides because the text is
// centred.
constexpr int PANE_PADDING = 12;

// The name assistive tools read for each pane.
const struct {
    UINT nPane;
    UINT nName;
} s_aPaneNames[] = {
    {ID_SEPARATOR, IDS_NAME_MESSAGE_PANE},       {ID_INDICATOR_POSITION, IDS_NAME_POSITION_PANE},
    {ID_INDICATOR_CRLF, IDS_NAME_LINE_END_PANE}, {ID_INDICATOR_OVR, IDS_NAME_OVERWRITE_PANE},
    {ID_INDICATOR_READ, IDS_NAME_READ_ONLY_PANE}, {ID_INDICATOR_CAPS, IDS_NAME_CAPS_PANE},
    {ID_INDICATOR_NUM, IDS_NAME_NUM_PANE},       {ID_INDICATOR_SCRL, IDS_NAME_SCROLL_PANE},
};

// Gives an empty string for an ID that is not in the table; such a pane is then read by its text
// alone, after an empty name.
QString PaneName(UINT nID)
{
    for (const auto& entry : s_aPaneNames) {
        if (entry.nPane == nID)
            return QString::fromUtf8(LoadResString(entry.nName));
    }
    return QString();
}

} // namespace

CStatusBar::CStatusBar(QWidget* pParent) : QStatusBar(pParent)
{
    setSizeGripEnabled(true);
}

// Each ID's string resource is both the pane's first text and the sample its width is measured
// from. Labels stay empty here; the text waits in strText until an update shows it. ID_SEPARATOR
// makes the message pane. Panes are appended, so a second call would add to the first.
void CStatusBar::SetIndicators(const UINT* pIDs, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        const char* psz = LoadResString(pIDs[i]);
        const QString strText = QString::fromUtf8(psz ? psz : "");
        QLabel* pLabel;
        if (pIDs[i] == ID_SEPARATOR) {
            m_pMessagePane = new CMessagePane(this);
            pLabel = m_pMessagePane;
            addWidget(pLabel, 1);
        } else {
            pLabel = new QLabel(this);
            pLabel->setTextFormat(Qt::PlainText);
            pLabel->setAlignment(Qt::AlignCenter);
            // The width stays fixed, so the bar does not shift as texts change: a sample 30 pixels
            // wide gives a pane of 42. The resource string has to be as wide as the longest text
            // the pane will show.
            pLabel->setFixedWidth(pLabel->fontMetrics().horizontalAdvance(strText) + PANE_PADDING);
            addPermanentWidget(pLabel);
        }
        pLabel->setObjectName(QString::number(pIDs[i]));
        m_arrPanes.push_back({pIDs[i], pLabel, strText});
        NameForTools(m_arrPanes.back());
    }
}

int CStatusBar::CommandToIndex(UINT nID) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_arrPanes[i].nID == nID)
            return i;
    }
    return -1;
}

// An index out of range, such as the -1 of CommandToIndex, does nothing. For an indicator the text
// lasts only until an update handler supplies another.
void CStatusBar::SetPaneText(int nIndex, const std::string& strText)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    PANE& pane = m_arrPanes[nIndex];
    // A path in the text may hold bytes that are not UTF-8.
    pane.strText = CFilePath::Display(strText);
    if (pane.pLabel == m_pMessagePane)
        m_pMessagePane->SetMessage(pane.strText);
    else
        pane.pLabel->setText(pane.strText);
    NameForTools(pane);
}

// A pane is read as its name and its text, "Line end: CR LF"; the message
// pane as its message.
void CStatusBar::NameForTools(const PANE& pane)
{
    const QString strName = PaneName(pane.nID);
    QString strAccessible = pane.pLabel == m_pMessagePane ? m_pMessagePane->Message() : pane.pLabel->text();
    if (pane.pLabel != m_pMessagePane)
        strAccessible = strAccessible.isEmpty() ? strName : strName + QStringLiteral(": ") + strAccessible;
    // Setting a name notifies assistive tools, so an unchanged one is not set again.
    if (pane.pLabel->accessibleName() != strAccessible)
        pane.pLabel->setAccessibleName(strAccessible);
    pane.pLabel->setAccessibleDescription(strName);
}

void CStatusBar::AnnounceMessage()
{
    if (m_pMessagePane)
        m_pMessagePane->Announce();
}

std::string CStatusBar::GetPaneText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    const PANE& pane = m_arrPanes[nIndex];
    // This is what the pane shows, not strText: an indicator that is disabled gives an empty
    // string. The message pane is asked for its message instead of its label text.
    return (pane.pLabel == m_pMessagePane ? m_pMessagePane->Message() : pane.pLabel->text()).toStdString();
}

// nIndex must be a valid index; unlike in GetPaneText, it is not checked.
int CStatusBar::GetPaneWidth(int nIndex) const
{
    return m_arrPanes[nIndex].pLabel->width();
}

// SetIndicators must have made the message pane first, as its height limits the widget's, which
// keeps the bar from growing taller. Index 1 puts the widget right after the message pane and
// before the indicators.
void CStatusBar::AddBesidePanes(QWidget* pWidget)
{
    pWidget->setMaximumHeight(m_pMessagePane->sizeHint().height());
    pWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The message pane is the only widget that is not permanent.
    insertPermanentWidget(1, pWidget);
}

void CStatusBar::OnUpdateCmdUI(CCmdTarget* pTarget)
{
    for (PANE& pane : m_arrPanes) {
        // The message pane has no update handler; its text comes through SetPaneText.
        if (pane.nID == ID_SEPARATOR)
            continue;
        CCmdUI state(pane.nID, CCmdUI::STATUS_PANE);
        state.DoUpdate(pTarget);
        // A handler that only enables or disables leaves strText alone, so the text from the
        // string resource or an earlier update remains.
        if (state.HasText())
            pane.strText = QString::fromStdString(state.GetText());
        // A disabled pane is blanked while strText keeps its text. An indicator such as
        // ID_INDICATOR_CAPS can so be switched off and on again by Enable alone.
        const QString strShown = state.IsEnabled() ? pane.strText : QString();
        if (pane.pLabel->text() != strShown) {
            pane.pLabel->setText(strShown);
            // Comes after setText because the accessible name is built from the label's current
            // text.
            NameForTools(pane);
        }
    }
}
