// Geometry helpers (see geometry.h).
#include "app/geometry.h"

#include <cmath>

// Half-open on the right and bottom: with l = 0 and r = 10, x = 9.5 is inside but x = 10 is not,
// so rectangles that share an edge never both contain a point.
bool PointInRect(const Rect& rect, Vec2 p) {
    return rect.l <= p.x && p.x < rect.r && rect.t <= p.y && p.y < rect.b;
}

bool PointOutsideRect(const Rect& rect, Vec2 p) {
    return !PointInRect(rect, p);
}

bool VecEqual(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}
Vec2 VecAdd(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vec2 VecSubScalar(Vec2 v, float s) {
    return {v.x - s, v.y - s};
}
Vec2 VecAddScalar(Vec2 v, int n) {
    return {v.x + static_cast<float>(n), v.y + static_cast<float>(n)};
}
Vec2 VecScale(Vec2 v, int n) {
    return {v.x * static_cast<float>(n), v.y * static_cast<float>(n)};
}

Vec2 DirectionVector(std::uint8_t code) {
    switch (code) {
        case kDirDown: return {0.0f, 1.0f};
        case kDirLeft: return {-1.0f, 0.0f};
        case kDirRight: return {1.0f, 0.0f};
        case kDirUp: return {0.0f, -1.0f};
        default: return {0.0f, 0.0f};
    }
}

std::uint8_t TurnDirection(std::uint8_t code, std::uint8_t turn_mode) {
    // Codes above 4 are turned away before the tables are indexed, since each table has only 5
    // entries.
    if (code > kDirUp) return kDirNone;
    // Indexed by the current code: the next facing.
    static constexpr std::uint8_t kTurnMode3[5] = {kDirNone, kDirLeft, kDirUp, kDirDown, kDirRight};
    static constexpr std::uint8_t kTurnMode2[5] = {kDirNone, kDirRight, kDirDown, kDirUp, kDirLeft};
    // Mode 3 traced through its table: down (1) gives left (2), left gives up (4), up gives right
    // (3), and right gives down (1). Index 0 maps to 0, so code 0 stays 0 in both modes.
    if (turn_mode == 3) return kTurnMode3[code];
    if (turn_mode == 2) return kTurnMode2[code];
    return kDirNone;
}

std::uint8_t DirectionFromVector(float dx, float dy) {
    const float ax = std::fabs(dx), ay = std::fabs(dy);
    // A strict comparison gives the axis with the larger magnitude: (-3, 2) gives left. Any tie,
    // (0, 0) included, falls through to none.
    if (ax > ay) return dx >= 0.0f ? kDirRight : kDirLeft;
    if (ay > ax) return dy >= 0.0f ? kDirDown : kDirUp;
    return kDirNone;
}

Vec2 VectorFromAngle(float angle, float length) {
    return {std::cos(angle) * length, std::sin(angle) * length};
}

Vec2 VectorFromAngleD(float length, double angle) {
    // The product is taken in double and only then narrowed to float. Note that the length comes
    // before the angle here, unlike VectorFromAngle.
    return {static_cast<float>(std::cos(angle) * length), static_cast<float>(std::sin(angle) * length)};
}

int Approach(int mode, float* value, float target, float k) {
    if (!value) return 0;
    if (mode == 0) {
        // A negative step would walk away from the target for ever.
        const float step = std::fabs(k);
        if (step > std::fabs(target - *value)) {
            *value = target;
            return 0;
        }
        *value = target > *value ? *value + step : *value - step;
        return 1;
    }
    if (mode == 2) {
        // A rate of 0 or below would divide by zero or run away: arrive at once.
        if (std::fabs(target - *value) < 1.0f || !(k > 0.0f)) {
            *value = target;
            return 0;
        }
        *value += (target - *value) / (10.0f * k);
        return 1;
    }
    return 0;
}
