// The Go To Line dialog.

#include "textview/CGoToLineDlg.h"

#include "platform/Prompts.h"
#include "res/ResourceIds.h"
#include "textview/CSearchControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cstddef>

namespace {

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// Digits from i on, as a number of at least 1 that saturates at INT_MAX.
bool ReadNumber(const std::string& str, size_t& i, int& nValue)
{
    // The start is remembered to tell a missing number from digits; i is the caller's position and
    // ends up behind the last digit.
    const size_t nStart = i;
    long long n = 0;
    // Capping at every step keeps n * 10 + 9 well within a long long however many digits follow:
    // "99999999999" gives 2147483647.
    for (; i < str.size() && str[i] >= '0' && str[i] <= '9'; ++i)
        n = std::min<long long>(n * 10 + (str[i] - '0'), INT_MAX);
    nValue = static_cast<int>(n);
    return i > nStart && nValue >= 1;
}

} // namespace

CGoToLineDlg::CGoToLineDlg(CTextView* pView, int nLineCount) : QDialog(CSearchControls::OwnerOf(pView))
{
    setObjectName(QString::number(IDD_GOTO_LINE));
    setWindowTitle(tr("Go To Line"));

    m_pTarget = new QLineEdit(this);
    m_pTarget->setObjectName(QString::number(IDC_GOTO_LINE_TARGET));
    QPushButton* pOK = CSearchControls::Button(this, IDOK, tr("OK"));
    pOK->setDefault(true);
    QPushButton* pCancel = CSearchControls::Button(this, IDCANCEL, tr("Cancel"));

    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch(1);
    pButtons->addWidget(pOK);
    pButtons->addWidget(pCancel);
    auto* pColumn = new QVBoxLayout(this);
    // The line count only appears in the prompt; a larger number is still accepted by OnOK.
    const std::string strPrompt = FormatPrompt(IDS_GOTO_LINE_PROMPT, std::to_string(nLineCount));
    pColumn->addWidget(CSearchControls::Label(this, QString::fromStdString(strPrompt), m_pTarget));
    pColumn->addWidget(m_pTarget);
    pColumn->addLayout(pButtons);
    pColumn->setSizeConstraint(QLayout::SetFixedSize);

    connect(pOK, &QPushButton::clicked, this, &CGoToLineDlg::OnOK);
    connect(pCancel, &QPushButton::clicked, this, &CGoToLineDlg::reject);
}

int CGoToLineDlg::DoModal()
{
    m_pTarget->setFocus();
    // The leading :: picks the free function; without it the name would find this member.
    return ::DoModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool CGoToLineDlg::ParseTarget(const std::string& strText, int& nLine, int& nColumn)
{
    size_t i = 0;
    while (i < strText.size() && IsBlank(strText[i]))
        ++i;
    if (!ReadNumber(strText, i, nLine))
        return false;
    nColumn = 1;
    // The increment steps over the colon before the column's digits are read.
    if (i < strText.size() && strText[i] == ':' && !ReadNumber(strText, ++i, nColumn))
        return false;
    while (i < strText.size() && IsBlank(strText[i]))
        ++i;
    // Anything left after the trailing blanks makes the whole text invalid.
    return i == strText.size();
}

void CGoToLineDlg::OnOK()
{
    if (!ParseTarget(m_pTarget->text().toStdString(), m_nLine, m_nColumn)) {
        m_pTarget->selectAll();
        m_pTarget->setFocus();
        return;
    }
    accept();
}
