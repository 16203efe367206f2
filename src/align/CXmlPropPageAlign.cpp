// The "Alignment Properties" page and its round trip to the "Indent" settings.

#include "align/CXmlPropPageAlign.h"

#include "framework/Profile.h"
#include "platform/Prompts.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kMinSpaces = 1;
constexpr int kMaxSpaces = 10;

// An integer with blanks around it at most, as the edit may hold it.
bool ParseInt(const std::string& strText, int& nValue)
{
    const char* psz = strText.c_str();
    while (*psz == ' ' || *psz == '\t')
        ++psz;
    char* pEnd = nullptr;
    // strtol sets errno on overflow but never clears it, so a value left from an earlier call
    // would look like ERANGE.
    errno = 0;
    const long lValue = std::strtol(psz, &pEnd, 10);
    // pEnd has not moved when there are no digits, as with an empty edit. Every failure leaves
    // nValue as it was.
    if (pEnd == psz || errno == ERANGE || lValue < INT_MIN || lValue > INT_MAX)
        return false;
    while (*pEnd == ' ' || *pEnd == '\t')
        ++pEnd;
    // Only blanks may follow the number: "4 " passes, "4x" does not.
    if (*pEnd != '\0')
        return false;
    nValue = static_cast<int>(lValue);
    return true;
}

std::string RangeMessage()
{
    std::string strText = LoadResString(AFX_IDP_PARSE_INT_RANGE);
    // The resource text has to hold both placeholders: find would give npos for a missing one, and
    // replace throws on that.
    strText.replace(strText.find("%1"), 2, std::to_string(kMinSpaces));
    strText.replace(strText.find("%2"), 2, std::to_string(kMaxSpaces));
    return strText;
}

} // namespace

// The settings are read into the members here, while the controls stay unfilled until the page is
// first shown.
CXmlPropPageAlign::CXmlPropPageAlign(QWidget* pParent)
    : QWidget(pParent), m_nSpaces(GetProfileInt("Indent", "Spaces", 4)),
      m_nSymbol(GetProfileInt("Indent", "Symbol", 0))
{
    setObjectName(QString::number(IDD_ALIGN_PROPERTIES));
    auto* pGroup = new QGroupBox(tr("Indent symbols"), this);
    m_pTab = new QRadioButton(tr("Tab"), pGroup);
    m_pTab->setObjectName(QString::number(IDC_INDENT_TAB));
    m_pSpaces = new QRadioButton(tr("Spaces"), pGroup);
    m_pSpaces->setObjectName(QString::number(IDC_INDENT_SPACES));
    m_pSpaceCount = new QLineEdit(pGroup);
    m_pSpaceCount->setObjectName(QString::number(IDC_INDENT_SPACE_COUNT));
    m_pSpaceCount->setFixedWidth(m_pSpaceCount->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    // clicked comes from the user's clicks, not from setChecked, so filling the page does not run
    // these handlers; UpdateData sets the edit's state for Tab itself.
    connect(m_pTab, &QRadioButton::clicked, this, [this] { m_pSpaceCount->setEnabled(false); });
    connect(m_pSpaces, &QRadioButton::clicked, this, [this] { m_pSpaceCount->setEnabled(true); });

    auto* pGrid = new QGridLayout(pGroup);
    pGrid->addWidget(m_pTab, 0, 0);
    pGrid->addWidget(m_pSpaces, 1, 0);
    pGrid->addWidget(m_pSpaceCount, 1, 1, Qt::AlignLeft);
    pGrid->setColumnStretch(2, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pGroup);
    pLayout->addStretch(1);
}

void CXmlPropPageAlign::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    if (!m_bFilled) {
        // Filled once only: a later show, such as a return to the page, keeps what the user has
        // typed.
        m_bFilled = true;
        UpdateData(false);
    }
}

bool CXmlPropPageAlign::UpdateData(bool bSaveAndValidate)
{
    // The count is parsed before the symbol is read, and both checks come before the first write,
    // so a refusal leaves the stored settings alone.
    if (!ExchangeSpaces(bSaveAndValidate))
        return false;
    ExchangeSymbol(bSaveAndValidate);
    if (m_nSymbol == 1) {
        // The range binds only while Spaces is chosen: 12 is refused there, but with Tab it passes
        // and is stored.
        if (bSaveAndValidate && (m_nSpaces < kMinSpaces || m_nSpaces > kMaxSpaces))
            return Fail(RangeMessage());
    } else {
        m_pSpaceCount->setEnabled(false);
    }
    WriteProfileInt("Indent", "Symbol", m_nSymbol);
    WriteProfileInt("Indent", "Spaces", m_nSpaces);
    return true;
}

// A disabled edit is read like any other.
bool CXmlPropPageAlign::ExchangeSpaces(bool bSaveAndValidate)
{
    if (!bSaveAndValidate) {
        m_pSpaceCount->setText(QString::number(m_nSpaces));
        return true;
    }
    if (!ParseInt(m_pSpaceCount->text().toStdString(), m_nSpaces))
        return Fail(LoadResString(AFX_IDP_PARSE_INT));
    return true;
}

void CXmlPropPageAlign::ExchangeSymbol(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        // Neither button checked gives -1, which UpdateData treats like Tab: no range check, and
        // the edit is disabled.
        m_nSymbol = m_pTab->isChecked() ? 0 : m_pSpaces->isChecked() ? 1 : -1;
        return;
    }
    // Radio buttons of a group cannot all be cleared while they exclude each other.
    m_pTab->setAutoExclusive(false);
    m_pSpaces->setAutoExclusive(false);
    m_pTab->setChecked(m_nSymbol == 0);
    m_pSpaces->setChecked(m_nSymbol == 1);
    // Exclusive again, so that a click on one button clears the other.
    m_pTab->setAutoExclusive(true);
    m_pSpaces->setAutoExclusive(true);
}

// Shows the message and returns false, so that callers can return its result directly. The edit
// gets the focus with its text selected, ready to be overtyped, but only when enabled, since a
// disabled widget takes no focus.
bool CXmlPropPageAlign::Fail(const std::string& strMessage)
{
    AfxMessageBox(strMessage, MB_OK | MB_ICONWARNING);
    if (m_pSpaceCount->isEnabled()) {
        m_pSpaceCount->setFocus();
        m_pSpaceCount->selectAll();
    }
    return false;
}
