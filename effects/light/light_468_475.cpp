// The light skills 468-475 (see light_468_475.h): their updates, own images and layers.
#include "effects/light/light_468_475.h"

#include <algorithm>
#include <cmath>

#include "app/sound.h"
#include "effects/basic/skill_fx_17_22.h"
#include "effects/core/effect_dolls.h"
#include "effects/core/fx_card_volley.h"
#include "effects/core/fx_circle_draws.h"
#include "effects/core/fx_placing.h"
#include "effects/core/fx_screen_tint.h"
#include "effects/core/fx_sprite_draws.h"
#include "effects/core/fx_sprite_list.h"
#include "effects/core/fx_steps.h"
#include "effects/core/skill_gr.h"
#include "effects/core/skill_gr_sheets.h"
#include "effects/dark/dark_501_508.h"
#include "effects/fire/fire_patterns.h"
#include "effects/light/light_451_457.h"
#include "kit/gfx.h"
#include "kit/system.h"

namespace {

// The cell these light skills take from each shared sheet they use: mgc6, tyuudama, hosi, the beam
// end, the laser and oodama.
constexpr int kLightCell = 8;
// 469 keeps its first layer in kSlotTint and its second in this slot. Both are placed, faded and
// drawn through the same two-entry loop.
constexpr int kAurora2 = 1002;  // 469: the second aurora layer

// One handle for each of the three senkoudan.png cells. 468's layer indexes this array with the
// bomb's cell counter work_c[100].
int senkoudan_cells[3] = {};
// The handles of 469's first and second aurora images. Each is loaded as a single image.
int kyokukou1_handle[1] = {0};
int kyokukou2_handle[1] = {0};

// Puts the magic circle at `at` with radius 0 and its cell counter at 0, so it opens from nothing.
// 468, 470, 472 and 473 call this during set-up.
void PlaceCircle(Vec2 at) {
    SkillGrWork& w = skill_gr_work;
    w.pos[kSlotCircle] = at;
    w.scale[kSlotCircle] = w.work_c[kSlotCircle] = 0.0f;
}

// Phase 1 of 468, 470, 472 and 473 does nothing else and has no exit of its own here, so
// StepCircleOpen is what moves the phase on. Its arguments match 471's hand-written opening, which
// grows the radius by 3 * su a call up to 32 * su.
void OpenCircle(int side) {
    const EffectDolls d(side);
    StepCircleOpen(side, 16, 3.0f * d.su(), 32.0f * d.su());
}

// The upright light circle under 468, 471 and 473.
void StandingLightCircle() { DrawCircleStep(CircleShape::kStanding, {kSheetMgc6, kLightCell}, false); }

}  // namespace

void FxStarVolleyDraw(int side, int circle_cell, const FxImage& star, int slots) {
    FxCircleUnderRow(side, {kSheetMgc6, circle_cell},
                     {star, slots, FxTest::kAlpha, FxGate::kNone, true, false, 18, FxCellOffset::kNone});
}

// ---- 468: a flash bomb ----

int SkillFx468Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        // The launch point is 32 * su in front of the user, on the user's height.
        const Vec2 p{d.U().x + 32.0f * su * d.dir, d.U().y};
        const Vec2 t = d.T();
        w.pos[100] = p;
        w.aux[100] = {t.x - 16.0f * d.st() * d.dir, t.y};  // just in front of the target
        // The straight distance to the landing point. Dividing it by 60 gives a speed that covers
        // the distance in the 60 flight calls, phase 2 frames 0-59.
        w.work_f[100] = std::hypot(w.aux[100].x - p.x, w.aux[100].y - p.y);
        w.vel[100] = VectorFromAngle(AimFrom(p, w.aux[100]), w.work_f[100] / 60.0f);
        w.alpha[100] = 0.0f;
        w.scale[100] = 4.0f;
        // The starting angle of the arch that StepWaveArc advances in work_a.
        w.work_a[100] = static_cast<float>(-kPi / 2);
        // work_b and work_c are the tick and cell counters of the flare. work_d is set to 1 at the
        // white-out.
        w.work_b[100] = w.work_c[100] = w.work_d[100] = 0.0f;
        PlaceCircle(p);
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        OpenCircle(side);
        return 1;
    case 2: {
        // k is the count of calls made so far in phase 2; the frame is post-incremented.
        const int k = w.frame++;
        // The circle's cell counter runs only for the 86 calls of flight and flare. It holds
        // during the white-out.
        if (k <= 85) w.work_c[kSlotCircle] += 1.0f;
        if (k <= 59) {  // the bomb flies an arch
            if (k == 0) {
                w.alpha[100] = 255.0f;
                PlaySe(92);
            }
            StepWaveArc(&w.pos[100], w.vel[100], &w.work_a[100]);
        } else if (k <= 85) {  // it flares through cell 1 and is gone at cell 2
            // The tick stops being called once cell 2 is reached, so the cell stays at 2 and the
            // alpha stays at 0.
            if (w.work_c[100] < 2.0f) StepCellTick(&w.work_b[100], &w.work_c[100], 4, 3, false);
            if (w.work_c[100] >= 2.0f) w.alpha[100] = 0.0f;
        } else {  // the white-out
            if (k == 86) {
                PlaySe(100);
                w.work_d[100] = 1.0f;
            }
            // 255 / 16 is 15.9375 a call, so 16 calls reach 255 exactly. Phase 3 starts on the
            // call that reaches it.
            w.alpha[kSlotTint] += 255.0f / 16.0f;
            if (w.alpha[kSlotTint] >= 255.0f) {
                w.alpha[kSlotTint] = 255.0f;
                w.phase = 3;
                w.frame = 0;
            }
        }
        return 1;
    }
    case 3:
        w.work_c[kSlotCircle] += 1.0f;
        // The circle shrinks by 3 * su a call and is held at 0. The skill may end while it is
        // still shrinking, because only the tint decides the end.
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 3.0f * su, 0.0f);
        // The tint comes back from full white in the same 16 steps it went up.
        w.alpha[kSlotTint] -= 255.0f / 16.0f;
        d.user->pose = 0;
        if (w.alpha[kSlotTint] <= 0.0f) {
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

void SkillFx468DrawFront(int side) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    StandingLightCircle();
    // The bomb's cell comes from the flare counter. It is 0 during flight and ends at 2, the cell
    // where the alpha is already 0.
    const int cell = static_cast<int>(w.work_c[100]);
    // A cell outside 0-2 passes handle 0 rather than reading past the array. The bomb is mirrored
    // on side 1.
    DrawSlotRotated(100, cell >= 0 && cell < 3 ? senkoudan_cells[cell] : 0, 18, 0.0f, side == 1 ? 1 : 0);
    DrawScreenTint(255, 255, 255, 18, w.alpha[kSlotTint]);  // over the dolls and everything else
    EndEffectDraw();
}

void SkillFx468Load() { QueueOwnImage(senkoudan_cells, "senkoudan.png", {3, 3, 1, 20, 20}); }
void SkillFx468Unload() { DeleteOwnImage(senkoudan_cells); }

// ---- 469: an aurora hangs from the top of the screen ----

int SkillFx469Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // Raises the first layer by 128 / 60 a call, so it reaches its cap of 128 after about 60
    // calls. Phase 3 lowers it by the same step.
    constexpr float kFirstStep = 128.0f / 60.0f;
    switch (w.phase) {
    case 0:
        // Both layers start fully transparent at x 480, y 0 with scale 4. The draw's pivot of
        // (135, 0) hangs each image from that point.
        for (int slot : {kSlotTint, kAurora2}) {
            w.pos[slot] = {480.0f, 0.0f};
            w.scale[slot] = 4.0f;
            w.alpha[slot] = 0.0f;
        }
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // The sound and the user's pose are set only on the first call of phase 1.
        if (w.frame++ == 0) {
            PlaySe(153);
            d.user->pose = 1;
        }
        w.alpha[kSlotTint] += kFirstStep;
        if (w.alpha[kSlotTint] >= 128.0f) {
            w.alpha[kSlotTint] = 128.0f;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2:
        // Phase 2 takes 121 calls. The 120 calls before frame 120 raise the second layer by 255 /
        // 60, so it is full after 60 calls and holds there.
        if (w.frame++ == 120) {
            w.phase = 3;
            return 1;
        }
        w.alpha[kAurora2] = std::min(w.alpha[kAurora2] + 255.0f / 60.0f, 255.0f);
        return 1;
    case 3:
        // Both layers fall by their own step. Each is at or below 0 after about 60 calls. Both are
        // zeroed together only once the second one is there too.
        w.alpha[kSlotTint] -= kFirstStep;
        w.alpha[kAurora2] -= 255.0f / 60.0f;
        if (w.alpha[kSlotTint] <= 0.0f && w.alpha[kAurora2] <= 0.0f) {
            w.alpha[kSlotTint] = w.alpha[kAurora2] = 0.0f;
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

void SkillFx469DrawBack(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    const struct {
        int slot, blend, handle;
    } layers[2] = {{kSlotTint, 17, kyokukou1_handle[0]}, {kAurora2, 18, kyokukou2_handle[0]}};
    for (const auto& layer : layers) {
        const int a = TruncOpacity(w.alpha[layer.slot]);
        // Layers at opacity 0 or below are skipped. During phase 1 only the first layer shows.
        if (a <= 0) continue;
        KitSetBlendMode(layer.blend, a);
        KitDrawImagePivotF(w.pos[layer.slot].x, w.pos[layer.slot].y, 135.0f, 0.0f, w.scale[layer.slot], 0.0, layer.handle, 1, 0);
    }
    EndEffectDraw();
}

void SkillFx469Load() {
    QueueOwnImage(kyokukou1_handle, "kyokukou1.png", {});
    QueueOwnImage(kyokukou2_handle, "kyokukou2.png", {});
}
void SkillFx469Unload() {
    DeleteOwnImage(kyokukou1_handle);
    DeleteOwnImage(kyokukou2_handle);
}

// ---- 470: three orbs from a halo above the user ----

int SkillFx470Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    // Set-up falls through to the switch, so the same call also does the first step of phase 1.
    if (w.phase == 0) {
        // The halo sits 64 * su above the user. All three orbs start on it.
        const Vec2 halo{d.U().x, d.U().y - 64.0f * d.su()};
        for (int i = 0; i < 3; ++i) {
            w.pos[i] = halo;
            // Each orb gets the same heading to the target and a speed of 16 px a call. The sprite
            // is turned a quarter turn past the heading.
            w.work_a[i] = AimFrom(halo, d.T());
            w.vel[i] = VectorFromAngle(w.work_a[i], 16.0f);
            w.angle[i] = static_cast<float>(w.work_a[i] + kPi / 2);
            w.scale[i] = 6.0f;
            w.alpha[i] = 0.0f;
            // work_b gets 1, 10 and 19, one past each orb's launch call of 9 * i passed to
            // MoveFromLaunch below.
            w.work_b[i] = static_cast<float>(9 * i + 1);
        }
        PlaceCircle(halo);
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    switch (w.phase) {
    case 1:
        OpenCircle(side);
        return 1;
    case 2: {
        const int k = w.frame;
        // Phase 2 ends after 89 calls, or earlier when every orb's alpha is 0. In that case the
        // frame jumps to 89 and the next call moves on.
        if (k >= 89) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        w.work_c[kSlotCircle] += 1.0f;
        // One se object is shared by all three orbs' moves and hits in this call.
        SeOncePerCall se;
        for (int i = 0; i < 3; ++i) {
            // The orbs leave on calls 0, 9 and 18 of phase 2.
            MoveFromLaunch(i, k, 9 * i, 71, se);
            SpendOnHit(i, d, 0.0, se);
        }
        const bool all_gone = w.alpha[0] == 0.0f && w.alpha[1] == 0.0f && w.alpha[2] == 0.0f;
        w.frame = all_gone ? 89 : k + 1;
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

void SkillFx470DrawFront(int side) {
    BeginEffectDraw();
    DrawCircleStep(CircleShape::kLying, {kSheetMgc6, kLightCell}, false);  // a halo over the head
    DrawSpriteRow(side, {{kSheetTyuudama, kLightCell}, 3, FxTest::kFloat, FxGate::kNone, true, false, 18, FxCellOffset::kNone});
    EndEffectDraw();
}

// ---- 471: a light beam under a darkened screen ----

int SkillFx471Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    switch (w.phase) {
    case 0: {
        const float ux = d.U().x, ty = d.T().y;
        // Slot 100 is the beam's origin cap, 24 * su + 64 px in front of the user on the target's
        // height. Slot 101 is the beam's head, 8 * su further on, moving 64 px a call in the
        // facing direction.
        w.pos[100] = {ux + (24.0f * su + 64.0f) * d.dir, ty};
        w.scale[100] = w.work_b[100] = w.work_c[100] = 0.0f;
        w.pos[101] = {ux + (32.0f * su + 64.0f) * d.dir, ty};
        w.vel[101] = {64.0f * d.dir, 0.0f};
        w.alpha[101] = w.work_b[101] = 0.0f;
        w.pos[kSlotCircle] = {ux + 32.0f * su * d.dir, ty};  // the radius keeps the reset's 1
        w.work_c[kSlotCircle] = 0.0f;
        w.alpha[kSlotTint] = 0.0f;
        d.user->pose = 1;
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        w.scale[kSlotCircle] = std::min(w.scale[kSlotCircle] + 3.0f * su, 32.0f * su);
        w.work_c[kSlotCircle] += 1.0f;
        // The tint rises by 2 a call. It passes 64 on its 33rd call (66) and is snapped back to
        // 64, which ends phase 1. By then the circle has long finished opening.
        w.alpha[kSlotTint] += 2.0f;
        if (w.alpha[kSlotTint] > 64.0f) {
            w.alpha[kSlotTint] = 64.0f;
            w.phase = 2;
            w.frame = 0;
        }
        return 1;
    case 2: {
        const int k = w.frame;
        if (k >= 239) {  // after the beam has gone (frame 1024) or at the longest
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        // The frame is advanced before the stages below, so setting it to 1024 in the shrink stage
        // is not overwritten.
        w.frame = k + 1;
        w.work_c[kSlotCircle] += 1.0f;
        PulseBeamMuzzle();
        if (k <= 28) {
            if (k == 0) PlaySe(74);
            // Calls 0-28 add 29 * 3 / 32, which is 2.71875, so the cap of 3 is never reached.
            w.scale[100] = std::min(w.scale[100] + 3.0f / 32.0f, 3.0f);
        } else if (k <= 118) {
            if (k == 29) PlaySe(73);
            // Calls 29-118, 90 in all, advance the beam's head.
            StepBeamHead(d);
        } else {
            // 3 / 32 is exact in binary, so the cap returns to exactly 0 after 29 calls. The 30th
            // call, k 148, takes it below 0, which sets frame 1024 and ends phase 2 on the next
            // call.
            w.scale[100] -= 3.0f / 32.0f;
            if (w.scale[100] < 0.0f) {
                w.scale[100] = 0.0f;
                w.frame = 1024;
            }
        }
        return 1;
    }
    case 3:
        w.work_c[kSlotCircle] += 1.0f;
        w.scale[kSlotCircle] = std::max(w.scale[kSlotCircle] - 3.0f * su, 0.0f);
        // From 64 at 4 a call, the tint clears in 16 calls. The circle shrinks alongside it and is
        // held at 0.
        w.alpha[kSlotTint] -= 4.0f;
        d.user->pose = 0;
        if (w.alpha[kSlotTint] <= 0.0f) {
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

void SkillFx471DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    StandingLightCircle();
    // The cap's size is work_b[100] times the scale that phase 2 grows and shrinks. Set-up zeroes
    // both.
    KitDrawImageRotatedF(w.pos[100].x, w.pos[100].y, 0.25f * w.work_b[100] * w.scale[100], 0.0,
                         SkillGrSheetCell(kSheetBeamEnd, kLightCell), 1, 0);
    if (w.alpha[101] > 0.0f) DrawLightBeam(100, 101);  // the origin's cap is drawn a second time
    EndEffectDraw();
}

// ---- 472: two volleys of spinning stars ----

int SkillFx472Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0: {
        const Vec2 p{d.U().x + 32.0f * d.su() * d.dir, d.U().y};
        const float h = AimFrom(p, d.T());
        for (int n = 0; n < 6; ++n) {
            // The six stars are two volleys of three. j picks the volley and i the place in the
            // fan.
            const int j = n / 3, i = n % 3;
            w.pos[n] = p;
            // The fan spreads by -pi/20, 0 and +pi/20 about the aim, mirrored by the facing
            // direction. Each star moves 24 px a call along its own heading.
            w.work_f[n] = static_cast<float>(h + d.dir * (i - 1) * kPi / 20);
            w.vel[n] = {24.0f * std::cos(w.work_f[n]), 24.0f * std::sin(w.work_f[n])};
            // Every star's sprite angle starts from the central aim, not its own fanned heading.
            w.angle[n] = static_cast<float>(h + kPi / 2);
            w.scale[n] = 4.0f;
            w.alpha[n] = 0.0f;
            // The first volley is live from call 0 of phase 2 and the second from call 10. The
            // spin below uses the same threshold.
            w.work_b[n] = static_cast<float>(10 * j);
            w.work_c[n] = w.work_d[n] = 0.0f;
        }
        PlaceCircle(p);
        w.frame = 0;
        w.phase = 1;
        return 1;
    }
    case 1:
        OpenCircle(side);
        return 1;
    case 2: {
        // Phase 2 lasts 60 calls. StepStoppingShots is given 71 as a further limit.
        if (w.frame >= 60) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        const float k = static_cast<float>(w.frame);
        w.work_c[kSlotCircle] += 1.0f;
        for (int n = 0; n < 6; ++n)
            if (k >= w.work_b[n]) w.angle[n] += 0.05f;  // it spins, hit or not
        SeOncePerCall se;
        StepStoppingShots(6, 71, false, d, se);
        return 1;
    }
    case 3:
        StepCircleClose(side, 3.0f * d.su(), 6);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx472DrawFront(int side) { FxStarVolleyDraw(side, kLightCell, {kSheetHosi, kLightCell}, 6); }

// ---- 473: four sweeping lasers ----

int SkillFx473Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    const float su = d.su();
    if (w.phase == 0) {
        const Vec2 u = d.U();
        // The lasers' origin is 32 * su + 128 px in front of the user.
        const Vec2 o{u.x + (32.0f * su + 128.0f) * d.dir, u.y};
        const float h = AimFrom(o, d.T());
        for (int i = 0; i < 4; ++i) {
            // The four lasers are aimed at -1.5, -0.5, +0.5 and +1.5 times pi/16 about the line to
            // the target. Their far ends are placed 960 px out along those angles.
            const double a = h + (i - 1.5) * kPi / 16;
            w.pos[i] = o;
            w.pos[8 + i] = {static_cast<float>(o.x + 960.0 * std::cos(a)), static_cast<float>(o.y + 960.0 * std::sin(a))};
            w.angle[i] = static_cast<float>(a);
            w.scale[i] = 0.0f;
        }
        w.pos[4] = {u.x + 32.0f * su * d.dir, u.y};  // the link from the circle to the lasers' origin
        w.pos[12] = o;
        // Slot 4 is a fifth beam from the circle point to the origin. It is widened and narrowed
        // with the lasers.
        w.angle[4] = AimFrom(w.pos[4], o);
        w.scale[4] = 0.0f;
        PlaceCircle(w.pos[4]);
        w.frame = 0;
        w.phase = 1;  // the set-up call also makes phase 1's first call
    }
    switch (w.phase) {
    case 1:
        OpenCircle(side);
        return 1;
    case 2: {
        const int k = w.frame;
        if (k >= 89) {
            w.phase = 3;
            w.frame = 0;
            // break rather than return: the first closing step at the end of the function runs on
            // the same call that enters phase 3.
            break;
        }
        w.frame = k + 1;
        for (int i = 0; i < 4; ++i) {
            // Each far end keeps its set-up x, while its y swings 1024 px either side of the
            // origin over a 120-call cycle. The four lasers are a quarter cycle apart; for
            // example, k 0 and i 1 give 93 degrees.
            const double deg = 3.0 * (k + 1) + 90.0 * i;
            w.pos[8 + i].y = static_cast<float>(w.pos[i].y + 1024.0 * std::sin(deg * kPi / 180.0));
            w.angle[i] = AimFrom(w.pos[i], w.pos[8 + i]);
        }
        w.work_c[kSlotCircle] += 1.0f;
        if (k == 0) PlaySe(82);
        if (k == 9) d.target->pose = 2;  // whatever the lasers point at
        for (int i = 0; i < 5; ++i) {
            // Widths grow by 4 a call to 20 in five calls. From k 79 they narrow by 2 a call and
            // are 0 after k 88, the last call of phase 2.
            if (k <= 58) w.scale[i] = std::min(w.scale[i] + 4.0f, 20.0f);
            if (k >= 79) w.scale[i] = std::max(w.scale[i] - 2.0f, 0.0f);
        }
        return 1;
    }
    case 4:
        return 0;
    default:
        // Phase 3 falls through to the closing step. Any other phase just waits.
        if (w.phase != 3) return 1;
    }
    StepCircleClose(side, 3.0f * su, 0);
    return 1;
}

void SkillFx473DrawFront(int) {
    const SkillGrWork& w = skill_gr_work;
    BeginEffectDraw();
    StandingLightCircle();
    const int laser = SkillGrSheetCell(kSheetLaser, kLightCell);
    for (int i = 0; i < 5; ++i) {
        // For slot 4 the far end is slot 12, the lasers' origin.
        const Vec2 from = w.pos[i], far = w.pos[8 + i];
        const float width = w.scale[i];
        const double a = w.angle[i];
        // q and r are offsets of `width` to either side of the beam's direction. The quad is
        // therefore 2 * width wide along its whole length.
        const float qx = static_cast<float>(width * std::cos(a - kPi / 2)), qy = static_cast<float>(width * std::sin(a - kPi / 2));
        const float rx = static_cast<float>(width * std::cos(a + kPi / 2)), ry = static_cast<float>(width * std::sin(a + kPi / 2));
        KitDrawImageQuadF(from.x + qx, from.y + qy, far.x + qx, far.y + qy, far.x + rx, far.y + ry, from.x + rx, from.y + ry,
                          laser, 1);
    }
    // The glow at the origin follows laser 0's width: width 20 gives the largest scale, 4.
    KitDrawImageRotatedF(w.pos[0].x, w.pos[0].y, std::min(w.scale[0] * 4.0f / 20.0f, 4.0f), 0.0,
                         SkillGrSheetCell(kSheetOodama, kLightCell), 1, 0);
    EndEffectDraw();
}

// ---- 475: light streaks gather on the user ----

int SkillFx475Update(int side) {
    SkillGrWork& w = skill_gr_work;
    const EffectDolls d(side);
    switch (w.phase) {
    case 0:
        SetUpRayBurst(d.U());
        w.alpha[kSlotTint] = 0.0f;
        w.frame = 0;
        w.phase = 1;
        return 1;
    case 1:
        // Frames 0-15 raise the tint by 4 to 64. The 17th call, frame 16, plays the sound and
        // moves on.
        if (w.frame++ == 16) {  // the darkening is complete
            PlaySe(41);
            d.user->pose = 1;
            w.phase = 2;
            w.frame = 0;
            return 1;
        }
        w.alpha[kSlotTint] = std::min(w.alpha[kSlotTint] + 4.0f, 64.0f);
        return 1;
    case 2:
        // Phase 2 runs StepRayBurst for frames 0-59, then moves on at frame 60.
        if (w.frame == 60) {
            w.phase = 3;
            w.frame = 0;
            return 1;
        }
        StepRayBurst(w.frame++);  // streak i from call 2i + 2
        return 1;
    case 3:
        // After 16 calls of fading, the 17th clears slots 0-15, the streaks that the front layer
        // draws.
        if (w.frame++ == 16) {
            for (int i = 0; i < 16; ++i) w.alpha[i] = 0.0f;
            d.user->pose = 0;
            w.phase = 4;
            return 1;
        }
        w.alpha[kSlotTint] = std::max(w.alpha[kSlotTint] - 4.0f, 0.0f);
        return 1;
    case 4:
        return 0;
    default:
        return 1;
    }
}

void SkillFx475DrawFront(int) {
    BeginEffectDraw();
    // Slots 0-15, the same range that phase 3 clears.
    DrawRayBurst(0, 16, 5, 1.0f, false);
    EndEffectDraw();
}

namespace {
// Skills without images of their own have no load or unload entry. 471 and 475 share the tint back
// layer, and 474 uses the card volley update and sprite list layer from the included headers.
constexpr SkillGrRow kRows[] = {
    {468, SkillFx468Update, nullptr, SkillFx468DrawFront, SkillFx468Load, SkillFx468Unload},
    {469, SkillFx469Update, SkillFx469DrawBack, nullptr, SkillFx469Load, SkillFx469Unload},
    {470, SkillFx470Update, nullptr, SkillFx470DrawFront, nullptr, nullptr},
    {471, SkillFx471Update, FxScreenTintDrawBack47, SkillFx471DrawFront, nullptr, nullptr},
    {472, SkillFx472Update, nullptr, SkillFx472DrawFront, nullptr, nullptr},
    {473, SkillFx473Update, nullptr, SkillFx473DrawFront, nullptr, nullptr},
    {474, FxCardVolleyUpdate421, nullptr, FxSpriteListDrawFront474, nullptr, nullptr},
    {475, SkillFx475Update, FxScreenTintDrawBack47, SkillFx475DrawFront, nullptr, nullptr},
};
}  // namespace

// Hands the registry the table as a span.
std::span<const SkillGrRow> LightEffects468To475() { return kRows; }
