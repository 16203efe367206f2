// The tree pane: the element tree of the last parse, and the way from its items
// to the text.

#include "xmlui/CLeftView.h"

#include "framework/CFrameWnd.h"
#include "res/StringTable.h"
#include "res/TreePictures.h"
#include "xml/CQuilletDoc.h"
#include "xmlui/CElementTreeModel.h"

#include "platform/Prompts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleFactory>

namespace {

constexpr int TREE_IMAGE_SIZE = 16;

std::vector<QPixmap> Pictures(const CImageList& images)
{
    std::vector<QPixmap> arrPictures;
    for (int i = 0; i < images.ImageCount(); ++i) {
        QPixmap picture(TREE_IMAGE_SIZE, TREE_IMAGE_SIZE);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        images.Draw(painter, i, CPoint(0, 0));
        arrPictures.push_back(picture);
    }
    return arrPictures;
}

} // namespace

CLeftView::CLeftView()
{
    m_imlTree.Create(QString::fromLatin1(TreePicturesPath()), TREE_IMAGE_SIZE, TREE_IMAGE_SIZE);
    // The classic tree look: dotted lines between items, plus and minus
    // buttons, also at the top level.
    m_pStyle.reset(QStyleFactory::create(QStringLiteral("Windows")));
    if (m_pStyle)
        setStyle(m_pStyle.get());
    setAccessibleName(QString::fromUtf8(LoadResString(IDS_NAME_ELEMENT_TREE)));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setIconSize(QSize(TREE_IMAGE_SIZE, TREE_IMAGE_SIZE));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    // The pane has its own right-click menu; the window's must not follow it.
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_pStateLine = new QLabel(this);
    m_pStateLine->setObjectName(QStringLiteral("treeState"));
    m_pStateLine->setContentsMargins(4, 2, 4, 2);
    m_pStateLine->setWordWrap(true);
    m_pStateLine->setAutoFillBackground(true);
    m_pStateLine->setBackgroundRole(QPalette::ToolTipBase);
    m_pStateLine->setForegroundRole(QPalette::ToolTipText);
    m_pStateLine->hide();
}

// The view lets go of the model and the style before they are destroyed.
CLeftView::~CLeftView()
{
    setModel(nullptr);
    setStyle(nullptr);
}

CQuilletDoc* CLeftView::GetDocument() const
{
    return static_cast<CQuilletDoc*>(CView::GetDocument());
}

void CLeftView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (m_pModel || !GetDocument())
        return;
    m_pModel = std::make_unique<CElementTreeModel>(GetDocument()->ElementTree(), Pictures(m_imlTree));
    setModel(m_pModel.get());
    // Only a change of the selected item counts: the view makes an item
    // current without selecting it when it first gets the focus.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { OnSelChanged(GetSelectedItem()); });
}

void CLeftView::OnUpdate(CView* pSender, long lHint, void* pHint)
{
    if (lHint != HINT_TREE_STATE)
        CView::OnUpdate(pSender, lHint, pHint);
    ShowTreeState();
}

std::string CLeftView::StateText() const
{
    const CQuilletDoc* pDoc = GetDocument();
    if (!pDoc)
        return {};
    const TREESTATE& state = pDoc->TreeState();
    switch (state.kind) {
    case TREESTATE::Reading:
        return FormatPrompt(IDS_TREE_READING, std::to_string(state.nPercent));
    case TREESTATE::Partial:
        return state.nLastLine > 0 ? FormatPrompt(IDS_TREE_PARTIAL, std::to_string(state.nLastLine))
                                   : LoadResString(IDS_TREE_PARTIAL_EMPTY);
    case TREESTATE::Read:
        break;
    }
    return {};
}

// The line takes room above the items rather than covering the first.
void CLeftView::ShowTreeState()
{
    const std::string strText = StateText();
    m_pStateLine->setText(QString::fromStdString(strText));
    m_pStateLine->setVisible(!strText.empty());
    updateGeometries();
}

int CLeftView::StateLineHeight() const
{
    return m_pStateLine->isVisible() ? m_pStateLine->heightForWidth(contentsRect().width()) : 0;
}

void CLeftView::PlaceStateLine()
{
    const QRect rcFrame = contentsRect();
    m_pStateLine->setGeometry(rcFrame.left(), rcFrame.top(), rcFrame.width(), StateLineHeight());
}

void CLeftView::updateGeometries()
{
    QTreeView::updateGeometries();
    if (!m_pStateLine) // setting the style lays the view out before the note exists
        return;
    const int nTop = StateLineHeight();
    if (viewportMargins().top() != nTop)
        setViewportMargins(0, nTop, 0, 0);
    PlaceStateLine();
}

void CLeftView::resizeEvent(QResizeEvent* pEvent)
{
    QTreeView::resizeEvent(pEvent);
    PlaceStateLine();
}

HTREEITEM CLeftView::GetSelectedItem() const
{
    if (!m_pModel)
        return 0;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? 0 : m_pModel->ItemOf(selected.first());
}

// Selecting an item expands its ancestors and scrolls it into view.
void CLeftView::SelectItem(HTREEITEM hItem)
{
    if (!m_pModel)
        return;
    const QModelIndex index = m_pModel->IndexOf(hItem);
    setCurrentIndex(index);
    scrollTo(index);
}

// The XML view selects the item's line once the event loop gets to it.
void CLeftView::OnSelChanged(HTREEITEM hNewItem)
{
    ShowItemLine(hNewItem, false);
}

void CLeftView::ShowItemLine(HTREEITEM hItem, bool bTakeFocus)
{
    if (!hItem)
        return;
    const CQuilletDoc* pDoc = GetDocument();
    const int nLine = pDoc->ElementTree().GetItemData(hItem) - 1;
    pDoc->ShowXmlLine(nLine, pDoc->XmlViewLineLength(nLine), nullptr, bTakeFocus);
}

void CLeftView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    QTreeView::mouseDoubleClickEvent(pEvent);
    const QModelIndex index = indexAt(pEvent->position().toPoint());
    if (pEvent->button() == Qt::LeftButton && index.isValid() && m_pModel)
        ShowItemLine(m_pModel->ItemOf(index), true);
}

void CLeftView::keyPressEvent(QKeyEvent* pEvent)
{
    const bool bEnter = pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter;
    if (!bEnter || pEvent->modifiers() != Qt::NoModifier) {
        QTreeView::keyPressEvent(pEvent);
        return;
    }
    pEvent->accept();
    ShowItemLine(GetSelectedItem(), true);
}

void CLeftView::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::RightButton) {
        QTreeView::mousePressEvent(pEvent);
        return;
    }
    // A right click leaves the selection alone.
    const QPoint ptGlobal = pEvent->globalPosition().toPoint();
    pEvent->accept();
    OnRightClick(CPoint(ptGlobal.x(), ptGlobal.y()));
}

void CLeftView::OnRightClick(CPoint ptScreen)
{
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->TrackPopupMenu(IDR_POPUPS, 0, ptScreen);
}
