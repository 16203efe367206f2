// Blocks of bytes handed from one thread to another, in order and only a few
// ahead.

#include "xml/CBlockQueue.h"

#include <utility>

// Circulates a fixed set of blocks between a writer and a reader: TakeEmpty, PutFull, TakeFull,
// PutEmpty, and round again. One mutex guards both lists and the closed flag. A block taken and
// never given back is lost to the cycle until none is left and TakeEmpty waits for good.
CBlockQueue::BLOCK CBlockQueue::NewBlock(size_t nSize)
{
    // Not zeroed: only written bytes are read.
    return {std::unique_ptr<char[]>(new char[nSize]), nSize, 0};
}

CBlockQueue::CBlockQueue(size_t nBlocks, size_t nBlockSize) : m_nBlocks(nBlocks), m_nBlockSize(nBlockSize)
{
    for (size_t i = 0; i < nBlocks; ++i)
        m_vecEmpty.push_back(NewBlock(nBlockSize));
}

CBlockQueue::BLOCK CBlockQueue::TakeEmpty()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_emptyCame.wait(lock, [this] { return !m_vecEmpty.empty(); });
    BLOCK block = std::move(m_vecEmpty.back());
    m_vecEmpty.pop_back();
    block.nUsed = 0;
    return block;
}

void CBlockQueue::PutFull(BLOCK block)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_queFull.push_back(std::move(block));
    }
    m_fullCame.notify_one();
}

void CBlockQueue::Close()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bClosed = true;
    }
    // Without this, a reader already waiting on an empty queue could sleep on.
    m_fullCame.notify_one();
}

bool CBlockQueue::WaitUntilRead(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counting empty blocks covers one still being read: of 3 blocks, 2 back and 1 with the reader
    // leave m_queFull empty, yet this stays false.
    return m_emptyCame.wait_for(lock, wait, [this] { return m_bClosed && m_vecEmpty.size() == m_nBlocks; });
}

bool CBlockQueue::TakeFull(BLOCK& block)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_fullCame.wait(lock, [this] { return !m_queFull.empty() || m_bClosed; });
    // Blocks queued before Close still come out first.
    if (m_queFull.empty())
        return false;
    block = std::move(m_queFull.front());
    m_queFull.pop_front();
    return true;
}

void CBlockQueue::PutEmpty(BLOCK block)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_vecEmpty.push_back(std::move(block));
    }
    m_emptyCame.notify_one();
}

void CBlockQueue::Reset()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Recovers blocks never read, but not one a thread still holds.
    for (BLOCK& block : m_queFull)
        m_vecEmpty.push_back(std::move(block));
    m_queFull.clear();
    for (BLOCK& block : m_vecEmpty) {
        if (block.nSize != m_nBlockSize)
            block = NewBlock(m_nBlockSize);
    }
    m_bClosed = false;
}
