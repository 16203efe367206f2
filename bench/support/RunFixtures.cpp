/*
 * Pops the kept objects one by one, because clear() does not promise last-to-first destruction.
 */
#include "RunFixtures.h"

void CRunFixtures::ReleaseAll()
{
    std::vector<std::shared_ptr<void>>& arrObjects = Objects();
    while (!arrObjects.empty())
        arrObjects.pop_back();
}

std::vector<std::shared_ptr<void>>& CRunFixtures::Objects()
{
    static std::vector<std::shared_ptr<void>> s_arrObjects;
    return s_arrObjects;
}
