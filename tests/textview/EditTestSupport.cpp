/*
 * Sets up, drives and reads the edit view for the tests built on this fixture. Characters reach
 * the view as single key events and the text is read back from the buffer, so a check covers the
 * whole way between them.
 */
#include "EditTestSupport.h"

#include "platform/CWndView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

void EditFixture::SetUp()
{
    // The releases go to a throwaway widget, so Qt's button state is cleared without the view
    // seeing a release it had no press for.
    QWidget other;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
        if (QGuiApplication::mouseButtons() & button)
            QTest::mouseRelease(&other, button);
    ASSERT_EQ(CWndView::AsyncButtonState(), 0u);
}

void EditFixture::Type(const char* pszText)
{
    TypeKeys(m_view.GetWidget(), pszText);
}

void EditFixture::TypeKeys(QWidget* pWidget, const char* pszText)
{
    // Keys of other scripts have no key code of their own in the test's
    // key map; they come with their text only, as from an input method.
    for (const uint nChar : QString::fromUtf8(pszText).toUcs4()) {
        // The loop runs over code points, so a character that needs two UTF-16 units still arrives
        // as one key event.
        const QString strChar = QString::fromUcs4(reinterpret_cast<const char32_t*>(&nChar), 1);
        if (nChar < 0x80)
            QTest::keyClick(pWidget, char(nChar));
        else
            QTest::sendKeyEvent(QTest::Click, pWidget, Qt::Key_unknown, strChar, Qt::NoModifier);
    }
}

std::string EditFixture::Text() const
{
    std::string strText;
    const int nLast = m_buffer.LineCount() - 1;
    m_buffer.CopyText(0, 0, nLast, m_buffer.LineLength(nLast), strText, "\n");
    return strText;
}

CCmdUI EditFixture::Update(UINT nID, CCmdUI::Kind nKind)
{
    CCmdUI state(nID, nKind);
    state.DoUpdate(&m_view);
    return state;
}

void EditFixture::Check(const EditCase& c)
{
    SCOPED_TRACE(c.what);
    Load(c.text);
    Select(c.anchor, c.caret);
    if (c.overwrite)
        Press("Ins");
    Press(c.keys);
    Type(c.typed);
    EXPECT_EQ(Text(), c.expected);
    EXPECT_EQ(m_view.CaretPos(), c.caretAfter);
    EXPECT_FALSE(m_view.HasSelection());
}
