// Small geometry used across the game: float vectors (y down), integer rectangles, the four walking
// directions, unit vectors from angles, the approach step of easing, and the screen constants.
#pragma once

#include <cstdint>

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};

struct Rect {
    int l = 0, t = 0, r = 0, b = 0;
};

// Pi as the game computes it, 6 x asin(0.5): one unit in the last place above the nearest double to pi.
// Angles of effects, replays and peers depend on the exact value.
constexpr double kPi = 0x1.921fb54442d19p+1;
constexpr Vec2 kScreenCenter{480.0f, 360.0f};
constexpr Vec2 kScreenQuarter{240.0f, 180.0f};
struct ScreenSize {
    int w, h;
};
constexpr ScreenSize kScreenSize{960, 720};

// Direction codes of the field: 0 none, 1 down, 2 left, 3 right, 4 up.
enum Direction : std::uint8_t { kDirNone = 0, kDirDown = 1, kDirLeft = 2, kDirRight = 3, kDirUp = 4 };

// left <= x < right and top <= y < bottom.
bool PointInRect(const Rect& rect, Vec2 point);
bool PointOutsideRect(const Rect& rect, Vec2 point);

bool VecEqual(Vec2 a, Vec2 b);
Vec2 VecAdd(Vec2 a, Vec2 b);
Vec2 VecSubScalar(Vec2 v, float s);
Vec2 VecAddScalar(Vec2 v, int n);
Vec2 VecScale(Vec2 v, int n);

Vec2 DirectionVector(std::uint8_t code);  // unit vector; (0, 0) for 0 and codes above 4
// A quarter turn in the field's turn mode: 3 turns down -> left -> up -> right, 2 the other way; code 0
// stays 0; another mode or a code above 4 gives 0.
std::uint8_t TurnDirection(std::uint8_t code, std::uint8_t turn_mode);
// The dominant axis of (dx, dy) as a direction; 0 when both are equal.
std::uint8_t DirectionFromVector(float dx, float dy);

// (cos a, sin a) x length: angle 0 points right, pi/2 down.
Vec2 VectorFromAngle(float angle, float length);
Vec2 VectorFromAngleD(float length, double angle);

// Moves *value toward target: mode 0 by k a call, mode 2 by a tenth of the rest over k. 1 while
// moving, 0 on arrival or for another mode.
int Approach(int mode, float* value, float target, float k);
