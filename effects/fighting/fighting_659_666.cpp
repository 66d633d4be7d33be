// The fighting skills 659-666 (see fighting_659_666.h): their updates, own images and layers.
#include "effects/fighting/fighting_659_666.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/nether/nether_610_616.h"
#include "effects/poison/poison_551_558.h"
#include "effects/thunder/thunder_401_409.h"
#include "effects/thunder/thunder_410_422.h"
#include "kit/gfx.h"

namespace {

// The cell index taken from each shared sheet these skills use: the mgc6 circle, the nijuu sparks,
// the hikariken blades, the uzudan shots and the orb shards.
constexpr int kFightingCell = 12;

// 662's layer draws element 0 of this array. SkillFx662Load queues it through QueueOwnImage and
// SkillFx662Unload deletes it.
int lifeburst_handle[1] = {0};
// Six cells queued from breakshot.png by SkillFx664Load. 664's layer passes the array, with a
// count of 6, as the image for its break burst.
int breakshot_cells[6] = {0};

// The circle placed closed in front of the user, level with the target's centre.
void PlaceCircleAtTargetHeight(const EffectDolls& d) { PlaceClosedCircle({d.U().x + 32.0f * d.su() * d.dir, d.T().y}); }

// The standing circle at kSlotCircle, drawn at full opacity. The layers of 662 and 665 and
// FxSpeedLinesAndFlierDraw draw it first, so everything else in those layers lies over it.
void DrawFightingCircle() {
    DrawMagicCircle(kSlotCircle, CircleShape::kStanding, SkillGrSheetCell(kSheetMgc6, kFightingCell), 18, 255);
}

// Three shots (slots 0-2) from in front of the user at the heights `y`, `speed` px a call along the
// facing, launched on phase-2 calls 0, 10 and 20, not yet launched nor hit, hidden.
void SetUpTripleShot(const EffectDolls& d, const float (&y)[3], float speed, float angle, float scale) {
    SkillGrWork& w = skill_gr_work;
    // All three shots share one x: 32 px times the user's size ahead of the user, on the side it
    // faces.
    const float x = d.U().x + 32.0f * d.su() * d.dir;
    for (int i = 0; i < 3; ++i) {
        w.pos[i] = {x, y[i]};
        // The speed is signed by the facing. For example, speed 46 with dir -1 gives -46 px a
        // call.
        w.vel[i] = {speed * d.dir, 0.0f};
        w.angle[i] = angle;
        w.scale[i] = scale;
        // work_c is the hit flag and work_d the launched flag. Both start at 0 so each shot
        // launches and hits once.
        w.alpha[i] = w.work_c[i] = w.work_d[i] = 0.0f;
        w.work_b[i] = static_cast<float>(10 * i);
    }
}

// The sparkle of slot 0 beside the user's head at `at`: hidden, cell 0 stepping up first.
void SetUpSparkle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.pos[0] = at;
    w.scale[0] = 4.0f;
    // work_b counts ticks, work_c holds the cell and work_e marks that cell 2 was reached. work_d
    // marks that the first call has been made.
    w.alpha[0] = w.work_b[0] = w.work_c[0] = w.work_d[0] = w.work_e[0] = 0.0f;
    // Step direction +1 until the peak, then -1.
    w.work_f[0] = 1.0f;
}

// One call of the sparkle: shown with SE 10 on its first call, then cells 0, 1, 2, 1 (six counts each,
// the first five) and back to 0. True once it is back at cell 0, when it is hidden.
bool StepSparkle() {
    SkillGrWork& w = skill_gr_work;
    // Only the first call shows the sparkle and plays its sound.
    if (w.work_d[0] == 0.0f) {
        w.work_d[0] = 1.0f;
        w.alpha[0] = 255.0f;
        PlaySe(10);
    }
    w.work_b[0] += 1.0f;
    // Traced from a fresh set-up, the cell becomes 1 on call 6 and 2 on call 12, where the
    // direction flips. It is 1 on call 18 and 0 on call 24, which returns true.
    if (w.work_b[0] >= 6.0f) {
        w.work_b[0] = 0.0f;
        w.work_c[0] += w.work_f[0];
        if (w.work_c[0] >= 2.0f) {
            w.work_f[0] = -1.0f;
            w.work_e[0] = 1.0f;
        }
        // Keeps the cell from going below 0 if stepping continues after the return.
        if (w.work_c[0] < 0.0f) w.work_c[0] = 0.0f;
    }
    // Before the peak, cell 0 with work_e still 0 does not count as finished. This is why the
    // opening calls keep the sparkle going.
    if (w.work_c[0] != 0.0f || w.work_e[0] == 0.0f) return false;
    w.alpha[0] = 0.0f;
    return true;
}

// The circle opening by size: rotation + 1, radius + 3 s; the call that brings it to 32 s or more sets
// it there and starts phase 2.
void StepCircleOpenBySize(float s) {
    SkillGrWork& w = skill_gr_work;
    w.work_c[kSlotCircle] += 1.0f;
    // With s = 1 and a radius starting at 0, the radius runs 3, 6 … 30, then 33 on call 11, which
    // is clamped to 32.
    w.scale[kSlotCircle] += 3.0f * s;
    if (w.scale[kSlotCircle] < 32.0f * s) return;
    w.scale[kSlotCircle] = 32.0f * s;
    // Phase 2 counts its calls from 0 again.
    w.frame = 0;
    w.phase = 2;
}

}  // namespace

// ---- 659: a giant fist rises and throws the target into the air ----

namespace {
// 659's layers never draw slot 1, so its vel holds the target's vertical speed.
constexpr int kFall = 1;  // vel[1]: the target's fall speed
}  // namespace

int SkillFx659Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // The target's size, which sets the shake amplitude in x.
    const float t = d.st();
    if (w.phase == 0) {
        const float tx = d.T().x;
        w.pos[0] = {tx, 490.0f};
        // The fist rises from the ground line at y 490 until it passes y 142.
        w.vel[0] = {0.0f, -192.0f};
        w.scale[0] = 4.0f;
        w.alpha[0] = w.work_b[0] = 0.0f;
        // This launches the target upward. The speed gains 1 each call: from a slide_y of 0,
        // slide_y is -32n + n(n-1)/2 after n calls. That is 0 at n 65 and positive on call 66, the
        // landing.
        w.vel[kFall] = {0.0f, -32.0f};
        PlaceClosedCircle({tx, 490.0f});
        w.frame = 0;
        w.phase = 1;  // and on with phase 1's first call
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 16.0f, 192.0f);
        return 1;
    case 2: {
        // The frame is pre-incremented, so the first phase-2 call is n 1.
        const int n = ++w.frame;
        if (n < 280) {
            w.work_c[kSlotCircle] += 1.0f;
            if (n == 1) PlaySe(91);
            // work_b[0] marks that the fist reached its top. Until then its opacity climbs by 128
            // a call (128, then 255) while it moves; after that it fades by 8 a call.
            if (w.work_b[0] == 0.0f) {
                w.alpha[0] = std::min(w.alpha[0] + 128.0f, 255.0f);
                StepSlot(0);
                if (w.pos[0].y < 142.0f) {
                    w.pos[0].y = 142.0f;
                    w.work_b[0] = 1.0f;
                }
            } else {
                FadeToZero(&w.alpha[0], 8.0f);
            }
            BattleDoll& target = *d.target;
            // The hit pose is set on every call of the stage.
            target.pose = 2;
            target.slide_y += w.vel[kFall].y;
            w.vel[kFall].y += 1.0f;
            target.slide_x = t * static_cast<float>((n / 4) % 2);  // a shake that toggles every 4 calls
            if (target.slide_y > 0.0f) {  // back on the ground: 40 more calls from n 240
                target.slide_y = 0.0f;
                // After landing, each later call adds a positive speed, so slide_y goes above 0
                // again. The n < 240 test stops the frame from being pulled back to 240 forever,
                // so the stage ends at 280.
                if (n < 240) w.frame = 240;
            } else {
                // The target turns by π/16 only while airborne. Phase 3 clears the turn.
                target.angle -= static_cast<float>(kPi / 16);
            }
            return 1;
        }
        // The fallthrough runs phase 3's reset and circle close in this same call.
        w.frame = 0;
        w.phase = 3;
        [[fallthrough]];
    }
    case 3: {
        BattleDoll& target = *d.target;
        // This undoes the throw's offsets and turn on every closing call, so the target stands
        // normally again.
        target.slide_x = target.slide_y = target.angle = 0.0f;
        StepCircleClose(side, 16.0f, 3);
        return 1;
    }
    case 4:
        // Only phase 4 returns 0. Any unexpected phase keeps the effect running.
        return 0;
    default:
        return 1;
    }
}

// The circle is drawn lying, in the back layer.
void SkillFx659DrawBack(int) { FxCircleAlone(CircleShape::kLying, {kSheetMgc6, kFightingCell}, false); }

void SkillFx659DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The fist is skipped once its truncated opacity is 0.
    const int a = TruncOpacity(w.alpha[0]);
    if (a > 0) {
        KitSetBlendMode(18, a);
        KitDrawImagePivotF(w.pos[0].x, w.pos[0].y, 36.0f, 1.0f, w.scale[0], 0.0, SkillGrSheetCell(kSheetKobusiDai, 0), 1, 0);
    }
    EndEffectDraw();
}

// ---- 660: two sparks spiral into the user, then a wave flies ----

namespace {
// The wave slot is kept apart from the spark slots 0 and 1.
constexpr int kWave = 100;

// A wave of hadoudan cells `first` .. `first` + 2 at `slot`, turned, additive, mirrored on side 1.
void DrawWave(int side, int slot, int sheet, int first, float cell) {
    // The drawn cell is first + trunc(cell), so a cell offset of 0..2 picks cells first..first+2.
    DrawSlotRotated(slot, SkillGrSheetCell(sheet, first + static_cast<int>(cell)), 18, skill_gr_work.angle[slot],
                    side == 1 ? 1 : 0);
}
}  // namespace

int SkillFx660Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        for (int i = 0; i < 2; ++i) {
            w.alpha[i] = 0.0f;
            w.scale[i] = 4.0f;
            // The spiral radius starts at 120 and loses 2 a call. The first step leaves 118.
            w.work_b[i] = 120.0f;
            // A placeholder position only. The first phase-1 call recomputes both sparks from
            // their angle and radius.
            w.pos[i] = {u.x + 120.0f, u.y};
            // The sparks start on opposite sides: angle 0 and π times the facing.
            w.work_a[i] = static_cast<float>(i * kPi * d.dir);
        }
        w.pos[kWave] = {u.x + 32.0f * d.su() * d.dir, d.T().y};
        w.vel[kWave] = {46.0f * d.dir, 0.0f};
        w.angle[kWave] = static_cast<float>(d.dir * kPi / 2);
        w.scale[kWave] = 4.0f;
        w.alpha[kWave] = w.work_c[kWave] = w.work_d[kWave] = w.work_f[kWave] = w.work_e[kWave] = 0.0f;
        w.work_b[kWave] = 1.0f;
        PlaySe(23);
        // The user holds pose 1 until phase 3.
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1: {
        // The check comes before the step, so exactly 60 spiral calls run. Opacity, at 8.5 a call,
        // reaches 255 on call 30.
        if (w.frame == 60) {
            w.alpha[0] = w.alpha[1] = 0.0f;
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        const Vec2 u = d.U();
        for (int i = 0; i < 2; ++i) {  // spiralling in from 118 px to 0 over 60 calls
            w.work_b[i] -= 2.0f;
            w.alpha[i] = std::min(w.alpha[i] + 8.5f, 255.0f);
            // At 0.02π a call the sparks turn 1.2π in all, in the facing's direction.
            w.work_a[i] = static_cast<float>(w.work_a[i] + 0.02 * kPi * d.dir);
            const Vec2 v = VectorFromAngle(w.work_a[i], w.work_b[i]);
            w.pos[i] = {u.x + v.x, u.y + v.y};
        }
        w.frame += 1;
        return 1;
    }
    case 2: {
        const int n = ++w.frame;
        // The wave stage lasts at most 89 calls.
        if (n >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        // The wave moves only until its hit flag (work_c) is set.
        if (w.work_c[kWave] == 0.0f) StepSlot(kWave);
        if (w.work_d[kWave] == 0.0f) {
            w.work_d[kWave] = 1.0f;
            w.alpha[kWave] = 255.0f;
            se.Play(110);
        }
        // work_e is the cell offset that DrawWave adds to cell 18.
        StepCellTick(&w.work_f[kWave], &w.work_e[kWave], 4, 3, true);
        HitOnce(kWave, &w.work_c[kWave], d, se);
        if (w.work_c[kWave] != 0.0f) {
            // After the hit the wave fades by 16 a call, from 255 to 0 in 16 calls. Setting the
            // frame to 255 then ends the stage on the next call.
            w.alpha[kWave] -= 16.0f;
            if (w.alpha[kWave] <= 0.0f) {
                w.alpha[kWave] = 0.0f;
                w.frame = 255;
            }
        }
        return 1;
    }
    case 3:
        w.frame = 0;
        // The user leaves its casting pose before the effect ends in phase 4.
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx660DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    const int flip = side == 1 ? 1 : 0;
    BeginEffectDraw();
    // Both sparks use the same cell, drawn unturned.
    const int spark = SkillGrSheetCell(kSheetNijuu, kFightingCell);
    for (int i = 0; i < 2; ++i) DrawSlotRotated(i, spark, 18, 0.0f, flip);
    DrawWave(side, kWave, kSheetHadoudan3, 18, w.work_e[kWave]);
    EndEffectDraw();
}

// ---- 661: three volleys of blades ----

int SkillFx661Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // Phase 1 and any phase other than 0, 2 and 3 go to StepFrontCircleStages.
    switch (w.phase) {
    case 0: {
        const float ty = d.T().y;
        // The heights are the target's centre, 64 below and 64 above. The blades are turned by π/2
        // toward the facing.
        SetUpTripleShot(d, {ty, ty + 64.0f, ty - 64.0f}, 46.0f, static_cast<float>(d.dir * kPi / 2), 4.0f);
        PlaceCircleAtTargetHeight(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 2: {
        // f is read before any increment, so the first phase-2 call is f 0.
        const int f = w.frame;
        if (f >= 90) {
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        for (int i = 0; i < 3; ++i) {  // a blade flies on through the target at full strength
            MoveFromLaunch(i, f, static_cast<int>(w.work_b[i]), 141, se);
            // The launched flag is set on the blade's own launch call, 0, 10 or 20.
            if (f == static_cast<int>(w.work_b[i])) w.work_d[i] = 1.0f;
            HitOnce(i, &w.work_c[i], d, se);
        }
        // A frame of 255 ends the stage on the next call, through the f >= 90 test.
        w.frame = AllSlotsHidden(3) ? 255 : f + 1;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 0);
        return 1;
    default:
        return StepFrontCircleStages(side);
    }
}

void SkillFx661DrawFront(int side) { FxCircleShotsDraw(side, kFightingCell, {kSheetHikariken, kFightingCell}); }

// ---- 662: three life bursts ----

int SkillFx662Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float ty = d.T().y;
        // Three bursts at one height, 24 px a call, half the scale of the blades, launched on
        // calls 0, 10 and 20.
        SetUpTripleShot(d, {ty, ty, ty}, 24.0f, 0.0f, 2.0f);
        PlaceCircleAtTargetHeight(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 2: {
        // Nothing in this case adds to w.frame. The counter moves only inside StepStoppingShots.
        if (w.frame >= 90) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        for (int i = 0; i < 3; ++i)  // a burst swells while it moves, that is until its hit
            if (w.frame >= static_cast<int>(w.work_b[i]) && w.work_c[i] == 0.0f) w.scale[i] += 0.2f;
        SeOncePerCall se;
        StepStoppingShots(3, 89, false, d, se);
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 0);
        return 1;
    default:
        return StepFrontCircleStages(side);
    }
}

void SkillFx662DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawFightingCircle();
    for (int i = 0; i < 3; ++i) {
        const int a = TruncOpacity(w.alpha[i]);
        if (a <= 0) continue;
        KitSetBlendMode(18, a);
        // The width factor stays at 4 while the height follows the slot's swelling scale. The
        // image is mirrored on side 1.
        KitDrawImagePivotScaledF(w.pos[i].x, w.pos[i].y, 17.5f, 32.0f, 4.0, w.scale[i], 0.0, lifeburst_handle[0], 1,
                                 side == 1 ? 1 : 0);
    }
    EndEffectDraw();
}

void SkillFx662Load() { QueueOwnImage(lifeburst_handle, "lifeburst.png", {0, 0, 0, 0, 0}); }
void SkillFx662Unload() { DeleteOwnImage(lifeburst_handle); }

// ---- 663: the sphere attack, 409's orb with the fighting cells ----

int SkillFx663Update(int side) { return SkillFx409Update(side); }
// One cell number serves all three of the orb's images.
void SkillFx663DrawFront(int) { FxOrbShardsDraw(kFightingCell, kFightingCell, kFightingCell); }

// ---- 664: three spinning shots and a break burst ----
// The burst keeps its tick in work_b[100] and its cell in work_d[100], where 611's layer reads a mark's cell.

namespace {
constexpr int kBurst = 100;
}  // namespace

int SkillFx664Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const float ty = d.T().y;
        SetUpTripleShot(d, {ty, ty, ty}, 46.0f, 0.0f, 4.0f);
        // The burst sits on the target, sized by the target's size.
        w.pos[kBurst] = d.T();
        w.scale[kBurst] = d.st();
        w.angle[kBurst] = w.alpha[kBurst] = w.work_b[kBurst] = w.work_d[kBurst] = 0.0f;
        PlaceCircleAtTargetHeight(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 2: {
        const int f = w.frame;
        if (f >= 90) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // True on the call that launches any of the three shots.
        const bool launching = f == static_cast<int>(w.work_b[0]) || f == static_cast<int>(w.work_b[1]) ||
                               f == static_cast<int>(w.work_b[2]);
        // The last shot's hit flag is read before stepping, to catch the call on which it turns
        // on.
        const bool last_had_hit = w.work_c[2] != 0.0f;
        SeOncePerCall se;
        StepStoppingShots(3, 92, false, d, se);
        for (int i = 0; i < 3; ++i)
            if (w.work_d[i] != 0.0f) w.angle[i] = static_cast<float>(w.angle[i] + kPi / 18 * d.dir);
        // The last shot's first hit starts the burst.
        if (!last_had_hit && w.work_c[2] != 0.0f) {
            if (!launching) PlaySe(62);  // one of the launch and the burst sound in a call
            w.alpha[kBurst] = 255.0f;
        }
        if (w.alpha[kBurst] > 0.0f) {
            // The burst, not the faded shots, ends the stage: it shows cells 1-5 for four calls each.
            w.frame = f + 1;
            // The cell tick reports true when the cells run out. The burst then hides and the
            // stage ends on the next call.
            if (StepCellTick(&w.work_b[kBurst], &w.work_d[kBurst], 4, 6, false)) {
                w.alpha[kBurst] = 0.0f;
                w.frame = 255;
            }
        }
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 0);
        return 1;
    default:
        return StepFrontCircleStages(side);
    }
}

void SkillFx664DrawFront(int side) {
    // The arguments pass the circle and shot cells, then breakshot_cells with its count of 6 for
    // the burst.
    FxBeamsAndMarkDraw(side, {kSheetMgc6, kFightingCell}, {kSheetUzudan, kFightingCell}, {0, 0, breakshot_cells, 6});
}

void SkillFx664Load() { QueueOwnImage(breakshot_cells, "breakshot.png", {6, 6, 1, 64, 64}); }
void SkillFx664Unload() { DeleteOwnImage(breakshot_cells); }

// ---- 665: a sparkle, a darkened screen and two beams ----

namespace {
// Slots 100 and 101 are the beam starts; 102 and 103 are their heads.
constexpr int kBeamStart = 100, kBeamHead = 102;
}  // namespace

int SkillFx665Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U(), t = d.T();
        // The sparkle sits up and forward of the user by 16 px times its size.
        SetUpSparkle({u.x + 16.0f * s * d.dir, u.y - 16.0f * s});
        for (int k = 0; k < 2; ++k) {
            // Beam k = 0 sits 8 target-sizes above the target's centre and k = 1 the same distance
            // below. Both start 24 s + 64 px ahead of the user.
            const Vec2 at{u.x + (24.0f * s + 64.0f) * d.dir, t.y + d.st() * (16.0f * static_cast<float>(k) - 8.0f)};
            w.pos[kBeamStart + k] = at;
            w.scale[kBeamStart + k] = w.work_b[kBeamStart + k] = w.work_c[kBeamStart + k] = 0.0f;
            w.pos[kBeamHead + k] = at;
            w.vel[kBeamHead + k] = {64.0f * d.dir, 0.0f};
            w.alpha[kBeamHead + k] = w.scale[kBeamHead + k] = w.work_b[kBeamHead + k] = 0.0f;
        }
        // In front of the user at the target's height; the radius keeps the pool's reset value.
        w.pos[kSlotCircle] = {u.x + 32.0f * s * d.dir, t.y};
        w.work_c[kSlotCircle] = 0.0f;
        d.user->pose = 1;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        // The tint gains 2 a call, so it reaches 64 after 32 calls before the sparkle starts.
        if (w.alpha[kSlotTint] < 64.0f) {
            w.alpha[kSlotTint] += 2.0f;
            return 1;
        }
        w.alpha[kSlotTint] = 64.0f;
        // The sparkle runs until it is back at cell 0 after its peak. Later calls skip it and only
        // open the circle.
        if (w.work_e[0] == 0.0f || w.work_c[0] != 0.0f) {
            if (!StepSparkle()) return 1;
        }
        w.alpha[0] = 0.0f;
        StepCircleOpenBySize(s);
        return 1;
    case 2: {
        const int n = ++w.frame;
        if (n >= 240) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        for (int k = 0; k < 2; ++k) {
            const int start = kBeamStart + k, head = kBeamHead + k;
            StepGlowPulse(start);
            // The width gains 0.1 a call from 0, reaching 2.9 on call 29.
            if (n < 30) {
                w.scale[start] = std::min(w.scale[start] + 0.1f, 3.0f);
                if (n == 1) PlaySe(74);  // once for each beam: the queue keeps both
            } else if (n < 120) {
                if (n == 30) PlaySe(73);
                w.alpha[head] = 255.0f;
                StepSlot(head);
                // Only the first contact sets the head's hit flag and the target's hit pose.
                if (w.work_b[head] == 0.0f && IsNearDoll(*d.target, w.pos[head].x, w.pos[head].y, 0.0)) {
                    w.work_b[head] = 1.0f;  // the beam flies on
                    d.target->pose = 2;
                }
            } else {
                // The width shrinks by 0.1 a call from call 120. A frame of 1024 ends the stage on
                // the next call through the n >= 240 test.
                w.scale[start] -= 0.1f;
                if (w.scale[start] < 0.0f) {
                    w.scale[start] = 0.0f;
                    w.frame = 1024;
                }
            }
        }
        return 1;
    }
    case 3:
        w.work_c[kSlotCircle] += 1.0f;
        FadeToZero(&w.scale[kSlotCircle], 3.0f * s);
        d.user->pose = 0;
        // The tint loses 4 a call, so 64 reaches 0 in 16 calls and then phase 4 ends the effect.
        w.alpha[kSlotTint] -= 4.0f;
        if (w.alpha[kSlotTint] < 0.0f) {
            w.alpha[kSlotTint] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx665DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawFightingCircle();
    for (int k = 0; k < 2; ++k) {
        const int start = kBeamStart + k, head = kBeamHead + k;
        const int end = SkillGrSheetCell(kSheetBeamEnd, 1 + k);
        // The drawn width is the pulse value times the beam's scale, quartered.
        const double width = static_cast<double>(w.work_b[start]) * w.scale[start] * 0.25;
        KitDrawImageRotatedF(w.pos[start].x, w.pos[start].y, width, 0.0, end, 1, 0);
        // Before a head is shown, only the start end is drawn, at whatever blend was set before
        // it.
        if (!(w.alpha[head] > 0.0f)) continue;
        KitSetBlendMode(18, 255);
        KitDrawImageRotatedF(w.pos[start].x, w.pos[start].y, width, 0.0, end, 1, 0);
        KitDrawImageRotatedF(w.pos[head].x, w.pos[head].y, width, 0.0, end, 1, 0);
        // The body's length is the head's x distance from the start divided by 16. It is turned by
        // π/2 so it lies horizontal.
        KitDrawImagePivotScaledF(w.pos[start].x, w.pos[start].y, 32.0f, 16.0f, width,
                                 (w.pos[head].x - w.pos[start].x) * 0.0625, kPi / 2,
                                 SkillGrSheetCell(kSheetBeam, 1 + k), 1, 0);
    }
    // Only sparkle cells 0 to 2 are drawn, picked from work_c[0].
    if (w.work_c[0] <= 2.0f) DrawSlotRotated(0, SkillGrSheetCell(kSheetKiran, static_cast<int>(w.work_c[0])), 17, 0.0f, 0);
    EndEffectDraw();
}

// ---- 666: speed lines, then a wave (also 667's update) ----

namespace {
// The speed lines slot is kept apart from the wave slot 0.
constexpr int kLines = 100;
}  // namespace

int SkillFx666Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float s = d.su();
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        w.pos[0] = {u.x + 32.0f * s * d.dir, d.T().y};
        w.vel[0] = {46.0f * d.dir, 0.0f};
        w.angle[0] = static_cast<float>(d.dir * kPi / 2);
        w.scale[0] = 4.0f;
        w.alpha[0] = w.work_b[0] = w.work_c[0] = w.work_d[0] = w.work_f[0] = w.work_e[0] = 0.0f;
        w.pos[kLines] = u;
        // The lines are sized by the user's size and placed on the user.
        w.scale[kLines] = s;
        w.alpha[kLines] = w.work_b[kLines] = w.work_c[kLines] = 0.0f;
        PlaceCircleAtTargetHeight(d);
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame >= 24) {  // the counter stays at 24 while the circle opens
            StepCircleOpenBySize(s);
            return 1;
        }
        // The sound plays and the lines show only on the first call.
        if (w.frame == 0) {
            PlaySe(107);
            w.alpha[kLines] = 255.0f;
        }
        if (w.alpha[kLines] > 0.0f) {
            StepCellTick(&w.work_b[kLines], &w.work_c[kLines], 4, 6, false);
            // From cell 3 the lines fade by 12 a call. At cell 6 they are hidden outright.
            if (w.work_c[kLines] >= 3.0f) w.alpha[kLines] -= 12.0f;
            if (w.work_c[kLines] >= 6.0f) w.alpha[kLines] = 0.0f;
        }
        // The frame counts to 24. From then on, only the circle opens, by size.
        w.frame += 1;
        return 1;
    case 2: {
        const int f = w.frame;
        if (f >= 90) {
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        w.work_c[kSlotCircle] += 1.0f;
        if (w.work_c[0] == 0.0f) StepSlot(0);
        // The wave launches on the first stage call, with no launch time stored.
        if (f == 0) {
            w.work_d[0] = 1.0f;
            w.alpha[0] = 255.0f;
            se.Play(92);
        }
        StepCellTick(&w.work_f[0], &w.work_e[0], 4, 3, true);
        HitOnce(0, &w.work_c[0], d, se);
        if (w.work_c[0] != 0.0f) FadeToZero(&w.alpha[0], 16.0f);
        // The stage ends on the call after the wave has fully faded.
        w.frame = w.alpha[0] == 0.0f ? 255 : f + 1;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * s, 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void FxSpeedLinesAndFlierDraw(int side, const FxImage& flier, bool cell_loop) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawFightingCircle();
    DrawSlotRotatedFloatTest(kLines, SkillGrSheetCell(kSheetSyuutyuusen, static_cast<int>(w.work_c[kLines])), 18, 0.0f, 0);
    // With cell_loop false, as for 667's fist, the first cell is always drawn.
    DrawSlotRotated(0, FxImageHandle(flier, cell_loop ? static_cast<int>(w.work_e[0]) : 0), 18, w.angle[0],
                    side == 1 ? 1 : 0);
    EndEffectDraw();
}

// 666 draws hadoudan3 from cell 3, stepping through its cells.
void SkillFx666DrawFront(int side) { FxSpeedLinesAndFlierDraw(side, {kSheetHadoudan3, 3}, true); }

namespace {
// 659 and 665 are the only rows with back layers. 662 and 664 are the only rows with load and
// unload functions.
constexpr SkillGrRow kRows[] = {
    {659, SkillFx659Update, SkillFx659DrawBack, SkillFx659DrawFront, nullptr, nullptr},
    {660, SkillFx660Update, nullptr, SkillFx660DrawFront, nullptr, nullptr},
    {661, SkillFx661Update, nullptr, SkillFx661DrawFront, nullptr, nullptr},
    {662, SkillFx662Update, nullptr, SkillFx662DrawFront, SkillFx662Load, SkillFx662Unload},
    {663, SkillFx663Update, nullptr, SkillFx663DrawFront, nullptr, nullptr},
    {664, SkillFx664Update, nullptr, SkillFx664DrawFront, SkillFx664Load, SkillFx664Unload},
    {665, SkillFx665Update, FxScreenTintDrawBack47, SkillFx665DrawFront, nullptr, nullptr},
    {666, SkillFx666Update, nullptr, SkillFx666DrawFront, nullptr, nullptr},
};
}  // namespace

// The span views a static array, so it stays valid after the call.
std::span<const SkillGrRow> FightingEffects659To666() { return kRows; }
