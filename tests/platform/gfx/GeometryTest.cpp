/*
 * Checks rectangles, affine transforms and colours against small hand-worked figures, exactly
 * where the arithmetic allows and within a tolerance after a rotation or an inversion. Each test
 * builds its own values, so the tests share no state and can run in any order.
 */
#include "platform/gfx/Geometry.h"

#include "platform/gfx/Color.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using gfx::AffineTransform;
using gfx::Point;
using gfx::Rect;

TEST(Rect, EdgesAndContainment) {
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.minX(), 10);
    EXPECT_EQ(r.midX(), 25);
    EXPECT_EQ(r.maxX(), 40);
    EXPECT_EQ(r.maxY(), 60);
    // A negative size reads as its standardized rectangle.
    const Rect flipped(40, 60, -30, -40);
    EXPECT_EQ(flipped.standardized(), r);
    EXPECT_EQ(flipped.minX(), 10);

    // The near edges belong to the rectangle and the far ones do not: (10, 20) is inside, while x
    // = 40, which is maxX, is outside.
    const struct {
        Point p;
        bool inside;
    } cases[] = {
        {{10, 20}, true}, {{39.9, 59.9}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9.9, 30}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(Rect(0, 0, 0, 10).contains(Point{0, 5})); // no area, no points
}

TEST(Rect, IntersectionUnionAndNull) {
    const Rect a(0, 0, 100, 50);
    const struct {
        Rect b;
        Rect expected;
    } cases[] = {
        {Rect(50, 25, 100, 100), Rect(50, 25, 50, 25)},
        {Rect(100, 0, 10, 10), Rect(100, 0, 0, 10)}, // touching: zero width, not null
        {Rect(-10, -10, 20, 20), Rect(0, 0, 10, 10)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(a.intersection(c.b), c.expected);
    EXPECT_TRUE(a.intersection(Rect(200, 0, 10, 10)).isNull());
    // Stricter than intersection(): a shared edge gives a rectangle that is not null, yet does not
    // count as intersecting.
    EXPECT_FALSE(a.intersects(Rect(100, 0, 10, 10)));
    EXPECT_TRUE(Rect().isEmpty());
    EXPECT_FALSE(Rect().isNull()); // the zero rectangle is a rectangle
    EXPECT_EQ(Rect::null().unionWith(a), a);
    EXPECT_EQ(a.unionWith(Rect(150, 60, 10, 10)), Rect(0, 0, 160, 70));
    EXPECT_TRUE(Rect::null().intersection(a).isNull());
}

TEST(Rect, InsetOffsetIntegral) {
    const Rect r(10.25, 20.75, 30.5, 40.25);
    // Rounds outward: x runs from 10.25 to 40.75, so 10 to 41, and y from 20.75 to 61, so 20 to
    // 61.
    EXPECT_EQ(r.integral(), Rect(10, 20, 31, 41));
    // Origin and size are floored separately, so the far edge may fall short of the original one.
    EXPECT_EQ(r.floored(), Rect(10, 20, 30, 40));
    EXPECT_EQ(Rect(0, 0, 10, 10).insetBy(2, 3), Rect(2, 3, 6, 4));
    // Taking 6 from both sides of a width of 10 would leave -2, which gives null, not a flipped
    // rectangle.
    EXPECT_TRUE(Rect(0, 0, 10, 10).insetBy(6, 0).isNull());
    // The insets run top, left, bottom, right: the width is 100 - 2 - 4 and the height 100 - 1 -
    // 3.
    EXPECT_EQ(Rect(0, 0, 100, 100).inset({1, 2, 3, 4}), Rect(2, 1, 94, 96));
    EXPECT_EQ(Rect(1, 1, 2, 2).offsetBy(3, -1), Rect(4, 0, 2, 2));
}

TEST(AffineTransform, ComposesInvertsAndMapsRects) {
    const auto t = AffineTransform::translation(10, 0).concatenated(AffineTransform::scale(2, 3));
    // x is (1 + 10) * 2 = 22; scaling first would give 12.
    EXPECT_EQ(t.apply(Point{1, 1}), (Point{22, 3}));               // translated first, then scaled
    const auto u = AffineTransform::scale(2, 3).translated(10, 0); // translation applied first
    EXPECT_EQ(u.apply(Point{1, 1}), (Point{22, 3}));
    const auto back = t.inverted().apply(t.apply(Point{7, -4}));
    EXPECT_NEAR(back.x, 7, 1e-12);
    EXPECT_NEAR(back.y, -4, 1e-12);
    // A zero scale has no inverse, and the identity stands in for it.
    EXPECT_TRUE(AffineTransform::scale(0, 1).inverted().isIdentity());

    const auto quarter = AffineTransform::rotation(M_PI / 2);
    const Point p = quarter.apply(Point{1, 0});
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    // The quarter turn takes (x, y) to (-y, x), so the box spans -10 to 0 across and 0 to 20 down.
    const Rect box = quarter.apply(Rect(0, 0, 20, 10));
    EXPECT_NEAR(box.x(), -10, 1e-9);
    EXPECT_NEAR(box.width(), 10, 1e-9);
    EXPECT_NEAR(box.height(), 20, 1e-9);
}

TEST(Color, ConstructorsAndPacking) {
    EXPECT_EQ(gfx::Color::white(0.702).red, 0.702);
    EXPECT_EQ(gfx::Color::white(1, 0.5).alpha, 0.5);
    EXPECT_TRUE(gfx::Color::clear().isClear());
    EXPECT_EQ(gfx::Color::hex(0x336699).argb(), 0xFF336699u);
    // 2 and -1 clamp to 1 and 0, and 0.5 * 255 = 127.5 rounds up to 0x80.
    EXPECT_EQ(gfx::Color::rgb(2, -1, 0.5, 1).argb(), 0xFFFF0080u); // clamped when packed
    EXPECT_EQ(gfx::Color::black().withAlpha(0.25).alpha, 0.25);
}

} // namespace
