/*
 * Runs the real application under a test: prompts are answered from queues that the test fills,
 * and files live in a temporary folder. Start has to come before any helper that uses the frame,
 * the document or a pane, as m_pApp is empty until then. Text and Type work directly on the
 * buffer, while DropFileOnText goes through Qt events.
 */
#include "AppFixture.h"

#include "framework/CSplitterWnd.h"
#include "framework/CStatusBar.h"
#include "framework/CView.h"
#include "framework/Profile.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>


AppTest::AppTest()
    : m_hooks({[this](const std::string& strText, UINT nType) { return Answer(strText, nType); },
               [this](std::string& strPath, bool) {
                   // Counted even when no path is queued; returning false then stands for a
                   // cancelled dialog.
                   ++m_nFileDialogs;
                   if (m_arrFileNames.empty())
                       return false;
                   strPath = m_arrFileNames.front();
                   m_arrFileNames.erase(m_arrFileNames.begin());
                   return true;
               },
               [](QDialog&) { return 1; }, nullptr})
{
}

// The hook calls this virtually, so an override in a derived fixture answers the prompts too.
int AppTest::Answer(const std::string& strText, UINT)
{
    m_arrMessages.push_back(strText);
    if (m_arrAnswers.empty())
        return IDCANCEL;
    const int nAnswer = m_arrAnswers.front();
    m_arrAnswers.pop_front();
    return nAnswer;
}

AppTest::~AppTest()
{
    // The hooks are declared last and would be destroyed before the application, so it is ended
    // here while they still answer. Recent files it stores while closing are then removed as well.
    m_pApp.reset();
    for (const char* psz : {"File1", "File2", "File3", "File4"})
        RemoveProfileEntry("Recent File List", psz);
}

void AppTest::Start(std::vector<std::string> arrArgs)
{
    m_pApp = std::make_unique<CQuilletApp>(std::move(arrArgs));
    ASSERT_TRUE(m_pApp->InitInstance());
}

void AppTest::Activate()
{
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    // A window shown while its file opened is active already; what the open
    // posted (its report) comes first.
    QCoreApplication::processEvents();
}

CView* AppTest::Pane(int nCol) const
{
    return Frame()->GetSplitter()->GetPane(nCol);
}

std::string AppTest::StatusPane(UINT nID) const
{
    const CStatusBar* pStatus = Frame()->GetStatusBar();
    return pStatus->GetPaneText(pStatus->CommandToIndex(nID));
}

std::string AppTest::Path(const char* pszName) const
{
    return m_dir.filePath(QLatin1String(pszName)).toStdString();
}

void AppTest::WriteFile(const std::string& strPath, const std::string& strBytes)
{
    QFile file(QString::fromStdString(strPath));
    // Opened without text mode, so CR LF and LF reach the disk as given. The file is closed when
    // it goes out of scope.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(strBytes.data(), static_cast<qint64>(strBytes.size()));
}

std::string AppTest::ReadFile(const std::string& strPath)
{
    QFile file(QString::fromStdString(strPath));
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll().toStdString();
}

std::string AppTest::Text() const
{
    std::string str;
    Doc()->TextBuffer().SavedText(str);
    return str;
}

void AppTest::Type(const char* pszText)
{
    int nLine = 0;
    int nChar = 0;
    // Inserts at the very start, wherever the caret is: typing "a" and then "b" puts "ba" before
    // the text.
    ASSERT_TRUE(Doc()->TextBuffer().InsertString(nullptr, 0, 0, pszText, nLine, nChar, EA_TYPING));
}

bool AppTest::DropFileOnText(const std::string& strPath)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(strPath))});
    QWidget* pTextArea = static_cast<QAbstractScrollArea*>(Pane(1)->GetWidget())->viewport();
    const QPoint pt = pTextArea->rect().center();
    QDragEnterEvent enter(pt, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pTextArea, &enter);
    QDropEvent drop(pt, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the data and both events can live on the stack.
    QApplication::sendEvent(pTextArea, &drop);
    return enter.isAccepted();
}
