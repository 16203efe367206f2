/*
 * Sets up a main window with a document for each test and gives the tests short steps to work it:
 * write files, open one, run a command, read the pane as text. Opening, running and reading each
 * process pending events, so that posted work is done before a test looks at the outcome. Prompts
 * are answered in code, so no dialog waits for a user.
 */
#include "ValidationFixture.h"

#include "framework/Profile.h"
#include "res/ResourceData.h"
#include "xmlui/CResultsModel.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTest>

// Message boxes are recorded and answered with Cancel, and file dialogs are counted and give
// m_strChosenFile, or count as cancelled when it is empty. The hooks use members of this object,
// so m_hooks is declared last: it is built after them and destroyed before them.
ValidationTest::ValidationTest()
    : m_hooks({[this](const std::string& strText, UINT) {
                   m_arrMessages.push_back(strText);
                   return IDCANCEL;
               },
               [this](std::string& strPath, bool) {
                   ++m_nFileDialogs;
                   if (m_strChosenFile.empty())
                       return false;
                   strPath = m_strChosenFile;
                   return true;
               },
               [](QDialog&) { return 1; }, nullptr})
{
    InitResourceData();
    EXPECT_TRUE(m_frame.LoadFrame(IDR_MAINFRAME, &m_doc));
    m_frame.resize(800, 600);
    m_frame.show();
    EXPECT_TRUE(m_doc.OnNewDocument());
    m_frame.InitialUpdateFrame(&m_doc);
}

ValidationTest::~ValidationTest()
{
    // Removes the stored height of the pane, so that one test does not affect the layout of the
    // next.
    RemoveProfileEntry("Results", "Height");
}

std::string ValidationTest::Path(const std::string& strName) const
{
    return m_dir.filePath(QString::fromStdString(strName)).toStdString();
}

void ValidationTest::WriteFile(const std::string& strName, const std::string& strBytes) const
{
    QFile file(QString::fromStdString(Path(strName)));
    // Truncating matters because tests write the same name repeatedly, and a shorter document must
    // not keep the tail of a longer one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(strBytes.data(), static_cast<qint64>(strBytes.size()));
}

void ValidationTest::Open(const std::string& strName)
{
    ASSERT_TRUE(m_doc.OnOpenDocument(Path(strName)));
    m_doc.SetPathName(Path(strName), false);
    m_frame.InitialUpdateFrame(&m_doc);
    QApplication::processEvents();
}

void ValidationTest::Run(UINT nID)
{
    EXPECT_TRUE(m_frame.ExecuteCommand(nID));
    QApplication::processEvents();
}

std::vector<std::string> ValidationTest::Rows() const
{
    QApplication::processEvents();
    const QAbstractItemModel* pModel = Pane().GetList()->model();
    std::vector<std::string> arrRows;
    for (int i = 0; i < pModel->rowCount(); ++i) {
        // An empty cell adds nothing, so a result without line and column reads ": text".
        arrRows.push_back(pModel->index(i, CResultsModel::COL_LINE).data().toString().toStdString() + ":"
                          + pModel->index(i, CResultsModel::COL_COLUMN).data().toString().toStdString() + " "
                          + pModel->index(i, CResultsModel::COL_TEXT).data().toString().toStdString());
    }
    return arrRows;
}
