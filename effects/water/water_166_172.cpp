// The water effects 166-172 (see water_166_172.h).
#include "effects/water/water_166_172.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_service_handlers.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "effects/water/water_151_158.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Slot 50 keeps the ring apart from the geyser in slot 0; its work_b takes the target's scale, but
// drawing reads only its position, scale and alpha.
constexpr int kRing = 50;     // 166's ring on the ground
constexpr int kToss = 100;    // 166: vel.y is the target's vertical speed
// 170's rear curtain, clear of slots 0-5 where the six front curtain copies live.
constexpr int kBackRain = 100;

// The geyser's nine image handles, filled by SkillFx166Load and released by SkillFx166Unload.
int kanketsusen[9];
int rain_mae[1];
int rain_oku[1];

// A flat ellipse on the ground: the maru cell stretched over 2h x h/2 about slot `slot`.
void DrawGroundRing(int slot, int cell, float half_width) {
    const SkillGrWork& w = skill_gr_work;
    // Below truncated opacity 1 nothing is drawn, so a fully faded ring costs no draw.
    const int opacity = TruncOpacity(w.alpha[slot]);
    if (opacity < 1) return;
    const float x = w.pos[slot].x, y = w.pos[slot].y, h = half_width;
    KitSetBlendMode(17, opacity);
    // The box is 2h wide and h/2 tall: with 166's h = 48 * scale, at scale 1 the ring spans x ± 48
    // and y ± 12.
    KitDrawImageStretched(static_cast<int>(x - h), static_cast<int>(y - h / 4.0f), static_cast<int>(x + h),
                          static_cast<int>(y + h / 4.0f), SkillGrSheetCell(kSheetMaru, cell), 1);
}

// The alpha-blended image drawn at a slot's truncated position with the given scale, never turned.
void DrawCurtain(int slot, int handle, float scale, int opacity) {
    const SkillGrWork& w = skill_gr_work;
    KitSetBlendMode(17, opacity);
    KitDrawImageRotated(static_cast<int>(w.pos[slot].x), static_cast<int>(w.pos[slot].y), scale, 0.0, handle, 1, 0);
}

// One of 172's bubbles on its spiral about the target: it shows, rises with the target's centre line
// and turns by `step`; the first bubble of a pair keeps its layer flag, the second's is not kept.
void SpiralBubble(int s, const EffectDolls& d, double step, float* layer) {
    SkillGrWork& w = skill_gr_work;
    // 15.9375 is 255/16, so a bubble shows fully 16 calls after it starts; phase 3 hides it with
    // the same step.
    w.alpha[s] = std::min(w.alpha[s] + 15.9375f, 255.0f);
    // The centre takes the target's x anew each call but keeps its own height, which climbs by
    // vel.y (-st from 172's setup), so the spiral rises even if the target stays put.
    w.aux[s].x = d.T().x;
    w.aux[s].y += w.vel[s].y;
    // The ellipse is 32*st by 8*st about that centre, the radii 172 used to place the bubbles,
    // with work_a holding each bubble's angle.
    StepEllipseOrbit(&w.pos[s], w.aux[s], 32.0f * d.st(), 8.0f * d.st(), &w.work_a[s], layer, step);
}

}  // namespace

// ---- 166 ----

int SkillFx166Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        // The geyser stands at y = 369 under the target, hidden until the ring is full; work_b[0]
        // = 30 is the frame the toss begins, work_c and work_d the tick and cell StepCellTick
        // advances.
        w.pos[0] = {t.x, 369.0f};
        w.vel[0] = {0.0f, 0.0f};
        w.scale[0] = 4.0f;
        w.alpha[0] = 0.0f;
        w.work_b[0] = 30.0f;
        w.work_c[0] = w.work_d[0] = 0.0f;
        w.pos[kRing] = {t.x, 490.0f};
        w.scale[kRing] = 0.0f;
        w.alpha[kRing] = 255.0f;
        w.work_b[kRing] = d.st();
        w.vel[kToss] = {0.0f, -32.0f};
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // a ring of water spreads under the target
        if (w.frame++ == 0) d.user->pose = 1;
        // Growing by st/30, the ring reaches the target's scale in 30 calls and is clamped there
        // so phase 3 can shrink it back in 30.
        w.scale[kRing] += d.st() / 30.0f;
        if (w.scale[kRing] >= d.st()) {
            w.scale[kRing] = d.st();
            w.alpha[0] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2: {  // the geyser throws the target up, spinning, until it lands again
        // A landing sets frame to 255 below, so the next call ends the toss here and clears the
        // target's slide and spin; without one the phase stops at frame 180.
        if (w.frame >= 180) {
            w.frame = 0;
            d.target->slide_x = d.target->slide_y = d.target->angle = 0.0f;
            w.phase = 3;
            return 1;
        }
        bool landed = false;
        // Nothing moves before frame 30 (work_b[0]); the sound plays on that first toss call.
        if (w.frame >= static_cast<int>(w.work_b[0])) {
            if (w.frame == 30) PlaySe(98);
            if (StepCellTick(&w.work_c[0], &w.work_d[0], 4, 9, true)) w.alpha[0] = 0.0f;
            d.target->pose = 2;
            // Slide_y gains the speed before gravity is added: from a slide of 0, after n calls it
            // is -32n + n(n-1)/2, which is 0 at n = 65 and first above 0 at n = 66, the landing
            // call.
            d.target->slide_y += w.vel[kToss].y;
            w.vel[kToss].y += 1.0f;
            if (d.target->slide_y > 0.0f) {
                d.target->slide_y = 0.0f;
                landed = true;
            } else {
                // Each airborne call turns the target by pi/18, 10 degrees.
                d.target->angle = static_cast<float>(d.target->angle - kPi / 18);
            }
        }
        w.frame = landed ? 255 : w.frame + 1;
        return 1;
    }
    case 3:
        d.user->pose = 0;
        // The ring shrinks by the step it grew by; hiding it at 0 moves to phase 4, whose next
        // call returns 0 to end the effect.
        w.scale[kRing] -= d.st() / 30.0f;
        if (w.scale[kRing] <= 0.0f) {
            w.alpha[kRing] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx166DrawBack(int) {
    BeginEffectDraw();
    DrawGroundRing(kRing, 5, 48.0f * skill_gr_work.scale[kRing]);
    EndEffectDraw();
}

void SkillFx166DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // Cell 0 is skipped, so the geyser shows only once its cell in work_d[0] has moved past 0.
    const int cell = static_cast<int>(w.work_d[0]);
    if (cell != 0) DrawSlotRotated(0, FxImageHandle(FxImage{0, cell, kanketsusen, 9}), 17, 0.0f, 0);
    EndEffectDraw();
}

void SkillFx166Load() { QueueOwnImage(kanketsusen, "kanketsusen.png", {9, 9, 1, 82, 81}); }
void SkillFx166Unload() { DeleteOwnImage(kanketsusen); }

// ---- 167 ----

int SkillFx167Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 start{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        const Vec2 t = d.T();
        for (int i = 0; i < 3; ++i) {
            w.aux[i] = w.pos[i] = start;
            // The x speed covers the gap to the target in 32 steps; the extra -16 on y lifts the
            // shot into an arc that phase 2's +1 per call bends back down.
            w.vel[i] = {(t.x - start.x) / 32.0f, (t.y - start.y) / 32.0f - 16.0f};
            w.scale[i] = 6.0f;
            w.alpha[i] = 0.0f;
            // Launch frames 0, 16 and 32; work_c is the burst flag, work_d and work_f the burst's
            // tick and cell.
            w.work_b[i] = static_cast<float>(16 * i);
            w.work_c[i] = w.work_d[i] = w.work_f[i] = 0.0f;
        }
        PlaceFrontCircle(d);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2: {  // three lobbed shots burst on the target; a miss bounces on along the ground
        if (w.frame >= 180) {
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        for (int i = 0; i < 3; ++i) {
            if (w.frame >= static_cast<int>(w.work_b[i])) {
                if (w.frame == static_cast<int>(w.work_b[i])) {
                    w.alpha[i] = 255.0f;
                    se.Play(102);
                }
                // A flying shot moves and falls; a burst one stays put and plays four burst cells
                // of four calls each, then is hidden.
                if (w.work_c[i] == 0.0f) {
                    StepSlot(i);
                    w.vel[i].y += 1.0f;
                } else if (StepCellTick(&w.work_d[i], &w.work_f[i], 4, 4, false)) {
                    w.alpha[i] = 0.0f;
                }
            }
            // At the ground line the fall reverses and keeps 80 %: a shot falling at 10 px per
            // call bounces up at 8, which carries a miss on along the ground.
            if (w.pos[i].y > 490.0f) {
                w.pos[i].y = 490.0f;
                w.vel[i].y = -0.8f * w.vel[i].y;
            }
            // The test needs work_c still 0, so each shot bursts once and sets the target's pose
            // once.
            if (IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0) && w.work_c[i] == 0.0f) {
                w.work_c[i] = 1.0f;
                se.Play(12);
                d.target->pose = 2;
            }
        }
        w.frame += 1;
        // With all three hidden, frame jumps to 255 and the next call ends the phase; a miss still
        // at full alpha keeps it going to frame 180.
        if (!(w.alpha[0] > 0.0f || w.alpha[1] > 0.0f || w.alpha[2] > 0.0f)) w.frame = 255;
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 3);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx167DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc5, 2}, false);
    for (int i = 0; i < 3; ++i)
        DrawSlotRotated(i, SkillGrSheetCell(kSheetEkitaiShot, static_cast<int>(w.work_f[i])), 17, 0.0f, 0);
    EndEffectDraw();
}

// ---- 168 ----

int SkillFx168Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        w.pos[0] = {u.x, 490.0f - 8.0f * d.su()};
        w.scale[0] = d.su();
        w.angle[0] = w.alpha[0] = w.work_b[0] = 0.0f;
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.pos[kSlotCircle] = {u.x, 490.0f};
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // a circle opens under the user
        StepCircleOpen(side, 16, 3.0f * d.su(), 36.0f * d.su());
        return 1;
    case 2:  // the barrier flashes up and fades
        w.work_c[kSlotCircle] += 1.0f;
        if (StepFlash()) {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        if (w.frame++ == 0) d.user->pose = 0;
        w.work_c[kSlotCircle] += 1.0f;
        // The circle shrinks by 3*su per call; at 0 the barrier's alpha and work_b are cleared
        // with it and the effect ends.
        w.scale[kSlotCircle] -= 3.0f * d.su();
        if (w.scale[kSlotCircle] <= 0.0f) {
            w.work_b[0] = w.alpha[0] = w.scale[kSlotCircle] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 169 ----

int SkillFx169Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        SetUpFallingRays(d, 0);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2: {  // beams fall around the target and shrink into the ground
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        SeOncePerCall se;
        const float f = static_cast<float>(w.frame);
        for (int i = 0; i < 8; ++i) {
            // work_d[i] is beam i's start frame: the sound plays on that frame only, and the
            // target's pose is set whenever StepRayBy reports the beam full.
            if (w.work_d[i] > f) continue;
            if (w.work_d[i] == f) se.Play(82);
            if (StepRayBy(i, 0.4f, 4.0f) == RayStep::kFull) d.target->pose = 2;
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        // After the beams, 17 calls (frame 0 to 16) pass before the user's pose is reset.
        if (w.frame <= 16) {
            w.frame += 1;
            return 1;
        }
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 170 ----

int SkillFx170Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // All six front copies fall by slot 0's vel.y, 32 px per call; the rear curtain never moves.
    auto pour = [&w] {
        for (int k = 0; k < 6; ++k) w.pos[k].y += w.vel[0].y;
    };
    switch (w.phase) {
    case 0:
        // Copies sit 880 px apart above y = 278, the top one at 278 - 4400; over the 150 pouring
        // calls (30 + 90 + 30) the column falls 4800 px.
        for (int k = 0; k < 6; ++k) w.pos[k] = {480.0f, 278.0f - 880.0f * k};
        w.scale[0] = 4.0f;
        w.vel[0] = {0.0f, 32.0f};
        w.alpha[0] = 0.0f;
        w.pos[kBackRain] = {480.0f, 278.0f};
        w.scale[kBackRain] = 4.0f;
        w.alpha[kBackRain] = 0.0f;
        PlaySe(146);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // the rain comes up in front of and behind the dolls
        pour();
        // Both curtains fade in by 8.5 per call, full in 30 calls; the phase waits for both, and
        // phase 3 fades them out by the same step.
        w.alpha[0] += 8.5f;
        w.alpha[kBackRain] += 8.5f;
        if (w.alpha[0] >= 255.0f && w.alpha[kBackRain] >= 255.0f) {
            w.alpha[0] = w.alpha[kBackRain] = 255.0f;
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.frame += 1;
        pour();
        return 1;
    case 3:
        pour();
        w.alpha[0] -= 8.5f;
        w.alpha[kBackRain] -= 8.5f;
        if (w.alpha[0] <= 0.0f && w.alpha[kBackRain] <= 0.0f) {
            w.alpha[0] = w.alpha[kBackRain] = 0.0f;
            w.phase = 4;
            d.user->pose = 0;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx170DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int opacity = TruncOpacity(w.alpha[kBackRain]);
    if (opacity >= 1) DrawCurtain(kBackRain, rain_oku[0], w.scale[kBackRain], opacity);
    EndEffectDraw();
}

void SkillFx170DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const int opacity = TruncOpacity(w.alpha[0]);
    if (opacity >= 1)
        for (int k = 0; k < 6; ++k) DrawCurtain(k, rain_mae[0], w.scale[0], opacity);
    EndEffectDraw();
}

void SkillFx170Load() {
    QueueOwnImage(rain_mae, "rain_mae.png", {0, 0, 0, 0, 0});
    QueueOwnImage(rain_oku, "rain_oku.png", {0, 0, 0, 0, 0});
}

void SkillFx170Unload() {
    DeleteOwnImage(rain_mae);
    DeleteOwnImage(rain_oku);
}

// ---- 171 ----

int SkillFx171Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 10; ++k) {
            // Ten waves 256 px apart along dir: for dir = 1 they run from x = -544 to 1760.
            w.pos[k] = {480.0f - 1024.0f * d.dir + 256.0f * k * d.dir, 424.0f};
            w.vel[k] = {-8.0f * d.dir, 8.0f};
            w.scale[k] = 4.0f;
            w.alpha[k] = 0.0f;
        }
        PlaySe(144);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // the waves come up
        if (w.frame > 15) {
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
            return 1;
        }
        // Sixteen steps of 12.75 reach exactly the cap of 204; the 17th call finds frame 16 and
        // ends the phase.
        for (int k = 0; k < 12; ++k) w.alpha[k] = std::min(w.alpha[k] + 12.75f, 204.0f);
        w.frame += 1;
        return 1;
    case 2:  // and ebb back towards the user's side
        if (w.frame >= 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        for (int k = 0; k < 10; ++k) StepSlot(k);
        w.frame += 1;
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

void SkillFx171DrawBack(int) {
    BeginEffectDraw();
    DrawFloodWaves();
    EndEffectDraw();
}

// ---- 172 ----

int SkillFx172Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 t = d.T();
        // For side 0 the first bubble of a pair starts at angle pi and its mirror at 0, the
        // reverse for side 1, so they start at opposite ends of the ellipse.
        const float near_user = side == 0 ? static_cast<float>(kPi) : 0.0f;
        const float far_side = side == 0 ? 0.0f : static_cast<float>(kPi);
        for (int i = 0; i < 16; ++i) {
            const int a = i, b = 100 + i;
            w.work_a[a] = near_user;
            w.work_a[b] = far_side;
            // Both start on the 32*st by 8*st ellipse about the target at y = 426, level with each
            // other since the sines of 0 and pi are about 0.
            for (int s : {a, b})
                w.pos[s] = {static_cast<float>(t.x + 32.0f * d.st() * std::cos(static_cast<double>(w.work_a[s]))),
                            static_cast<float>(426.0f + 8.0f * d.st() * std::sin(static_cast<double>(w.work_a[s])))};
            // The orbit centre starts at the first bubble's point; SpiralBubble then swaps its x
            // for the target's each call.
            w.aux[a] = w.aux[b] = w.pos[a];
            for (int s : {a, b}) {
                w.vel[s] = {0.0f, -d.st()};
                w.angle[s] = w.work_b[s] = w.alpha[s] = w.work_c[s] = 0.0f;
                w.scale[s] = 3.0f;
                w.work_e[s] = static_cast<float>(10 * i);
            }
        }
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.pos[kSlotCircle] = {t.x, 490.0f};
        d.target->flash1_colour = static_cast<std::int32_t>(KitPackColor(0, 255, 255));
        d.target->flash1_opacity = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // a circle opens under the target
        StepCircleOpen(side, 16, 4.0f * d.st(), 48.0f * d.st());
        // Testing the phase right after StepCircleOpen plays the sound and sets the target's pose
        // once, on the call the circle finishes opening.
        if (w.phase == 2) {
            PlaySe(98);
            d.target->pose = 2;
        }
        return 1;
    case 2: {  // pairs of bubbles spiral up about the target in mirror image while it is washed cyan
        if (w.frame >= 120) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        d.target->flash1_opacity = std::min(d.target->flash1_opacity + 8.0f, 128.0f);
        const float f = static_cast<float>(w.frame);
        // pi/20 is 9 degrees per call, a full turn in 40 calls; the mirror bubble turns the other
        // way.
        const double step = d.dir * kPi / 20;
        for (int i = 0; i < 16; ++i) {
            if (w.work_e[i] <= f) SpiralBubble(i, d, step, &w.work_b[i]);
            // The mirror bubble's layer flag lands in this local each call, so only the first
            // bubble's flag is kept, in work_b.
            float unkept = 0.0f;
            if (w.work_e[100 + i] <= f) SpiralBubble(100 + i, d, -step, &unkept);
        }
        w.frame += 1;
        return 1;
    }
    case 3:
        // Sixteen calls clear everything: 16 steps of 15.9375 take 255 to 0 and 16 steps of 8 take
        // the wash from 128 to 0.
        if (w.frame >= 16) {
            d.user->pose = 0;
            for (int i = 0; i < 16; ++i) w.alpha[i] = 0.0f;
            w.phase = 4;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // The circle shrinks 4*st per call; the max holds it at 0 once it is gone.
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 4.0f * d.st(), 0.0f);
        d.target->flash1_opacity = std::max(d.target->flash1_opacity - 8.0f, 0.0f);
        for (int i = 0; i < 16; ++i)
            for (int s : {i, 100 + i}) w.alpha[s] = std::max(w.alpha[s] - 15.9375f, 0.0f);
        w.frame += 1;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- registration ----

namespace {
// Each row pairs an effect number with its update, back draw, front draw, load and unload.
constexpr SkillGrRow kRows[] = {
    {166, SkillFx166Update, SkillFx166DrawBack, SkillFx166DrawFront, SkillFx166Load, SkillFx166Unload},
    {167, SkillFx167Update, nullptr, SkillFx167DrawFront, nullptr, nullptr},
    {168, SkillFx168Update, SkillFx156DrawBack, SkillFx168DrawFront, nullptr, nullptr},
    {169, SkillFx169Update, nullptr, SkillFx169DrawFront, nullptr, nullptr},
    {170, SkillFx170Update, SkillFx170DrawBack, SkillFx170DrawFront, SkillFx170Load, SkillFx170Unload},
    {171, SkillFx171Update, SkillFx171DrawBack, nullptr, nullptr, nullptr},
    {172, SkillFx172Update, SkillFx172DrawBack, SkillFx172DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> WaterEffects166To172() { return kRows; }
