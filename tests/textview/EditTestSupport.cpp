#include "EditTestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QStringList>
#include <QTest>

void EditFixture::SetUp()
{
    QWidget other;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
        if (QGuiApplication::mouseButtons() & button)
            QTest::mouseRelease(&other, button);
    ASSERT_EQ(CWndView::AsyncButtonState(), 0u);
}

void EditFixture::Load(const char* pszText, int nStyle)
{
    std::string strText;
    for (const char* p = pszText; *p; ++p)
        strText += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    m_buffer.CreateEmpty(nStyle);
    int nLine, nChar;
    m_buffer.InsertNoUndo(nullptr, 0, 0, strText.c_str(), nLine, nChar);
    QWidget* pWidget = m_view.GetWidget();
    pWidget->resize(420, 240);
    m_view.BindBuffer(&m_buffer);
    pWidget->show();
    pWidget->activateWindow();
    pWidget->setFocus();
    QApplication::processEvents();
}

void EditFixture::Select(CPoint ptAnchor, CPoint ptCaret)
{
    m_view.PlaceCaret(ptCaret);
    m_view.SetSelAnchor(ptAnchor);
    m_view.ChangeSelection(ptAnchor, ptCaret);
}

void EditFixture::Press(const char* pszKeys)
{
    const QStringList keys = QString::fromLatin1(pszKeys).split(' ', Qt::SkipEmptyParts);
    for (const QString& strKey : keys) {
        const QKeyCombination key = QKeySequence::fromString(strKey)[0];
        QTest::keyClick(m_view.GetWidget(), key.key(), key.keyboardModifiers());
    }
}

void EditFixture::Type(const char* pszText)
{
    // Keys of other scripts have no key code of their own in the test's
    // key map; they come with their text only, as from an input method.
    for (const uint nChar : QString::fromUtf8(pszText).toUcs4()) {
        const QString strChar = QString::fromUcs4(reinterpret_cast<const char32_t*>(&nChar), 1);
        if (nChar < 0x80)
            QTest::keyClick(m_view.GetWidget(), char(nChar));
        else
            QTest::sendKeyEvent(QTest::Click, m_view.GetWidget(), Qt::Key_unknown, strChar, Qt::NoModifier);
    }
}

std::string EditFixture::Text() const
{
    std::string strText;
    const int nLast = m_buffer.LineCount() - 1;
    m_buffer.CopyText(0, 0, nLast, m_buffer.LineLength(nLast), strText, "\n");
    return strText;
}

CPoint EditFixture::Low()
{
    CPoint ptLow, ptHigh;
    m_view.SelectionBounds(ptLow, ptHigh);
    return ptLow;
}

CPoint EditFixture::High()
{
    CPoint ptLow, ptHigh;
    m_view.SelectionBounds(ptLow, ptHigh);
    return ptHigh;
}

CCmdUI EditFixture::Update(UINT nID, CCmdUI::Kind nKind)
{
    CCmdUI state(nID, nKind);
    state.DoUpdate(&m_view);
    return state;
}
