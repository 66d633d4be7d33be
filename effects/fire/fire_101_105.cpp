// The fire effects 101-105 (see fire_101_105.h).
#include "effects/fire/fire_101_105.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Height at which each of 105's sixteen rays starts; every ray aims up at y 64, kept in its aux
// point.
constexpr float kGround = 490.0f;
// Slot of 104's fire orb. 103 also clears slots kOrb .. kOrb + 15 together with 0 .. 15 when it
// ends.
constexpr int kOrb = 100;

// Cell handle tables filled by the Load functions below and released by the matching Unload
// functions: 6 pillar cells for 101, one shot cell for 102 and 104, and 9 flame cells for 105's
// fire row.
int hibashira[6];
int endan[1];
int enkusa[9];

// One straight step of slot s by its velocity. Only 104's shot uses it.
void MoveSlot(int s) {
    skill_gr_work.pos[s].x += skill_gr_work.vel[s].x;
    skill_gr_work.pos[s].y += skill_gr_work.vel[s].y;
}

}  // namespace

// Lets other files read the enkusa cells. They hold nothing until SkillFx105Load has run.
const int* EnkusaCells() { return enkusa; }

// ---- 105's fire row, also 121's ----

namespace {
// First cell of fire-row flame k: the outer flames start at cells 0 and 6, the middle three at 3.
// The same value is handed to StepFlameLoop each call, so each flame keeps looping from its own
// start.
float FireRowFirstCell(int k) { return k == 0 ? 0.0f : k == 4 ? 6.0f : 3.0f; }
}  // namespace

// Five flames in slots 100-104 at y 474, 64 px apart along the facing. They sit at dir·(-128, -64,
// 0, 64, 128) from the target's x, so the row centres on the target. They start hidden at alpha 0.
void SetUpFireRow(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    const Vec2 t = d.T();
    for (int k = 0; k < 5; ++k) {
        const int s = 100 + k;
        w.scale[s] = 4.0f;
        w.pos[s] = {t.x - 128.0f * d.dir + 64.0f * k * d.dir, 474.0f};
        w.work_b[s] = 0.0f;
        w.work_c[s] = FireRowFirstCell(k);
        w.alpha[s] = 0.0f;
    }
}

void StepFireRow(float fade) {
    SkillGrWork& w = skill_gr_work;
    for (int k = 0; k < 5; ++k) {
        const int s = 100 + k;
        StepFlameLoop(&w.work_b[s], &w.work_c[s], FireRowFirstCell(k));
        w.alpha[s] = std::clamp(w.alpha[s] + fade, 0.0f, 255.0f);
    }
}

// Expects frame reset to 0. Frames 0 .. 16 give 17 fading calls, reaching 0 alpha after 16. The
// following call restores the user's pose and moves to phase 4.
void FadeFireRowOut(const EffectDolls& d) {
    SkillGrWork& w = skill_gr_work;
    if (w.frame <= 16) {
        StepFireRow(-15.9375f);
        w.frame += 1;
        return;
    }
    d.user->pose = 0;
    w.phase = 4;
}

// Each flame's cell is its work_c truncated to an index into the 9 enkusa cells. Flames are
// mirrored on side 1.
void DrawFireRow(int side) {
    const SkillGrWork& w = skill_gr_work;
    for (int s = 100; s < 105; ++s)
        DrawSlotRotated(s, FxImageHandle(FxImage{0, static_cast<int>(w.work_c[s]), enkusa, 9}), 18, 0.0f,
                        side == 1 ? 1 : 0);
}

// ---- 101 ----

int SkillFx101Update(int side) {
    // Five phases: set-up, circle opening, pillars, circle closing, and 0 from phase 4 on. The
    // phase-1 and phase-3 circle steps switch the phase themselves.
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // Eight pillars 96 px apart, starting 32 su in front of the user at y 260. Pillar k
        // appears on frame 4k, held in work_b (pillar 5 on frame 20). Each jump moves it 768 px
        // along the facing.
        for (int k = 0; k < 8; ++k) {
            w.pos[k] = {d.U().x + 32.0f * d.su() * d.dir + 96.0f * k * d.dir, 260.0f};
            w.scale[k] = 4.0f;
            w.alpha[k] = 0.0f;
            w.vel[k].x = 768.0f * d.dir;
            w.work_b[k] = static_cast<float>(4 * k);
            w.work_c[k] = w.work_d[k] = 0.0f;
        }
        // Latch so the strike on the target happens once.
        w.work_f[0] = 0.0f;
        PlaceFrontCircle(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        // SE 80 plays on the same call in which StepCircleOpen has just moved to phase 2.
        if (w.phase == 2) PlaySe(80);
        return 1;
    case 2:  // the pillars burst up one after another and leave the screen
        if (w.frame < 90) {
            w.work_c[kSlotCircle] += 1.0f;
            SeOncePerCall se;
            const float f = static_cast<float>(w.frame);
            for (int k = 0; k < 8; ++k) {
                // Pillars whose frame hasn't come yet stay hidden and still.
                if (w.work_b[k] > f) continue;
                if (w.work_b[k] == f) w.alpha[k] = 255.0f;
                // A pillar jumps its 768 px only on the calls where StepCellTick reports true.
                // Otherwise it only animates in place.
                if (StepCellTick(&w.work_c[k], &w.work_d[k], 4, 6, true)) w.pos[k].x += w.vel[k].x;
                // The check runs inside the loop for each started pillar; the work_f latch keeps
                // the SE 68 and the target's pose 2 to one time, on the call pillar 5 first shows.
                if (w.alpha[5] == 255.0f && w.work_f[0] == 0.0f) {  // the sixth pillar strikes
                    w.work_f[0] = 1.0f;
                    se.Play(68);
                    d.target->pose = 2;
                }
            }
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 8);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Draws the standing circle, then the pillars unmirrored on either side, each at its work_d cell
// of hibashira.
void SkillFx101DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc5, 1}, false);
    for (int k = 0; k < 8; ++k)
        DrawSlotRotated(k, FxImageHandle(FxImage{0, static_cast<int>(w.work_d[k]), hibashira, 6}), 18, 0.0f, 0);
    EndEffectDraw();
}

void SkillFx101Load() { QueueOwnImage(hibashira, "hibashira.png", {6, 6, 1, 48, 128}); }
void SkillFx101Unload() { DeleteOwnImage(hibashira); }

// ---- 102 ----

int SkillFx102Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const Vec2 u = d.U();
    switch (w.phase) {
    case 0:
        // Twelve flames in slots 100-111 on a 120 px ring around the user, 30° apart. The angle
        // formula's (100 + i) / 6 reduces to 2π/3 plus 16π, so flame 0 sits at -π/2 + dir·2π/3.
        for (int i = 0; i < 12; ++i) {
            const int s = 100 + i;
            w.alpha[s] = 0.0f;
            w.scale[s] = 4.0f;
            w.work_b[s] = 120.0f;
            w.work_a[s] = static_cast<float>(-kPi / 2 + d.dir * kPi * (100 + i) / 6);
            w.vel[s] = {120.0f * std::cos(w.work_a[s]), 120.0f * std::sin(w.work_a[s])};
            w.pos[s] = {u.x + w.vel[s].x, u.y + w.vel[s].y};
            w.work_c[s] = w.work_d[s] = 0.0f;
        }
        SetUpLevelShotWithTrail(d);
        w.alpha[kSlotTint] = 0.0f;
        PlaySe(46);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // a ring of flames appears and spirals into the user
        for (int s = 100; s < 112; ++s) StepCellTick(&w.work_c[s], &w.work_d[s], 4, 3, true);
        RaiseBackTint();
        if (w.frame <= 32) {
            for (int s = 100; s < 112; ++s) {
                w.alpha[s] += 15.9375f;
                TurnRingFlame(s, u, w.work_b[s], d.dir);
            }
            w.frame += 1;
        } else if (w.frame <= 64) {
            for (int s = 100; s < 112; ++s) {
                w.work_b[s] -= 3.75f;
                w.alpha[s] -= 7.96875f;
                TurnRingFlame(s, u, w.work_b[s], d.dir);
            }
            w.frame += 1;
        } else {
            for (int s = 100; s < 112; ++s) w.alpha[s] = 0.0f;
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {  // the fire shot
        // n runs 1 .. 89 through the shot, which plays SE 75 via StepShotWithTrail. The call
        // reaching 90 only moves to phase 3.
        const int n = ++w.frame;
        if (n >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        StepShotWithTrail(d, n, 75);
        return 1;
    }
    case 3:
        // The user's pose returns only once LowerBackTint reports the tint gone.
        if (LowerBackTint()) {
            d.user->pose = 0;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx102DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    KitSetBlendMode(17, 255);
    for (int s = 100; s < 112; ++s)
        DrawSlotRotated(s, SkillGrSheetCell(kSheetHinotama, static_cast<int>(w.work_d[s])), 18, 0.0f, side == 1 ? 1 : 0);
    // The shot and its trail use the single endan cell, so 102's or 104's Load must have run
    // first.
    DrawShotWithTrail(side, endan[0]);
    EndEffectDraw();
}

// endan is shared: the registry rows give 104 these same Load and Unload functions.
void SkillFx102Load() { QueueOwnImage(endan, "endan.png", {0, 0, 0, 0, 0}); }
void SkillFx102Unload() { DeleteOwnImage(endan); }

// ---- 103 ----

int SkillFx103Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        SetUpRayBurst(t);
        SetUpSwellingOrbsAroundTarget(d);
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1: {  // the rays converge on the target
        // n counts from 1, so SE 41 plays on the first of the 60 ray calls.
        const int n = ++w.frame;
        if (n == 1) PlaySe(41);
        StepRayBurst(n);
        RaiseBackTint();
        if (n >= 60) {
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    }
    case 2:  // and the orbs swell on it
        if (w.frame < 180) {
            StepSwellingOrbsAroundTarget(d);
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:
        // Frame counts on through the tint fade, so slots 0-15 and kOrb .. kOrb + 15 are hidden
        // only on phase 3's first call.
        if (++w.frame == 1)
            for (int i = 0; i < 16; ++i) w.alpha[i] = w.alpha[kOrb + i] = 0.0f;
        if (LowerBackTint()) {
            d.user->pose = 0;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx103DrawFront(int) {
    BeginEffectDraw();
    DrawRayBurst(0, 16, 1, 1.0f, false);
    DrawSwellingOrbsAroundTarget();
    EndEffectDraw();
}

// ---- 104 ----

int SkillFx104Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    constexpr int kKept = 200;  // work_b[200]: the user's opacity when the effect began
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        const Vec2 t = d.T();
        // The shot leaves along the user-to-target angle at 46 px a call. Its sprite is turned a
        // quarter turn from that angle. Slots 6-8 start on the same point.
        const float a = std::atan2(t.y - u.y, t.x - u.x);
        w.pos[0] = w.pos[6] = w.pos[7] = w.pos[8] = u;
        w.work_a[0] = a;
        w.vel[0] = {46.0f * std::cos(a), 46.0f * std::sin(a)};
        w.angle[0] = static_cast<float>(a + kPi / 2);
        w.scale[0] = 4.0f;
        w.alpha[0] = w.work_c[0] = w.work_d[0] = 0.0f;
        w.work_b[0] = 1.0f;
        w.pos[kOrb] = w.aux[kOrb] = u;
        w.scale[kOrb] = w.alpha[kOrb] = 0.0f;
        w.vel[kOrb] = {0.0f, 8.0f};
        // The orb's full scale, 2 su. Phase 1 grows it and phase 3 shrinks it by a thirtieth of
        // this each call.
        w.work_b[kOrb] = 2.0f * d.su();
        w.work_b[kKept] = d.user->opacity;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // the user fades into a fire orb
        if (w.frame == 0) {
            w.alpha[kOrb] = 255.0f;
            PlaySe(41);
        }
        w.scale[kOrb] = std::min(w.scale[kOrb] + w.work_b[kOrb] / 30.0f, w.work_b[kOrb]);
        // The user fades by a thirtieth of the opacity kept at set-up, floored at 0. The phase
        // ends on frame 31, when the orb is hidden.
        d.user->opacity = std::max(d.user->opacity - w.work_b[kKept] / 30.0f, 0.0f);
        w.frame += 1;
        if (w.frame > 30) {
            d.user->pose = 1;
            w.alpha[kOrb] = 0.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {  // and flies through the target as a shot
        // n runs 1 .. 59 through moving calls. At 60 the orb is placed above the screen's top, at
        // -34 times its scale (-68 at scale 2), and shown for its drop.
        const int n = w.frame + 1;
        if (n == 60) {
            w.frame = 0;
            w.alpha[kOrb] = 255.0f;
            w.pos[kOrb].y = -34.0f * w.scale[kOrb];
            w.phase = 3;
            return 1;
        }
        ShiftShotTrail();
        w.frame = n;
        MoveSlot(0);
        // The shot shows with SE 75 on its first moving call only. The work_c latch below limits
        // the hit to once: SE 68 and the target's pose 2.
        if (w.work_d[0] == 0.0f) {
            w.work_d[0] = 1.0f;
            w.alpha[0] = 255.0f;
            PlaySe(75);
        }
        if (IsNearDoll(*d.target, w.pos[0].x, w.pos[0].y, 0.0) && w.work_c[0] == 0.0f) {
            w.work_c[0] = 1.0f;
            PlaySe(68);
            d.target->pose = 2;
        }
        return 1;
    }
    case 3:  // the orb drops back onto the user, who comes back
        // The orb falls 8 px a call, clamped to the user's point kept in aux. Only then does it
        // shrink while the user's opacity climbs back, capped at the kept value.
        if (w.pos[kOrb].y < w.aux[kOrb].y) {
            w.pos[kOrb].y = std::min(w.pos[kOrb].y + 8.0f, w.aux[kOrb].y);
            return 1;
        }
        w.scale[kOrb] -= w.work_b[kOrb] / 30.0f;
        d.user->opacity = std::min(d.user->opacity + w.work_b[kKept] / 30.0f, w.work_b[kKept]);
        // Both must be done. The snaps then remove any overshoot below 0 scale and set the opacity
        // exactly to the kept value.
        if (d.user->opacity >= w.work_b[kKept] && w.scale[kOrb] <= 0.0f) {
            w.scale[kOrb] = 0.0f;
            d.user->pose = 0;
            d.user->opacity = w.work_b[kKept];
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx104DrawFront(int side) {
    BeginEffectDraw();
    DrawSlotRotated(kOrb, SkillGrSheetCell(kSheetOodama, 8), 18, 0.0f, 0);
    DrawShotWithTrail(side, endan[0]);
    EndEffectDraw();
}

// ---- 105 ----

int SkillFx105Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        for (int k = 0; k < 16; ++k) {
            // Each ray's x is the target's plus 6·KitRandom(32) - 96, in steps of 6 px.
            const float x = t.x + static_cast<float>(6 * KitRandom(32) - 96);
            w.pos[k] = {x, kGround};
            w.aux[k] = {x, 64.0f};
            w.work_b[k] = 1.0f;
            w.work_c[k] = 0.0f;
            // Ray k starts on frame 4k + 1, so the sixteen start on frames 1 .. 61.
            w.work_d[k] = static_cast<float>(4 * k + 1);
            w.angle[k] = static_cast<float>(kPi / 2);
            w.scale[k] = 0.0f;
            w.alpha[k] = 255.0f;
        }
        SetUpFireRow(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        PlaySe(80);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:  // flames rise at the target's feet and rays shoot up through it
        if (w.frame < 90) {
            // The fire row fades in over the first 16 of the 90 calls.
            StepFireRow(15.9375f);
            SeOncePerCall se;
            const float f = static_cast<float>(w.frame);
            for (int k = 0; k < 16; ++k) {
                if (w.work_d[k] > f) continue;
                if (w.work_d[k] == f) se.Play(82);
                // The target takes pose 2 on every call in which StepRay reports true.
                if (StepRay(k)) d.target->pose = 2;
            }
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:
        FadeFireRowOut(d);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx105DrawFront(int side) {
    BeginEffectDraw();
    // Rays first, then the fire row on top of them.
    DrawRayBurst(0, 16, 1, 1.5f, true);
    DrawFireRow(side);
    EndEffectDraw();
}

void SkillFx105Load() { QueueOwnImage(enkusa, "enkusa.png", {9, 1, 9, 16, 32}); }
void SkillFx105Unload() { DeleteOwnImage(enkusa); }

// ---- registration ----

namespace {
// Per row: skill, update, back layer, front layer, load, unload. 103 reuses 102's screen tint as
// its back layer.
constexpr SkillGrRow kRows[] = {
    {101, SkillFx101Update, nullptr, SkillFx101DrawFront, SkillFx101Load, SkillFx101Unload},
    {102, SkillFx102Update, FxScreenTintDrawBack102, SkillFx102DrawFront, SkillFx102Load, SkillFx102Unload},
    {103, SkillFx103Update, FxScreenTintDrawBack102, SkillFx103DrawFront, nullptr, nullptr},
    {104, SkillFx104Update, nullptr, SkillFx104DrawFront, SkillFx102Load, SkillFx102Unload},
    {105, SkillFx105Update, nullptr, SkillFx105DrawFront, SkillFx105Load, SkillFx105Unload},
};
}  // namespace

// Hands the registry the five rows above.
std::span<const SkillGrRow> FireEffects101To105() { return kRows; }
