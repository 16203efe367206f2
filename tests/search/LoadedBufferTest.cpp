/*
 * Passes a test's text through a real file into the buffer and joins the lines again, so
 * comparisons cover what loading made of it.
 */
#include "LoadedBufferTest.h"

#include "textbuffer/TextBufferDefs.h"

#include <fstream>

void LoadedBufferTest::Load(const std::string& strText)
{
    std::string strBytes;
    for (char ch : strText)
        strBytes += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    const std::string strPath = m_dir.filePath("text.txt").toStdString();
    // The stream is a temporary, so the file is flushed and closed before LoadText opens it.
    std::ofstream(strPath, std::ios::binary) << strBytes;
    ASSERT_TRUE(m_buffer.LoadText(strPath.c_str(), LINEEND_DETECT));
}

std::string LoadedBufferTest::Text() const
{
    std::string strText;
    const int nLast = m_buffer.LineCount() - 1;
    m_buffer.CopyText(0, 0, nLast, m_buffer.LineLength(nLast), strText, "\n");
    return strText;
}
