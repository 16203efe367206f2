#pragma once

#include "xml/CBlockQueue.h"
#include "xml/CTreeBuilder.h"
#include "xml/ISAXContentHandler.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <string_view>
#include <thread>

// Builds an element tree and a line-depth map from the reader's events.
// The events are written down in a few blocks, and a document that fills
// more than one is built on a thread of its own while the reader goes on
// parsing; the tree and the map are complete once endParse returns, and
// until then only the builder touches them. A tree with an observer is
// built on the reader's thread, where its observer lives.
class CXmlContentHandler : public ISAXContentHandler {
public:
    CXmlContentHandler();
    ~CXmlContentHandler() override;
    CXmlContentHandler(const CXmlContentHandler&) = delete;
    CXmlContentHandler& operator=(const CXmlContentHandler&) = delete;

    // What the next parse builds: the tree and map it fills, and the
    // number of lines of the text it reads.
    void SetTarget(CElementTree& tree, CLineDepthMap& depths, int nLines) { m_builder.SetTarget(tree, depths, nLines); }

    void putDocumentLocator(const ISAXLocator* pLocator) override { m_pLocator = pLocator; }
    void startDocument() override;
    void endDocument() override {}
    void startElement(std::string_view strNamespaceUri, std::string_view strLocalName, std::string_view strQName,
                      const ISAXAttributes& attributes) override;
    void endElement(std::string_view strNamespaceUri, std::string_view strLocalName,
                    std::string_view strQName) override;
    // Waits for the builder to take in every event; what it threw is thrown
    // here, or sooner, from the event that found it.
    void endParse() override;
    bool waitForEvents(std::chrono::milliseconds wait) override;

private:
    char* Room(size_t nSize);
    char* WriteKind(char* p, uint8_t nKind, int nLine);
    void HandOver();
    void BuildHere();
    void CloseQueue();
    void StopBuilding();
    void BuildApart();
    void BuildFrom(const CBlockQueue::BLOCK& block);
    void ThrowBuildError();

    // What each thread writes lies on cache lines of its own: a line that
    // both write goes back and forth between their cores at every event.
    static constexpr size_t CACHE_LINE = 64;

    // The reader's thread.
    const ISAXLocator* m_pLocator = nullptr;
    CBlockQueue::BLOCK m_block; // being written
    int m_nWrittenLine = 0;     // of the last event written
    std::thread m_thread;
    bool m_bQueueClosed = false; // the block being written was handed over last
    // Both, once a block.
    alignas(CACHE_LINE) CBlockQueue m_queue;
    // Written by the builder's thread before it sets the flag.
    alignas(CACHE_LINE) std::exception_ptr m_pBuildError;
    std::atomic<bool> m_bBuildFailed{false};
    // The thread that builds.
    alignas(CACHE_LINE) CTreeBuilder m_builder;
    int m_nBuiltLine = 0; // of the last event built
};
