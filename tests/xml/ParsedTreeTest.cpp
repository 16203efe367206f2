// The element tree and the line-depth map that Open and Parse Document build
// stay the same, item by item and line by line, for every test file and for
// a generated document big enough to fill the parse's working pieces many
// times over.
#include "ParsedDocFixture.h"
#include "textbuffer/LargeBlock.h"
#include "xml/CLibXmlReader.h"
#include "xml/CMemoryInputSource.h"
#include "xml/CXmlContentHandler.h"
#include "xml/IElementTreeObserver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every item with its handle, its links, images, data and label, then the
// depth of every line.
std::string DumpItems(const CQuilletDoc& doc)
{
    const CElementTree& tree = doc.ElementTree();
    std::ostringstream out;
    out << "items " << tree.GetCount() << " first " << tree.GetRootItem() << "\n";
    for (HTREEITEM h = 1; h <= tree.GetCount(); ++h) {
        out << h << " p" << tree.GetParentItem(h) << " c" << tree.GetChildItem(h) << " n"
            << tree.GetNextSiblingItem(h) << " v" << tree.GetPrevSiblingItem(h) << " " << tree.GetItemImage(h) << "/"
            << tree.GetItemSelectedImage(h) << " @" << tree.GetItemData(h) << " " << tree.GetItemText(h) << "\n";
    }
    out << "lines " << doc.TextBuffer().LineCount() << " map " << doc.LineDepthMap().GetCount() << "\n";
    int nDepth = 0;
    for (int nLine = 1; doc.LineDepthMap().Lookup(nLine, nDepth); ++nLine)
        out << nDepth << (nLine % 32 == 0 ? "\n" : " ");
    out << "\n";
    return out.str();
}

uint64_t Fnv1a(const std::string& str)
{
    uint64_t nHash = 0xCBF29CE484222325;
    for (const char ch : str)
        nHash = (nHash ^ static_cast<unsigned char>(ch)) * 0x100000001B3;
    return nHash;
}

std::string ReadFile(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::stringstream str;
    str << file.rdbuf();
    return str.str();
}

std::vector<std::string> XmlFilesIn(const std::string& strDir)
{
    std::vector<std::string> arrNames;
    if (DIR* pDir = opendir(strDir.c_str())) {
        while (const dirent* pEntry = readdir(pDir)) {
            const std::string strName = pEntry->d_name;
            if (strName.size() > 4 && strName.compare(strName.size() - 4, 4, ".xml") == 0)
                arrNames.push_back(strName);
        }
        closedir(pDir);
    }
    std::sort(arrNames.begin(), arrNames.end());
    return arrNames;
}

// A document with what a tree meets in real files: labelling attributes
// in any case, prefixes, entity and character references, comments,
// CDATA and processing instructions holding '<', tags spread over lines,
// text with line feeds, deep nesting, an element with tens of thousands of
// children, and a value longer than the parse's pieces. The numbers come
// straight from the engine, whose sequence is fixed.
std::string GeneratedDocument()
{
    std::mt19937 random(20270104);
    const auto pick = [&random](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    const char* const arrNames[] = {"record", "entry", "p:item", "note", "section", "x", "value", "set"};
    const char* const arrAttributes[] = {"id", "name", "VALUE", "Name", "ref", "p:name", "class", "iD", "valued"};
    const char* const arrValues[] = {"n1", "a &amp; b", "&#169;", "caf\xC3\xA9", "\xD1\x82\xD0\xB5", "", "&lt;x&gt;",
                                     "1\n2"};
    const char* const arrBetween[] = {"\r\n", "\r\n\t", "", " ", "text\r\nmore", "<!-- a <b> c\r\n -->",
                                      "<![CDATA[ <x> ]]> ", "<?pi <y>?>", "&amp;"};
    std::string strText = "<?xml version=\"1.0\"?>\r\n<!DOCTYPE root [ <!ENTITY e \"ent\"> ]>\r\n"
                          "<root xmlns:p=\"urn:p\" id=\"top\">\r\n";
    std::vector<std::string> arrOpen;
    int nSerial = 0;
    while (strText.size() < 3'000'000) {
        strText += arrBetween[pick(std::size(arrBetween))];
        if (!arrOpen.empty() && (pick(3) == 0 || arrOpen.size() > 40)) {
            strText += "</" + arrOpen.back() + (pick(8) == 0 ? "\r\n>" : ">");
            arrOpen.pop_back();
            continue;
        }
        const std::string strName = arrNames[pick(std::size(arrNames))];
        strText += "<" + strName;
        for (uint32_t i = 0, n = pick(4); i < n; ++i) {
            strText += pick(6) == 0 ? "\r\n  " : " ";
            // Attribute names stay distinct within a tag.
            strText += std::string(arrAttributes[(i * 3 + pick(3)) % std::size(arrAttributes)]) + "=\"";
            strText += pick(3) == 0 ? "v" + std::to_string(++nSerial) : arrValues[pick(std::size(arrValues))];
            strText += pick(20) == 0 ? "&e;\"" : "\"";
        }
        if (pick(2) == 0) {
            strText += "/>";
        } else {
            strText += ">";
            arrOpen.push_back(strName);
        }
    }
    strText += "<long v=\"" + std::string(700'000, 'L') + "\" id=\"after\"/>\r\n";
    while (!arrOpen.empty()) {
        strText += "</" + arrOpen.back() + ">";
        arrOpen.pop_back();
    }
    return strText + "\r\n</root>\r\n";
}

// The hash of the generated document's dump as the parse gave it when
// this test was written.
constexpr uint64_t GENERATED_DUMP_HASH = 11950803163381840146u;

class ParsedTreeTest : public ::testing::Test {
protected:
    ~ParsedTreeTest() override { CLargeBlock::FailLargeAllocationAfter(SIZE_MAX); }
    std::string WriteGenerated()
    {
        const std::string strPath = m_dir.filePath("generated.xml").toStdString();
        std::ofstream(strPath, std::ios::binary) << GeneratedDocument();
        return strPath;
    }

    QTemporaryDir m_dir;
    CQuilletDoc m_doc;
};

// The dumps lie in tests/data/parsed, one for each file, which a new test
// file needs too: a missing or different one is written to the temporary
// folder named in the failure, to compare or to add.
TEST_F(ParsedTreeTest, TestFilesGiveTheSameItemsAndDepths)
{
    const std::string strData = QUILLET_TEST_DATA;
    for (const char* pszDir : {"xml", "encodings"}) {
        for (const std::string& strName : XmlFilesIn(strData + "/" + pszDir)) {
            SCOPED_TRACE(std::string(pszDir) + "/" + strName);
            const std::string strDumpName = std::string(pszDir) + "-" + strName.substr(0, strName.size() - 4) + ".txt";
            const std::string strExpected = ReadFile(strData + "/parsed/" + strDumpName);
            CQuilletDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(strData + "/" + pszDir + "/" + strName));
            const std::string strOpened = DumpItems(doc);
            doc.ParseDocument();
            EXPECT_EQ(DumpItems(doc), strOpened) << "Parse Document differs from Open";
            if (strOpened != strExpected) {
                const std::string strWritten = m_dir.filePath(QString::fromStdString(strDumpName)).toStdString();
                std::ofstream(strWritten, std::ios::binary) << strOpened;
                ADD_FAILURE() << "the items differ from tests/data/parsed/" << strDumpName << "; see " << strWritten;
                m_dir.setAutoRemove(false);
            }
        }
    }
}

TEST_F(ParsedTreeTest, GeneratedDocumentGivesTheSameItemsAndDepths)
{
    const std::string strPath = WriteGenerated();
    ASSERT_TRUE(m_doc.OnOpenDocument(strPath));
    const std::string strOpened = DumpItems(m_doc);
    EXPECT_EQ(m_doc.ElementTree().GetCount(), 174783u);
    EXPECT_EQ(Fnv1a(strOpened), GENERATED_DUMP_HASH);
    m_doc.ParseDocument();
    EXPECT_EQ(DumpItems(m_doc), strOpened) << "Parse Document differs from Open";
    if (Fnv1a(strOpened) != GENERATED_DUMP_HASH) {
        std::ofstream(strPath + ".txt", std::ios::binary) << strOpened;
        m_dir.setAutoRemove(false);
        ADD_FAILURE() << "see " << strPath << ".txt";
    }
}

// The tree is built beside the parse; memory that runs out there fails the
// parse as it would on the parse's own thread, and the next parse is whole.
TEST_F(ParsedTreeTest, MemoryRunningOutWhileTheTreeIsBuiltFailsTheParse)
{
    const std::string strPath = WriteGenerated();
    ASSERT_TRUE(m_doc.OnOpenDocument(strPath));
    const std::string strOpened = DumpItems(m_doc);
    CQuilletDoc doc;
    ASSERT_TRUE(doc.TextBuffer().LoadText(strPath.c_str(), LINEEND_DETECT));
    // The tree's first block of labels and of items, then its first block
    // of records, which the builder asks for while the parse reads on.
    CLargeBlock::FailLargeAllocationAfter(2);
    EXPECT_THROW(doc.ParseDocument(), std::bad_alloc);
    CLargeBlock::FailLargeAllocationAfter(SIZE_MAX);
    EXPECT_FALSE(doc.IsTextParsed());
    doc.ParseDocument();
    EXPECT_EQ(DumpItems(doc), strOpened);
}

// A tree that someone watches hears of its items on the thread that parses,
// where its watcher lives.
TEST_F(ParsedTreeTest, AnObservedTreeIsBuiltOnTheParsingThread)
{
    struct CThreadCheck : IElementTreeObserver {
        std::thread::id idExpected = std::this_thread::get_id();
        size_t nInserted = 0;
        size_t nElsewhere = 0;
        void OnBeforeDeleteAll() override {}
        void OnAfterDeleteAll() override {}
        void OnItemInserted(HTREEITEM) override
        {
            ++nInserted;
            nElsewhere += std::this_thread::get_id() != idExpected ? 1 : 0;
        }
        void OnItemTextChanged(HTREEITEM) override {}
    } check;
    const std::string strText = GeneratedDocument();
    CElementTree tree;
    CLineDepthMap depths;
    tree.SetObserver(&check);
    CXmlContentHandler handler;
    handler.SetTarget(tree, depths, 1);
    CLibXmlReader reader;
    reader.putContentHandler(&handler);
    CMemoryInputSource input(strText);
    EXPECT_TRUE(reader.parse(input));
    EXPECT_EQ(check.nInserted, 174783u);
    EXPECT_EQ(check.nElsewhere, 0u);
    tree.SetObserver(nullptr);
}

} // namespace
