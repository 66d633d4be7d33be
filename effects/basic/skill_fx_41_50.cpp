// The support effects of skills 41 and 43-50 (see skill_fx_41_50.h).
#include "effects/basic/skill_fx_41_50.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/basic/skill_fx_34_40.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// Screen y of the floor line. The circles of 41 and 50 sit a few scaled pixels above it, and the
// spotlight cone of 43 ends on it, so every scene here shares one ground whatever the user's y.
constexpr float kGround = 490.0f;

// Handle slot for skill 44's own image. SkillFx44Load queues bansoukou.png into it,
// SkillFx44Unload deletes it, and only FxSpriteListDrawFront44 draws from it.
int bansoukou[1];

// The flash layer over bale cells base .. base + 2.
void DrawFlashLayer(int base) {
    BeginEffectDraw();
    DrawFlash(base);
    EndEffectDraw();
}


// The sprite scales of the user move together: x by -dx, y by +dy (44) or both by +d (50).
void SaveSpriteScales(const BattleDoll& doll, int slot) {
    // The saved values let the last phase of 44 or 50 set the doll's scales back exactly, instead
    // of undoing many float steps that could leave a small drift. The slot is 100 for 44 and 1 for
    // 50.
    skill_gr_work.work_c[slot] = doll.scale_x;
    skill_gr_work.work_d[slot] = doll.scale_y;
}

}  // namespace

// ---- 41, 46 ----

int SkillFx41Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    // Phase 0 only seeds state and does not return, so the switch below runs phase 1 in the same
    // call. The 46 row reuses this whole update, so any change here changes both skills.
    if (w.phase == 0) {
        w.pos[0] = {d.U().x, kGround - 8.0f * su};
        w.scale[0] = su;
        w.angle[0] = w.alpha[0] = w.work_b[0] = 0.0f;
        w.work_c[0] = 15.0f;
        w.pos[kSlotCircle] = {d.U().x, kGround};
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // and the circle's first call at once
    }
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 3.0f * su, 36.0f * su);
        return 1;
    case 2:
        // The circle slot's work_c counts up by one per call through phases 2 and 3. Phase 2 only
        // leaves when StepFlash reports true.
        w.work_c[kSlotCircle] += 1.0f;
        if (StepFlash()) {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        // frame is reset to 0 on entering phase 3, so the pose goes back to 0 once, on the first
        // call of the closing.
        if (w.frame++ == 0) d.user->pose = 0;
        w.work_c[kSlotCircle] += 1.0f;
        // The circle closes by 3*su per call and is clamped to 0, so a circle of 36*su takes 12
        // calls. Phase 4 then makes the update return 0, which only phase 4 does.
        w.scale[kSlotCircle] -= 3.0f * su;
        if (w.scale[kSlotCircle] <= 0.0f) {
            w.work_b[0] = w.alpha[0] = 0.0f;
            w.scale[kSlotCircle] = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// 41 and 46 differ only in these draws: circle cell 3 with flash cells 15..17 here, and circle
// cell 2 with flash cells 6..8 for 46.
void SkillFx41DrawBack(int) { FxCircleAlone(CircleShape::kLying, FxImage{kSheetMgc5, 3}, false); }
void SkillFx41DrawFront(int) { DrawFlashLayer(15); }
void SkillFx46DrawBack(int) { FxCircleAlone(CircleShape::kLying, FxImage{kSheetMgc5, 2}, false); }
void SkillFx46DrawFront(int) { DrawFlashLayer(6); }

// ---- 43 ----

int SkillFx43Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        // The cone's apex hangs 256*su above the user. Only the apex feeds the front quad; the
        // cone's foot is fixed at kGround.
        w.pos[0] = {d.U().x, d.U().y - 256.0f * su};
        w.scale[0] = 0.0f;
        w.alpha[0] = 255.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.pos[kSlotCircle] = {d.U().x + 32.0f * su * d.dir, d.U().y};  // set up, never drawn
        w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // and the darkening's first call at once
    }
    switch (w.phase) {
    case 1:
        if (w.frame++ == 0) d.user->pose = 1;
        // The darkening adds 4 per call up to 64, so it is full on the 16th call. That is also the
        // call on which frame reaches 16 and phase 2 starts.
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        if (w.frame >= 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {  // the cone widens, holds and narrows to nothing
        // frame counts 1, 2, ... here. Calls 1..31 grow the cone by su/30, capped at su and
        // reached by call 30. Calls 32..88 hold it, and from call 89 it shrinks by su/30.
        const int n = ++w.frame;
        if (n < 32) {
            if (n == 1) {
                w.alpha[0] = 255.0f;
                PlaySe(105);
            }
            w.scale[0] = std::min(w.scale[0] + su / 30.0f, su);
        } else if (n >= 89) {
            w.scale[0] -= su / 30.0f;
            if (w.scale[0] < 0.0f) {
                w.scale[0] = 0.0f;
                // Dropping below 0 ends the phase at once by jumping frame to 120. Otherwise the
                // phase ends when frame reaches 120 on its own, about 31 shrinking calls after
                // call 89.
                w.frame = 120;
            }
        }
        if (w.frame < 120) return 1;
        w.phase = 3;
        // Falling through runs the first step of phase 3 in the same call in which phase 2 ends.
        [[fallthrough]];
    }
    case 3:
        // The darkening fades by 4 per call. From 64 it hits 0 on the 16th call, but only the 17th
        // takes it below 0 and ends the effect. The pose is set to 0 on every call of this phase.
        w.alpha[kSlotTint] -= 4.0f;
        d.user->pose = 0;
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

void DrawSpotlightHalf(int cell, float pivot_y) {
    const SkillGrWork& w = skill_gr_work;
    // The pivot x of 28 matches the cone's half width of 28*scale in SkillFx43DrawFront, so the
    // pool stays as wide as the cone's foot as both scale.
    KitDrawImagePivotF(w.pos[0].x, kGround, 28.0f, pivot_y, w.scale[0], 0.0, SkillGrSheetCell(kSheetSpotlight, cell), 1, 0);
}

void DrawSpotlightPool() {
    KitSetBlendMode(18, 255);
    // Both halves use the cone's scale, so nothing is drawn before the cone starts growing or
    // after it has shrunk to 0. The blend mode is set before the test either way.
    if (skill_gr_work.scale[0] > 0.0f) {
        DrawSpotlightHalf(1, 24.0f);
        DrawSpotlightHalf(3, 0.0f);
    }
}

void SkillFx43DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawScreenTint(255, 255, 255, 19, w.alpha[kSlotTint]);
    DrawSpotlightPool();
    EndEffectDraw();
}

void SkillFx43DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    KitSetBlendMode(18, 255);
    if (w.scale[0] > 0.0f) {
        // The cone from the apex to the ground: the top corners meet at the apex.
        const float half = 28.0f * w.scale[0];
        // Passing the apex twice turns the quad into a triangle. Its base runs from x-half to
        // x+half along the ground line.
        KitDrawImageQuadF(w.pos[0].x, w.pos[0].y, w.pos[0].x, w.pos[0].y, w.pos[0].x + half, kGround, w.pos[0].x - half,
                          kGround, SkillGrSheetCell(kSheetSpotlight, 1), 1);
        DrawSpotlightHalf(3, 0.0f);
    }
    EndEffectDraw();
}

// ---- 44 ----

int SkillFx44Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 u = d.U();
        for (int k = 0; k < 3; ++k) {
            // Each offset is 2*(3r-48) for r from KitRandom(32). r=16 puts the plaster on the
            // user, r=0 puts it 96 pixels left or up, and neighbouring values are 6 pixels apart.
            const float x = static_cast<float>(2 * (3 * KitRandom(32) - 48));
            const float y = static_cast<float>(2 * (3 * KitRandom(32) - 48));
            w.pos[k] = {u.x + x, u.y + y};
            // The later drop-off flies outward by a tenth of the offset per call and starts upward
            // at 12 per call. For example, an offset of -60 moves 6 left each call.
            w.vel[k] = {(w.pos[k].x - u.x) * 0.1f, -12.0f};
            // Start frames 0, 10 and 20 make the three plasters land one after another.
            w.work_b[k] = static_cast<float>(10 * k);
            w.angle[k] = static_cast<float>(KitRandom(90) * kPi / 180.0);
            w.scale[k] = 8.0f;
            w.alpha[k] = 0.0f;
        }
        // Slot 100 holds the squash: a total scale change of 0.2 spread over 30 calls, plus the
        // saved sprite scales.
        w.scale[100] = 0.2f;
        w.work_b[100] = 30.0f;
        SaveSpriteScales(*d.user, 100);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:  // the plasters stick on one after another
        if (w.frame < 60) {
            SeOncePerCall se;
            const float f = static_cast<float>(w.frame);
            for (int k = 0; k < 3; ++k) {
                if (w.work_b[k] > f) continue;
                // The stick sound is asked for only on the call a plaster starts, and no two
                // plasters share a start frame.
                if (w.work_b[k] == f) se.Play(71);
                // Each plaster shrinks from 8 to 4 and fades in to 255 over 30 calls (4/0.1333 and
                // 255/8.5). The last one, starting at 20, is done by frame 50, before the 60-frame
                // phase ends.
                w.scale[k] = std::max(w.scale[k] - 0.13333334f, 4.0f);
                w.alpha[k] = std::min(w.alpha[k] + 8.5f, 255.0f);
            }
            w.frame += 1;
            return 1;
        }
        PlaySe(106);
        w.frame = 0;
        w.phase = 2;
        return 1;
    case 2:
    case 3: {  // the doll squashes and springs back while the plasters drop off
        // step is 0.2/30 per call. Phase 2 narrows x and raises y, and phase 3 does the reverse,
        // each for 30 calls. The plasters fall under a gravity of 1 per call through both phases.
        const float step = w.scale[100] / w.work_b[100];
        const float sign = w.phase == 2 ? 1.0f : -1.0f;
        if (w.frame < 30) {
            d.user->scale_x -= sign * step;
            d.user->scale_y += sign * step;
            w.frame += 1;
            for (int k = 0; k < 3; ++k) {
                w.pos[k].x += w.vel[k].x;
                w.pos[k].y += w.vel[k].y;
                w.vel[k].y += 1.0f;
            }
            return 1;
        }
        w.frame = 0;
        if (w.phase == 2) {
            // Both phase ends snap the scales to exact targets: saved ∓0.2 after the squash and
            // the saved values after the spring back. This way float error from the 30 steps never
            // builds up.
            d.user->scale_x = w.work_c[100] - w.scale[100];
            d.user->scale_y = w.work_d[100] + w.scale[100];
            w.phase = 3;
        } else {
            d.user->scale_x = w.work_c[100];
            d.user->scale_y = w.work_d[100];
            d.user->pose = 0;
            w.phase = 4;
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Draws the three plaster slots from bansoukou, the image that skill 44's load fills.
void FxSpriteListDrawFront44(int) { FxSpriteList(3, FxImage{0, 0, bansoukou, 1}, 17); }
void SkillFx44Load() { QueueOwnImage(bansoukou, "bansoukou.png", {0, 0, 0, 0, 0}); }
void SkillFx44Unload() { DeleteOwnImage(bansoukou); }

// ---- 45 ----

int SkillFx45Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    // Slot 10 is kept apart from the ring slots 0 and 1 and holds the hop. Its vel.y is the speed
    // and its work_b the landing count.
    constexpr int kHop = 10;
    switch (w.phase) {
    case 0:
        for (int k = 0; k < 2; ++k) {
            w.pos[k] = d.U();
            w.alpha[k] = w.scale[k] = 0.0f;
            w.work_b[k] = static_cast<float>(10 * k);
        }
        w.vel[kHop].y = -4.0f * su;
        w.work_b[kHop] = 0.0f;
        PlaySe(28);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // two hops
        // With a launch speed of -4*su and gravity of su per call, the doll rises 10*su. It is
        // back on the ground on the 9th call of each hop, whatever su is.
        d.user->slide_y += w.vel[kHop].y;
        w.vel[kHop].y += su;
        if (d.user->slide_y >= 0.0f) {
            d.user->slide_y = 0.0f;
            w.vel[kHop].y = -4.0f * su;
            // The hop sound plays at the take-off in phase 0 and again on the first landing, once
            // per take-off. After the second landing the count is 2 and the rings begin.
            if (w.work_b[kHop] == 0.0f) PlaySe(28);
            w.work_b[kHop] += 1.0f;
        }
        if (w.work_b[kHop] > 1.0f) {
            d.user->pose = 1;
            w.frame = 0;
            w.phase = 2;
        }
        return 1;
    case 2:  // two rings spread from the doll
        if (w.frame < 60) {
            SeOncePerCall se;
            for (int k = 0; k < 2; ++k) {
                // Ring 0 lights at frame 0 and ring 1 at frame 10. A ring only grows while its
                // alpha is above 0, so unlit and burnt-out rings are skipped.
                if (w.work_b[k] == static_cast<float>(w.frame)) {
                    w.alpha[k] = 255.0f;
                    se.Play(71);
                }
                if (!(w.alpha[k] > 0.0f)) continue;
                w.scale[k] += su / 30.0f;
                // A ring grows su/30 per call and, after 15 calls at half of su, fades by 12 per
                // call. It needs 22 fading calls to drop below 0, so ring 1 is gone well before
                // frame 60.
                if (w.scale[k] >= su / 2.0f) w.alpha[k] -= 12.0f;
            }
            w.frame += 1;
            return 1;
        }
        w.frame = 0;
        w.phase = 3;
        return 1;
    case 3:
        // The fade can leave a ring's alpha negative, so both are zeroed here before the effect
        // ends.
        w.alpha[0] = w.alpha[1] = 0.0f;
        d.user->pose = 0;
        w.phase = 4;
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx45DrawFront(int) {
    BeginEffectDraw();
    for (int k = 0; k < 2; ++k) DrawSlotRotatedFloatTest(k, SkillGrSheetCell(kSheetEn, 2), 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- 47 ----

void SetUpSparkle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.pos[0] = at;
    w.scale[0] = 4.0f;
    w.alpha[0] = w.work_b[0] = w.work_c[0] = w.work_e[0] = 0.0f;
    w.work_f[0] = 1.0f;
}

// work_b counts calls, work_c is the sheet cell and work_f its direction. Every 6 calls the cell
// moves one step, and reaching 2 turns it back and sets work_e. Trace: the cell is 1 at call 6, 2
// at call 12, 1 at call 18 and 0 at call 24, where it returns true and hides slot 0.
bool StepSparkle() {
    SkillGrWork& w = skill_gr_work;
    w.work_b[0] += 1.0f;
    if (w.work_b[0] >= 6.0f) {
        w.work_b[0] = 0.0f;
        w.work_c[0] += w.work_f[0];
        if (w.work_c[0] >= 2.0f) {
            w.work_f[0] = -w.work_f[0];
            w.work_e[0] = 1.0f;
        }
        if (w.work_c[0] < 0.0f) w.work_c[0] = 0.0f;
    }
    // work_e keeps the opening cell 0 from ending the sparkle; only a return to 0 after the turn
    // does.
    if (w.work_c[0] != 0.0f || w.work_e[0] != 1.0f) return false;
    w.alpha[0] = 0.0f;
    return true;
}

void DrawSparkle() {
    const SkillGrWork& w = skill_gr_work;
    if (w.work_c[0] <= 2.0f)
        DrawSlotRotated(0, SkillGrSheetCell(kSheetKiran, static_cast<int>(w.work_c[0])), 17, 0.0f, 0);
}

int SkillFx47Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0:
        // The sparkle sits 16*su ahead of the user in its facing direction and 16*su above it.
        SetUpSparkle({d.U().x + 16.0f * su * d.dir, d.U().y - 16.0f * su});
        d.user->flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 255, 255));
        d.user->flash1_opacity = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:  // the doll glows
        if (w.frame++ == 0) d.user->pose = 1;
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 2.0f, 64.0f);
        d.user->flash1_opacity += 4.0f;
        // Opacity rises 4 per call and passes 128 on the 33rd call. It is snapped back to 128, and
        // the sparkle is shown with alpha 255 for StepSparkle's 24 calls.
        if (d.user->flash1_opacity > 128.0f) {
            PlaySe(10);
            w.phase = 2;
            d.user->slide_x = 0.0f;
            w.frame = 0;
            d.user->flash1_opacity = 128.0f;
            w.alpha[0] = 255.0f;
        }
        return 1;
    case 2:
        if (StepSparkle()) {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        if (w.frame++ == 0) {
            w.alpha[0] = 0.0f;
            d.user->pose = 0;
        }
        // Glow and darkening fall together. The flash needs 33 calls to go below 0, while the
        // darkening hits 0 after 32 calls and stays clamped there.
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 2.0f, 0.0f);
        d.user->flash1_opacity -= 4.0f;
        if (d.user->flash1_opacity < 0.0f) {
            d.user->flash1_opacity = 0.0f;
            w.frame = 0;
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

void SkillFx47DrawFront(int) {
    BeginEffectDraw();
    DrawSparkle();
    EndEffectDraw();
}

// ---- 48 ----

int SkillFx48Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0:
        // work_b[0] is the step that StepDollShake adds to slide_x and turns. Starting it at +su
        // makes the first shake move one size toward +x per call.
        w.work_b[0] = su;
        d.user->flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 0, 0));
        d.user->flash1_opacity = 0.0f;
        PlaySe(29);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        d.user->pose = 1;
        w.phase = 2;
        return 1;
    case 2:  // shaking while the red rises
        StepDollShake(d.user, &w.work_b[0], su);
        d.user->flash1_opacity += 4.0f;
        if (d.user->flash1_opacity > 128.0f) {
            // The shake can stop anywhere in its range, so slide_x is reset to 0 when the red
            // peaks. The doll then holds still while the red fades.
            d.user->slide_x = 0.0f;
            d.user->flash1_opacity = 128.0f;
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 3:
        d.user->flash1_opacity -= 4.0f;
        if (d.user->flash1_opacity < 0.0f) {
            d.user->flash1_opacity = 0.0f;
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

// ---- 49 ----

int SkillFx49Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        // Phase 0 only spends one call before the sound and the pose of phase 1.
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        PlaySe(14);
        d.user->pose = 1;
        w.phase = 2;
        return 1;
    case 2:
        // Opacity falls 8.5 per call. From 255 it reaches exactly 0 after 30 calls and only goes
        // below 0 on the 31st. Phase 3 rises the same way and snaps to 255.
        d.user->opacity -= 8.5f;
        if (d.user->opacity < 0.0f) {
            d.user->opacity = 0.0f;
            w.phase = 3;
        }
        return 1;
    case 3:
        d.user->opacity += 8.5f;
        if (d.user->opacity > 255.0f) {
            d.user->opacity = 255.0f;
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

// ---- 50 ----

int SkillFx50Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0:
        // The flash slot stands 9.6*su above the ground at scale 1.2*su, larger and higher than
        // 41's 8*su and su.
        w.pos[0] = {d.U().x, kGround - 9.6f * su};
        w.scale[0] = 1.2f * su;
        w.angle[0] = w.alpha[0] = w.work_b[0] = 0.0f;
        // A total growth of 0.2 over 24 calls, with the doll's own scales saved in slot 1 for the
        // exact restore.
        w.scale[1] = 0.2f;
        w.work_b[1] = 24.0f;
        SaveSpriteScales(*d.user, 1);
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
    case 3: {  // the doll swells before the flash and shrinks back after it
        const float step = (w.phase == 1 ? 1.0f : -1.0f) * w.scale[1] / w.work_b[1];
        // frame goes 1..24 here, so 24 steps of 0.2/24 are applied before the snap. The pose is 1
        // while growing and 0 from the first call of shrinking.
        if (w.frame++ == 0) {
            d.user->pose = w.phase == 1 ? 1 : 0;
            if (w.phase == 1) w.alpha[0] = 0.0f;
        }
        d.user->scale_x += step;
        d.user->scale_y += step;
        if (w.frame < 24) return 1;
        // The snap sets the scales to the saved ones plus 0.2 after growing, or plus 0 after
        // shrinking, which clears float error. Phase 1 goes on to the flash (2) and phase 3 to the
        // end (4).
        const float grown = w.phase == 1 ? w.scale[1] : 0.0f;
        d.user->scale_x = w.work_c[1] + grown;
        d.user->scale_y = w.work_d[1] + grown;
        w.frame = 0;
        if (w.phase == 3) w.alpha[0] = 0.0f;
        w.phase = w.phase == 1 ? 2 : 4;
        return 1;
    }
    case 2:
        if (StepFlash()) {
            w.frame = 0;
            w.phase = 3;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx50DrawFront(int) { DrawFlashLayer(12); }

// ---- registration ----

namespace {
// Each row links a skill number to its update and draw functions, and for 44 alone to load and
// unload. 41 and 46 share one update. 48 and 49 draw nothing of their own and act only through the
// user doll's flash, shake, pose and opacity.
constexpr SkillGrRow kRows[] = {
    {41, SkillFx41Update, SkillFx41DrawBack, SkillFx41DrawFront, nullptr, nullptr},
    {43, SkillFx43Update, SkillFx43DrawBack, SkillFx43DrawFront, nullptr, nullptr},
    {44, SkillFx44Update, nullptr, FxSpriteListDrawFront44, SkillFx44Load, SkillFx44Unload},
    {45, SkillFx45Update, nullptr, SkillFx45DrawFront, nullptr, nullptr},
    {46, SkillFx41Update, SkillFx46DrawBack, SkillFx46DrawFront, nullptr, nullptr},
    {47, SkillFx47Update, FxScreenTintDrawBack47, SkillFx47DrawFront, nullptr, nullptr},
    {48, SkillFx48Update, nullptr, nullptr, nullptr, nullptr},
    {49, SkillFx49Update, nullptr, nullptr, nullptr, nullptr},
    {50, SkillFx50Update, nullptr, SkillFx50DrawFront, nullptr, nullptr},
};
}  // namespace

// The span views a table with static storage, so it stays valid for the whole run.
std::span<const SkillGrRow> BasicEffects41To50() { return kRows; }
