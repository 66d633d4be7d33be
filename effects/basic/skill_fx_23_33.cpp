// The effects of basic skills 23-33 (see skill_fx_23_33.h).
#include "effects/basic/skill_fx_23_33.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/basic/skill_fx_17_22.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/effect_draw.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_javelin.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/fire/fire_patterns.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The ground line's y; a wave starts `height` times the user's size above it.
constexpr float kGround = 490.0f;
// Work slot of skill 24's beam muzzle: its scale grows to 6 and shrinks back, and its x is re-read
// from the user while the beam fires.
constexpr int kMuzzle = 100;

// Four image handles filled by SkillFx26Load and passed to the javelin routine through Javelin26.
int gatotsu[4];

// ---- The ground waves ----

struct WaveParams {
    float height;  // above the ground, per size of the user
    // Pixels a call along the user's facing; the vertical speed is set to 0, so the wave moves
    // level.
    float speed;
    float scale;  // per size of the user
    int sheet, first_cell;
    int launch_se, second_se;  // second_se 0: none
    // The stage-2 call on which the target is hit: 30 for skill 23, 45 for skills 30 and 31.
    int hit_frame;
};

// Phase 0 places the wave in slot 0 and falls straight into phase 1, so the first call already
// counts the user's 16-call wind-up. Phase 2 then runs for up to 59 calls, and on the 60th a break
// leads to the shared ending below. That ending resets the pose, hides slots 0-8 and sets phase 4,
// so this call and every later one return 0.
int WaveUpdate(int side, const WaveParams& p) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    if (w.phase == 0) {
        w.pos[0] = {d.U().x, kGround - p.height * d.su()};
        w.vel[0] = {p.speed * d.dir, 0.0f};
        w.angle[0] = 0.0f;
        w.scale[0] = p.scale * d.su();
        w.alpha[0] = 0.0f;
        w.work_b[0] = 1.0f;
        w.work_c[0] = 0.0f;
        w.frame = 0;
        w.phase = 1;  // and the first call of phase 1 at once
    }
    switch (w.phase) {
    case 1:
        // The user's pose is set only on the first wind-up call.
        if (w.frame == 0) d.user->pose = 1;
        w.frame += 1;
        if (w.frame >= 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int n = w.frame + 1;
        w.frame = n;
        // Breaking out of the switch leads to the shared ending after it rather than returning 1.
        if (n >= 60) break;
        // work_b[0] is 1, so the wave moves from the first travel call on.
        if (static_cast<float>(n) >= w.work_b[0]) {
            w.pos[0].x += w.vel[0].x;
            w.pos[0].y += w.vel[0].y;
            // work_c flips 0, 1, 0, ... with each move; the draw adds it to first_cell, so the
            // wave alternates between two neighbouring cells.
            w.work_c[0] = static_cast<float>((static_cast<int>(w.work_c[0]) + 1) % 2);
            // The wave shows, and the launch sounds play, only on the first move (n equal to
            // work_b[0]).
            if (static_cast<float>(n) == w.work_b[0]) {
                w.alpha[0] = 255.0f;
                PlaySe(p.launch_se);
                if (p.second_se) PlaySe(p.second_se);
            }
        }
        if (n == p.hit_frame) {  // the hit is timed: the wave need not have arrived
            PlaySe(68);
            d.target->pose = 2;
        }
        return 1;
    }
    // Phase 3 gets the same ending as a timed-out phase 2.
    case 3:
        break;
    case 4:
        return 0;
    // Unknown phases keep the effect alive without changing anything.
    default:
        return 1;
    }
    d.user->pose = 0;
    for (int i = 0; i <= 8; ++i) w.alpha[i] = 0.0f;
    w.phase = 4;
    return 0;
}

// Draws only slot 0 and only while it is visible, using cell first_cell + work_c (0 or 1). The
// last argument is 1 for side 1 and 0 otherwise.
void WaveDrawFront(int side, int sheet, int first_cell) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    if (w.alpha[0] > 0.0f)
        DrawSlotRotated(0, SkillGrSheetCell(sheet, first_cell + static_cast<int>(w.work_c[0])), 18, w.angle[0],
                        side == 1 ? 1 : 0);
    EndEffectDraw();
}

// Sets the circle slot at `at`, closed and with its work_c counter at 0, and restarts at phase 1,
// frame 0. Each caller runs it last in its phase 0, so the next call begins the circle's stages.
void PlaceCircle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.pos[kSlotCircle] = at;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
    w.frame = 0;
    w.phase = 1;
}

// Level shots from in front of the user, 10 calls apart.
void SetUpLevelShots(const EffectDolls& d, int shots, const float* heights) {
    SkillGrWork& w = skill_gr_work;
    for (int k = 0; k < shots; ++k) {
        // Each shot starts 32 size-units ahead of the user at its own height and flies 46 px a
        // call along the facing.
        w.pos[k] = {d.U().x + 32.0f * d.su() * d.dir, heights[k]};
        w.vel[k] = {46.0f * d.dir, 0.0f};
        w.angle[k] = static_cast<float>(d.dir * kPi / 2);
        w.scale[k] = 4.0f;
        w.alpha[k] = w.work_c[k] = w.work_d[k] = 0.0f;
        // Start frames 0, 10, 20, ...: with the frame counted after the shots, shot k leaves on
        // stage call 10k + 1.
        w.work_b[k] = static_cast<float>(10 * k);
    }
}

// Skills 25 and 28 differ only in the launch sound: two shots, a 90-call stage, the first launch
// marked in work_d, and a hit sending the second shot on the next call.
constexpr VolleyParams kVolley25{2, 90, 92, false, true, true, true};
constexpr VolleyParams kVolley28{2, 90, 107, false, true, true, true};
// Skill 29 counts the frame first, and its shots vanish on a hit instead of fading.
constexpr VolleyParams kVolley29{3, 90, 71, true, false, false, false};
// Only fade is set for skills 32 and 33. Their last starts (5·31 = 155 and 10·2 = 20) fall inside
// their caps of 180 and 60.
constexpr VolleyParams kVolley32{32, 180, 71, false, false, false, true};
constexpr VolleyParams kVolley33{12, 60, 71, false, false, false, true};

// A stretched pivot draw of a visible slot.
void DrawSlotStretched(int slot, int handle, float cx, float cy, float sx, float sy) {
    const SkillGrWork& w = skill_gr_work;
    const int opacity = TruncOpacity(w.alpha[slot]);
    if (opacity < 1) return;
    KitSetBlendMode(18, opacity);
    // The cell turns about (cx, cy) and is scaled sx by sy, so callers can stretch a shot more
    // along one axis than the other.
    KitDrawImagePivotScaledF(w.pos[slot].x, w.pos[slot].y, cx, cy, sx, sy, w.angle[slot], handle, 1, 0);
}

// Skill 26's javelin settings; the second image is the four gatotsu handles that SkillFx26Load
// fills.
FxJavelinParams Javelin26() {
    return {13, FxImage{kSheetYari, 13}, 18, FxImage{0, 0, gatotsu, 4}, 142, false, true, false};
}

}  // namespace

// ---- The volleys' stages ----

void StepVolleyShots(const EffectDolls& d, const VolleyParams& p) {
    SkillGrWork& w = skill_gr_work;
    int f = w.frame;
    // With count_first the frame is advanced before use, so skill 29's first call sees f = 1 and
    // its starts 1, 10 and 19 fall on calls 1, 10 and 19. Otherwise f is the count before this
    // call, and the frame is advanced at the end.
    if (p.count_first) w.frame = ++f;
    // Reaching the cap hands over to the closing circle without moving any shot on this call.
    if (f >= p.cap) {
        w.phase = 3;
        return;
    }
    // The circle slot's work_c rises by 1 on each call, as it does in every circle stage of these
    // effects.
    w.work_c[kSlotCircle] += 1.0f;
    SeOncePerCall se;
    const float ff = static_cast<float>(f);
    int chained = -1;  // a shot a hit has brought forward: it leaves on the next call
    for (int i = 0; i < p.shots; ++i) {
        if (w.work_b[i] <= ff) {
            // With launched_flag a shot's first call is the first one on which it is due, and that
            // call is then marked in work_d. This flag lets a chained shot launch even though its
            // start becomes 1, which is already past. Without the flag, the first call is the one
            // whose count equals the shot's start.
            const bool first = p.launched_flag ? w.work_d[i] == 0.0f : w.work_b[i] == ff;
            if (first) {
                if (p.launched_flag) w.work_d[i] = 1.0f;
                w.alpha[i] = 255.0f;
                se.Play(p.launch_se);
            }
            // With fade a shot that has hit stops where it hit; without fade it keeps moving but
            // has already been hidden.
            if (w.work_c[i] == 0.0f || !p.fade) {
                w.pos[i].x += w.vel[i].x;
                w.pos[i].y += w.vel[i].y;
            }
        }
        // A shot can hit only once: with fade while its work_c is still 0, without fade while it
        // still shows.
        const bool can_hit = p.fade ? w.work_c[i] == 0.0f : TruncOpacity(w.alpha[i]) >= 1;
        if (can_hit && IsNearDoll(*d.target, w.pos[i].x, w.pos[i].y, 0.0)) {
            w.work_c[i] = 1.0f;
            se.Play(68);
            d.target->pose = 2;
            if (!p.fade) w.alpha[i] = 0.0f;
            // If several shots hit in one call, the last hit's successor is the one chained.
            if (p.chain_next && i + 1 < p.shots) chained = i + 1;
        }
        // A spent shot loses 16 alpha a call, so from 255 it takes 16 calls to reach 0.
        if (p.fade && w.work_c[i] == 1.0f) w.alpha[i] = std::max(w.alpha[i] - 16.0f, 0.0f);
    }
    // This is applied after the loop, so the brought-forward shot cannot also launch within this
    // call.
    if (chained >= 0) w.work_b[chained] = 1.0f;
    if (!p.count_first) w.frame = f + 1;
    bool any = false;
    // Once no shot shows, frame 255 is past every cap used here (60, 90, 180), so the next call
    // moves to phase 3.
    for (int i = 0; i < p.shots; ++i) any = any || w.alpha[i] != 0.0f;
    if (!any) w.frame = 255;
}

int VolleyStages(int side, const VolleyParams& p) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // Phase 0 is not handled here; each skill sets up its own shots and then calls PlaceCircle, so
    // phase 0 only returns 1.
    switch (w.phase) {
    case 1:
        StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
        return 1;
    case 2:
        StepVolleyShots(d, p);
        return 1;
    case 3:
        StepCircleClose(side, 3.0f * d.su(), p.shots);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 23, 30, 31 ----

int SkillFx23Update(int side) { return WaveUpdate(side, {34.0f, 32.0f, 1.0f, kSheetShockWave, 2, 89, 79, 30}); }
// Skill 30, and skill 31 through the table below: a wave lower (17), slower (24 a call) and half
// the size of skill 23's, which is 34 high and moves 32 a call. It hits on travel call 45 and has
// no second sound.
int SkillFx30Update(int side) { return WaveUpdate(side, {17.0f, 24.0f, 0.5f, kSheetShockWave, 4, 89, 0, 45}); }
void SkillFx23DrawFront(int side) { WaveDrawFront(side, kSheetShockWave, 2); }
void SkillFx30DrawFront(int side) { WaveDrawFront(side, kSheetShockWave, 4); }
// Skill 31 moves exactly as skill 30 but draws cells 0 and 1 of the second shock-wave sheet.
void SkillFx31DrawFront(int side) { WaveDrawFront(side, kSheetShockWave2, 0); }

// ---- 24 ----

int SkillFx24Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        // The muzzle point is 32 size-units plus 64 px ahead of the user, at the target's height.
        const Vec2 charge{d.U().x + (32.0f * su + 64.0f) * d.dir, d.T().y};
        SetUpRayBurst(charge);
        SetUpBeamMuzzle(charge, d.dir);
        d.user->flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 255, 255));
        d.user->flash1_opacity = 0.0f;
        // The circle stands 32 size-units ahead of the user, nearer than the muzzle.
        PlaceCircle({d.U().x + 32.0f * su * d.dir, d.T().y});
        w.alpha[kSlotTint] = 0.0f;
        return 1;
    }
    case 1: {  // the user flashes white while the screen darkens
        const int n = w.frame + 1;
        w.frame = n;
        // The circle grows 24 a call and is capped at 256 by call 11; the tint rises 4 a call to
        // 64, reached on call 16.
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 24.0f, 256.0f);
        w.work_c[kSlotCircle] += 1.0f;
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        // The flash rises 8 a call on calls 1-15 (to 120, under the cap), holds through call 31,
        // then falls 8 a call. By call 47 it is back at 0.
        if (n < 16) d.user->flash1_opacity = std::min(d.user->flash1_opacity + 8.0f, 128.0f);
        if (n > 31) d.user->flash1_opacity = std::max(d.user->flash1_opacity - 8.0f, 0.0f);
        // Phase 1 lasts 48 calls. The circle is forced to full size in case it has not yet reached
        // it.
        if (n > 47) {
            w.scale[kSlotCircle] = 256.0f;
            d.user->pose = 1;
            w.phase = 2;
            d.user->flash1_opacity = 0.0f;
            w.frame = 0;
        }
        return 1;
    }
    case 2: {
        const int n = w.frame + 1;
        w.frame = n;
        // Stage 2 runs up to 239 calls: streaks for calls 1-59, the beam for calls 60-159, then
        // the muzzle shrinks.
        if (n <= 239) {
            w.work_c[kSlotCircle] += 1.0f;
            PulseBeamMuzzle();
            if (n < 60) {
                if (n == 1) PlaySe(74);
                StepBeamStreaks(n);
                // At 0.1875 a call, the muzzle reaches its full scale of 6 on call 32.
                w.scale[kMuzzle] = std::min(w.scale[kMuzzle] + 0.1875f, 6.0f);
            } else if (n <= 159) {
                if (n == 60) PlaySe(73);
                // The muzzle and circle x are re-read from the user on each beam call.
                w.pos[kMuzzle].x = d.U().x + (32.0f * su + 64.0f) * d.dir;
                w.pos[kSlotCircle].x = d.U().x + 32.0f * su * d.dir;
                StepBeamHead(d);
            } else {
                w.scale[kMuzzle] -= 0.1875f;
                if (w.scale[kMuzzle] < 0.0f) {
                    w.scale[kMuzzle] = 0.0f;
                    // Frame 1024 is past 239, so the next call leaves for phase 3 at once.
                    w.frame = 1024;
                }
            }
            return 1;
        }
        w.phase = 3;
        w.frame = 0;
        // Falling through lets the call that ends stage 2 already run phase 3's first step, which
        // sets the pose back to 0.
        [[fallthrough]];
    }
    case 3:
        if (w.frame == 0) d.user->pose = 0;
        w.frame += 1;
        w.work_c[kSlotCircle] += 1.0f;
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 24.0f, 0.0f);
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 4.0f, 0.0f);
        // The effect ends only when both the circle and the tint are at 0: the circle takes 11
        // calls from 256, the tint 16 calls from 64.
        if (w.scale[kSlotCircle] == 0.0f && w.alpha[kSlotTint] == 0.0f) {
            d.user->flash1_opacity = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// Draw order is tint, circle, streaks, then beam; each later draw lies over the earlier ones.
void SkillFx24DrawFront(int) {
    BeginEffectDraw();
    DrawScreenTint(255, 255, 255, 19, skill_gr_work.alpha[kSlotTint]);
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 0}, false);
    DrawBeamStreaks();
    DrawBeam(5);
    EndEffectDraw();
}

// ---- 25 ----

int SkillFx25Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        // Two shots fly level at 32 px above and 32 px below the target's height.
        const float heights[2] = {d.T().y - 32.0f, d.T().y + 32.0f};
        SetUpLevelShots(d, 2, heights);
        SetUpAngerMarks(d);
        PlaceCircle({d.U().x + 32.0f * su * d.dir, d.T().y});
        return 1;
    }
    case 1: {  // the user flares up, then the circle opens
        const int n = w.frame + 1;
        w.frame = n;
        if (n == 1) PlaySe(68);
        PulseAngerMarks(n, su);
        // The circle stays closed for 40 calls, then grows 3 size-units a call, capped at 32 on
        // call 51. Setting phase 2 on call 86 skips VolleyStages' own opening, since the circle is
        // already open.
        if (n > 40) {
            w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 3.0f * su, 32.0f * su);
            w.work_c[kSlotCircle] += 1.0f;
        }
        if (n > 85) {
            d.user->pose = 1;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    }
    // Phases 2-4 are run by the shared volley with kVolley25.
    default:
        return VolleyStages(side, kVolley25);
    }
}

void SkillFx25DrawFront(int side) {
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 0}, false);
    DrawAngerMarks(side);
    const int shot = SkillGrSheetCell(kSheetTyuudama, 1);
    for (int k = 0; k < 2; ++k)
        DrawSlotStretched(k, shot, 9.0f, 9.0f, skill_gr_work.scale[k], 4.0f * skill_gr_work.scale[k]);
    EndEffectDraw();
}

// ---- 26 ----

int SkillFx26Update(int side) { return FxJavelinUpdate(side, Javelin26()); }
void SkillFx26DrawFront(int side) { FxJavelinDrawFront(side, Javelin26()); }
// Queues gatotsu.png into the four handles that Javelin26 draws; Unload deletes them.
void SkillFx26Load() { QueueOwnImage(gatotsu, "gatotsu.png", {4, 4, 1, 37, 36}); }
void SkillFx26Unload() { DeleteOwnImage(gatotsu); }

// ---- 27 ----

int SkillFx27Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    // Phase 0 sets the red flash colour and falls into phase 1 on the same call.
    if (w.phase == 0) {
        w.frame = 0;
        w.phase = 1;
        d.user->flash1_colour = static_cast<std::int32_t>(KitPackColor(255, 0, 0));
    }
    switch (w.phase) {
    case 1:  // the user glows red
        w.frame += 1;
        // 16 calls at 8 a call bring the flash exactly to 128.
        d.user->flash1_opacity = std::min(d.user->flash1_opacity + 8.0f, 128.0f);
        if (w.frame >= 16) {
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {  // and lunges
        const int n = w.frame + 1;
        // The lunge lasts 59 calls; on the 60th the frame is left unchanged and execution falls
        // into the fade.
        if (n < 60) {
            w.frame = n;
            if (n == 1) {
                PlaySe(68);
                d.target->pose = 2;
            }
            // slide_x grows 4 size-units on each of calls 1-3 (12 in all), holds until call 16,
            // then shrinks by 1 a call from call 17 and is clamped at 0. That brings it back by
            // call 28.
            if (n <= 3) d.user->slide_x += 4.0f * su;
            if (n >= 17) {
                d.user->slide_x -= su;
                if (d.user->slide_x < 0.0f) d.user->slide_x = 0.0f;
            }
            return 1;
        }
        w.phase = 3;
        [[fallthrough]];
    }
    case 3:
        // From 128 it takes 17 calls to drop below 0, which ends the effect.
        d.user->flash1_opacity -= 8.0f;
        if (d.user->flash1_opacity < 0.0f) {
            d.user->flash1_opacity = 0.0f;
            w.phase = 4;
        }
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

// ---- 28 ----

int SkillFx28Update(int side) {
    // Phase 0 only sets things up; from the next call on, kVolley28 runs the volley.
    if (skill_gr_work.phase != 0) return VolleyStages(side, kVolley28);
    const EffectDolls d(side);
    // Both cutters start from the same point; only their start frames, 0 and 10, separate them.
    const float heights[2] = {d.T().y, d.T().y};
    SetUpLevelShots(d, 2, heights);
    PlaceCircle({d.U().x + 32.0f * d.su() * d.dir, d.T().y});
    return 1;
}

void SkillFx28DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 0}, false);
    const int cutter = SkillGrSheetCell(kSheetCutter, 5);
    // The two cutters are stretched on opposite axes: 4 by 6 and 6 by 4 at scale 4.
    DrawSlotStretched(0, cutter, 25.0f, 25.0f, w.scale[0], 1.5f * w.scale[0]);
    DrawSlotStretched(1, cutter, 25.0f, 25.0f, 1.5f * w.scale[1], w.scale[1]);
    EndEffectDraw();
}

// ---- 29 ----

int SkillFx29Update(int side) {
    SkillGrWork& w = skill_gr_work;
    if (w.phase != 0) return VolleyStages(side, kVolley29);
    const EffectDolls d(side);
    // The shots and the lying circle sit 64 size-units above the user.
    const Vec2 above{d.U().x, d.U().y - 64.0f * d.su()};
    for (int k = 0; k < 3; ++k) {
        w.pos[k] = above;
        w.work_a[k] = AimFrom(above, d.T());
        // Each scale flies at the target at 16 a call, and its drawn angle is the heading plus
        // π/2.
        w.vel[k] = VectorFromAngle(w.work_a[k], 16.0f);
        w.angle[k] = static_cast<float>(w.work_a[k] + kPi / 2);
        w.scale[k] = 4.0f;
        w.alpha[k] = 0.0f;
        w.work_b[k] = static_cast<float>(9 * k + 1);
    }
    PlaceCircle(above);
    return 1;
}

void SkillFx29DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kLying, FxImage{kSheetMgc6, 0}, false);
    for (int k = 0; k < 3; ++k) DrawSlotRotated(k, SkillGrSheetCell(kSheetUroko, 2), 18, w.angle[k], 0);
    EndEffectDraw();
}

// ---- 32 ----

int SkillFx32Update(int side) {
    SkillGrWork& w = skill_gr_work;
    if (w.phase != 0) return VolleyStages(side, kVolley32);
    const EffectDolls d(side);
    const Vec2 from{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
    for (int k = 0; k < 32; ++k) {
        w.pos[k] = from;
        // The spread is (r − 10) quarter-degrees times st(); for example, r = 14 gives 1 degree
        // times st().
        const double spread = (KitRandom(20) - 10) * 0.25 * kPi / 180.0 * d.st();
        w.work_a[k] = static_cast<float>(AimFrom(from, d.T()) + spread);
        w.vel[k] = VectorFromAngle(w.work_a[k], 46.0f);
        w.angle[k] = static_cast<float>(d.dir * kPi / 2);
        w.scale[k] = static_cast<float>(KitRandom(10) + 1);
        w.alpha[k] = 0.0f;
        // Shots leave 5 calls apart, so the last of the 32 is due on call 155 of the 180-call
        // stage.
        w.work_b[k] = static_cast<float>(5 * k);
        // kVolley32 has no launched_flag, so work_d is free to hold each shot's cell + 1, which
        // the draw reads back as a cell.
        w.work_d[k] = static_cast<float>(KitRandom(14) + 1);
        w.work_c[k] = 0.0f;
    }
    PlaceCircle(from);
    return 1;
}

void SkillFx32DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 0}, false);
    for (int k = 0; k < 32; ++k)
        DrawSlotRotated(k, SkillGrSheetCell(kSheetTyuudama, static_cast<int>(w.work_d[k]) - 1), 18, w.angle[k], 0);
    EndEffectDraw();
}

// ---- 33 ----

int SkillFx33Update(int side) {
    SkillGrWork& w = skill_gr_work;
    if (w.phase != 0) return VolleyStages(side, kVolley33);
    const EffectDolls d(side);
    const Vec2 front{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
    // Three groups of four shots, one group every 10 calls.
    for (int g = 0; g < 3; ++g)
        for (int j = 0; j < 4; ++j) {
            const int s = 4 * g + j;
            // Within a group the shots stand 20 px apart: at −30, −10, 10 and 30 px from the front
            // point's y.
            w.pos[s] = {front.x, front.y - 30.0f + 20.0f * j};
            w.work_d[s] = AimFrom(w.pos[s], d.T());
            // The fan offsets are −π/20 + jπ/30 times dir, which gives −9, −3, 3 and 9 degrees.
            // Here work_d holds the aim heading, since kVolley33 does not use launched_flag.
            w.work_f[s] = static_cast<float>(w.work_d[s] + (-kPi / 20 + j * kPi / 30) * d.dir);
            w.vel[s] = {46.0f * std::cos(w.work_f[s]), 46.0f * std::sin(w.work_f[s])};
            w.angle[s] = static_cast<float>(d.dir * kPi / 2);
            w.scale[s] = 4.0f;
            w.alpha[s] = w.work_c[s] = 0.0f;
            w.work_b[s] = static_cast<float>(10 * g);
        }
    PlaceCircle(front);
    return 1;
}

void SkillFx33DrawFront(int) {
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kStanding, FxImage{kSheetMgc6, 5}, false);
    // Every shot is drawn with the same tyuudama cell at angle 0.
    for (int s = 0; s < 12; ++s) DrawSlotRotated(s, SkillGrSheetCell(kSheetTyuudama, 5), 18, 0.0f, 0);
    EndEffectDraw();
}

// ---- registration ----

namespace {
// Skill 31 shares skill 30's update and differs only in its front draw; skill 27 has no draw of
// its own.
constexpr SkillGrRow kRows[] = {
    {23, SkillFx23Update, nullptr, SkillFx23DrawFront, nullptr, nullptr},
    {24, SkillFx24Update, nullptr, SkillFx24DrawFront, nullptr, nullptr},
    {25, SkillFx25Update, nullptr, SkillFx25DrawFront, nullptr, nullptr},
    {26, SkillFx26Update, nullptr, SkillFx26DrawFront, SkillFx26Load, SkillFx26Unload},
    {27, SkillFx27Update, nullptr, nullptr, nullptr, nullptr},
    {28, SkillFx28Update, nullptr, SkillFx28DrawFront, nullptr, nullptr},
    {29, SkillFx29Update, nullptr, SkillFx29DrawFront, nullptr, nullptr},
    {30, SkillFx30Update, nullptr, SkillFx30DrawFront, nullptr, nullptr},
    {31, SkillFx30Update, nullptr, SkillFx31DrawFront, nullptr, nullptr},
    {32, SkillFx32Update, nullptr, SkillFx32DrawFront, nullptr, nullptr},
    {33, SkillFx33Update, nullptr, SkillFx33DrawFront, nullptr, nullptr},
};
}  // namespace

std::span<const SkillGrRow> BasicEffects23To33() { return kRows; }
