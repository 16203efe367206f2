#pragma once

#include <memory>
#include <utility>
#include <vector>

// Objects a benchmark program keeps from their first use to the end of its
// run. A static object would outlive the application object, and a widget
// destroyed after it crashes the program; main() lets these go first.
class CRunFixtures {
public:
    // Made once per call site: static T& s_fixture = CRunFixtures::Keep<T>(...);
    template <class T, class... Args>
    static T& Keep(Args&&... args)
    {
        auto pObject = std::make_shared<T>(std::forward<Args>(args)...);
        T& object = *pObject;
        Objects().push_back(std::move(pObject));
        return object;
    }
    // Destroys what was kept, the last made first.
    static void ReleaseAll();

private:
    static std::vector<std::shared_ptr<void>>& Objects();
};
