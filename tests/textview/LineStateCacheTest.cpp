#include "textview/CLineStateCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Lines as numbers; a line's end state follows from the state before it,
// except after a line 0, which always ends in the first state.
struct Model {
    std::vector<int> lines;
    CLineStateCache cache;
    int nScans = 0;
    std::vector<ScanState> states{0, 1, 2};

    ScanState Scan(ScanState state, int nLine) const
    {
        const size_t nAt = std::find(states.begin(), states.end(), state) - states.begin();
        return states[nLine == 0 ? 0 : (nAt + size_t(nLine)) % states.size()];
    }
    ScanState EndState(int n)
    {
        for (int i = cache.KnownCount(); i <= n; i = cache.KnownCount()) {
            cache.Set(i, Scan(i == 0 ? states[0] : cache.Get(i - 1), lines[i]));
            ++nScans;
        }
        return cache.Get(n);
    }
    ScanState TrueState(int n) const
    {
        ScanState state = states[0];
        for (int i = 0; i <= n; ++i)
            state = Scan(state, lines[i]);
        return state;
    }
};

TEST(LineStateCache, RescanStopsWhereAnEndStateIsAsBefore)
{
    Model m;
    m.lines.assign(1000, 1);
    m.lines[12] = 0;
    m.cache.Allocate(1000);
    m.EndState(999);
    // A change that keeps line 10's end state: only line 10 is scanned again.
    m.lines[10] = 4;
    m.cache.ForgetFrom(10);
    m.nScans = 0;
    EXPECT_EQ(m.EndState(999), m.TrueState(999));
    EXPECT_EQ(m.nScans, 1);
    // One that changes it: the rescan goes on until the states meet again,
    // here after line 12.
    m.lines[10] = 2;
    m.cache.ForgetFrom(10);
    m.nScans = 0;
    EXPECT_EQ(m.EndState(999), m.TrueState(999));
    EXPECT_EQ(m.nScans, 3);
}

// Random edits, line insertions and removals between partial rescans: every
// known state is the one a scan from the first line gives, for small states
// and for states too wide for the cache's two bytes.
TEST(LineStateCache, KnownStatesStayRightThroughRandomEdits)
{
    for (const std::vector<ScanState>& states :
         {std::vector<ScanState>{0, 1, 2}, std::vector<ScanState>{0xFFFE, 0xFFFF, 0xFFFFFFFE}}) {
        SCOPED_TRACE(states[1]);
        std::mt19937 rng(5);
        Model m;
        m.states = states;
        m.lines.assign(300, 0);
        for (int& n : m.lines)
            n = int(rng() % 5);
        m.cache.Allocate(300);
        for (int k = 0; k < 2000; ++k) {
            const int nCount = int(m.lines.size());
            const int nLine = int(rng() % nCount);
            switch (rng() % 4) {
            case 0: m.lines[nLine] = int(rng() % 5); m.cache.ForgetFrom(nLine); break;
            case 1: {
                const int nNew = 1 + int(rng() % 3);
                m.lines.insert(m.lines.begin() + nLine + 1, nNew, int(rng() % 5));
                m.lines[nLine] = int(rng() % 5);
                m.cache.Resize(int(m.lines.size()), nLine);
                break;
            }
            case 2: {
                const int nGone = std::min(1 + int(rng() % 3), nCount - 1 - nLine);
                m.lines.erase(m.lines.begin() + nLine + 1, m.lines.begin() + nLine + 1 + nGone);
                m.lines[nLine] = int(rng() % 5);
                m.cache.Resize(int(m.lines.size()), nLine);
                break;
            }
            default: m.EndState(int(rng() % nCount)); break;
            }
            ScanState state = states[0];
            for (int i = 0; i < m.cache.KnownCount(); ++i) {
                state = m.Scan(state, m.lines[i]);
                ASSERT_EQ(m.cache.Get(i), state) << "step " << k << " line " << i;
            }
        }
    }
}

} // namespace
