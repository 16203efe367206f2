#pragma once

#include <libxml/tree.h>

#include <mutex>
#include <thread>

// Frees libxml2's document trees on a thread of their own: a tree of a
// gigabyte takes a third of a second to free, which the user need not wait
// for once the results are listed. The memory goes back to the system
// afterwards. One tree is freed at a time; the program waits for the last
// one before it ends.
class CTreeDisposal {
public:
    static void Dispose(xmlDocPtr pDoc);
    // Waits until every tree handed over is freed.
    static void Wait();

private:
    CTreeDisposal() = default;
    ~CTreeDisposal();
    static CTreeDisposal& Instance();

    std::mutex m_mutex;
    std::thread m_thread;
};
