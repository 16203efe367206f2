#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// Hands blocks of bytes from one thread to another in order, with only a
// few blocks at all: the writer waits while every block is written and not
// yet read, so the reader is never more than those few blocks behind.
class CBlockQueue {
public:
    struct BLOCK {
        std::unique_ptr<char[]> pBytes;
        size_t nSize = 0; // room
        size_t nUsed = 0;
    };

    CBlockQueue(size_t nBlocks, size_t nBlockSize);
    static BLOCK NewBlock(size_t nSize);

    // The writer's side. An empty block, waiting while there is none.
    BLOCK TakeEmpty();
    void PutFull(BLOCK block);
    // No block follows.
    void Close();

    // Waits at most this long for the queue to be closed and every block
    // read and given back; true once it is.
    bool WaitUntilRead(std::chrono::milliseconds wait);

    // The reader's side. The next full block, waiting for it; false once
    // the queue is closed and every block read.
    bool TakeFull(BLOCK& block);
    void PutEmpty(BLOCK block);

    // Before the next run: every block empty again, the queue open; a block
    // made bigger than the others for one long piece goes back to their size.
    void Reset();

private:
    const size_t m_nBlocks;
    const size_t m_nBlockSize;
    std::mutex m_mutex;
    std::condition_variable m_emptyCame;
    std::condition_variable m_fullCame;
    std::vector<BLOCK> m_vecEmpty;
    std::deque<BLOCK> m_queFull;
    bool m_bClosed = false;
};
