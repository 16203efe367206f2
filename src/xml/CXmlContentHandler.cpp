// Building the element tree and the line-depth map from the reader's events.

#include "xml/CXmlContentHandler.h"

#include "xml/CElementTree.h"
#include "xml/ISAXAttributes.h"
#include "xml/ISAXLocator.h"
#include "xml/ShortBytes.h"

#include <cstdint>
#include <system_error>
#include <utility>

namespace {

// Enough events in all (about ten megabytes of text) that the builder may
// wait for a processor for tens of milliseconds on a busy machine without
// holding up the parse; once the parse has ended, the reader waits for the
// rest with the event loop turning.
constexpr size_t BLOCKS = 64;
constexpr size_t BLOCK_SIZE = 64 * 1024;

// An event is a byte of its kind, its line when that differs from the
// event's before, and for a start tag its local name and each attribute's
// local name and value, each after its length: a byte below LONG, or LONG
// and four bytes. Most events are a few bytes besides their names.
constexpr uint8_t NEW_LINE = 0x80;
constexpr uint8_t KIND_MASK = 0x7F;
constexpr uint8_t KIND_MANY_ATTRIBUTES = 125; // below: a start tag's number of attributes
constexpr uint8_t KIND_END = 126;
constexpr uint8_t KIND_DOCUMENT = 127;
constexpr uint8_t LONG = 0xFF;

size_t LengthSize(size_t nLength)
{
    return nLength < LONG ? 1 : 1 + sizeof(uint32_t);
}

char* WriteString(char* p, std::string_view str)
{
    if (str.size() < LONG) {
        *p++ = static_cast<char>(str.size());
    } else {
        *p++ = static_cast<char>(LONG);
        StoreUnaligned(p, static_cast<uint32_t>(str.size()));
        p += sizeof(uint32_t);
    }
    CopyShort(p, str.data(), str.size());
    return p + str.size();
}

std::string_view ReadString(const char*& p)
{
    size_t nLength = static_cast<uint8_t>(*p++);
    if (nLength == LONG) {
        nLength = LoadUnaligned<uint32_t>(p);
        p += sizeof(uint32_t);
    }
    const std::string_view str(p, nLength);
    p += nLength;
    return str;
}

} // namespace

CXmlContentHandler::CXmlContentHandler() : m_queue(BLOCKS, BLOCK_SIZE)
{
    m_block = m_queue.TakeEmpty();
}

CXmlContentHandler::~CXmlContentHandler()
{
    StopBuilding();
}

void CXmlContentHandler::startDocument()
{
    m_pBuildError = nullptr;
    m_bBuildFailed = false;
    m_block.nUsed = 0;
    m_nWrittenLine = 0;
    *Room(1) = static_cast<char>(KIND_DOCUMENT);
}

void CXmlContentHandler::startElement(std::string_view, std::string_view strLocalName, std::string_view,
                                      const ISAXAttributes& attributes)
{
    const int nLine = m_pLocator->getLineNumber();
    const auto nAttributes = static_cast<uint32_t>(attributes.getLength());
    const bool bManyAttributes = nAttributes >= KIND_MANY_ATTRIBUTES;
    size_t nSize = 1 + (nLine != m_nWrittenLine ? sizeof(int) : 0) + (bManyAttributes ? sizeof(uint32_t) : 0) +
                   LengthSize(strLocalName.size()) + strLocalName.size();
    for (uint32_t i = 0; i < nAttributes; ++i) {
        const size_t nName = attributes.getLocalName(static_cast<int>(i)).size();
        const size_t nValue = attributes.getValue(static_cast<int>(i)).size();
        nSize += LengthSize(nName) + nName + LengthSize(nValue) + nValue;
    }
    char* p = WriteKind(Room(nSize), bManyAttributes ? KIND_MANY_ATTRIBUTES : static_cast<uint8_t>(nAttributes), nLine);
    if (bManyAttributes) {
        StoreUnaligned(p, nAttributes);
        p += sizeof(uint32_t);
    }
    p = WriteString(p, strLocalName);
    for (uint32_t i = 0; i < nAttributes; ++i)
        p = WriteString(WriteString(p, attributes.getLocalName(static_cast<int>(i))), attributes.getValue(static_cast<int>(i)));
}

void CXmlContentHandler::endElement(std::string_view, std::string_view, std::string_view)
{
    const int nLine = m_pLocator->getLineNumber();
    WriteKind(Room(nLine != m_nWrittenLine ? 1 + sizeof(int) : 1), KIND_END, nLine);
}

// The kind of an event, and its line when the one before had another.
char* CXmlContentHandler::WriteKind(char* p, uint8_t nKind, int nLine)
{
    if (nLine == m_nWrittenLine) {
        *p = static_cast<char>(nKind);
        return p + 1;
    }
    *p = static_cast<char>(nKind | NEW_LINE);
    StoreUnaligned(p + 1, nLine);
    m_nWrittenLine = nLine;
    return p + 1 + sizeof(int);
}

void CXmlContentHandler::endParse()
{
    if (m_thread.joinable())
        StopBuilding();
    else
        BuildHere();
    if (m_block.nSize != BLOCK_SIZE)
        m_block = CBlockQueue::NewBlock(BLOCK_SIZE);
    ThrowBuildError();
}

// Room for an event of nSize bytes in the block being written, handing the
// block over when it is full.
char* CXmlContentHandler::Room(size_t nSize)
{
    if (m_block.nSize - m_block.nUsed < nSize) {
        HandOver();
        if (m_block.nSize < nSize)
            m_block = CBlockQueue::NewBlock(nSize); // a long attribute value
    }
    char* p = m_block.pBytes.get() + m_block.nUsed;
    m_block.nUsed += nSize;
    return p;
}

// The full block goes to the builder's thread, started with the first one;
// without a thread it is built here.
void CXmlContentHandler::HandOver()
{
    ThrowBuildError();
    if (!m_thread.joinable() && !m_builder.Tree()->HasObserver()) {
        try {
            m_thread = std::thread([this] { BuildApart(); });
        } catch (const std::system_error&) {
            // No thread to be had: the events are built here.
        }
    }
    if (!m_thread.joinable()) {
        BuildHere();
        ThrowBuildError();
        return;
    }
    m_queue.PutFull(std::move(m_block));
    m_block = m_queue.TakeEmpty();
}

// Builds the block being written on this thread, unless an earlier block
// failed, and empties it.
void CXmlContentHandler::BuildHere()
{
    if (!m_bBuildFailed) {
        try {
            BuildFrom(m_block);
        } catch (...) {
            m_pBuildError = std::current_exception();
            m_bBuildFailed = true;
        }
    }
    m_block.nUsed = 0;
}

bool CXmlContentHandler::waitForEvents(std::chrono::milliseconds wait)
{
    if (!m_thread.joinable())
        return true;
    CloseQueue();
    return m_queue.WaitUntilRead(wait);
}

// The last block goes to the builder, which ends once it has built it.
void CXmlContentHandler::CloseQueue()
{
    if (m_bQueueClosed)
        return;
    m_queue.PutFull(std::move(m_block));
    m_queue.Close();
    m_bQueueClosed = true;
}

void CXmlContentHandler::StopBuilding()
{
    if (!m_thread.joinable())
        return;
    CloseQueue();
    m_thread.join();
    m_queue.Reset();
    m_block = m_queue.TakeEmpty();
    m_bQueueClosed = false;
}

// The builder's thread. After a failure it only gives the blocks back, so
// that the reader's thread never waits for good.
void CXmlContentHandler::BuildApart()
{
    CBlockQueue::BLOCK block;
    while (m_queue.TakeFull(block)) {
        if (!m_bBuildFailed.load(std::memory_order_acquire)) {
            try {
                BuildFrom(block);
            } catch (...) {
                m_pBuildError = std::current_exception();
                m_bBuildFailed.store(true, std::memory_order_release);
            }
        }
        m_queue.PutEmpty(std::move(block));
    }
}

void CXmlContentHandler::BuildFrom(const CBlockQueue::BLOCK& block)
{
    const char* p = block.pBytes.get();
    const char* const pEnd = p + block.nUsed;
    while (p < pEnd) {
        const auto nByte = static_cast<uint8_t>(*p++);
        if (nByte & NEW_LINE) {
            m_nBuiltLine = LoadUnaligned<int>(p);
            p += sizeof(int);
        }
        const uint8_t nKind = nByte & KIND_MASK;
        if (nKind == KIND_END) {
            m_builder.EndElement(m_nBuiltLine);
            continue;
        }
        if (nKind == KIND_DOCUMENT) {
            m_nBuiltLine = 0;
            m_builder.StartDocument();
            continue;
        }
        uint32_t nAttributes = nKind;
        if (nKind == KIND_MANY_ATTRIBUTES) {
            nAttributes = LoadUnaligned<uint32_t>(p);
            p += sizeof(uint32_t);
        }
        const std::string_view strLocalName = ReadString(p);
        for (uint32_t i = 0; i < nAttributes; ++i) {
            const std::string_view strName = ReadString(p);
            m_builder.NextAttribute(strName, ReadString(p));
        }
        m_builder.StartElement(m_nBuiltLine, strLocalName);
    }
}

void CXmlContentHandler::ThrowBuildError()
{
    if (!m_bBuildFailed.load(std::memory_order_acquire))
        return;
    std::exception_ptr pError = m_pBuildError;
    std::rethrow_exception(pError);
}
