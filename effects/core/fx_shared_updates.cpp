// The shared update routines A-D and their members (see fx_shared_updates.h).
#include "effects/core/fx_shared_updates.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"

namespace {

// The circle in front of the user that routines A and B shoot from; phase 1 with frame 0.
void SetUpFrontCircle(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    // The circle sits 32 px times su ahead of the user in the facing direction, at the user's
    // height, the point routine A also shoots from; scale 0 lets StepCircleOpen grow it by 3 su a
    // call up to 32 su.
    w.pos[kSlotCircle] = {d.U().x + 32.0f * d.su() * d.dir, d.U().y};
    w.scale[kSlotCircle] = 0.0f;
    w.work_c[kSlotCircle] = 0.0f;
    // Frame 0 matters because StepCircleOpen sets the user's pose to 1 only on the call where
    // frame is still 0.
    w.phase = 1;
    w.frame = 0;
}

void MoveSlot(int i) {
    SkillGrWork& w = skill_gr_work;
    w.pos[i].x += w.vel[i].x;
    w.pos[i].y += w.vel[i].y;
}

// Radians from `from` towards `to`, in atan2's range of -π to π.
double HeadingTo(Vec2 from, Vec2 to) { return std::atan2(to.y - from.y, to.x - from.x); }

}  // namespace

// Phase 0 sets up and opens the circle in one call, 1 opens the circle, 2 flies the shots, 3
// closes the circle and 4 returns 0; every other call returns 1.
int FxCircleShotUpdate(int side, float speed) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    if (w.phase == 0) {
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = {d.U().x + 32.0f * d.su() * d.dir, d.U().y};
            const float h = static_cast<float>(HeadingTo(w.pos[i], d.T()));
            w.vel[i] = VectorFromAngle(h, speed);
            // The sprite is turned a quarter turn past the heading, and this angle stays fixed
            // because the velocity never changes.
            w.angle[i] = static_cast<float>(h + kPi / 2);
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // Launch frames 1 + 9i give 1, 10 and 19; until then a shot waits hidden at the
            // circle.
            w.work_b[i] = static_cast<float>(1 + 9 * i);
        }
        SetUpFrontCircle(d);  // and the same call makes phase 1's first step
    } else if (w.phase == 2) {
        // Frames 1-89 fly the shots, and the call that reaches 90 moves to phase 3.
        if (++w.frame < 90) {
            w.work_c[kSlotCircle] += 1.0f;
            for (int i = 0; i < 3; ++i) {
                // MoveFromLaunch shows the shot and plays SE 71 on its launch frame and moves it
                // from then on; SpendOnHit ignores hidden shots, so a shot counts at most one hit.
                MoveFromLaunch(i, w.frame, static_cast<int>(w.work_b[i]), 71, se);
                SpendOnHit(i, d, 0.0, se);
            }
            // Shots not yet launched also have alpha 0. Frame 255 makes the next call's increment
            // reach 256, past 90, so the circle closes one call later.
            if (w.alpha[0] == 0.0f && w.alpha[1] == 0.0f && w.alpha[2] == 0.0f) w.frame = 255;
            return 1;
        }
        w.phase = 3;  // and the same call makes phase 3's first step
    }
    return StepFrontCircleStages(side);
}

int FxCircleClodUpdate(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    if (w.phase == 0) {
        const Vec2 start{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        const Vec2 t = d.T();
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = start;
            // x covers the gap in 32 calls, while y starts 16 px a call higher than the straight
            // share and gains 1 a call. After 32 moves y has changed by dy − 512 + (0 + 1 + … + 31
            // = 496) = dy − 16, unless the ground intervenes.
            w.vel[i] = {(t.x - start.x) / 32.0f, (t.y - start.y) / 32.0f - 16.0f};
            w.scale[i] = 3.0f;
            w.alpha[i] = 0.0f;
            w.work_b[i] = static_cast<float>(1 + 16 * i);
            // work_c is the hit flag, work_f counts calls since the hit and work_e is the cell
            // offset derived from work_f.
            w.work_c[i] = w.work_e[i] = w.work_f[i] = 0.0f;
        }
        SetUpFrontCircle(d);
    } else if (w.phase == 2) {
        if (++w.frame < 180) {
            w.work_c[kSlotCircle] += 1.0f;
            bool all_finished = true;
            for (int i = 0; i < 3; ++i) {
                // A clod also moves on its launch frame, because the test is >=.
                if (static_cast<float>(w.frame) >= w.work_b[i]) {
                    if (static_cast<float>(w.frame) == w.work_b[i]) {
                        w.alpha[i] = 255.0f;
                        se.Play(102);
                    }
                    if (w.work_c[i] == 0.0f) {
                        MoveSlot(i);
                        // Gravity is added after the move, so the first move uses the launch
                        // velocity unchanged.
                        w.vel[i].y += 1.0f;
                    }
                }
                if (w.pos[i].y > 490.0f) {  // the ground; clods not yet thrown are tested as well
                    w.pos[i].y = 490.0f;
                    // The bounce keeps 80% of the speed: a clod falling at 10 px a call rises at
                    // 8.
                    w.vel[i].y = -0.8f * w.vel[i].y;
                }
                // The flag check lets the SE, the pose change and the stop happen once per clod.
                if (IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0) && w.work_c[i] == 0.0f) {
                    w.work_c[i] = 1.0f;
                    se.Play(68);
                    d.target->pose = 2;
                }
                if (w.work_c[i] == 1.0f) {
                    w.work_f[i] += 1.0f;
                    // Integer division by 4: work_f 1-3 give 0, 4-7 give 1, and so on up to 16,
                    // which gives 4 and hides the clod.
                    w.work_e[i] = static_cast<float>(static_cast<int>(w.work_f[i]) / 4);
                    if (w.work_e[i] == 4.0f) w.alpha[i] = 0.0f;
                }
                // work_e reaches 5 at work_f 20, so a clod finishes 20 calls after its hit; a clod
                // that is never hit keeps work_e at 0 and holds the routine until frame 180.
                if (w.work_e[i] < 5.0f) all_finished = false;
            }
            // 180 here makes the next call's increment pass the limit and close the circle.
            if (all_finished) w.frame = 180;
            return 1;
        }
        w.phase = 3;
    }
    return StepFrontCircleStages(side);
}

namespace {
// Routine C's spin: a 50th of a turn a call in the side's direction; side 0 wraps at a full turn.
void Spin(float dir) {
    float& angle = skill_gr_work.angle[0];
    angle = static_cast<float>(angle + 0.04 * kPi * dir);
    // The wrap resets the angle to exactly 0 and drops any overshoot; a negative direction is
    // never wrapped.
    if (angle >= 2.0 * kPi) angle = 0.0f;
}
}  // namespace

int FxSpinShotUpdate(int side, float fade_in, int launch_se) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        w.pos[0] = d.U();
        const float dx = d.T().x - w.pos[0].x;
        const float dy = d.T().y - w.pos[0].y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // The speed is a 60th of the distance, so the 60 moves of phase 2 end on the target: at
        // 300 px apart the sprite moves 5 px a call.
        w.vel[0] = VectorFromAngle(static_cast<float>(std::atan2(dy, dx)), distance / 60.0f);
        w.angle[0] = 0.0f;
        w.scale[0] = 4.0f;
        w.alpha[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // Fade-in runs only on frames 1-30: fade 4 reaches 120 and fade 8 reaches 240, both under
        // the 255 cap.
        if (++w.frame <= 30) w.alpha[0] = std::min(w.alpha[0] + fade_in, 255.0f);
        Spin(d.dir);
        // The 61st call of phase 1 launches, and the spin goes on while the sprite waits.
        if (w.frame > 60) {
            PlaySe(launch_se);
            d.user->pose = 1;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:
        // Frames 0-59 make 60 moves. The hit is timed, with no distance test, and lands on the
        // 61st call.
        if (w.frame >= 60) {
            PlaySe(68);
            d.target->pose = 2;
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        MoveSlot(0);
        Spin(d.dir);
        w.frame += 1;
        return 1;
    case 3:
        ++w.frame;
        Spin(d.dir);
        // Fading starts after 30 calls of phase 3; from 240 at 4 a call it takes 60 more calls.
        if (w.frame > 30) {
            w.alpha[0] -= 4.0f;
            if (w.alpha[0] <= 0.0f) {
                w.alpha[0] = 0.0f;
                d.user->pose = 0;
                w.phase = 4;
            }
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

int FxBladeStrikeUpdate(int side, int show_se) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    SeOncePerCall se;
    // Offsets are measured from the user: x is mirrored by the facing direction, y is not.
    constexpr float kOffsets[4][2] = {{-100.0f, -128.0f}, {-100.0f, 32.0f}, {100.0f, -192.0f}, {100.0f, 96.0f}};
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        const Vec2 t = d.T();
        for (int i = 0; i < 4; ++i) {
            w.pos[i] = {u.x + kOffsets[i][0] * d.dir, u.y + kOffsets[i][1]};
            const float dx = t.x - w.pos[i].x;
            const float dy = t.y - w.pos[i].y;
            w.work_a[i] = static_cast<float>(std::atan2(dy, dx));
            w.work_d[i] = std::sqrt(dx * dx + dy * dy);
        }
        w.work_c[0] = 36.0f;
        // Speeds scale with distance, so every blade needs as many steps as blade 0 does at 36 px.
        // If blade 0 is 360 px away it takes 10 steps, and a blade 180 px away then moves 18 px a
        // step.
        for (int i = 1; i < 4; ++i) w.work_c[i] = w.work_d[i] * w.work_c[0] / w.work_d[0];
        for (int i = 0; i < 4; ++i) {
            w.vel[i] = VectorFromAngle(w.work_a[i], w.work_c[i]);
            w.angle[i] = static_cast<float>(w.work_a[i] + kPi / 2);
            w.scale[i] = 4.0f;
            // All four blades strike from phase-2 frame 21.
            w.work_b[i] = 21.0f;
            w.alpha[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame++ == 0) d.user->pose = 1;
        for (int i = 0; i < 4; ++i) {
            // π/16 a call over 32 calls makes one full turn, while alpha climbs by 255/32 to 255.
            w.angle[i] = static_cast<float>(w.angle[i] + kPi / 16);
            w.alpha[i] += 255.0f / 32;
        }
        if (w.frame >= 32) {
            w.phase = 2;
            w.frame = 0;
            for (int i = 0; i < 4; ++i) {
                // The spin is undone by restoring the setup angle, the heading plus a quarter
                // turn.
                w.angle[i] = static_cast<float>(w.work_a[i] + kPi / 2);
                w.alpha[i] = 0.0f;  // hidden for this one frame
            }
        }
        return 1;
    case 2:
        if (++w.frame >= 45) {
            w.phase = 3;
            return 1;
        }
        for (int i = 0; i < 4; ++i) {
            if (w.frame == 1) {
                w.alpha[i] = 255.0f;
                se.Play(show_se);
            }
            // Frames 21 to 44 give 24 moves, which is 864 px for blade 0 at 36 px a step.
            if (w.frame >= static_cast<int>(w.work_b[i])) MoveSlot(i);
            // Blades that are already hidden are skipped by SpendOnHit.
            SpendOnHit(i, d, 100.0 - 32.0 * d.st(), se);  // within 100 px whatever the target's size
        }
        return 1;
    case 3:
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

int SkillFx159Update(int side) { return FxCircleShotUpdate(side, 16.0f); }
int SkillFx208Update(int side) { return FxCircleShotUpdate(side, 12.0f); }
int SkillFx315Update(int side) { return FxCircleShotUpdate(side, 24.0f); }
int SkillFx178Update(int side) { return FxCircleClodUpdate(side); }
int SkillFx269Update(int side) { return FxCircleClodUpdate(side); }
int SkillFx215Update(int side) { return FxSpinShotUpdate(side, 4.0f, 107); }
int SkillFx373Update(int side) { return FxSpinShotUpdate(side, 8.0f, 79); }
int SkillFx307Update(int side) { return FxBladeStrikeUpdate(side, 150); }
int SkillFx309Update(int side) { return FxBladeStrikeUpdate(side, 71); }
