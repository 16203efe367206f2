// The text interfaces that assistive tools read a custom-painted text view
// through, and the events that tell them what changed.
#include "platform/CAccessibleText.h"

#include "platform/CWndView.h"
#include "platform/IAccessibleText.h"
#include "platform/ShownText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>

namespace {

// A line longer than this is handed out in windows of this many characters
// around the offset asked for, never whole.
constexpr int64_t kWindowUnits = 32768;
// Inserted or removed text longer than this is announced by its start.
constexpr size_t kEventBytes = 65536;

int ToInt(int64_t n)
{
    return static_cast<int>(std::clamp<int64_t>(n, 0, INT_MAX));
}

QString Shown(std::string_view bytes)
{
    return ShownText(bytes.data(), static_cast<qsizetype>(std::min(bytes.size(), kEventBytes)));
}

class CAccessibleTextWidget : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    CAccessibleTextWidget(CWndView* pWnd, IAccessibleText& text)
        : QAccessibleWidget(pWnd, QAccessible::EditableText), m_text(text)
    {
    }
    // The widget's own text(QAccessible::Text) stays reachable beside the
    // text interface's text(start, end).
    using QAccessibleWidget::text;

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface && m_text.IsEditable())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleWidget::state();
        st.multiLine = true;
        st.editable = m_text.IsEditable();
        st.readOnly = !st.editable;
        st.selectableText = true;
        return st;
    }

    // Selection and caret.
    void selection(int nIndex, int* pStart, int* pEnd) const override
    {
        int64_t nStart = 0, nEnd = 0;
        if (nIndex != 0 || !m_text.SelectionOffsets(nStart, nEnd))
            nStart = nEnd = 0;
        *pStart = ToInt(nStart);
        *pEnd = ToInt(nEnd);
    }
    int selectionCount() const override
    {
        int64_t nStart = 0, nEnd = 0;
        return m_text.SelectionOffsets(nStart, nEnd) ? 1 : 0;
    }
    void addSelection(int nStart, int nEnd) override { setSelection(0, nStart, nEnd); }
    void removeSelection(int) override { m_text.SetSelectionOffsets(m_text.CaretOffset(), m_text.CaretOffset()); }
    void setSelection(int, int nStart, int nEnd) override { m_text.SetSelectionOffsets(nStart, nEnd); }
    int cursorPosition() const override { return ToInt(m_text.CaretOffset()); }
    void setCursorPosition(int nOffset) override { m_text.SetSelectionOffsets(nOffset, nOffset); }

    // Text.
    QString text(int nStart, int nEnd) const override
    {
        nEnd = ToInt(nEnd < 0 ? m_text.CharacterCount() : m_text.ClampOffset(nEnd));
        if (nEnd <= nStart)
            return QString();
        const std::string strBytes = m_text.TextBetween(nStart, nEnd);
        return ShownText(strBytes.data(), static_cast<qsizetype>(strBytes.size()));
    }
    int characterCount() const override { return ToInt(m_text.CharacterCount()); }

    QString textAtOffset(int nOffset, QAccessible::TextBoundaryType type, int* pStart, int* pEnd) const override
    {
        int64_t nStart = 0, nEnd = 0;
        UnitAround(nOffset, type, nStart, nEnd);
        return Piece(nStart, nEnd, pStart, pEnd);
    }
    QString textBeforeOffset(int nOffset, QAccessible::TextBoundaryType type, int* pStart, int* pEnd) const override
    {
        int64_t nStart = 0, nEnd = 0;
        UnitAround(nOffset, type, nStart, nEnd);
        if (nStart == 0)
            return Piece(0, 0, pStart, pEnd);
        UnitAround(nStart - 1, type, nStart, nEnd);
        return Piece(nStart, nEnd, pStart, pEnd);
    }
    QString textAfterOffset(int nOffset, QAccessible::TextBoundaryType type, int* pStart, int* pEnd) const override
    {
        int64_t nStart = 0, nEnd = 0;
        UnitAround(nOffset, type, nStart, nEnd);
        if (m_text.ClampOffset(nEnd + 1) == nEnd)
            return Piece(nEnd, nEnd, pStart, pEnd);
        UnitAround(nEnd, type, nStart, nEnd);
        return Piece(nStart, nEnd, pStart, pEnd);
    }

    // Geometry, in screen coordinates.
    QRect characterRect(int nOffset) const override
    {
        const CRect rc = m_text.CharacterRect(nOffset);
        if (rc.IsRectEmpty())
            return QRect();
        const QPoint ptTopLeft = Viewport()->mapToGlobal(QPoint(rc.left, rc.top));
        return QRect(ptTopLeft, QSize(rc.Width(), rc.Height()));
    }
    int offsetAtPoint(const QPoint& ptScreen) const override
    {
        const QPoint pt = Viewport()->mapFromGlobal(ptScreen);
        if (!Viewport()->rect().contains(pt))
            return -1;
        return ToInt(m_text.OffsetAtPoint(CPoint(pt.x(), pt.y())));
    }
    void scrollToSubstring(int nStart, int) override { m_text.ScrollToOffset(nStart); }
    QString attributes(int nOffset, int* pStart, int* pEnd) const override
    {
        *pStart = *pEnd = nOffset;
        return QString();
    }

    // Editing.
    void deleteText(int nStart, int nEnd) override { m_text.ReplaceText(nStart, nEnd, std::string()); }
    void insertText(int nOffset, const QString& strText) override
    {
        m_text.ReplaceText(nOffset, nOffset, strText.toStdString());
    }
    void replaceText(int nStart, int nEnd, const QString& strText) override
    {
        m_text.ReplaceText(nStart, nEnd, strText.toStdString());
    }

private:
    QWidget* Viewport() const { return static_cast<CWndView*>(widget())->viewport(); }

    QString Piece(int64_t nStart, int64_t nEnd, int* pStart, int* pEnd) const
    {
        *pStart = ToInt(nStart);
        *pEnd = ToInt(nEnd);
        return text(*pStart, *pEnd);
    }

    // The unit of the kind asked for that holds nOffset. Lines count as
    // paragraphs and sentences; a long line is cut to a window around the
    // offset, and words are looked for within that window.
    void UnitAround(int64_t nOffset, QAccessible::TextBoundaryType type, int64_t& nStart, int64_t& nEnd) const
    {
        nOffset = m_text.ClampOffset(nOffset);
        if (type == QAccessible::CharBoundary) {
            nStart = nOffset;
            nEnd = m_text.ClampOffset(nOffset + 1);
            const QString strChar = text(ToInt(nStart), ToInt(nOffset + 2));
            if (strChar.size() == 2 && strChar[0].isHighSurrogate())
                nEnd = nStart + 2;
            return;
        }
        m_text.LineBounds(nOffset, nStart, nEnd);
        nEnd = m_text.ClampOffset(nEnd + 1); // the "\n" belongs to its line
        nStart = std::max(nStart, nOffset - kWindowUnits);
        nEnd = std::min(nEnd, nOffset + kWindowUnits);
        if (type == QAccessible::WordBoundary)
            WordAround(nOffset, nStart, nEnd);
    }

    void WordAround(int64_t nOffset, int64_t& nStart, int64_t& nEnd) const
    {
        const QString strWindow = text(ToInt(nStart), ToInt(nEnd));
        QTextBoundaryFinder finder(QTextBoundaryFinder::Word, strWindow);
        const qsizetype nAt = std::min<qsizetype>(nOffset - nStart, strWindow.size());
        finder.setPosition(nAt);
        const qsizetype nWordStart = finder.isAtBoundary() ? nAt : finder.toPreviousBoundary();
        finder.setPosition(nAt);
        const qsizetype nWordEnd = finder.toNextBoundary();
        const int64_t nBase = nStart;
        nStart = nBase + std::max<qsizetype>(nWordStart, 0);
        nEnd = nBase + (nWordEnd < 0 ? strWindow.size() : nWordEnd);
    }

    IAccessibleText& m_text;
};

CAccessibleEventHookScope::Hook& EventHook()
{
    static CAccessibleEventHookScope::Hook fnHook;
    return fnHook;
}

void Send(QAccessibleEvent& event)
{
    if (EventHook())
        EventHook()(event);
    else
        QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* TextViewFactory(const QString&, QObject* pObject)
{
    auto* pWnd = dynamic_cast<CWndView*>(pObject);
    if (!pWnd || !pWnd->AccessibleText())
        return nullptr;
    return new CAccessibleTextWidget(pWnd, *pWnd->AccessibleText());
}

} // namespace

bool CAccessibleText::IsActive()
{
    return EventHook() || QAccessible::isActive();
}

void CAccessibleText::TextInserted(CWndView& wnd, int64_t nOffset, std::string_view bytes)
{
    QAccessibleTextInsertEvent event(&wnd, ToInt(nOffset), Shown(bytes));
    Send(event);
}

void CAccessibleText::TextRemoved(CWndView& wnd, int64_t nOffset, std::string_view bytes)
{
    QAccessibleTextRemoveEvent event(&wnd, ToInt(nOffset), Shown(bytes));
    Send(event);
}

void CAccessibleText::CaretMoved(CWndView& wnd, int64_t nOffset)
{
    QAccessibleTextCursorEvent event(&wnd, ToInt(nOffset));
    Send(event);
}

void CAccessibleText::SelectionChanged(CWndView& wnd, int64_t nStart, int64_t nEnd)
{
    QAccessibleTextSelectionEvent event(&wnd, ToInt(nStart), ToInt(nEnd));
    Send(event);
}

void CAccessibleText::Alert(QObject& object)
{
    QAccessibleEvent event(&object, QAccessible::Alert);
    Send(event);
}

void CAccessibleText::InstallFactory()
{
    static const bool bInstalled = (QAccessible::installFactory(TextViewFactory), true);
    (void)bInstalled;
}

CAccessibleEventHookScope::CAccessibleEventHookScope(Hook fnHook) : m_fnPrevious(std::move(EventHook()))
{
    EventHook() = std::move(fnHook);
}

CAccessibleEventHookScope::~CAccessibleEventHookScope()
{
    EventHook() = std::move(m_fnPrevious);
}
