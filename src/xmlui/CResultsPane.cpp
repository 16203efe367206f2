// The results pane below the text: its title, its rows and the lines they lead
// to.

#include "xmlui/CResultsPane.h"

#include "framework/CFrameWnd.h"
#include "framework/CView.h"
#include "framework/Profile.h"
#include "xml/CQuilletDoc.h"
#include "xmlui/CResultsModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// WriteProfileInt and GetProfileInt must be given the same section and entry, or the saved height
// is never found again.
constexpr const char* RESULTS_SECTION = "Results";
constexpr const char* HEIGHT_ENTRY = "Height";
constexpr int DEFAULT_HEIGHT = 160;
// Both the widget's minimum height and the share RestoreHeight leaves to the rest of the splitter.
constexpr int MIN_HEIGHT = 48;

} // namespace

CResultsPane::CResultsPane(QWidget* pParent)
    : QWidget(pParent), m_pModel(new CResultsModel), m_pTitle(new QLabel), m_pClose(new QToolButton),
      m_pLayout(new QVBoxLayout(this)), m_pList(new QTableView)
{
    setObjectName(QStringLiteral("ResultsPane"));
    setAccessibleName(QStringLiteral("Results"));
    // The pane owns the model from here on; the list is only given a pointer to it.
    m_pModel->setParent(this);

    auto* pHeader = new QHBoxLayout;
    pHeader->setContentsMargins(4, 2, 2, 0);
    m_pTitle->setTextFormat(Qt::PlainText);
    pHeader->addWidget(m_pTitle, 1);
    m_pClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_pClose->setAutoRaise(true);
    m_pClose->setToolTip(QStringLiteral("Close (Esc)"));
    m_pClose->setAccessibleName(QStringLiteral("Close results"));
    connect(m_pClose, &QToolButton::clicked, this, &CResultsPane::CloseResults);
    pHeader->addWidget(m_pClose);

    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(2);
    m_pLayout->addLayout(pHeader);
    m_pLayout->addWidget(m_pList, 1);

    // A million rows cost nothing: fixed row heights, no sizing by
    // contents, no widget per row.
    m_pList->setModel(m_pModel);
    m_pList->setObjectName(QStringLiteral("ResultsList"));
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setShowGrid(false);
    m_pList->setWordWrap(false);
    // Tab leaves the list instead of walking from cell to cell.
    m_pList->setTabKeyNavigation(false);
    m_pList->verticalHeader()->hide();
    m_pList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pList->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView* pColumns = m_pList->horizontalHeader();
    pColumns->setStretchLastSection(true);
    pColumns->setHighlightSections(false);
    // Sized for ten digits in the line column, and three quarters of that for the column number;
    // the last section takes whatever width remains.
    const int nNumberWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000000000"));
    pColumns->resizeSection(CResultsModel::COL_LINE, nNumberWidth);
    pColumns->resizeSection(CResultsModel::COL_COLUMN, nNumberWidth * 3 / 4);
    // The activated row is already the current one, so ShowLine is enough here and GoToResult is
    // not needed.
    connect(m_pList, &QTableView::activated, this, [this](const QModelIndex& index) { ShowLine(index.row()); });

    setMinimumHeight(MIN_HEIGHT);
    // Hidden explicitly, so that showing the parent does not bring up an empty pane; ShowResults
    // opens it.
    hide();
}

CResultsPane::~CResultsPane()
{
    // The model and the list are both children, deleted later by the base class destructor.
    // Detached here, the list never holds a model that is being destroyed.
    m_pList->setModel(nullptr);
}

void CResultsPane::SetQueryBar(QWidget* pBar)
{
    // The old bar is deleted before the new one goes in, so pBar must not be the bar already in
    // place; CXPathBar::Open checks this first. Index 1 in the layout lies between the header and
    // the list.
    delete m_pQueryBar;
    m_pQueryBar = pBar;
    if (pBar)
        m_pLayout->insertWidget(1, pBar);
}

void CResultsPane::SetRowText(std::function<std::string(size_t nRow)> fnText)
{
    m_pModel->SetRowText(std::move(fnText));
}

void CResultsPane::StartResults(const std::string& strTitle)
{
    m_pModel->Clear();
    // A callback left from the previous listing would be given row numbers that mean something
    // else in the new one.
    m_fnRowChosen = nullptr;
    SetResultsTitle(strTitle);
}

void CResultsPane::SetResultsTitle(const std::string& strTitle)
{
    m_pTitle->setText(QString::fromStdString(strTitle));
    m_pList->setAccessibleName(m_pTitle->text());
}

std::string CResultsPane::GetTitle() const
{
    return m_pTitle->text().toStdString();
}

// nLine counts from 1. A line of 0 marks a row that leads nowhere, such as an error message, and
// ShowLine stops at it.
void CResultsPane::AddResult(int nLine, int nColumn, std::string_view strText)
{
    m_pModel->Append(nLine, nColumn, strText);
}

size_t CResultsPane::ResultCount() const
{
    return m_pModel->Count();
}

void CResultsPane::ShowResults()
{
    // A pane already open keeps the height the user gave it; only opening restores the saved one.
    if (!isHidden())
        return;
    show();
    RestoreHeight();
}

// The keyboard focus, when it was in the pane, goes back to the text.
void CResultsPane::CloseResults()
{
    if (isHidden())
        return;
    // Has to come before hide(), because SaveHeight ignores a hidden pane.
    SaveHeight();
    // Hiding moves the focus on by itself, maybe to another pane.
    CFrameWnd* pFrame = qobject_cast<CFrameWnd*>(window());
    CView* pActive = pFrame ? pFrame->GetActiveView() : nullptr;
    const bool bHadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    // Focus that was outside the pane stays where it is.
    if (bHadFocus && pActive)
        pFrame->SetActiveView(pActive);
}

bool CResultsPane::GoToNextResult(bool bPrev)
{
    m_pModel->Publish();
    const int nCount = m_pModel->rowCount();
    if (nCount == 0)
        return false;
    const int nCurrent = CurrentResult();
    int nNext = 0;
    // With no current row, forward starts at the first row and backward at the last.
    if (nCurrent < 0)
        nNext = bPrev ? nCount - 1 : 0;
    else
        nNext = (nCurrent + (bPrev ? nCount - 1 : 1)) % nCount;
    ShowResults();
    GoToResult(nNext);
    return true;
}

void CResultsPane::GoToResult(int nRow)
{
    const QModelIndex index = m_pModel->index(nRow, CResultsModel::COL_TEXT);
    if (!index.isValid())
        return;
    // Setting the current index does not emit activated, so ShowLine is called directly below.
    m_pList->setCurrentIndex(index);
    m_pList->scrollTo(index);
    ShowLine(nRow);
}

int CResultsPane::CurrentResult() const
{
    const QModelIndex index = m_pList->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// As an error report: the text becomes the active pane, the whole line is
// selected and the result shown in the status bar. A result without a line
// names no place in the text.
void CResultsPane::ShowLine(int nRow)
{
    if (nRow < 0 || static_cast<size_t>(nRow) >= m_pModel->Count() || !m_pDoc)
        return;
    const auto nIndex = static_cast<size_t>(nRow);
    // Called before the line is checked, so a row without a line is still reported.
    if (m_fnRowChosen)
        m_fnRowChosen(nIndex);
    const int nLine = m_pModel->Line(nIndex) - 1;
    if (nLine < 0)
        return;
    auto pText = std::make_unique<std::string>(m_pModel->Text(nIndex));
    *pText += " Line " + std::to_string(nLine + 1) + ", Column " + std::to_string(m_pModel->Column(nIndex));
    m_pDoc->ShowXmlLine(nLine, m_pDoc->XmlViewLineLength(nLine), std::move(pText));
}

void CResultsPane::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Escape && pEvent->modifiers() == Qt::NoModifier) {
        CloseResults();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

// Null when the pane's parent is not a splitter; RestoreHeight then leaves the layout alone.
QSplitter* CResultsPane::Splitter() const
{
    return qobject_cast<QSplitter*>(parentWidget());
}

void CResultsPane::RestoreHeight()
{
    QSplitter* pSplitter = Splitter();
    if (!pSplitter)
        return;
    // Connected once, at the first opening inside a splitter. Without the flag each opening would
    // add a connection, and one drag would save the height several times over.
    if (!m_bSplitterWatched) {
        m_bSplitterWatched = true;
        connect(pSplitter, &QSplitter::splitterMoved, this, &CResultsPane::SaveHeight);
    }
    const int nIndex = pSplitter->indexOf(this);
    QList<int> arrSizes = pSplitter->sizes();
    if (nIndex < 0 || arrSizes.size() < 2)
        return;
    int nTotal = 0;
    for (int nSize : arrSizes)
        nTotal += nSize;
    // With a total of 600, a saved 160 stays 160 and a saved 900 becomes 552. With a total of 80
    // the inner max lifts the upper bound from 32 to 48, since std::clamp needs its bounds in
    // order.
    const int nHeight = std::clamp(GetProfileInt(RESULTS_SECTION, HEIGHT_ENTRY, DEFAULT_HEIGHT), MIN_HEIGHT,
                                   std::max(MIN_HEIGHT, nTotal - MIN_HEIGHT));
    arrSizes[nIndex] = nHeight;
    // The neighbour gives or takes the difference: in two panes of 600 together, a height of 160
    // leaves it 440. setSizes does not emit splitterMoved, so restoring does not save again.
    arrSizes[nIndex == 0 ? 1 : 0] = std::max(0, nTotal - nHeight);
    pSplitter->setSizes(arrSizes);
}

void CResultsPane::SaveHeight()
{
    // A hidden or zero height is not written, so the last usable one survives.
    if (isHidden() || height() <= 0)
        return;
    WriteProfileInt(RESULTS_SECTION, HEIGHT_ENTRY, height());
}
