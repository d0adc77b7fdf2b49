#include <gtest/gtest.h>

#include "ai/findpath/PointSet.h"

namespace bg {
namespace {

// Far more cells than the first table holds, negative ones included: growing keeps every member,
// erasing and clearing forget them.
TEST(PointSet, GrowsErasesAndClears) {
    PointSet set;
    for (int y = -40; y < 40; ++y)
        for (int x = -40; x < 40; ++x)
            if ((x + y) % 3 == 0) set.Insert({x, y});
    for (int y = -40; y < 40; ++y)
        for (int x = -40; x < 40; ++x)
            ASSERT_EQ(set.Contains({x, y}), (x + y) % 3 == 0) << x << "," << y;
    set.Erase({0, 0});
    EXPECT_FALSE(set.Contains({0, 0}));
    set.Insert({0, 0});
    EXPECT_TRUE(set.Contains({0, 0}));
    set.Clear();
    EXPECT_FALSE(set.Contains({0, 0}));
    EXPECT_FALSE(set.Contains({3, 0}));
    set.Insert({3, 0});
    EXPECT_TRUE(set.Contains({3, 0}));
}

}  // namespace
}  // namespace bg
