// Freeing libxml2's trees on a thread of their own.

#include "xpath/CTreeDisposal.h"

#include <malloc.h>

CTreeDisposal& CTreeDisposal::Instance()
{
    static CTreeDisposal s_disposal;
    return s_disposal;
}

CTreeDisposal::~CTreeDisposal()
{
    // Destroying a std::thread that is still joinable ends the program, so the last tree is waited
    // for here.
    if (m_thread.joinable())
        m_thread.join();
}

void CTreeDisposal::Dispose(xmlDocPtr pDoc)
{
    if (!pDoc)
        return;
    CTreeDisposal& disposal = Instance();
    const std::lock_guard<std::mutex> lock(disposal.m_mutex);
    // Assigning to a joinable std::thread calls std::terminate, so the previous tree must be done
    // first. The lock keeps the join and the assignment together when several threads hand trees
    // over.
    if (disposal.m_thread.joinable())
        disposal.m_thread.join();
    try {
        disposal.m_thread = std::thread([pDoc] {
            xmlFreeDoc(pDoc);
            malloc_trim(0);
        });
    } catch (const std::system_error&) {
        xmlFreeDoc(pDoc); // no thread to be had: freed here
    }
}

void CTreeDisposal::Wait()
{
    CTreeDisposal& disposal = Instance();
    const std::lock_guard<std::mutex> lock(disposal.m_mutex);
    if (disposal.m_thread.joinable())
        disposal.m_thread.join();
}
