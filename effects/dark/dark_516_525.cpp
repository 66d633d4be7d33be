// The dark skills 516-525 (see dark_516_525.h): their updates, own images and layers.
#include "effects/dark/dark_516_525.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/sound.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/dark/dark_501_508.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Cell 9, used both for 523's circle on the Mgc6 sheet and for its bullets on the Tyuudama sheet.
constexpr int kDarkCell = 9;
// The ground line's y. 516's and 517's circles lie on it, 520's balls bounce on it and 521's
// shadows stand on it.
constexpr float kGround = 490.0f;
// It moves by kSlotTint's velocity, so it stays a fixed 1080 px behind the main copy.
constexpr int kFogCopy = 1002;  // 519: the second copy of the fog

// One handle, filled by SkillFx519Load and freed by SkillFx519Unload. 519's back layer draws from
// it, so the load must come before any draw.
int noumu_handle[1] = {0};
// Ten cells from kage.png, filled in SkillFx521Load. Shadows 0-6 use cells 0-4, and shadow 7 uses
// cells 5-9.
int kage_cells[10] = {};

// Zeroing scale and work_c makes the circle start shut. Phase 2 of each circle skill then raises
// work_c by 1 a call.
void PlaceCircle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.pos[kSlotCircle] = at;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
}

// The circle in front of the user at its centre's height.
void PlaceCircleBesideUser(const EffectDolls& d) { PlaceCircle({d.U().x + 32.0f * d.su() * d.dir, d.U().y}); }

// Phase 1 of the circle skills: 16 calls opening the circle by 3 su up to 32 su (the first sets the pose).
void OpenCircle(int side) {
    const EffectDolls d(side);
    StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
}

// Phase 2's counter of the skills that count before they act: n = k + 1; at `limit` the stage is over
// and phase 3 starts in this very call (true).
bool CountToPhase3(int limit) {
    SkillGrWork& w = skill_gr_work;
    // With the pre-increment, limit 180 ends phase 2 on the call that brings frame to 180. A
    // caller that sets frame to 180 to stop early ends it on the next call, since 181 >= 180.
    if (++w.frame < limit) return false;
    w.phase = 3;
    w.frame = 0;
    return true;
}

// A step of 255/32 (about 7.97) reaches 255 from 0 in 32 calls; the clamp stops the last step from
// overshooting.
void FadeTo255(float* alpha) { *alpha = std::min(*alpha + 255.0f / 32.0f, 255.0f); }

}  // namespace

// ---- 516: a flash at the user's feet over a ground circle ----

int SkillFx516Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    // Set-up: the flash in slot 0 sits 8 su above the ground at the user's x at scale su, hidden,
    // with the circle on the ground below it.
    if (w.phase == 0) {
        const float ux = d.U().x;
        w.pos[0] = {ux, kGround - 8.0f * su};
        w.scale[0] = su;
        w.angle[0] = w.alpha[0] = w.work_b[0] = 0.0f;
        PlaceCircle({ux, kGround});
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    if (w.phase == 1) {
        // Opens the circle by 3 su a call, up to 36 su.
        StepCircleOpen(side, 16, 3.0f * su, 36.0f * su);
        return 1;
    }
    // Phases 2 and later share StepFlashThenCircleClose.
    return StepFlashThenCircleClose(side, su);
}

// In phase 2 the circle's counter rises while the flash steps; when StepFlash reports done, phase
// 3 closes the circle at 3 su a call. When the close reports done, work_b[0] goes back to 0. Phase
// 4 returns 0, and any other phase returns 1.
int StepFlashThenCircleClose(int side, float su) {
    SkillGrWork& w = skill_gr_work;
    switch (w.phase) {
    case 2:
        w.work_c[kSlotCircle] += 1.0f;
        if (StepFlash()) {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        if (StepCircleClose(side, 3.0f * su, 1)) w.work_b[0] = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// The lying circle under the user, cell 11 of sheet Mgc5.
void SkillFx516DrawBack(int) { FxCircleAlone(CircleShape::kLying, {kSheetMgc5, 11}, false); }

// The front layer, holding only the flash, inside the effect-draw bracket.
void SkillFx516DrawFront(int) {
    BeginEffectDraw();
    DrawFlash(9);
    EndEffectDraw();
}

// ---- 517: a magic circle under the target ----

int SkillFx517Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();  // the user's size, though the circle lies under the target
    if (w.phase == 0) {
        // Unlike most circle skills, the circle sits on the ground under the target, not beside
        // the user.
        PlaceCircle({d.T().x, kGround});
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 4.0f * su, 48.0f * su);
        return 1;
    case 2:
        // Phase 2 lasts 32 calls. On the 32nd the user's pose returns to 0 and phase 3 starts, and
        // the circle counter does not advance on that call.
        if (++w.frame == 32) {
            d.user->pose = 0;
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // frame is already 1 here on phase 2's first call, so sound 88 plays once.
        if (w.frame == 1) PlaySe(88);
        return 1;
    case 3:
        // Closes the circle by 4 su a call, matching the 4 su opening step.
        StepCircleClose(side, 4.0f * su, 0);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx517DrawBack(int) { FxCircleAlone(CircleShape::kLying, {kSheetMgc6, 2}, false); }

// ---- 518: a black mist swells on the target (also 567) ----

int SkillFx518Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        // The mist starts at the target's centre with scale 0, so it is invisible until work_c
        // grows.
        w.pos[0] = d.T();
        w.scale[0] = w.alpha[0] = w.work_b[0] = w.work_c[0] = 0.0f;
        PlaceCircleBesideUser(d);
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    switch (w.phase) {
    case 1:
        OpenCircle(side);
        return 1;
    case 2: {
        // On the last call this breaks out of the switch to the circle close below, so closing
        // starts in the same call.
        if (CountToPhase3(180)) break;
        const float t = d.st();
        const int n = w.frame;
        w.work_c[kSlotCircle] += 1.0f;
        if (n == 1) PlaySe(74);
        // Cells 0-3 cycle every 8 calls: n = 8..15 gives cell 1, and n = 32 wraps back to 0.
        w.work_b[0] = static_cast<float>((n / 8) % 4);
        // For the first 89 calls the mist fades in and its size work_c grows by t/32 a call,
        // reaching t in 32 calls. After that it fades out over 32 calls, and frame = 180 ends
        // phase 2 on the next call, about n = 122.
        if (n < 90) {
            FadeTo255(&w.alpha[0]);
            w.work_c[0] = std::min(w.work_c[0] + t / 32.0f, t);
        } else {
            w.alpha[0] -= 255.0f / 32.0f;
            if (w.alpha[0] < 0.0f) {
                w.alpha[0] = 0.0f;
                w.frame = 180;
            }
        }
        // The scale pulses between 20/20 and 21/20 of work_c, switching every 4 calls. For
        // example, frames 4-7 give 1.05 times work_c.
        w.scale[0] = w.work_c[0] * static_cast<float>(20 + (w.frame / 4) % 2) / 20.0f;
        return 1;
    }
    case 4:
        return 0;
    default:
        // Only phase 3 falls through to the close; any other unknown phase just returns 1.
        if (w.phase != 3) return 1;
    }
    StepCircleClose(side, 3.0f * d.su(), 3);
    return 1;
}

void SkillFx518DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The blend mode is set at full opacity first, then the mist cell drawn at blend 19.
    KitSetBlendMode(19, 255);
    DrawSlotRotated(0, SkillGrSheetCell(kSheetKurokiri, static_cast<int>(w.work_b[0])), 19, 0.0f, 0);
    EndEffectDraw();
}

// ---- 519: a fog bank drifts across the screen ----

namespace {
// Both copies move by kSlotTint's velocity, so their 1080 px gap never changes while they drift.
void DriftFog() {
    SkillGrWork& w = skill_gr_work;
    for (int slot : {kSlotTint, kFogCopy}) {
        w.pos[slot].x += w.vel[kSlotTint].x;
        w.pos[slot].y += w.vel[kSlotTint].y;
    }
}
}  // namespace

int SkillFx519Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        w.pos[kSlotTint] = {480.0f, 278.0f};
        // The copy starts 1080 px behind the main copy, against the drift. With dir 1 it starts at
        // x = -600, and both move +4 px a call.
        w.pos[kFogCopy] = {480.0f - 1080.0f * d.dir, 278.0f};
        w.vel[kSlotTint] = {4.0f * d.dir, 0.0f};
        w.scale[kSlotTint] = 4.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        // Unlike the circle skills, the set-up call does not also run phase 1.
        return 1;
    case 1:
        // The post-increment means the sound and pose happen only on phase 1's first call.
        if (w.frame++ == 0) {
            PlaySe(155);
            d.user->pose = 1;
        }
        DriftFog();
        w.alpha[kSlotTint] += 255.0f / 32.0f;
        if (w.alpha[kSlotTint] >= 255.0f) {
            w.alpha[kSlotTint] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // Phase 2 drifts for 60 calls. On the 61st it moves to phase 3 without drifting, so that
        // call's drift is skipped.
        if (w.frame == 60) {
            w.phase = 3;
            return 1;
        }
        DriftFog();
        w.frame += 1;
        return 1;
    case 3:
        DriftFog();
        // The fog keeps drifting while it fades by 255/32 a call.
        StepFadeToEnd(&w.alpha[kSlotTint], 255.0f / 32.0f, side);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Draws the fog from noumu_handle, which SkillFx519Load must have queued first.
void SkillFx519DrawBack(int side) { FxBackdropCopies(side, {0, 0, noumu_handle, 1}, 2, 17, true); }

void SkillFx519Load() { QueueOwnImage(noumu_handle, "noumu.png", {}); }
void SkillFx519Unload() { DeleteOwnImage(noumu_handle); }

// ---- 520: three thrown dark balls that bounce ----

int SkillFx520Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const Vec2 t = d.T();
        PlaceCircleBesideUser(d);
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = w.pos[kSlotCircle];
            // 32 steps under a gravity of 1 a call land the ball 16 px above the target's centre.
            w.vel[i] = {(t.x - w.pos[i].x) / 32.0f, (t.y - w.pos[i].y) / 32.0f - 16.0f};
            w.scale[i] = 3.0f;
            w.alpha[i] = 0.0f;
            // The balls launch on frames 1, 17 and 33.
            w.work_b[i] = static_cast<float>(16 * i + 1);
            w.work_c[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    switch (w.phase) {
    case 1:
        OpenCircle(side);
        return 1;
    case 2: {
        if (CountToPhase3(180)) break;
        const float n = static_cast<float>(w.frame);
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        bool in_view = false;
        for (int i = 0; i < 3; ++i) {
            // A ball waits at the circle until frame reaches its launch frame. On that exact frame
            // it becomes visible, and sound 71 plays at most once per call through se.
            if (n >= w.work_b[i]) {
                if (n == w.work_b[i]) {
                    w.alpha[i] = 255.0f;
                    se.Play(71);
                }
                StepSlot(i);
                // Gravity is added after the move, which is what the launch-velocity formula above
                // assumes.
                w.vel[i].y += 1.0f;
            }
            if (w.pos[i].y > kGround) {  // a bounce on the ground line
                w.pos[i].y = kGround;
                // Each bounce keeps 0.8 of the speed and reverses it; for example, vy 10 becomes
                // -8.
                w.vel[i].y = -0.8f * w.vel[i].y;
            }
            if (HitOnce(i, &w.work_c[i], d, se)) w.alpha[i] = 0.0f;  // the hidden ball flies and bounces on
            // One ball with its trailing point on screen keeps phase 2 going. When none has, frame
            // = 180 ends it on the next call.
            in_view = in_view || !IsTrailingPointOffScreen(i, 4);
        }
        if (!in_view) w.frame = 180;
        return 1;
    }
    case 4:
        return 0;
    default:
        if (w.phase != 3) return 1;
    }
    StepCircleClose(side, 3.0f * d.su(), 3);
    return 1;
}

void SkillFx520DrawFront(int side) {
    // The dark circle under a row of three balls, cell 5 of Tyuudama at blend 19.
    FxDarkCircleUnderRow(side, {kSheetMgc5, 5},
                         {{kSheetTyuudama, 5}, 3, FxTest::kAlpha, FxGate::kNone, false, false, 19, FxCellOffset::kNone});
}

// ---- 521: shadows crawl from the user to the target ----

int SkillFx521Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        const float ux = d.U().x;
        const float step = (d.T().x - ux) / 8.0f;  // negative when the target stands to the left
        for (int i = 0; i < 8; ++i) {
            // The shadows sit at 1/8 steps from the user, and shadow 7 lands exactly on the
            // target's x. For ux 100 and tx 500 the step is 50, giving x = 150, 200, ..., 500.
            w.pos[i] = {ux + static_cast<float>(i + 1) * step, kGround};
            w.scale[i] = 4.0f;
            w.alpha[i] = w.work_d[i] = w.work_c[i] = 0.0f;
            // Start frames are 1, 5, ..., 29, so each shadow rises 4 calls after the one before
            // it.
            w.work_b[i] = static_cast<float>(1 + 4 * i);
        }
        // The target's flash colour is black, so raising flash1_opacity darkens it.
        d.target->flash1_colour = static_cast<std::int32_t>(KitPackColor(0, 0, 0));
        PlaceCircleBesideUser(d);
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    switch (w.phase) {
    case 1:
        OpenCircle(side);
        return 1;
    case 2: {
        if (CountToPhase3(180)) break;
        const int n = w.frame;
        if (n == 1) PlaySe(47);
        for (int i = 0; i < 8; ++i) {
            const int b = static_cast<int>(w.work_b[i]);
            const int slow = i == 7 ? 8 : 4;  // the shadow under the target turns its cells half as fast
            if (n <= b) continue;
            // For 15 calls alpha rises by 24, clamped at 255, which it reaches after 11 calls.
            // work_d counts calls, and the cell advances every `slow` calls through 0-4.
            if (n < b + 16) {  // rising
                w.alpha[i] = std::min(w.alpha[i] + 24.0f, 255.0f);
                w.work_d[i] += 1.0f;
                w.work_c[i] = static_cast<float>((static_cast<int>(w.work_d[i]) / slow) % 5);
                continue;
            }
            // While holding, shadow 7 poses the target and darkens it by 8 a call, up to 128 (16
            // calls).
            if (w.alpha[i] == 255.0f) {  // holding
                w.work_d[i] += 1.0f;
                w.work_c[i] = static_cast<float>((static_cast<int>(w.work_d[i]) / slow) % 5);
                if (i == 7) {
                    d.target->pose = 2;
                    d.target->flash1_opacity = std::min(d.target->flash1_opacity + 8.0f, 128.0f);
                }
                // After 16 counts, the first wrap back to cell 0 ends the hold: work_d 20 for slow
                // 4, or 40 for slow 8. Setting alpha to 254 lets the fading branch below start in
                // this same call.
                if (w.work_d[i] > 16.0f && w.work_c[i] == 0.0f) w.alpha[i] = 254.0f;
            }
            if (w.alpha[i] < 255.0f) {  // fading
                // Fades by 16 a call, so 254 reaches 0 in 16 calls.
                w.alpha[i] = std::max(w.alpha[i] - 16.0f, 0.0f);
                if (i == 7) {
                    d.target->flash1_opacity -= 8.0f;
                    // Only shadow 7 ends phase 2: once the target's darkening drains below 0,
                    // frame = 180 stops the count on the next call.
                    if (d.target->flash1_opacity < 0.0f) {
                        d.target->flash1_opacity = 0.0f;
                        w.frame = 180;
                    }
                }
            }
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        if (w.phase != 3) return 1;
    }
    // The darkening is cleared on every closing call, in case phase 2 ended by reaching 180 before
    // the fade drained it.
    d.target->flash1_opacity = 0.0f;
    StepCircleClose(side, 3.0f * d.su(), 8);
    return 1;
}

void SkillFx521DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    KitSetBlendMode(19, 255);
    for (int i = 0; i < 8; ++i) {
        // The negated test skips invisible shadows without drawing them.
        if (!(w.alpha[i] > 0.0f)) continue;
        KitSetBlendMode(19, TruncOpacity(w.alpha[i]));
        // Shadow 7 is offset into cells 5-9. A cell outside 0-9 draws with handle 0.
        const int cell = static_cast<int>(w.work_c[i]) + (i == 7 ? 5 : 0);
        KitDrawImagePivotF(w.pos[i].x, w.pos[i].y, 16.0f, 43.0f, w.scale[i], 0.0,
                           cell >= 0 && cell < 10 ? kage_cells[cell] : 0, 1, side == 1 ? 1 : 0);
    }
    EndEffectDraw();
}

void SkillFx521Load() { QueueOwnImage(kage_cells, "kage.png", {10, 5, 2, 32, 48}); }
void SkillFx521Unload() { DeleteOwnImage(kage_cells); }

// ---- 522: four moons with a quickening spin ----

int SkillFx522Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        // The same spot PlaceCircleBesideUser would use, but this skill has no circle.
        const Vec2 from{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        const float h = AimFrom(from, d.T());
        for (int i = 0; i < 4; ++i) {
            const int r = KitRandom(5);  // moon 0 draws one too, and keeps the aim
            w.pos[i] = from;
            // Moon 0 flies straight at the target. The others spread by r pi/32 from h - pi/16, so
            // r = 2 keeps the aim.
            w.work_a[i] = i == 0 ? h : static_cast<float>(h - kPi / 16 + r * kPi / 32);
            // Each moon flies at 14 px a call along its heading, and its sprite is turned a
            // quarter turn from that heading.
            w.vel[i] = VectorFromAngle(w.work_a[i], 14.0f);
            w.angle[i] = static_cast<float>(w.work_a[i] + kPi / 2);
            w.scale[i] = 2.0f;
            w.alpha[i] = 0.0f;
            // The moons launch on frames 1, 9, 17 and 25.
            w.work_b[i] = static_cast<float>(8 * i + 1);
            w.work_c[i] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    switch (w.phase) {
    case 1:
        // Phase 1 is a 16-call wind-up with the user posed from its first call.
        if (w.frame == 0) d.user->pose = 1;
        if (++w.frame == 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int n = ++w.frame;
        // On the 90th call every moon is hidden and the skill ends at once: phase 4, return 0.
        if (n == 90) {
            d.user->pose = 0;
            for (int i = 0; i < 4; ++i) w.alpha[i] = 0.0f;
            w.phase = 4;
            return 0;
        }
        SeOncePerCall se;
        for (int i = 0; i < 4; ++i) {
            // The spin quickens because call n adds n pi/360. At n = 10 a moon turns pi/36 a call,
            // and after n calls it has turned pi n(n+1)/720 in all.
            w.angle[i] += static_cast<float>(n * kPi / 360);
            MoveFromLaunch(i, n, static_cast<int>(w.work_b[i]), 79, se);
            HitOnce(i, &w.work_c[i], d, se);
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 523: two fans of four dark bullets; the target blackens ----

int SkillFx523Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U(), t = d.T();
        const float x = u.x + 32.0f * d.su() * d.dir;
        for (int i = 0; i < 8; ++i) {
            // g picks the fan (0 or 1) and m the bullet within it. Both fans fly the same paths; g
            // only delays fan 1.
            const int g = i / 4, m = i % 4;
            // The four bullets start 20 px apart, from 30 px above the user's centre to 30 px
            // below.
            w.pos[i] = {x, u.y - 30.0f + 20.0f * m};
            // The spread is m pi/30 - pi/20: -pi/20, -pi/60, +pi/60 and +pi/20 for m = 0-3,
            // mirrored by dir.
            const double a = AimFrom(w.pos[i], t) + d.dir * (m * kPi / 30 - kPi / 20);
            w.vel[i] = {static_cast<float>(24.0 * std::cos(a)), static_cast<float>(24.0 * std::sin(a))};
            w.scale[i] = 4.0f;
            w.alpha[i] = 0.0f;
            // Fan 0 launches on frame 0 and fan 1 on frame 10.
            w.work_b[i] = static_cast<float>(10 * g);
            w.work_c[i] = w.work_d[i] = 0.0f;
        }
        PlaceCircle({x, u.y});
        d.target->flash1_colour = static_cast<std::int32_t>(KitPackColor(0, 0, 0));
        d.target->flash1_opacity = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        OpenCircle(side);
        return 1;
    case 2: {
        if (w.frame >= 60) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        SeOncePerCall se;
        const int hits = StepStoppingShots(8, 71, false, d, se);
        // Each hit this call darkens the target by 31, so all 8 hits add 248.
        d.target->flash1_opacity += 31.0f * static_cast<float>(hits);
        return 1;
    }
    case 3:
        // The darkening drains by 16 a call while the circle closes. When the close reports done
        // it is forced to 0, whatever is left.
        d.target->flash1_opacity = std::max(d.target->flash1_opacity - 16.0f, 0.0f);
        if (StepCircleClose(side, 3.0f * d.su(), 8)) d.target->flash1_opacity = 0.0f;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx523DrawFront(int side) {
    FxCircleUnderRow(side, {kSheetMgc6, kDarkCell},
                     {{kSheetTyuudama, kDarkCell}, 8, FxTest::kAlpha, FxGate::kNone, false, false, 18, FxCellOffset::kNone});
}

// ---- 525: darkness swallows the user's half of the screen ----

int SkillFx525Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const bool left = d.dir > 0.0f;  // the user's half: the left on side 0
        // work_b..work_c are the user's half, drawn in front, and work_d..work_f the other half,
        // drawn behind. With dir > 0 the front covers x 0-480 and the back 480-960.
        w.work_b[0] = left ? 0.0f : 480.0f;
        w.work_c[0] = left ? 480.0f : 960.0f;
        w.work_d[0] = left ? 480.0f : 0.0f;
        w.work_f[0] = left ? 960.0f : 480.0f;
        w.alpha[0] = w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        if (w.frame++ == 0) d.user->pose = 1;
        // The white tint fades in over 32 calls; then phase 2 starts.
        w.alpha[kSlotTint] += 255.0f / 32.0f;
        if (w.alpha[kSlotTint] >= 255.0f) {
            w.alpha[kSlotTint] = 255.0f;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:
        // For 90 calls the dark halves deepen, reaching full opacity after 32.
        if (w.frame == 90) {
            w.frame = 0;
            w.phase = 3;
            return 1;
        }
        FadeTo255(&w.alpha[0]);
        w.frame += 1;
        return 1;
    case 3:
        // Both fade by 4.25 a call, so 255 takes 60 calls. Only alpha[0] is clamped; the tint is
        // tested against 0 instead.
        w.alpha[0] = std::max(w.alpha[0] - 4.25f, 0.0f);
        w.alpha[kSlotTint] -= 4.25f;
        if (w.alpha[kSlotTint] <= 0.0f) {
            d.user->pose = 0;
            // Phase 4 is set but this call still returns 1; the next call returns 0.
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

namespace {
// A black rectangle over the columns left .. right of the whole height, blend 17 at alpha[0].
void DrawDarkHalf(float left, float right) {
    // Uses blend 17 at alpha[0]. The same alpha serves both halves, so the front and back deepen
    // together.
    KitSetBlendMode(17, TruncOpacity(skill_gr_work.alpha[0]));
    // TruncOpacity also truncates the column bounds, and the rectangle spans heights 0-720.
    KitDrawRect(TruncOpacity(left), 0, TruncOpacity(right), 720, KitPackColor(0, 0, 0), 1);
}
}  // namespace

void SkillFx525DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    // The white tint goes down first, then the other half's dark rectangle over it, all behind the
    // dolls.
    DrawScreenTint(255, 255, 255, 19, w.alpha[kSlotTint]);
    DrawDarkHalf(w.work_d[0], w.work_f[0]);
    EndEffectDraw();
}

void SkillFx525DrawFront(int) {
    BeginEffectDraw();
    // Only the user's half is drawn in front.
    DrawDarkHalf(skill_gr_work.work_b[0], skill_gr_work.work_c[0]);
    EndEffectDraw();
}

namespace {
// Each row gives the skill number, update, back draw, front draw, load and unload, with nullptr
// where a skill has none. 522 and 524 use shared draws, and 524 also uses a shared update.
constexpr SkillGrRow kRows[] = {
    {516, SkillFx516Update, SkillFx516DrawBack, SkillFx516DrawFront, nullptr, nullptr},
    {517, SkillFx517Update, SkillFx517DrawBack, nullptr, nullptr, nullptr},
    {518, SkillFx518Update, nullptr, SkillFx518DrawFront, nullptr, nullptr},
    {519, SkillFx519Update, SkillFx519DrawBack, nullptr, SkillFx519Load, SkillFx519Unload},
    {520, SkillFx520Update, nullptr, SkillFx520DrawFront, nullptr, nullptr},
    {521, SkillFx521Update, nullptr, SkillFx521DrawFront, SkillFx521Load, SkillFx521Unload},
    {522, SkillFx522Update, nullptr, FxSpriteListDrawFront522, nullptr, nullptr},
    {523, SkillFx523Update, nullptr, SkillFx523DrawFront, nullptr, nullptr},
    {524, FxCardVolleyUpdate524, nullptr, FxSpriteListDrawFront524, nullptr, nullptr},
    {525, SkillFx525Update, SkillFx525DrawBack, SkillFx525DrawFront, nullptr, nullptr},
};
}  // namespace

// Returns a view of the static table, so the span stays valid for the whole run.
std::span<const SkillGrRow> DarkEffects516To525() { return kRows; }
