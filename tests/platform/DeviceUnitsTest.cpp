/*
 * Checks the integer scaling used for device units, both the conversion to dots and MulDiv, at the
 * values where rounding or range matters.
 */
#include "platform/CDC.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceUnitsTest, HundredthsOfAMillimetreBecomeTheNearestDot)
{
    struct Case {
        int nHimetric;
        int nDpi;
        int nExpected;
    };
    // Dots are the length times the dpi over 2540, the hundredths of a millimetre in an inch.
    const Case cases[] = {
        {1000, 300, 118},  // the default margin of 10 mm: 118.11 dots
        {2500, 300, 295},  // 295.28
        {2540, 300, 300},  // an inch
        {0, 300, 0},
        {4, 300, 0},       // 0.47
        {5, 300, 1},       // 0.59
        {1000, 1200, 472}, // 472.44
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nHimetric) + " at " + std::to_string(c.nDpi));
        EXPECT_EQ(CDC::HimetricToDots(c.nHimetric, c.nDpi), c.nExpected);
    }
}

TEST(DeviceUnitsTest, MulDivRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(MulDiv(1, 1, 2), 1);
    EXPECT_EQ(MulDiv(-1, 1, 2), -1);
    EXPECT_EQ(MulDiv(-12, 1200, 2 * 96), -75); // a font scaled to half size on a printer
    // The product, 6000000000, does not fit in 32 bits, so the intermediate must be wider.
    EXPECT_EQ(MulDiv(2000000000, 3, 4), 1500000000);
    // A zero divisor yields -1.
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
}

} // namespace
