// The scripted generator itself: the rest of the suite trusts it to hand out its values.
#include <gtest/gtest.h>

#include "ScriptedDraws.h"

TEST(ScriptedDraws, HandsOutTheValuesInOrder) {
    ZqGenerator gen = scriptedDraws({5, 0, 2147483647u, 36, 7, 1, 99, 3});
    for (uint32_t want : {5u, 0u, 2147483647u, 36u, 7u, 1u, 99u, 3u}) EXPECT_EQ(gen.next(), want);
}
