#include "BufferTestSupport.h"

#include "recovery/CJournalReader.h"
#include "recovery/CRecoveryFile.h"
#include "recovery/JournalRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

void WriteBytes(const std::string& strPath, const std::string& strBytes)
{
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(strBytes.data(), std::streamsize(strBytes.size()));
}

// A journal of the text strText alone: its header and its snapshot.
std::string SnapshotJournal(const std::string& strText)
{
    CTextBuffer buffer;
    LoadBytes(buffer, strText, LINEEND_CRLF);
    std::string strBytes;
    AppendHeaderRecord(strBytes, RECOVERYHEADER());
    CSnapshotRecordWriter writer(buffer);
    EXPECT_TRUE(writer.WriteSome(SIZE_MAX, [&strBytes](const char* pch, size_t nLen) {
        strBytes.append(pch, nLen);
        return true;
    }));
    return strBytes;
}

bool IsWhole(std::string_view bytes)
{
    const CJournalReader reader(bytes);
    return reader.HasHeader() && reader.HasSnapshot();
}

} // namespace

// A writer killed while its worker waited for the disk leaves the snapshot's
// new file beside the old one. Whole, it holds the newer text and takes the
// old one's place; cut short, it goes and the old one is the leftover.
TEST(RecoveryFile, ANewFileLeftWholeByAKilledWriterReplacesTheOldOne)
{
    const std::string strFolder = CRecoveryFile::Directory();
    std::filesystem::create_directories(strFolder);
    const std::string strOld = SnapshotJournal("old");
    std::string strNew = SnapshotJournal("the newer text");
    AppendRemoveRecord(strNew, CPoint(0, 0), CPoint(4, 0)); // typed while it was synced
    for (const bool bWhole : {true, false}) {
        SCOPED_TRACE(bWhole ? "whole" : "cut short");
        const std::string strStem = strFolder + "/0123456789abcdef-999999";
        WriteBytes(strStem + ".qrecover", strOld);
        WriteBytes(strStem + ".qrecover-new", bWhole ? strNew : strNew.substr(0, 40));

        const auto arrFound = CRecoveryFile::FindLeftovers("0123456789abcdef", IsWhole);
        ASSERT_EQ(arrFound.size(), 1u);
        EXPECT_EQ(arrFound[0]->Path(), strStem + ".qrecover");
        std::string strBytes;
        ASSERT_TRUE(arrFound[0]->ReadAll(strBytes));
        EXPECT_EQ(strBytes, bWhole ? strNew : strOld);
        EXPECT_FALSE(std::filesystem::exists(strStem + ".qrecover-new"));
        arrFound[0]->Remove();
    }
}
