#include "textview/CLineWidthCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Edits a model of line widths the way the buffer edits lines, telling the
// cache as the view does, and checks every answer against the model.
TEST(LineWidthCache, WidestLineFollowsEditsInsertionsAndRemovals)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::vector<int> model(50);
        for (int& w : model)
            w = int(rng() % 80);
        CLineWidthCache cache;
        cache.Allocate(int(model.size()));
        int nMeasured = 0;
        const auto measure = [&](int i) { ++nMeasured; return model[i]; };
        for (int step = 0; step < 400; ++step) {
            const int nLine = int(rng() % model.size());
            switch (rng() % 4) {
            case 0:
            case 1:
                model[nLine] = int(rng() % 120);
                cache.Forget(nLine);
                break;
            case 2: {
                const int k = 1 + int(rng() % 3);
                model[nLine] = int(rng() % 120);
                model.insert(model.begin() + nLine + 1, k, int(rng() % 120));
                cache.Resize(int(model.size()), nLine);
                break;
            }
            default: {
                const int k = std::min<int>(1 + int(rng() % 3), int(model.size()) - 1 - nLine);
                model.erase(model.begin() + nLine + 1, model.begin() + nLine + 1 + k);
                model[nLine] = int(rng() % 120);
                cache.Resize(int(model.size()), nLine);
                break;
            }
            }
            if (model.empty())
                model.push_back(0), cache.Resize(1, 0);
            ASSERT_EQ(cache.Size(), int(model.size()));
            ASSERT_EQ(cache.Widest(measure), *std::max_element(model.begin(), model.end()));
            const int nProbe = int(rng() % model.size());
            ASSERT_EQ(cache.Width(nProbe, measure), model[nProbe]);
        }
    }
}

TEST(LineWidthCache, OneLineEditMeasuresOnlyThatLineAgain)
{
    CLineWidthCache cache;
    cache.Allocate(1000);
    int nMeasured = 0;
    const auto measure = [&](int i) { ++nMeasured; return i % 7; };
    EXPECT_EQ(cache.Widest(measure), 6);
    EXPECT_EQ(nMeasured, 1000);
    nMeasured = 0;
    cache.Forget(500);
    EXPECT_EQ(cache.Widest(measure), 6);
    EXPECT_EQ(nMeasured, 1);
}

} // namespace
