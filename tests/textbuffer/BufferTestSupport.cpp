/*
 * Moves text into and out of a buffer for the tests. Text goes in by way of a real file, so
 * SetLines and LoadBytes run the buffer's normal load, and comes out as a list of lines or as the
 * pieces of WriteSavedText joined together.
 */
#include "BufferTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

std::vector<std::string> Lines(const CTextBuffer& buffer)
{
    std::vector<std::string> arrLines;
    // Passing the length keeps NUL bytes inside a line.
    for (int i = 0; i < buffer.LineCount(); ++i)
        arrLines.emplace_back(buffer.LineChars(i), buffer.LineLength(i));
    return arrLines;
}

std::string Written(const CTextBuffer& buffer)
{
    std::string strText;
    EXPECT_TRUE(buffer.WriteSavedText([&](const char* pch, size_t nLen) {
        strText.append(pch, nLen);
        return true;
    }));
    return strText;
}

void SetLines(CTextBuffer& buffer, const std::vector<std::string>& arrLines)
{
    std::string strText;
    // The terminator goes between lines, so {"a", "b"} gives "a\r\nb" without an empty third line.
    for (size_t i = 0; i < arrLines.size(); ++i)
        strText += (i ? "\r\n" : "") + arrLines[i];
    LoadBytes(buffer, strText, LINEEND_CRLF);
}

void LoadBytes(CTextBuffer& buffer, const std::string& strBytes, int nLineEnd)
{
    // One directory serves all calls, and each call overwrites the same file.
    static const CTempDir s_dir;
    ASSERT_TRUE(buffer.LoadText(s_dir.Write("text", strBytes).c_str(), nLineEnd));
}

CTempDir::CTempDir()
{
    std::string strTemplate = (std::filesystem::temp_directory_path() / "quillet-buffer-XXXXXX").string();
    // mkdtemp writes the final name into the string itself.
    if (!mkdtemp(strTemplate.data()))
        ADD_FAILURE() << "cannot create a temporary directory";
    m_strPath = strTemplate;
}

CTempDir::~CTempDir()
{
    std::error_code ec;
    // Gives the owner access again so that the directory can be emptied; the error code overloads
    // keep the destructor from throwing.
    std::filesystem::permissions(m_strPath, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(m_strPath, ec);
}

std::string CTempDir::Write(const std::string& strName, const std::string& strBytes) const
{
    const std::string strPath = Path(strName);
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    return strPath;
}
