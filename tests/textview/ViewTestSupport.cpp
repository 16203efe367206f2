/*
 * Fills, shows and drives the view under test for fixtures that supply it through View(). Load has
 * to come first, since Select and Press act on the bound, focused view.
 */
#include "ViewTestSupport.h"

#include "platform/CWndView.h"
#include "textbuffer/TextBufferDefs.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeySequence>
#include <QStringList>
#include <QTest>

// Turns each "\n" into "\r\n", so the text must not contain "\r\n" already. The event loop runs
// last, so that showing and focusing have taken effect before keys are sent.
void TextViewFixture::Load(const char* pszText, int nStyle)
{
    std::string strText;
    for (const char* p = pszText; *p; ++p)
        strText += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    m_buffer.CreateEmpty(nStyle);
    int nLine, nChar;
    m_buffer.InsertNoUndo(nullptr, 0, 0, strText.c_str(), nLine, nChar);
    QWidget* pWidget = View().GetWidget();
    pWidget->resize(420, 240);
    View().BindBuffer(&m_buffer);
    pWidget->show();
    pWidget->activateWindow();
    pWidget->setFocus();
    QApplication::processEvents();
}

void TextViewFixture::Select(CPoint ptAnchor, CPoint ptCaret)
{
    View().PlaceCaret(ptCaret);
    View().SetSelAnchor(ptAnchor);
    View().ChangeSelection(ptAnchor, ptCaret);
}

// Blanks separate the keys: "Shift+Right Del" is two clicks.
void TextViewFixture::Press(const char* pszKeys)
{
    const QStringList keys = QString::fromLatin1(pszKeys).split(' ', Qt::SkipEmptyParts);
    for (const QString& strKey : keys) {
        const QKeyCombination key = QKeySequence::fromString(strKey)[0];
        QTest::keyClick(View().GetWidget(), key.key(), key.keyboardModifiers());
    }
}

CPoint TextViewFixture::Low()
{
    CPoint ptLow, ptHigh;
    View().SelectionBounds(ptLow, ptHigh);
    return ptLow;
}

CPoint TextViewFixture::High()
{
    CPoint ptLow, ptHigh;
    View().SelectionBounds(ptLow, ptHigh);
    return ptHigh;
}

CPoint ViewFixture::CellPoint(CPoint pos)
{
    return m_view.PosToPoint(pos);
}

QWidget* ViewFixture::Viewport()
{
    return m_view.GetWnd()->viewport();
}

// No break follows the last line, so the text has exactly nCount lines, and none gives an empty
// string.
std::string NumberedLines(int nCount)
{
    std::string strText;
    for (int i = 0; i < nCount; ++i)
        strText += (i ? "\nline " : "line ") + std::to_string(i);
    return strText;
}
