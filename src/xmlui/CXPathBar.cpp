// The XPath query bar and its history.

#include "xmlui/CXPathBar.h"

#include "framework/CFrameWnd.h"
#include "framework/CTaskProgress.h"
#include "framework/Profile.h"
#include "xml/CQuilletDoc.h"
#include "xmlui/CLeftView.h"
#include "xmlui/CResultsPane.h"
#include "xpath/CXPathRowText.h"
#include "xpath/CXPathRunner.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

#include <chrono>
#include <cstdio>

namespace {

constexpr const char* HISTORY_SECTION = "XPath";
constexpr const char* HISTORY_ENTRY = "History";

// 1234567 as 1,234,567.
std::string Grouped(size_t n)
{
    std::string str = std::to_string(n);
    // Works from the right, so the positions still to come do not shift: 1234567 becomes 1234,567
    // at i = 4, then 1,234,567 at i = 1. Three digits or fewer never enter the loop.
    for (int i = static_cast<int>(str.size()) - 3; i > 0; i -= 3)
        str.insert(static_cast<size_t>(i), ",");
    return str;
}

// 0.25 gives "250 ms" and 2.34 gives "2.3 s".
std::string Duration(double dSeconds)
{
    char sz[32];
    if (dSeconds < 1)
        std::snprintf(sz, sizeof(sz), "%.0f ms", dSeconds * 1000);
    else
        std::snprintf(sz, sizeof(sz), "%.1f s", dSeconds);
    return sz;
}

std::string Matched(size_t nCount)
{
    return nCount == 1 ? "1 node matched" : Grouped(nCount) + " nodes matched";
}

} // namespace

// The bar has no parent until Open hands it to the pane. The document and the pane are held by
// reference and must outlive its use of them.
CXPathBar::CXPathBar(CQuilletDoc& doc, CResultsPane& pane)
    : m_doc(doc), m_pane(pane), m_pField(new QComboBox), m_pRun(new QToolButton)
{
    setObjectName(QStringLiteral("XPathBar"));
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(4, 0, 2, 0);
    auto* pLabel = new QLabel(QStringLiteral("XPath:"));
    pLabel->setBuddy(m_pField);
    pLayout->addWidget(pLabel);
    m_pField->setObjectName(QStringLiteral("XPathQuery"));
    m_pField->setAccessibleName(QStringLiteral("XPath query"));
    m_pField->setEditable(true);
    // Enter must not add entries by itself; Remember decides what goes into the list and where.
    m_pField->setInsertPolicy(QComboBox::NoInsert);
    m_pField->setMaxCount(MAX_HISTORY);
    // No completion, so the query run is exactly what was typed.
    m_pField->setCompleter(nullptr);
    m_pField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pField->lineEdit()->setPlaceholderText(QStringLiteral("//book[@id='b1']/title"));
    pLayout->addWidget(m_pField, 1);
    m_pRun->setText(QStringLiteral("Run"));
    m_pRun->setToolTip(QStringLiteral("Run the query (Enter)"));
    pLayout->addWidget(m_pRun);
    connect(m_pField->lineEdit(), &QLineEdit::returnPressed, this, &CXPathBar::Run);
    connect(m_pRun, &QToolButton::clicked, this, &CXPathBar::Run);
    LoadHistory();
}

void CXPathBar::Open()
{
    // SetQueryBar deletes the bar it replaces, so passing this one a second time would destroy it.
    if (m_pane.GetQueryBar() != this)
        m_pane.SetQueryBar(this);
    // Close hides the bar separately from the pane, so both have to be shown again, and before the
    // field asks for the focus.
    show();
    m_pane.ShowResults();
    m_pField->setFocus(Qt::ShortcutFocusReason);
    m_pField->lineEdit()->selectAll();
}

// The focus goes back to the text with the pane.
void CXPathBar::Close()
{
    // The pane closes first, while the focus is still in the field: CloseResults returns the focus
    // to the text only if it finds it inside the pane.
    m_pane.CloseResults();
    hide();
}

void CXPathBar::keyPressEvent(QKeyEvent* pEvent)
{
    // Handled here, Esc does not travel on to the pane, whose own handler would close the pane
    // without hiding the bar.
    if (pEvent->key() == Qt::Key_Escape && pEvent->modifiers() == Qt::NoModifier) {
        Close();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

// One entry holds the list, a query a line: the field holds one line.
void CXPathBar::LoadHistory()
{
    const QString strHistory = QString::fromStdString(GetProfileString(HISTORY_SECTION, HISTORY_ENTRY));
    // Skipping empty parts keeps an empty history from yielding one blank entry.
    const QStringList arrQueries = strHistory.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 0; i < arrQueries.size() && i < MAX_HISTORY; ++i)
        m_pField->addItem(arrQueries[i]);
    // Adding the first item to an empty combo box makes it current; this leaves the field blank at
    // the start.
    m_pField->setCurrentIndex(-1);
    m_pField->setEditText(QString());
}

// The query goes first in the list, once, and the list is written back.
void CXPathBar::Remember(const QString& strQuery)
{
    // The match is exact and case-sensitive, as XPath names are. An earlier copy is removed first,
    // so a repeated query moves to the top; a new query on a full list pushes out the oldest.
    const int nOld = m_pField->findText(strQuery);
    if (nOld >= 0)
        m_pField->removeItem(nOld);
    m_pField->insertItem(0, strQuery);
    while (m_pField->count() > MAX_HISTORY)
        m_pField->removeItem(m_pField->count() - 1);
    m_pField->setCurrentIndex(0);
    QStringList arrQueries;
    for (int i = 0; i < m_pField->count(); ++i)
        arrQueries.append(m_pField->itemText(i));
    WriteProfileString(HISTORY_SECTION, HISTORY_ENTRY, arrQueries.join(QLatin1Char('\n')).toStdString());
}

void CXPathBar::Run()
{
    // A second run started during the first, from the progress callback say, would clear m_results
    // while the runner is filling it.
    if (m_bRunning)
        return;
    const QString strField = m_pField->currentText();
    const std::string strQuery = strField.trimmed().toStdString();
    // An empty query is not remembered but still goes to the runner, whose outcome is shown like
    // any other.
    if (!strQuery.empty())
        Remember(strField.trimmed());
    m_bRunning = true;
    StartListing(strQuery);
    CXPathRunner runner(m_doc);
    if (m_budget)
        runner.SetBudget(*m_budget);
    const auto tStart = std::chrono::steady_clock::now();
    XPATHOUTCOME outcome;
    {
        // The progress object lives only in this block, so it is gone before the outcome is posted
        // to the status bar.
        CTaskProgress progress("Running XPath");
        // Each progress call lists the rows found so far and hands Step's answer back to the
        // runner.
        outcome = runner.Run(strQuery, m_results, [this, &progress](size_t nDone, size_t nTotal) {
            ListNewRows();
            return progress.Step(nDone, nTotal);
        });
    }
    // Picks up rows added after the last progress call.
    ListNewRows();
    const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    m_bRunning = false;
    ShowOutcome(strQuery, outcome, dSeconds);
}

// Rows hold only their place: the pane reads their text when it shows them.
void CXPathBar::StartListing(const std::string& strQuery)
{
    // The results, the listed count and the pane's rows are reset together, because row n of the
    // pane must stay row n of m_results.
    m_results.Clear();
    m_nListed = 0;
    m_pane.StartResults("XPath: " + strQuery);
    // Set after StartResults, which forgets both callbacks. They capture this bar and look rows up
    // at the time of the call, so the index is checked against the results as they are then.
    m_pane.SetRowText([this](size_t nRow) {
        return nRow < m_results.RowCount() ? CXPathRowText(m_doc).Text(m_results.Row(nRow)) : std::string();
    });
    m_pane.SetRowChosen([this](size_t nRow) { SelectTreeItem(nRow); });
    m_pane.ShowResults();
}

void CXPathBar::ListNewRows()
{
    // Resumes where the last call stopped: with 300 listed and 450 found, rows 300 to 449 are
    // added. The empty text makes the pane ask the callback above for it.
    for (; m_nListed < m_results.RowCount(); ++m_nListed) {
        const XPATHROW& row = m_results.Row(m_nListed);
        m_pane.AddResult(row.nLine, row.nColumn, {});
    }
}

void CXPathBar::ShowOutcome(const std::string& strQuery, const XPATHOUTCOME& outcome, double dSeconds)
{
    switch (outcome.status) {
    case XPathStatus::Error:
        // Starting afresh drops rows already listed and the callbacks, so choosing the message row
        // selects nothing in the tree.
        m_pane.StartResults("XPath: " + strQuery + " \xE2\x80\x94 not run");
        m_pane.AddResult(0, 0, outcome.strMessage);
        // A negative offset means the error has no place in the query, and the cursor stays put.
        if (outcome.nErrorOffset >= 0)
            m_pField->lineEdit()->setCursorPosition(outcome.nErrorOffset);
        ShowMessage(outcome.strMessage);
        return;
    case XPathStatus::Cancelled:
        // Only the title changes; the rows found before the cancellation stay and can still be
        // chosen.
        m_pane.SetResultsTitle("XPath: " + strQuery + " \xE2\x80\x94 cancelled, " + Grouped(m_results.MatchCount()) +
                               " listed");
        ShowMessage("The query was cancelled");
        return;
    case XPathStatus::Scalar:
        // A scalar result has no nodes, so its value becomes a single row with no line.
        m_pane.StartResults("XPath: " + strQuery);
        m_pane.AddResult(0, 0, m_results.Scalar());
        ShowMessage(m_results.Scalar() + " in " + Duration(dSeconds));
        return;
    case XPathStatus::Nodes:
        break;
    }
    std::string strSummary = Matched(m_results.MatchCount());
    // With 12,345 matches and 10,000 rows kept, this reads "12,345 nodes matched; the first 10,000
    // are listed".
    if (m_results.IsTruncated())
        strSummary += "; the first " + Grouped(m_results.RowCount()) + " are listed";
    m_pane.SetResultsTitle("XPath: " + strQuery + " \xE2\x80\x94 " + strSummary);
    ShowMessage(strSummary + " in " + Duration(dSeconds));
}

void CXPathBar::ShowMessage(const std::string& strText)
{
    // Outside a frame window the message is dropped.
    if (CFrameWnd* pFrame = qobject_cast<CFrameWnd*>(window()))
        pFrame->SetMessageText(strText);
}

// The tree pane posts the item's line; the pane then posts the row's own,
// which comes last and stays.
void CXPathBar::SelectTreeItem(size_t nRow)
{
    if (nRow >= m_results.RowCount())
        return;
    const HTREEITEM hItem = CXPathRowText(m_doc).Item(m_results.Row(nRow));
    // A row without a tree item leaves the tree's selection as it was.
    if (!hItem)
        return;
    for (CView* pView : m_doc.GetViews()) {
        if (auto* pTree = dynamic_cast<CLeftView*>(pView))
            pTree->SelectItem(hItem);
    }
}
