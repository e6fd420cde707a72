// Rect set operations and the affine transform algebra the scene graph is built on.
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

namespace {

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

TEST(Rect, ContainsCountsTheEdgesAsInside) {
    const Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 60}));
    EXPECT_FALSE(r.containsPoint({9.99f, 30}));
}

struct PairCase {
    Rect a, b;
    bool intersects;
    Rect unionRect, overlap;
};

class RectPairs : public testing::TestWithParam<PairCase> {};

TEST_P(RectPairs, IntersectUnionAndOverlap) {
    const PairCase& c = GetParam();
    EXPECT_EQ(c.a.intersectsRect(c.b), c.intersects);
    EXPECT_EQ(c.b.intersectsRect(c.a), c.intersects);
    EXPECT_EQ(c.a.unionWithRect(c.b), c.unionRect);
    EXPECT_EQ(c.a.intersection(c.b), c.overlap);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectPairs,
    testing::Values(PairCase{{0, 0, 10, 10}, {5, 5, 10, 10}, true, {0, 0, 15, 15}, {5, 5, 5, 5}},
                    PairCase{{0, 0, 10, 10}, {2, 2, 3, 3}, true, {0, 0, 10, 10}, {2, 2, 3, 3}},
                    // Disjoint rects overlap in nothing: zero size, never a negative one.
                    PairCase{{0, 0, 10, 10}, {20, 0, 5, 5}, false, {0, 0, 25, 10}, {20, 0, 0, 0}},
                    // Touching edges intersect (hit tests count edges) but share no area.
                    PairCase{{0, 0, 10, 10}, {10, 0, 5, 10}, true, {0, 0, 15, 10}, {10, 0, 0, 0}}));

TEST(AffineTransform, RotationIsClockwiseInAYUpWorld) {
    const Vec2 p = AffineTransform::rotation(90).apply({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6f);
    EXPECT_NEAR(p.y, -1, 1e-6f);
}

TEST(AffineTransform, ConcatAppliesTheRightHandSideFirstAndInverseUndoesIt) {
    const AffineTransform move = AffineTransform::translation(10, 0);
    const AffineTransform scale = AffineTransform::scaling(2, 3);
    const Vec2 p = move.concat(scale).apply({1, 1});  // scale, then move
    EXPECT_EQ(p, Vec2(12, 3));
    const AffineTransform m = move.concat(AffineTransform::rotation(30)).concat(scale);
    const Vec2 back = m.inverse().apply(m.apply({7, -4}));
    EXPECT_NEAR(back.x, 7, 1e-4f);
    EXPECT_NEAR(back.y, -4, 1e-4f);
    // A zero scale has no inverse: a neutral map rather than infinities.
    EXPECT_EQ(AffineTransform::scaling(0, 1).inverse().apply({3, 4}), Vec2(3, 4));
}

TEST(AffineTransform, RectBoundsOfARotatedRect) {
    const Rect r = AffineTransform::rotation(90).applyToRect({0, 0, 10, 20});
    EXPECT_NEAR(r.origin.x, 0, 1e-5f);
    EXPECT_NEAR(r.origin.y, -10, 1e-5f);
    EXPECT_NEAR(r.size.width, 20, 1e-5f);
    EXPECT_NEAR(r.size.height, 10, 1e-5f);
}

}  // namespace
