// The reporting facade's rounding of times.
#include <gtest/gtest.h>

#include "services/VaskAnalyticsManager.h"

namespace deadeye {
namespace {

// Checks a table of integers against RoundOff: with 20, both 30 (1.5 steps) and 50 (2.5 steps) go
// to 40, a multiple of zero gives 7 back unchanged, and 2147483600 by 1000 stops at the int
// maximum.
TEST(VaskAnalyticsManagerTest, RoundOffRoundsToTheNearestMultipleWithHalvesToTheEvenOne) {
    struct Case {
        int i, roundTo, rounded;
    };
    const Case cases[] = {{30, 20, 40}, {50, 20, 40}, {10, 20, 0}, {70, 20, 80}, {29, 20, 20}, {31, 20, 40},
                          {-30, 20, -40}, {-50, 20, -40}, {0, 20, 0}, {7, 0, 7}, {2147483647, 20, 2147483640}, {2147483600, 1000, 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(VaskAnalyticsManager::RoundOff(c.i, c.roundTo), c.rounded) << c.i << " by " << c.roundTo;
}

}  // namespace
}  // namespace deadeye
