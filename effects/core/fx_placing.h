// Small set-up and fade steps of the effects: the aim from one point to another, the point in front of
// the user, a circle placed closed (also in front of the user), the fade of a value to 0 and the test
// that a volley has faded. Used by the effects' updates.
#pragma once

#include <algorithm>
#include <cmath>

#include "effects/core/effect_dolls.h"
#include "effects/core/skill_gr.h"

// The heading from `from` to `to`, radians, clockwise on screen.
inline float AimFrom(Vec2 from, Vec2 to) { return static_cast<float>(std::atan2(to.y - from.y, to.x - from.x)); }

// The user's centre moved 32 x its size towards the target.
inline Vec2 FrontOfUser(const EffectDolls& d) { return {d.U().x + 32.0f * d.su() * d.dir, d.U().y}; }

// The magic circle (slot 1000) at `at`, radius 0, rotation 0.
inline void PlaceClosedCircle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.pos[kSlotCircle] = at;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
}

// The magic circle placed closed in front of the user; returns where it stands.
inline Vec2 PlaceFrontCircle(const EffectDolls& d) {
    const Vec2 at = FrontOfUser(d);
    PlaceClosedCircle(at);
    return at;
}

// *value less `step`, not below 0.
inline void FadeToZero(float* value, float step) { *value = std::max(*value - step, 0.0f); }

// Whether slots 0 .. count - 1 all have alpha 0.
inline bool AllSlotsHidden(int count) {
    for (int i = 0; i < count; ++i)
        if (skill_gr_work.alpha[i] != 0.0f) return false;
    return true;
}
