// Rectangles, directions, vectors from angles and the approach step, as tables.
#include "app/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The volatile operand keeps the compiler from folding the arc sine at build time, so kPi is
// checked against what the run-time library returns.
TEST(Geometry, PiIsSixTimesTheArcSineOfOneHalfAsComputed) {
    volatile double half = 0.5;  // computed at run time, as the game's start-up computes it
    EXPECT_EQ(kPi, 6.0 * std::asin(half));
    EXPECT_NE(kPi, 3.14159265358979323846) << "one unit in the last place above the usual literal";
    EXPECT_EQ(std::nextafter(3.14159265358979323846, 4.0), kPi);
}

TEST(Geometry, PointInRectTakesLeftAndTopEdgesOnly) {
    const Rect r{10, 20, 30, 40};
    struct Row {
        float x, y;
        bool inside;
    };
    // The rect is left, top, right, bottom, and it is half-open: 10 <= x < 30 and 20 <= y < 40. So
    // (30, 25) fails on the right edge, (15, 40) fails on the bottom edge, and (10, 20) is inside.
    const Row rows[] = {{10, 20, true},  {29.9f, 39.9f, true}, {30, 25, false},
                        {15, 40, false}, {9.99f, 25, false},   {15, 19.99f, false}};
    for (const Row& p : rows) {
        EXPECT_EQ(PointInRect(r, {p.x, p.y}), p.inside) << p.x << "," << p.y;
        // For every row, the outside test is the exact complement of the inside test.
        EXPECT_EQ(PointOutsideRect(r, {p.x, p.y}), !p.inside);
    }
}

TEST(Geometry, DirectionsFromVectorsAndTurns) {
    struct FromVector {
        float dx, dy;
        int dir;
    };
    // The codes match DirectionVector below: 1 is +y, 2 is -x, 3 is +x and 4 is -y. The zero
    // vector gives 0, and so does (1, -1), where both sides are equal. dx of -0.0 with dy -1 still
    // gives 4.
    const FromVector rows[] = {{1, -1, 0},     {0, 0, 0},    {2, 1, 3}, {-2, 1, 2},
                               {-0.0f, -1, 4}, {0.5f, 3, 1}, {0, 2, 1}};
    for (const FromVector& r : rows) EXPECT_EQ(DirectionFromVector(r.dx, r.dy), r.dir) << r.dx << "," << r.dy;

    // Next facing for codes 0-5 in modes 3, 2 and 1.
    const int mode3[6] = {0, 2, 4, 1, 3, 0};
    // Mode 3 cycles 1→2→4→3→1 and mode 2 runs the reverse cycle 1→3→4→2→1. Codes 0 and 5 map to 0
    // in both modes, and mode 1 maps every code to 0.
    const int mode2[6] = {0, 3, 1, 4, 2, 0};
    for (int code = 0; code <= 5; ++code) {
        EXPECT_EQ(TurnDirection(static_cast<std::uint8_t>(code), 3), mode3[code]) << "mode 3 code " << code;
        EXPECT_EQ(TurnDirection(static_cast<std::uint8_t>(code), 2), mode2[code]) << "mode 2 code " << code;
        EXPECT_EQ(TurnDirection(static_cast<std::uint8_t>(code), 1), 0) << "mode 1 code " << code;
    }
    // Four turns bring every direction back.
    for (std::uint8_t code = 1; code <= 4; ++code) {
        std::uint8_t d = code;
        // Each mode-3 cycle has four members, so four turns bring each of codes 1 to 4 back to
        // itself.
        for (int i = 0; i < 4; ++i) d = TurnDirection(d, 3);
        EXPECT_EQ(d, code);
    }

    struct Unit {
        int code;
        float x, y;
    };
    // Codes 0 and 7 both give the zero vector, so the round trip of 7 comes back as 0.
    for (const Unit& u :
         {Unit{1, 0, 1}, Unit{2, -1, 0}, Unit{3, 1, 0}, Unit{4, 0, -1}, Unit{0, 0, 0}, Unit{7, 0, 0}}) {
        EXPECT_TRUE(VecEqual(DirectionVector(static_cast<std::uint8_t>(u.code)), Vec2{u.x, u.y})) << u.code;
        EXPECT_EQ(DirectionFromVector(u.x, u.y), u.code > 4 ? 0 : u.code) << "round trip of " << u.code;
    }
}

TEST(Geometry, VectorArithmeticAndAnglesTurnClockwiseOnScreen) {
    EXPECT_TRUE(VecEqual(VecAdd({1, 2}, {3, -5}), Vec2{4, -3}));
    EXPECT_TRUE(VecEqual(VecSubScalar({1, 2}, 0.5f), Vec2{0.5f, 1.5f}));
    EXPECT_TRUE(VecEqual(VecAddScalar({1, 2}, 3), Vec2{4, 5}));
    EXPECT_TRUE(VecEqual(VecScale({1, -2}, 3), Vec2{3, -6}));
    // An angle of pi/2 points along +y, which is downward on screen. VectorFromAngleD takes the
    // length first and a double angle, the opposite order to VectorFromAngle.
    const Vec2 down = VectorFromAngle(static_cast<float>(kPi / 2), 10.0f);
    EXPECT_NEAR(down.x, 0.0f, 1e-5f);
    EXPECT_NEAR(down.y, 10.0f, 1e-5f);
    const Vec2 left = VectorFromAngleD(2.0f, kPi);
    EXPECT_NEAR(left.x, -2.0f, 1e-6f);
    EXPECT_NEAR(left.y, 0.0f, 1e-6f);
    EXPECT_EQ(kScreenCenter.x, 480.0f);
    EXPECT_EQ(kScreenQuarter.y, 180.0f);
}

TEST(Geometry, ApproachStepsArriveAndNeverRunAway) {
    float v = 0;
    const float steps[] = {3, 6, 9, 10};
    // With a step of 3 toward 10, v goes 3, 6, 9, and each of these calls returns 1. From 9 the
    // remaining 1 is less than the step, so v snaps to 10 and the call returns 0.
    const int results[] = {1, 1, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Approach(0, &v, 10, 3), results[i]);
        EXPECT_EQ(v, steps[i]);
    }
    v = 0;
    EXPECT_EQ(Approach(0, &v, 3, 3), 1) << "a distance of exactly k is one more step";
    EXPECT_EQ(v, 3);
    EXPECT_EQ(Approach(0, &v, 3, 3), 0);
    v = 0;
    EXPECT_EQ(Approach(0, &v, -10, 4), 1);
    EXPECT_EQ(v, -4);
    v = 0;
    // The call count caps each loop, so a step that never arrives fails the test instead of
    // hanging it.
    int calls = 0;
    while (Approach(0, &v, 10, -3) == 1 && calls < 100) ++calls;
    EXPECT_EQ(v, 10) << "a negative step still walks toward the target";

    v = 0;
    // Mode 2 eases toward the target and must land exactly on 100 in fewer than 100 calls.
    calls = 0;
    while (Approach(2, &v, 100, 1) == 1 && calls < 1000) ++calls;
    EXPECT_EQ(v, 100) << "easing ends exactly on the target";
    EXPECT_LT(calls, 100);
    // In mode 2, a rate of zero, a negative rate or NaN sets v straight to the target and returns
    // 0.
    for (float k : {0.0f, -2.0f, NAN}) {
        v = 5;
        EXPECT_EQ(Approach(2, &v, 50, k), 0) << "rate " << k;
        EXPECT_EQ(v, 50);
    }
    v = 5;
    EXPECT_EQ(Approach(1, &v, 50, 1), 0);
    EXPECT_EQ(v, 5) << "other modes change nothing";
}

}  // namespace
