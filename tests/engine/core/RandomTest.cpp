// The random source: seeded runs repeat, scripted values come first.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(RandomTest, SameSeedSameNumbersAndScriptedValuesFirst) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.next(), b.next());
    a.script({5, 0xFFFFFFFFu});
    // b draws the number that a must give once its script is used up, which shows that scripted
    // values do not advance the generator.
    uint32_t after = b.next();
    EXPECT_EQ(a.next(), 5u);
    EXPECT_EQ(a.next(), 0xFFFFFFFFu);
    EXPECT_EQ(a.next(), after);
    EXPECT_LT(Random(7).nextUnit(), 1.0);
}

TEST(RandomTest, RoughlyUniformOverSixFaces) {
    Random r(1);
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i)
        ++counts[r.next() % 6];
    // The standard deviation is about 91, so 400 is over four of them.
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 400);
}
